#include "prompt/PasswordPromptView.h"

#include "device/Process.h"
#include "gfx/Context.h"
#include "runtime/Runtime.h"
#include "ui/ImageView.h"
#include "ui/TextField.h"

namespace kestrum {

runtime::Class& PasswordPromptView::registerClass(
    runtime::Runtime& runtime, std::string_view className)
{
    if (runtime::Class* loaded = runtime.getClass(className))
        return *loaded;
    return runtime.registerClass(className, "UIAlertView");
}

std::shared_ptr<PasswordPromptView> PasswordPromptView::create(std::string_view className,
    std::string title, std::string message, std::weak_ptr<ui::AlertViewDelegate> delegate,
    std::vector<std::string> buttonTitles)
{
    auto prompt = std::make_shared<PasswordPromptView>(className);
    prompt->fill(
        std::move(title), std::move(message), std::move(delegate), std::move(buttonTitles));
    return prompt;
}

PasswordPromptView::PasswordPromptView(std::string_view className)
{
    // The base has registered the interface layer's classes, UIAlertView among them.
    setObjectClass(registerClass(device::Process::current().runtime(), className));
}

void PasswordPromptView::fill(std::string title, std::string message,
    std::weak_ptr<ui::AlertViewDelegate> delegate, std::vector<std::string> buttonTitles)
{
    setTitle(std::move(title));
    setMessage(std::move(message));
    setDelegate(std::move(delegate));
    for (auto& button : buttonTitles)
        addButtonWithTitle(std::move(button));
}

std::shared_ptr<ui::TextField> PasswordPromptView::addSecureField(
    std::string placeholder, ui::KeyboardType keyboard)
{
    setAlertViewStyle(ui::AlertViewStyle::SecureTextInput);
    auto field = textFieldAtIndex(0);
    field->setPlaceholder(std::move(placeholder));
    field->setKeyboardType(keyboard);
    return field;
}

void PasswordPromptView::dismissWithoutAnswer(bool animated)
{
    dismissWithClickedButtonIndex(noAnswer, animated);
}

void PasswordPromptView::drawRect(gfx::Context& context, gfx::Rect rect)
{
    double x = rect.x();
    double y = rect.y();
    double w = rect.width();
    double h = rect.height();

    context.clearRect(rect);
    context.setShouldAntialias(true);
    context.setLineWidth(2);
    context.setAlpha(0.8);
    context.setStrokeColor(gfx::Color::hsb(0.625, 0, 0.8, 0.8));
    context.setFillColor(gfx::Color::black());

    drawRoundedRect({ x + 2, y + 2, w - 4, h - 4 }, context, 8);
    context.drawPath(gfx::PathDrawingMode::FillStroke);

    drawRoundedRect({ x + 3, y + 3, w - 6, h - 6 }, context, 8);
    context.clip();

    gfx::Gradient gloss { { { gfx::Color::white(1, 0.35), 0 },
        { gfx::Color::white(1, 0.06), 1 } } };

    context.setAlpha(1);
    context.beginPath();
    context.addEllipseInRect({ -130, -115, 2 * w, w / 2 });
    context.clip();

    context.drawLinearGradient(gloss, { x, y }, { x, h / 5 }, gfx::GradientDrawingOptions::None);
}

void PasswordPromptView::drawRoundedRect(gfx::Rect rect, gfx::Context& context, double withRadius)
{
    double minX = rect.minX();
    double midX = rect.midX();
    double maxX = rect.maxX();
    double minY = rect.minY();
    double midY = rect.midY();
    double maxY = rect.maxY();

    context.beginPath();
    context.moveTo(minX, midY);
    context.addArcToPoint(minX, minY, midX, minY, withRadius);
    context.addArcToPoint(maxX, minY, maxX, midY, withRadius);
    context.addArcToPoint(maxX, maxY, midX, maxY, withRadius);
    context.addArcToPoint(minX, maxY, minX, midY, withRadius);
    context.closePath();
}

void PasswordPromptView::layoutSubviews()
{
    // Deliberately not the base's layout: the alert placed its parts when it was shown.
    for (const auto& subview : subviews()) {
        auto* image = dynamic_cast<ui::ImageView*>(subview.get());
        if (image != nullptr && subview->isMemberOfClass("UIImageView") && subview->tag() == 0) {
            image->setImage(nullptr);
            return;
        }
    }
}

} // namespace kestrum

#include "ui/AlertView.h"

#include "gfx/TextLayout.h"
#include "ui/AlertViewDelegate.h"
#include "ui/Button.h"
#include "ui/Classes.h"
#include "ui/DeviceInfo.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <cairo.h>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ui {

namespace {

constexpr double panelWidth = 284;
constexpr double panelMargin = 11;
constexpr double alertButtonHeight = 43;
constexpr double fieldHeight = 29;

// The standard alert background stands behind every alert until something
// removes it; the renderer draws the phone's alert look for it.
std::shared_ptr<Image> standardBackground()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    auto bitmap = gfx::Image::fromCairoSurface(surface);
    cairo_surface_destroy(surface);
    return bitmap ? Image::withBitmap(std::move(*bitmap), "UIAlertViewBackground") : nullptr;
}

// The title's room: a line height for every stretch of about as many characters as fit a
// line. The title label shows one line, centred in that room.
double titleHeight(const std::string& text, double width, double lineHeight)
{
    if (text.empty())
        return 0;
    double perLine = std::max(1.0, std::floor(width / 7.5));
    double lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::size_t length = (end == std::string::npos ? text.size() : end) - start;
        lines += std::max(1.0, std::ceil(static_cast<double>(length) / perLine));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines * lineHeight;
}

// The message's lines as the label lays them out, wrapped at words in the width.
double messageHeightFor(const std::string& text, const gfx::Font& font, double width)
{
    if (text.empty())
        return 0;
    gfx::TextLayout::Options options;
    options.width = width;
    options.lineBreak = gfx::LineBreakMode::WordWrap;
    return gfx::TextLayout::measure(text, font, options).height;
}

} // namespace

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
    std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
    std::vector<std::string> otherButtonTitles)
{
    auto alert = std::make_shared<AlertView>();
    alert->setTitle(std::move(title));
    alert->setMessage(std::move(message));
    alert->setDelegate(std::move(delegate));
    if (cancelButtonTitle)
        alert->setCancelButtonIndex(alert->addButtonWithTitle(std::move(*cancelButtonTitle)));
    for (auto& other : otherButtonTitles)
        alert->addButtonWithTitle(std::move(other));
    return alert;
}

AlertView::AlertView()
{
    setObjectClass(uiClass("UIAlertView"));
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
}

void AlertView::setAlertViewStyle(AlertViewStyle style)
{
    if (style == m_style)
        return;
    for (auto& field : m_textFields)
        field->removeFromSuperview();
    m_textFields.clear();
    m_style = style;
    auto makeField = [this](bool secure) {
        auto field = TextField::create();
        field->setSecureTextEntry(secure);
        field->setBorderStyle(TextBorderStyle::Line);
        field->setFont(gfx::Font::system(18));
        field->setBackgroundColor(gfx::Color::white());
        m_textFields.push_back(std::move(field));
    };
    switch (style) {
    case AlertViewStyle::Default:
        break;
    case AlertViewStyle::SecureTextInput:
        makeField(true);
        break;
    case AlertViewStyle::PlainTextInput:
        makeField(false);
        break;
    case AlertViewStyle::LoginAndPasswordInput:
        makeField(false);
        makeField(true);
        break;
    }
    if (isVisible())
        layoutPanel();
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_textFields.size()))
        throw std::out_of_range("text field index " + std::to_string(index)
            + " is outside the alert's " + std::to_string(m_textFields.size()) + " text fields");
    return m_textFields[static_cast<std::size_t>(index)];
}

void AlertView::show()
{
    if (isVisible())
        return;
    present();
    if (!m_textFields.empty())
        m_textFields.front()->becomeFirstResponder();
}

void AlertView::becameTopPanel()
{
    if (!m_textFields.empty())
        m_textFields.front()->becomeFirstResponder();
}

void AlertView::answer(int index)
{
    if (auto delegate = m_delegate.lock())
        delegate->alertViewClickedButtonAtIndex(*this, index);
}

void AlertView::layoutPanel()
{
    // Subviews in the phone's order: background, texts, fields, then buttons.
    if (!m_background) {
        m_background = ImageView::create(standardBackground());
        insertSubview(m_background, 0);
    }
    if (!m_titleLabel) {
        m_titleLabel = Label::create();
        m_titleLabel->setFont(gfx::Font::boldSystem(18));
        m_titleLabel->setTextColor(gfx::Color::white());
        m_titleLabel->setBackgroundColor(gfx::Color::clear());
        m_titleLabel->setTextAlignment(TextAlignment::Center);
        insertSubview(m_titleLabel, 1);
        m_messageLabel = Label::create();
        m_messageLabel->setFont(gfx::Font::system(16));
        m_messageLabel->setTextColor(gfx::Color::white());
        m_messageLabel->setBackgroundColor(gfx::Color::clear());
        m_messageLabel->setTextAlignment(TextAlignment::Center);
        m_messageLabel->setNumberOfLines(0);
        // Wrapped as measured below, so the label's frame holds every line.
        m_messageLabel->setLineBreakMode(LineBreakMode::WordWrap);
        insertSubview(m_messageLabel, 2);
    }
    m_titleLabel->setText(m_title);
    m_messageLabel->setText(m_message);

    double contentWidth = panelWidth - 2 * panelMargin;
    double y = 16;
    double titleRoom = titleHeight(m_title, contentWidth, 22);
    m_titleLabel->setFrame({ panelMargin, y, contentWidth, titleRoom });
    y += titleRoom + (titleRoom > 0 ? 4 : 0);
    double messageHeight = messageHeightFor(m_message, m_messageLabel->font(), contentWidth);
    m_messageLabel->setFrame({ panelMargin, y, contentWidth, messageHeight });
    y += messageHeight + 8;

    std::size_t at = 3;
    for (auto& field : m_textFields) {
        field->setFrame({ panelMargin, y, contentWidth, fieldHeight });
        if (field->superview().get() != this)
            insertSubview(field, at);
        ++at;
        y += fieldHeight + 6;
    }
    y += 4;

    makeButtonViews();
    const auto& buttons = buttonViews();
    if (buttons.size() == 2) {
        double width = (contentWidth - 8) / 2;
        buttons[0]->setFrame({ panelMargin, y, width, alertButtonHeight });
        buttons[1]->setFrame({ panelMargin + width + 8, y, width, alertButtonHeight });
        y += alertButtonHeight + 8;
    } else {
        for (auto& button : buttons) {
            button->setFrame({ panelMargin, y, contentWidth, alertButtonHeight });
            y += alertButtonHeight + 8;
        }
    }
    y += 7;

    // An alert with a text field brings up the keyboard: it is centred in the room above it.
    gfx::Rect screen = DeviceInfo::screenBounds();
    const double room = m_textFields.empty() ? screen.height() : screen.height() - Keyboard::height;
    setFrame({ (screen.width() - panelWidth) / 2, std::max(20.0, (room - y) / 2), panelWidth, y });
    m_background->setFrame(bounds());
}

void AlertView::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["title"] = m_title;
    entry["message"] = m_message;
    entry["buttons"] = buttonTitles();
    auto fields = nlohmann::ordered_json::array();
    for (const auto& field : m_textFields) {
        nlohmann::ordered_json item;
        field->dumpProperties(item);
        fields.push_back(std::move(item));
    }
    entry["fields"] = std::move(fields);
}

} // namespace ui

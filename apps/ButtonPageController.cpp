/*
 * Lays out a titled column of buttons with a picture view under it when the view loads, and hands
 * the page itself to the action of a tapped button, so an action can present a controller or show
 * a picture.
 */
#include "apps/ButtonPageController.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextAlignment.h"
#include "ui/View.h"

namespace apps {

std::shared_ptr<ButtonPageController> ButtonPageController::create(
    std::string name, std::vector<Entry> buttons)
{
    return std::make_shared<ButtonPageController>(std::move(name), std::move(buttons));
}

ButtonPageController::ButtonPageController(std::string name, std::vector<Entry> buttons)
    : m_name(std::move(name))
    , m_buttons(std::move(buttons))
{
    setTitle(m_name);
}

void ButtonPageController::loadView()
{
    ui::ViewController::loadView();
    auto root = view();
    const double width = root->bounds().width();
    auto label = ui::Label::create({ 20, 20, width - 40, 30 }, m_name);
    label->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(label);
    double y = 100;
    // The buttons belong to the page's view, so their actions hold the page weakly to avoid a
    // cycle.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    for (const Entry& entry : m_buttons) {
        // Buttons start at y 100 and follow every 60 points, which leaves 16 between them.
        auto button = ui::Button::create(ui::ButtonType::RoundedRect, { 40, y, width - 80, 44 });
        button->setTitle(entry.title);
        if (entry.action) {
            button->addAction(ui::ControlEvent::TouchUpInside, [weak, action = entry.action] {
                if (auto self = std::static_pointer_cast<ButtonPageController>(weak.lock()))
                    action(*self);
            });
        }
        root->addSubview(button);
        y += 60;
    }
    // After two buttons y is 220, so the picture begins at 230.
    m_picture = ui::ImageView::create({ width / 2 - 60, y + 10, 120, 160 });
    root->addSubview(m_picture);
}

void ButtonPageController::showPicture(const std::string& devicePath)
{
    // Asking for the view makes sure loadView has run; m_picture is null until then.
    view();
    m_picturePath = devicePath;
    m_picture->setImage(ui::Image::withContentsOfFile(devicePath));
}

} // namespace apps

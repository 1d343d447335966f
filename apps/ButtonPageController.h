#pragma once

// The one page of a small application: its name at the top, a column of buttons under it and,
// once one was chosen, a picture below them.

#include "ui/ViewController.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {
class ImageView;
}

namespace apps {

class ButtonPageController : public ui::ViewController {
public:
    struct Entry {
        std::string title;
        std::function<void(ButtonPageController&)> action; // may be empty
    };

    static std::shared_ptr<ButtonPageController> create(
        std::string name, std::vector<Entry> buttons);

    ButtonPageController(std::string name, std::vector<Entry> buttons);

    // Shows the picture at the device path below the buttons.
    void showPicture(const std::string& devicePath);
    const std::string& picturePath() const { return m_picturePath; }

protected:
    void loadView() override;

private:
    std::string m_name;
    std::vector<Entry> m_buttons;
    std::shared_ptr<ui::ImageView> m_picture;
    std::string m_picturePath;
};

} // namespace apps

#pragma once

// The view of one icon: its picture (drawn by the view) with the name under it, in white over the
// wallpaper. A tap on it runs its tap action; in the app switcher it can carry a close box, whose
// tap runs the close action instead.

#include "ui/View.h"

#include <functional>
#include <memory>

namespace ui {
class Image;
}

namespace apps {

class SBIcon;

class SBIconView : public ui::View {
public:
    static constexpr double width = 76;
    static constexpr double height = 88;

    // A view for the icon with its top left corner at the point.
    static std::shared_ptr<SBIconView> create(std::shared_ptr<SBIcon> icon, gfx::Point origin);
    SBIconView(std::shared_ptr<SBIcon> icon, gfx::Point origin);

    const std::shared_ptr<SBIcon>& icon() const { return m_icon; }
    // The name shown under the picture.
    const std::string& label() const;

    void setTapAction(std::function<void()> action) { m_tapAction = std::move(action); }
    // Shows the close box at the picture's top left corner; no action hides it.
    void setCloseBoxAction(std::function<void()> action);
    bool showsCloseBox() const { return static_cast<bool>(m_closeAction); }

    // Runs the tap action, as a tap on the picture does.
    void tap();
    void tapCloseBox();

    bool touchBegan(gfx::Point location) override;
    void touchEnded(gfx::Point location) override;
    void drawRect(gfx::Context& context, gfx::Rect rect) override;
    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    void build();
    gfx::Rect closeBoxFrame() const;

    std::shared_ptr<SBIcon> m_icon;
    std::shared_ptr<ui::Image> m_picture;
    std::function<void()> m_tapAction;
    std::function<void()> m_closeAction;
};

} // namespace apps

#pragma once

// The home screen's view: the wallpaper, one page of the icon grid (four columns, five rows)
// with dots for the pages, and the dock along the bottom; over them at most one overlay (an
// open folder, the app switcher) that a tap outside dismisses. Built again from the icon
// controller's layout whenever it changes.

#include "apps/ShownIcons.h"
#include "ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace apps {

class SBIconView;

class HomeScreenView : public ui::View {
public:
    static constexpr double dockHeight = 96;
    // The tag of the open folder's panel.
    static constexpr int folderPanelTag = 1401;

    // A view of the frame showing the wallpaper at the device path.
    static std::shared_ptr<HomeScreenView> create(gfx::Rect frame, std::string wallpaperPath);
    HomeScreenView(gfx::Rect frame, std::string wallpaperPath);

    // Shows the icons, with the named folder open over them (none when empty). The page shown
    // stays unless it is gone.
    void show(const ShownIcons& icons, const std::string& openFolder);

    int pageCount() const { return static_cast<int>(m_icons.pages.size()); }
    int currentPage() const { return m_page; }
    void setCurrentPage(int page);

    // The overlay: a panel over the home screen; a tap outside it runs onTapOutside.
    void showOverlay(std::shared_ptr<ui::View> panel, std::function<void()> onTapOutside);
    void removeOverlay();
    // The shade over the home screen that holds the panel, while one is up.
    std::shared_ptr<ui::View> overlay() const { return m_overlay; }
    std::shared_ptr<ui::View> overlayPanel() const { return m_panel; }

    // The icon views an owner can tap now: the overlay's when one is up, else the page shown
    // and the dock.
    std::vector<std::shared_ptr<SBIconView>> iconViewsInSight() const;
    // The icon view with that label the owner can reach: in the overlay when one is up, else
    // on the page shown, in the dock, or on another page (which is then shown, as a swipe
    // would). Null when there is none.
    std::shared_ptr<SBIconView> revealIcon(const std::string& label);

    bool touchBegan(gfx::Point location) override;
    void touchEnded(gfx::Point location) override;
    void drawRect(gfx::Context& context, gfx::Rect rect) override;

private:
    void rebuild();
    std::shared_ptr<SBIconView> makeIconView(const HomeScreenItem& item, gfx::Point origin);
    std::shared_ptr<ui::View> makeFolderPanel(const std::string& folderName);

    std::string m_wallpaperPath;
    std::shared_ptr<ui::Image> m_wallpaper;
    ShownIcons m_icons;
    std::string m_openFolder;
    int m_page { 0 };
    std::vector<std::shared_ptr<SBIconView>> m_pageViews; // the page shown, then the dock
    std::shared_ptr<ui::View> m_overlay;
    std::shared_ptr<ui::View> m_panel;
    std::function<void()> m_onTapOutside;
};

} // namespace apps

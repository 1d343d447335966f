#pragma once

// The icon tile of one application or folder on the lock, hide and launch hidden applications
// pages: the icon as a button, the name under it, and badges that say whether the application
// is locked, has a password of its own (custom), is one of the applications whose lock is
// risky (warning), or is hidden (the tile is then half transparent).
//
//   tile (60 × 80)       icon button 0,0,60,60 · name label 0,60,60,15
//                        custom badge -3,-2,18,18 (tag 57701) · warning badge 15,13,30,30
//                        lock badge 36,33,29,29 (tag 11332), added in that order
//
// Which badges a tile carries depends on its page:
//
//   badge or effect          lock page   hide page   launch hidden page
//   custom                   yes         never       never
//   warning                  yes         yes         never
//   lock                     yes         yes         yes
//   half transparent hidden  yes         yes         never
//
// The tile reads the lock entries, the main password and the hidden applications from the
// settings file when it is made and on its notices: "ReloadAppLockedOrNot" (lock page tiles)
// and "ReloadAppHiddenOrNot" (hide page tiles). A notice names the application it is about
// by its object, which travels as the notification's userInfo (a string value):
//
//     centre.post(notifications::reloadAppLockedOrNot, nullptr, foundation::Value(appName));
//
// A tap flashes the tile and reports to the page with the tile's record.
//
// The page owns its tiles (through its scroll view, and the lock and hide applications pages
// also in their list of tiles); a tile holds its page only weakly, so a page that is freed
// without having disappeared first is not kept alive by its tiles, and a tile tapped after
// its page is gone does nothing. killMe() (which the lock and hide applications pages call on
// every tile when they disappear) ends the tile's notice registrations and lets go of the
// page before the page itself goes.

#include "device/Subscription.h"
#include "foundation/Value.h"
#include "pane/widgets/AppTilePage.h"
#include "ui/View.h"

#include <memory>
#include <string>
#include <string_view>

namespace device {
struct Notification;
}

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

namespace kestrum {

class TilePageLoad;

class AppsCustomView : public ui::View {
public:
    static constexpr const char* className = "AppsCustomView";

    static constexpr double tileWidth = 60;
    static constexpr double tileHeight = 80;
    static constexpr int customBadgeTag = 57701;
    static constexpr int lockBadgeTag = 11332;
    // Alpha of a hidden application's tile.
    static constexpr double hiddenAlpha = 0.5;

    // Makes the tile of the record for the page (initWithFrame:andAppsDictionary:
    // andParentClass:): registers for its notices, computes its flags and adds its parts. Made
    // within a page load, it takes its settings and badges from the load's (the same answers as
    // the file's, read once for every tile of the page).
    static std::shared_ptr<AppsCustomView> initWithFrame(gfx::Rect frame,
        const foundation::Value& andAppsDictionary,
        const std::shared_ptr<AppTilePage>& andParentClass, TilePageLoad* load = nullptr);

    // Made through initWithFrame(); public for std::make_shared.
    explicit AppsCustomView(gfx::Rect frame);

    // Reads the lock entries and the main password: the first lock entry of the tile's
    // bundle identifier makes it locked, and custom when its password differs from the main
    // one.
    void checkForAppOptions();
    // Reads the hidden applications: the tile is hidden when one has its name. Sets the alpha.
    void checkIfAppIsHidden();
    bool getIfAppIsHidden() const { return m_isHidden; }
    // Adds the lock badge.
    void createLockedImageView();
    // On "ReloadAppLockedOrNot": a lock page tile named by the notice reads its lock state
    // again and shows or hides its badges.
    void loadIsLocked(const device::Notification& notification);
    // On "ReloadAppHiddenOrNot": a hide page tile named by the notice, or every one for
    // "ReloadAll", reads its hidden state again.
    void loadIfHidden(const device::Notification& notification);
    // The icon button's action: the flash, then the page's call for this page kind.
    void appButtonPressed();
    // Detaches the tile: it observes nothing more, and lets go of its page and its record.
    void killMe();

    const foundation::Value& appDictionary() const { return m_appDictionary; }
    bool isLocked() const { return m_isLocked; }
    bool isCustom() const { return m_isCustom; }
    bool isWarning() const { return m_isWarning; }
    bool isAllAppsController() const { return m_isAllAppsController; }
    bool isHideAppsController() const { return m_isHideAppsController; }
    bool isLaunchHiddenAppsController() const { return m_isLaunchHiddenAppsController; }
    // The page the tile reports to; null once it is detached or the page is gone.
    std::shared_ptr<AppTilePage> page() const { return m_page.lock(); }

    // The parts, for those who look at the tile from outside; a badge is null until made.
    const std::shared_ptr<ui::Button>& iconButton() const { return m_iconButton; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<ui::ImageView>& customBadge() const { return m_customBadge; }
    const std::shared_ptr<ui::ImageView>& warningBadge() const { return m_warningBadge; }
    const std::shared_ptr<ui::ImageView>& lockBadge() const { return m_lockBadge; }

    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    void observeNotices();
    void addParts();
    std::shared_ptr<ui::ImageView> addBadge(const char* fileName, gfx::Rect frame, int tag);
    std::string appName() const;

    foundation::Value m_appDictionary;
    bool m_isLocked { false };
    bool m_isCustom { false };
    bool m_isWarning { false };
    bool m_isHidden { false };
    bool m_isAllAppsController { false };
    bool m_isHideAppsController { false };
    bool m_isLaunchHiddenAppsController { false };
    // The page, held weakly: the page owns the tile (see the top of this file).
    std::weak_ptr<AppTilePage> m_page;
    // The page load the tile is being made in; null once it is made.
    TilePageLoad* m_load { nullptr };

    std::shared_ptr<ui::Button> m_iconButton;
    std::shared_ptr<ui::Label> m_nameLabel;
    std::shared_ptr<ui::ImageView> m_customBadge;
    std::shared_ptr<ui::ImageView> m_warningBadge;
    std::shared_ptr<ui::ImageView> m_lockBadge;

    device::Subscription m_lockedObserver;
    device::Subscription m_hiddenObserver;
};

} // namespace kestrum

#pragma once

// Product test programs only: this helper drives the pane's lock page, so a device layer's
// test program never includes it.
//
// The lock applications page as the owner meets it: opened from the home list, the companion's
// progress arriving as its Darwin notices (relayed by the root page, as on the phone), its
// tiles tapped. A fixture that uses the page holds one over its Settings session:
//
//     LockPage lockPage { settings };        // a member
//     writeListFile({ app("Camera", "com.apple.camera") });
//     auto page = lockPage.open();          // the loading display is up
//     lockPage.completeLoading();           // the companion's "apps loaded"
//     ASSERT_TRUE(lockPage.tapTile("Camera"));

#include "contracts/Notifications.h"
#include "pane/pages/KestrumAllAppsController.h"
#include "pane/widgets/AppsCustomView.h"
#include "support/product/SettingsSession.h"

#include <memory>
#include <string>

namespace testsupport {

class LockPage {
public:
    // The tiles' grid fades in for this long after loading.
    static constexpr double gridFade = 0.6;

    explicit LockPage(SettingsSession& settings)
        : m_settings(settings)
    {
    }

    // Opens the home list, merges `extra` and taps "Lock Applications"; answers the page on top.
    std::shared_ptr<kestrum::KestrumAllAppsController> open(
        const foundation::Dictionary& extra = {})
    {
        m_settings.openFromHomeList("Lock Applications", extra);
        return page();
    }

    // The lock page on top of Settings, or null.
    std::shared_ptr<kestrum::KestrumAllAppsController> page()
    {
        return std::dynamic_pointer_cast<kestrum::KestrumAllAppsController>(m_settings.topPage());
    }

    // The companion's notices, as it posts them: a step of its work, and "apps loaded" (the
    // grid faded in afterwards).
    void companionStep() { postDarwin(m_settings.device(), kestrum::darwin::companionCheckOnApps); }
    void completeLoading()
    {
        postDarwin(m_settings.device(), kestrum::darwin::companionAppsLoaded);
        m_settings.advance(gridFade);
    }

    // The page's tile of that application, or null.
    static std::shared_ptr<kestrum::AppsCustomView> tile(
        const std::shared_ptr<kestrum::KestrumAllAppsController>& page, const std::string& name)
    {
        for (const auto& tile : page->appButtonsArray()) {
            if (tile->appDictionary().get("AppName").description() == name)
                return tile;
        }
        return nullptr;
    }

    // Taps the tile with that label where it is on screen.
    ui::Driver::Result tapTile(const std::string& name)
    {
        return m_settings.driver().tapControl(name);
    }

private:
    SettingsSession& m_settings;
};

} // namespace testsupport

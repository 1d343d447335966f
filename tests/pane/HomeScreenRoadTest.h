#pragma once

// The application pages end to end, with the companion and the locker stand-ins loaded into
// the home screen: the owner works on a page in Settings, leaves with the home button, and
// meets the result on the home screen (icons, the locker's password prompt).
//
//     leaveSettings();                    // the home button; the home screen in front
//     EXPECT_TRUE(iconShown("Camera"));
//     tapOnHomeScreen("Camera");
//     auto prompt = homeScreenPrompt();   // the locker asks for the password

#include "HidePagesTest.h"
#include "apps/HomeButton.h"
#include "apps/HomeScreenView.h"
#include "apps/NewPhone.h"
#include "apps/SBIconController.h"
#include "apps/SBIconView.h"
#include "apps/ShownIcons.h"
#include "outside/InventorianCompanion.h"
#include "outside/SpringBoardLocker.h"

namespace panetest {

class HomeScreenRoadTest : public HidePagesTest {
protected:
    static constexpr const char* springboard = "com.apple.springboard";

    void SetUp() override
    {
        HidePagesTest::SetUp();
        auto prepared = apps::NewPhone::prepare(device());
        ASSERT_TRUE(prepared) << prepared.error().message;
        outside::InventorianCompanion::registerLibrary(device());
        outside::SpringBoardLocker::registerLibrary(device());
        ASSERT_TRUE(fs().createEmptyFile(kestrum::paths::enableFlagFile));
        device().launch(springboard);
        device().bringToFront(springboard);
        runUntilIdle();
    }

    // Settings in front with the home list's record: the main password "1234", LockSelf off.
    void startSettings(const foundation::Dictionary& extra = {})
    {
        launchSettings();
        device().bringToFront(apps::SettingsApp::bundleIdentifier);
        writeSettings({ { "UniversalPassword", "1234" }, { "SafetyWord", "secret" },
            { "FirstOpened", "yes" }, { "LockSelf", false } });
        if (!extra.empty())
            writeSettings(extra);
    }

    void answerSheet(const std::string& title, const std::string& button)
    {
        auto sheet = topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), title);
        ASSERT_TRUE(driver().tapControl(button));
        runUntilIdle();
    }

    device::Process& homeScreen() { return *device().process(springboard); }

    // Leaves Settings with the home button.
    void leaveSettings()
    {
        apps::HomeButton::press(device());
        runUntilIdle();
        ASSERT_EQ(device().frontApplication(), springboard);
    }

    // Taps the icon on the home screen in front.
    void tapOnHomeScreen(const std::string& name)
    {
        homeScreen().run([&] {
            auto icon = apps::SBIconController::shared().view()->revealIcon(name);
            ASSERT_TRUE(icon) << "no icon " << name << " in sight";
            gfx::Rect frame = icon->convertRectToView(icon->bounds(), nullptr);
            auto tapped = ui::Driver().tapPoint({ frame.midX(), frame.minY() + 20 });
            EXPECT_TRUE(tapped) << tapped.message;
        });
        runUntilIdle();
    }

    // True when the home screen shows an icon with that label: on a page, in the dock or in a
    // folder.
    bool iconShown(const std::string& name)
    {
        bool found = false;
        homeScreen().run([&] {
            const apps::ShownIcons& shown = apps::SBIconController::shared().shownIcons();
            auto named = [&](const auto& icons) {
                return std::any_of(icons.begin(), icons.end(),
                    [&](const auto& icon) { return icon.name == name; });
            };
            found = named(shown.dock) || std::any_of(shown.pages.begin(), shown.pages.end(), named)
                || std::any_of(shown.folderMembers.begin(), shown.folderMembers.end(),
                    [&](const auto& folder) { return named(folder.second); });
        });
        return found;
    }

    std::shared_ptr<ui::AlertView> homeScreenPrompt()
    {
        std::shared_ptr<ui::AlertView> alert;
        homeScreen().run([&] {
            alert = std::dynamic_pointer_cast<ui::AlertView>(ui::Application::shared().topPanel());
        });
        return alert;
    }
};

} // namespace panetest

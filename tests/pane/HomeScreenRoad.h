#pragma once

// The home screen at the end of a road test: the companion and the locker stand-ins loaded
// into it, locking on, and the owner's hand on it, so a test follows a change made in the pane
// to the icon that opens, or asks for its password.
//
//     HomeScreenRoad road { [this]() -> device::Device& { return device(); } };  // a member
//     road.start();                         // in SetUp, before Settings is launched
//     ...
//     road.pressHome();                     // Settings goes, the home screen shows
//     EXPECT_TRUE(road.iconShown("Camera"));
//     road.tapIcon("Camera");
//     ASSERT_TRUE(road.prompt());           // the locker asks

#include "apps/HomeButton.h"
#include "apps/HomeScreenView.h"
#include "apps/NewPhone.h"
#include "apps/SBIconController.h"
#include "apps/SBIconView.h"
#include "apps/ShownIcons.h"
#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "outside/InventorianCompanion.h"
#include "outside/SpringBoardLocker.h"
#include "support/product/SettingsSession.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Driver.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

namespace panetest {

class HomeScreenRoad {
public:
    static constexpr const char* springboard = "com.apple.springboard";

    // The device is asked for when it is used: a fixture makes its device in SetUp, after its
    // members.
    explicit HomeScreenRoad(std::function<device::Device&()> device)
        : m_device(std::move(device))
    {
    }

    // Loads the companion and the locker, turns locking on, and starts the home screen in
    // front.
    void start()
    {
        auto prepared = apps::NewPhone::prepare(device());
        ASSERT_TRUE(prepared) << prepared.error().message;
        outside::InventorianCompanion::registerLibrary(device());
        outside::SpringBoardLocker::registerLibrary(device());
        ASSERT_TRUE(device().fileSystem().createEmptyFile(kestrum::paths::enableFlagFile));
        device().launch(springboard);
        device().bringToFront(springboard);
        device().runUntilIdle();
    }

    device::Process& homeScreen() { return *device().process(springboard); }

    // Leaves the application in front with the home button.
    void pressHome()
    {
        apps::HomeButton::press(device());
        device().runUntilIdle();
        ASSERT_EQ(device().frontApplication(), springboard);
    }

    // Taps the icon on the home screen in front.
    void tapIcon(const std::string& name)
    {
        homeScreen().run([&] {
            auto icon = apps::SBIconController::shared().view()->revealIcon(name);
            ASSERT_TRUE(icon) << "no icon " << name << " in sight";
            gfx::Rect frame = icon->convertRectToView(icon->bounds(), nullptr);
            auto tapped = ui::Driver().tapPoint({ frame.midX(), frame.minY() + 20 });
            EXPECT_TRUE(tapped) << tapped.message;
        });
        device().runUntilIdle();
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

    // The alert on top of the home screen (the locker's password prompt), or null.
    std::shared_ptr<ui::AlertView> prompt()
    {
        std::shared_ptr<ui::AlertView> alert;
        homeScreen().run([&] {
            alert = std::dynamic_pointer_cast<ui::AlertView>(ui::Application::shared().topPanel());
        });
        return alert;
    }

    // Types the text into the locker's prompt and taps one of its buttons.
    void answerPrompt(const std::string& text, const std::string& button)
    {
        homeScreen().run([&] { testsupport::typeAndTap(text, button); });
        device().runUntilIdle();
    }

private:
    device::Device& device() { return m_device(); }

    std::function<device::Device&()> m_device;
};

} // namespace panetest

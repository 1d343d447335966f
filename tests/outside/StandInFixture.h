/*
 * Sets up the device in a fixed order, data files first and libraries last, and then lets tests
 * act on it through small helpers. Taps, folder openings and prompt answers run inside the home
 * screen process, while settings go through an encrypted file as they would from the pane. Helpers
 * that trigger work run the device until it is idle before they return, so a test can check the
 * outcome on its next line.
 */
#pragma once

// A phone with a small home screen, the companion and the locker installed and loaded, and
// helpers to write the settings record and answer the locker's prompt as the owner does.

#include "apps/HomeScreenApp.h"
#include "apps/HomeScreenLayout.h"
#include "apps/InstalledApplications.h"
#include "apps/SBIconController.h"
#include "apps/SBIconModel.h"
#include "apps/SBUIController.h"
#include "contracts/OutsideComponents.h"
#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/Process.h"
#include "outside/InventorianCompanion.h"
#include "outside/SpringBoardLocker.h"
#include "outside/SpringBoardLockerPrompt.h"
#include "runtime/Message.h"
#include "store/SettingsFile.h"
#include "store/SettingsKeys.h"
#include "store/SettingsPassphrase.h"
#include "support/DeviceFixture.h"
#include "ui/AlertView.h"
#include "ui/TextField.h"

#include <gtest/gtest.h>

namespace testsupport {

class StandInTest : public DeviceTest {
protected:
    static constexpr const char* springboard = "com.apple.springboard";

    void SetUp() override
    {
        // The base setup comes first because the lines below already use the device and its file
        // system.
        DeviceTest::SetUp();
        apps::InstalledApplications installed;
        // Each pair becomes an installed application whose path is built from its name, for
        // instance "/Applications/Camera.app".
        for (auto [identifier, name] : std::initializer_list<std::pair<const char*, const char*>> {
                 { "com.apple.camera", "Camera" },
                 { "com.apple.mobilemail", "Mail" },
                 { "com.apple.mobilenotes", "Notes" },
                 { "com.example.rock", "Rock" },
                 { "com.apple.calculator", "Calculator" },
                 { "com.example.daily", "Daily" },
             })
            installed.add({ identifier, name, std::string("/Applications/") + name + ".app", {} });
        ASSERT_TRUE(installed.write(fs()));
        apps::HomeScreenLayout layout;
        layout.pages = { { std::string("com.apple.camera"), std::string("com.apple.mobilemail"),
            std::string("com.apple.mobilenotes"),
            apps::HomeScreenLayout::Folder { "Utilities", { "com.apple.calculator" } },
            apps::HomeScreenLayout::Folder { "Newsstand", { "com.example.daily" } } } };
        // Rock sits in the dock and not on a page, so hiding it also covers the dock.
        layout.dock = { "com.example.rock" };
        ASSERT_TRUE(layout.write(fs()));

        kestrum::OutsideComponents::prepareNewDevice(device());
        // Without this flag file the locker asks for no password, so locks would have no effect in
        // the tests.
        ASSERT_TRUE(fs().createEmptyFile(kestrum::paths::enableFlagFile));
        apps::HomeScreenApp::install(device());
        outside::SpringBoardLocker::registerLibrary(device());
        outside::InventorianCompanion::registerLibrary(device());
    }

    // Makes a new object on each call, so a read after an action sees what is in the file at that
    // time. The passphrase comes from the device, and reading needs the same format as writing.
    kestrum::SettingsFile settingsFile(
        kestrum::SettingsFormat format = kestrum::SettingsFormat::EncryptedArchive)
    {
        return kestrum::SettingsFile(fs(), std::string(kestrum::SettingsFilePath),
            kestrum::SettingsCodec(format, kestrum::settingsPassphrase(device())));
    }

    // Merges the changes into the record, as the pane does.
    void writeSettings(const foundation::Dictionary& changes)
    {
        // Keys that are not named keep their values. A failed assertion here leaves only this
        // helper, and the calling test runs on.
        ASSERT_EQ(settingsFile().merge(changes), kestrum::SettingsWrite::Written);
    }

    static foundation::Value lock(
        const char* identifier, const char* password, bool isFolder = false)
    {
        return foundation::Value::dict(
            { { "BundleID", identifier }, { "Password", password }, { "IsFolder", isFolder } });
    }

    // Launches the home screen on first use. Later calls must give back the running process, since
    // what the locker remembers between two taps would otherwise be lost.
    device::Process& homeScreen() { return device().launch(springboard); }

    // Runs fn as code of the home screen.
    void inHomeScreen(const std::function<void()>& fn) { homeScreen().run(fn); }

    // Handlers have finished when this returns, so the settings or layout they change can be
    // checked at once.
    void post(std::string_view name)
    {
        device().darwinCenter().post(name);
        device().runUntilIdle();
    }

    // The owner taps an application's icon (or asks for it from the switcher).
    void open(const std::string& bundleIdentifier)
    {
        // The tap is sent by selector through the runtime, inside the home screen process where
        // the locker lives.
        inHomeScreen([&] {
            runtime::send<void(const std::string&)>(
                apps::SBUIController::shared(), "activateApplication:", bundleIdentifier);
        });
        device().runUntilIdle();
    }

    void openFolder(const std::string& name)
    {
        inHomeScreen([&] {
            runtime::send<void(const std::string&)>(
                apps::SBIconController::shared(), "openFolder:", name);
        });
        device().runUntilIdle();
    }

    // The locker's question on screen, or null.
    std::shared_ptr<ui::AlertView> question()
    {
        std::shared_ptr<ui::AlertView> alert;
        inHomeScreen([&] {
            // The locker may not be loaded, may have no prompt yet, or may have one that is not
            // shown. All three give null, and the order of the checks avoids a null dereference.
            outside::SpringBoardLocker* locker = outside::SpringBoardLocker::current();
            if (locker != nullptr && locker->prompt() && locker->prompt()->isShown())
                alert = locker->prompt()->alert();
        });
        return alert;
    }

    // Types the text into the question and chooses a button (1 "Open", 0 "Cancel").
    void answer(const std::string& typed, int button = outside::SpringBoardLockerPrompt::openIndex)
    {
        auto alert = question();
        ASSERT_TRUE(alert) << "no question on screen";
        inHomeScreen([&] {
            // The text has to be in the field before the button is clicked, because the click is
            // what submits it.
            alert->textFieldAtIndex(0)->typeText(typed);
            alert->clickButton(button);
        });
        device().runUntilIdle();
    }

    std::string front() { return device().frontApplication(); }
};

} // namespace testsupport

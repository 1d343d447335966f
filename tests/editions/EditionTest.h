#pragma once

// A fresh phone of a given system version with the edition of the pane that version gets, the
// home screen and the Settings application. The settings record is read and written as the
// edition keeps it (plain below version 6), from the Settings process:
//
//     class MyTest : public editionstest::EditionTest { };
//     TEST_F(MyTest, Example) {
//         prepare("5.1");
//         openPane();
//         ...
//     }

#include "apps/HomeScreenApp.h"
#include "apps/NewPhone.h"
#include "apps/SettingsApp.h"
#include "contracts/OutsideComponents.h"
#include "device/Device.h"
#include "device/Process.h"
#include "editions/EditionInstaller.h"
#include "foundation/Value.h"
#include "prefs/BundleRegistry.h"
#include "support/DeviceFixture.h"
#include "support/product/SettingsSession.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace editionstest {

using foundation::Value;

class EditionTest : public testsupport::DeviceTest {
protected:
    void TearDown() override
    {
        settings.end();
        testsupport::DeviceTest::TearDown();
    }

    // A new phone of that system version with its edition installed.
    void prepare(const std::string& systemVersion)
    {
        device().config().systemVersion = systemVersion;
        auto prepared = apps::NewPhone::prepare(device());
        ASSERT_TRUE(prepared) << prepared.error().message;
        kestrum::OutsideComponents::prepareNewDevice(device());
        prefs::BundleRegistry bundles;
        auto installed = kestrum::EditionInstaller::install(device(), bundles);
        ASSERT_TRUE(installed) << installed.error().message;
        apps::HomeScreenApp::install(device());
        apps::SettingsApp::install(device(), std::move(bundles));
    }

    // Settings, with the plain settings record the earlier editions keep (the current edition
    // reads it through the same store).
    testsupport::SettingsSession settings { [this]() -> device::Device& { return device(); },
        testsupport::SettingsSession::plainRecord() };

    void launchSettings() { settings.launch(); }
    void openPane() { settings.openPane(); }
    std::shared_ptr<kestrum::KestrumProSettingsAppDelegate> rootPage()
    {
        return settings.rootPage();
    }
    std::shared_ptr<ui::AlertView> topAlert() { return settings.topAlert(); }
    std::shared_ptr<ui::ActionSheet> topSheet() { return settings.topSheet(); }

    bool hasRow(std::string_view identifier)
    {
        auto page = rootPage();
        return page && page->specifierForID(identifier) != nullptr;
    }

    void advance(double seconds) { device().advance(seconds); }

    void writeSettings(const foundation::Dictionary& changes) { settings.write(changes); }
    std::optional<Value> setting(const std::string& key) { return settings.read(key); }

    void postDarwin(const device::NotificationName& name)
    {
        testsupport::postDarwin(device(), name);
    }
};

} // namespace editionstest

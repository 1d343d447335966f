#pragma once

// Product test programs only: this fixture installs the product, so a device layer's test
// program never includes it.
//
// A fresh phone with its applications and home screen, the companion installed (as a new phone
// has it), the product installed (the pane bundle's files, the "Kestrum Pro" entry) and the
// Settings application installed with the product's bundle. Tests prepare the device first
// (model, outside components, settings, the companion's list), then launch Settings and open
// the pane through the drivers, as an owner would:
//
//     launchSettings();                    // Settings runs; the test's code is its code now
//     writeSettings({ { "UniversalPassword", "1234" } });
//     openPane();                          // taps "Kestrum Pro" in the Settings list
//     auto page = rootPage();              // the root page, wherever it is on the stack
//     driver().typeText("1234");
//     driver().tapControl("Enter");
//     advance(0.1);
//
// The Settings application is the `settings` member (a SettingsSession); the fixture's own
// functions below are the short names the tests use most.

#include "apps/HomeScreenApp.h"
#include "apps/NewPhone.h"
#include "apps/SettingsApp.h"
#include "contracts/OutsideComponents.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "foundation/Value.h"
#include "pane/bundle/ProductInstaller.h"
#include "prefs/BundleRegistry.h"
#include "prefs/Specifier.h"
#include "support/DeviceFixture.h"
#include "support/product/CompanionList.h"
#include "support/product/SettingsSession.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class ProductPhoneTest : public DeviceTest {
protected:
    static constexpr const char* iconFolder = companionIconFolder;

    void SetUp() override
    {
        DeviceTest::SetUp();
        auto prepared = apps::NewPhone::prepare(device());
        ASSERT_TRUE(prepared) << prepared.error().message;
        kestrum::OutsideComponents::prepareNewDevice(device());
        prefs::BundleRegistry bundles;
        auto installed = kestrum::ProductInstaller::install(device(), bundles);
        ASSERT_TRUE(installed) << installed.error().message;
        apps::HomeScreenApp::install(device());
        apps::SettingsApp::install(device(), std::move(bundles));
    }

    void TearDown() override
    {
        settings.end();
        DeviceTest::TearDown();
    }

    SettingsSession settings { [this]() -> device::Device& { return device(); },
        SettingsSession::currentRecord() };

    // --- The Settings application ---
    device::Process& launchSettings() { return settings.launch(); }
    void openPane() { settings.openPane(); }

    void openHomeList(const std::string& password = "1234") { settings.openHomeList(password); }
    void openGate(const foundation::Dictionary& extra = {}) { settings.openGate(extra); }

    ui::Driver driver() { return settings.driver(); }
    prefs::ListDriver lists() { return settings.lists(); }
    ui::Application& application() { return settings.application(); }
    std::shared_ptr<ui::NavigationController> settingsNavigation() { return settings.navigation(); }
    std::shared_ptr<kestrum::KestrumProSettingsAppDelegate> rootPage()
    {
        return settings.rootPage();
    }
    std::shared_ptr<ui::ViewController> topPage() { return settings.topPage(); }
    std::shared_ptr<ui::AlertView> topAlert() { return settings.topAlert(); }
    std::shared_ptr<ui::ActionSheet> topSheet() { return settings.topSheet(); }

    // Identifiers of the root page's rows, in order (groups left out).
    std::vector<std::string> rowIdentifiers()
    {
        std::vector<std::string> ids;
        if (auto page = rootPage()) {
            for (const auto& specifier : page->specifiers()) {
                if (specifier->cellKind() != prefs::CellKind::Group)
                    ids.push_back(specifier->identifier());
            }
        }
        return ids;
    }

    bool hasRow(std::string_view identifier)
    {
        auto ids = rowIdentifiers();
        return std::find(ids.begin(), ids.end(), identifier) != ids.end();
    }

    // --- The clock ---
    void advance(double seconds) { device().advance(seconds); }
    void runUntilIdle() { device().runUntilIdle(); }

    // --- The settings record, from the Settings process (launched first when needed) ---
    void writeSettings(const foundation::Dictionary& changes) { settings.write(changes); }
    std::optional<foundation::Value> setting(const std::string& key) { return settings.read(key); }

    // The lock entries of the record.
    foundation::Array lockEntries()
    {
        auto stored = setting("Identifiers");
        return stored && stored->asArray() ? *stored->asArray() : foundation::Array();
    }

    // --- The companion's list (see CompanionList.h) ---
    foundation::Value app(const std::string& name, const std::string& bundleID = {})
    {
        return appRecord(fs(), name, bundleID);
    }
    static foundation::Value folder(
        const std::string& name, std::initializer_list<std::string> members)
    {
        return folderRecord(name, members);
    }
    void writeListFile(const foundation::Array& records)
    {
        testsupport::writeListFile(fs(), records);
    }
    void writeSmallPhone() { testsupport::writeSmallPhone(fs()); }
    void writeIcon(const std::string& devicePath, const std::string& name)
    {
        testsupport::writeIcon(fs(), devicePath, name);
    }

    // --- Darwin notices ---
    int darwinPosts(std::string_view name) { return testsupport::darwinPosts(device(), name); }
    void darwinPost(std::string_view name) { postDarwin(device(), name); }
};

} // namespace testsupport

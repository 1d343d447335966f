#pragma once

// A fresh phone with its applications and home screen, the companion installed (as a new phone has
// it), the product installed (the pane bundle's files, the "Kestrum Pro" entry) and the Settings
// application installed with the product's bundle. Tests prepare the device first (model, outside
// components, settings), then launch Settings and open the pane through the drivers, as an owner
// would:
//
//     launchSettings();                    // Settings runs; the test's code is its code now
//     writeSettings({ { "UniversalPassword", "1234" } });
//     openPane();                          // taps "Kestrum Pro" in the Settings list
//     auto page = rootPage();              // the root page, wherever it is on the stack
//     driver().typeText("1234");
//     driver().tapControl("Enter");
//     advance(0.1);

#include "apps/HomeScreenApp.h"
#include "apps/NewPhone.h"
#include "apps/SettingsApp.h"
#include "contracts/OutsideComponents.h"
#include "contracts/Paths.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "foundation/Value.h"
#include "pane/bundle/KestrumProSettingsBundle.h"
#include "pane/bundle/ProductInstaller.h"
#include "pane/model/LockEntryChanges.h"
#include "pane/pages/KestrumProSettingsAppDelegate.h"
#include "prefs/BundleRegistry.h"
#include "prefs/ListDriver.h"
#include "prefs/Specifier.h"
#include "store/SettingsStore.h"
#include "support/DeviceFixture.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Driver.h"
#include "ui/ModalPanel.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace panetest {

// A lock entry of the settings record, { BundleID, Password, IsFolder }, as the pages write it.
inline foundation::Value lockEntry(
    const std::string& bundleID, const std::string& password = "1234", bool isFolder = false)
{
    return kestrum::LockEntryChanges::entry(bundleID, password, isFolder);
}

using foundation::Value;

class PaneTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        testsupport::DeviceTest::SetUp();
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
        m_scope.reset();
        testsupport::DeviceTest::TearDown();
    }

    // --- The Settings application ---
    // Launches Settings (or finds it running) and makes it the current process for the test's
    // code.
    device::Process& launchSettings()
    {
        m_settings = &device().launch(apps::SettingsApp::bundleIdentifier);
        m_scope.emplace(*m_settings);
        return *m_settings;
    }

    // Opens "Kestrum Pro" from the Settings list; launches Settings first when needed.
    void openPane()
    {
        if (!m_settings)
            launchSettings();
        auto tapped = lists().tapSpecifier(kestrum::KestrumProSettingsBundle::entryLabel);
        ASSERT_TRUE(tapped) << tapped.message;
    }

    // Opens the pane of a record with this main password and LockSelf off: the home list.
    void openHomeList(const std::string& password = "1234")
    {
        if (!m_settings)
            launchSettings();
        writeSettings({ { "UniversalPassword", password }, { "SafetyWord", "secret" },
            { "FirstOpened", "yes" }, { "LockSelf", false } });
        openPane();
    }

    // Opens the pane of a record with the main password "1234", the safety word "Secret" and
    // self-locking on, after merging `extra`: the gate.
    void openGate(const foundation::Dictionary& extra = {})
    {
        if (!m_settings)
            launchSettings();
        writeSettings({ { "UniversalPassword", "1234" }, { "SafetyWord", "Secret" },
            { "FirstOpened", "yes" }, { "LockSelf", true } });
        if (!extra.empty())
            writeSettings(extra);
        openPane();
        auto gate = topAlert();
        ASSERT_TRUE(gate && gate->tag() == kestrum::KestrumProSettingsAppDelegate::passwordSheetTag)
            << "the gate is shown";
    }

    ui::Driver driver() { return ui::Driver(); }
    prefs::ListDriver lists() { return prefs::ListDriver(); }
    ui::Application& application() { return ui::Application::shared(); }
    std::shared_ptr<ui::NavigationController> settingsNavigation()
    {
        return apps::SettingsApp::rootController();
    }

    // The root page on the Settings navigation stack (the topmost one), or null.
    std::shared_ptr<kestrum::KestrumProSettingsAppDelegate> rootPage()
    {
        auto navigation = settingsNavigation();
        if (!navigation)
            return nullptr;
        const auto& stack = navigation->viewControllers();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (auto page = std::dynamic_pointer_cast<kestrum::KestrumProSettingsAppDelegate>(*it))
                return page;
        }
        return nullptr;
    }

    std::shared_ptr<ui::ViewController> topPage()
    {
        auto navigation = settingsNavigation();
        return navigation ? navigation->topViewController() : nullptr;
    }

    // The alert on top of the screen, or null.
    std::shared_ptr<ui::AlertView> topAlert()
    {
        return std::dynamic_pointer_cast<ui::AlertView>(application().topPanel());
    }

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

    // --- The settings record, through the store in the Settings process (launched first
    // when it is not running yet) ---
    void writeSettings(const foundation::Dictionary& changes)
    {
        if (!m_settings)
            launchSettings();
        kestrum::SettingsStore::writeDictToSave(changes);
    }
    std::optional<Value> setting(const std::string& key)
    {
        if (!m_settings)
            launchSettings();
        return kestrum::SettingsStore::getObjectWithKey(key, false);
    }

    // --- Darwin posts ---
    int darwinPosts(std::string_view name)
    {
        const auto& posts = device().darwinCenter().posts();
        return static_cast<int>(std::count_if(
            posts.begin(), posts.end(), [&](const auto& post) { return post.name == name; }));
    }

private:
    device::Process* m_settings { nullptr };
    std::optional<device::Process::Scope> m_scope;
};

} // namespace panetest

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
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Process.h"
#include "editions/EditionInstaller.h"
#include "foundation/Value.h"
#include "pane/bundle/KestrumProSettingsBundle.h"
#include "pane/pages/KestrumProSettingsAppDelegate.h"
#include "prefs/BundleRegistry.h"
#include "prefs/ListDriver.h"
#include "prefs/Specifier.h"
#include "store/PlainSettingsStore.h"
#include "support/DeviceFixture.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace editionstest {

using foundation::Value;

class EditionTest : public testsupport::DeviceTest {
protected:
    void TearDown() override
    {
        m_scope.reset();
        m_settings = nullptr;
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

    void launchSettings()
    {
        m_settings = &device().launch(apps::SettingsApp::bundleIdentifier);
        m_scope.emplace(*m_settings);
    }

    void openPane()
    {
        if (!m_settings)
            launchSettings();
        auto tapped
            = prefs::ListDriver().tapSpecifier(kestrum::KestrumProSettingsBundle::entryLabel);
        ASSERT_TRUE(tapped) << tapped.message;
    }

    std::shared_ptr<kestrum::KestrumProSettingsAppDelegate> rootPage()
    {
        auto navigation = apps::SettingsApp::rootController();
        if (!navigation)
            return nullptr;
        const auto& stack = navigation->viewControllers();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (auto page = std::dynamic_pointer_cast<kestrum::KestrumProSettingsAppDelegate>(*it))
                return page;
        }
        return nullptr;
    }

    std::shared_ptr<ui::AlertView> topAlert()
    {
        return std::dynamic_pointer_cast<ui::AlertView>(ui::Application::shared().topPanel());
    }

    bool hasRow(std::string_view identifier)
    {
        auto page = rootPage();
        return page && page->specifierForID(identifier) != nullptr;
    }

    void advance(double seconds) { device().advance(seconds); }

    // The plain settings record, as the earlier editions keep it.
    void writeSettings(const foundation::Dictionary& changes)
    {
        if (!m_settings)
            launchSettings();
        kestrum::PlainSettingsStore::writeDictToSave(changes);
    }
    std::optional<Value> setting(const std::string& key)
    {
        if (!m_settings)
            launchSettings();
        return kestrum::PlainSettingsStore::getObjectWithKey(key, false);
    }

    void postDarwin(const device::NotificationName& name)
    {
        device().darwinCenter().post(name);
        device().runUntilIdle();
    }

private:
    device::Process* m_settings { nullptr };
    std::optional<device::Process::Scope> m_scope;
};

} // namespace editionstest

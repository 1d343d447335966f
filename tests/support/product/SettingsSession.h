#pragma once

// Product test programs only (test_pane, test_guard, test_editions…): this header reaches the
// pane's pages, so a device layer's test program never includes it.
//
// The Settings application as a test drives it: launched (or found running) and made the
// current process for the test's code, the pane opened from its list, the pages and panels
// on top found, and the settings record read and written from the Settings process through
// the store the installed edition keeps. A fixture holds one as a member:
//
//     SettingsSession settings { [this]() -> device::Device& { return device(); },
//         SettingsSession::currentRecord() };
//     settings.write({ { "UniversalPassword", "1234" } });
//     settings.openPane();

#include "apps/SettingsApp.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Process.h"
#include "foundation/Value.h"
#include "pane/bundle/KestrumProSettingsBundle.h"
#include "pane/pages/KestrumProSettingsAppDelegate.h"
#include "prefs/ListDriver.h"
#include "store/PlainSettingsStore.h"
#include "store/SettingsStore.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Driver.h"
#include "ui/NavigationController.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace testsupport {

// Posts the Darwin notice and lets the device answer it.
inline void postDarwin(device::Device& device, std::string_view name)
{
    device.darwinCenter().post(name);
    device.runUntilIdle();
}

// Types the text (when there is one) into the prompt on top of the current process and taps
// one of its buttons.
inline void typeAndTap(const std::string& text, const std::string& button)
{
    ui::Driver driver;
    if (!text.empty()) {
        auto typed = driver.typeText(text);
        ASSERT_TRUE(typed) << typed.message;
    }
    auto tapped = driver.tapControl(button);
    ASSERT_TRUE(tapped) << button << ": " << tapped.message;
}

// How many times the device's Darwin center carried a notice of that name.
inline int darwinPosts(device::Device& device, std::string_view name)
{
    const auto& posts = device.darwinCenter().posts();
    return static_cast<int>(std::count_if(
        posts.begin(), posts.end(), [&](const auto& post) { return post.name == name; }));
}

class SettingsSession {
public:
    // The store a session reads and writes the settings record through.
    struct Record {
        std::function<void(const foundation::Dictionary&)> write;
        std::function<std::optional<foundation::Value>(const std::string&)> read;
    };

    // The record as the current edition keeps it.
    static Record currentRecord()
    {
        return { [](const foundation::Dictionary& changes) {
                    kestrum::SettingsStore::writeDictToSave(changes);
                },
            [](const std::string& key) {
                return kestrum::SettingsStore::getObjectWithKey(key, false);
            } };
    }

    // The plain record, as the earlier editions keep it.
    static Record plainRecord()
    {
        return { [](const foundation::Dictionary& changes) {
                    kestrum::PlainSettingsStore::writeDictToSave(changes);
                },
            [](const std::string& key) {
                return kestrum::PlainSettingsStore::getObjectWithKey(key, false);
            } };
    }

    // The device is asked for when it is used: a fixture makes its device in SetUp, after its
    // members.
    SettingsSession(std::function<device::Device&()> device, Record record)
        : m_device(std::move(device))
        , m_record(std::move(record))
    {
    }

    device::Device& device() { return m_device(); }

    // Launches Settings (or finds it running) and makes it the current process.
    device::Process& launch()
    {
        m_settings = &device().launch(apps::SettingsApp::bundleIdentifier);
        m_scope.emplace(*m_settings);
        return *m_settings;
    }
    bool launched() const { return m_settings != nullptr; }
    void launchOnce()
    {
        if (!m_settings)
            launch();
    }

    // Leaves the Settings process; a fixture calls it before its device goes.
    void end()
    {
        m_scope.reset();
        m_settings = nullptr;
    }

    // Opens "Kestrum Pro" from the Settings list; launches Settings first when needed.
    void openPane()
    {
        launchOnce();
        auto tapped = lists().tapSpecifier(kestrum::KestrumProSettingsBundle::entryLabel);
        ASSERT_TRUE(tapped) << tapped.message;
    }

    // Taps the row of the page on top (by label or identifier).
    void tapRow(std::string_view row)
    {
        auto tapped = lists().tapSpecifier(std::string(row));
        EXPECT_TRUE(tapped) << tapped.message;
    }

    // Opens the pane of a record with this main password and LockSelf off: the home list.
    void openHomeList(const std::string& password = "1234")
    {
        launchOnce();
        write({ { "UniversalPassword", password }, { "SafetyWord", "secret" },
            { "FirstOpened", "yes" }, { "LockSelf", false } });
        openPane();
    }

    // Opens the home list, merges `extra` into the record, taps the row and lets the page
    // settle.
    void openFromHomeList(std::string_view row, const foundation::Dictionary& extra = {})
    {
        openHomeList();
        if (!extra.empty())
            write(extra);
        tapRow(row);
        runUntilIdle();
    }

    // Opens the pane of a record with the main password "1234", the safety word "Secret" and
    // self-locking on, after merging `extra`: the gate.
    void openGate(const foundation::Dictionary& extra = {})
    {
        launchOnce();
        write({ { "UniversalPassword", "1234" }, { "SafetyWord", "Secret" },
            { "FirstOpened", "yes" }, { "LockSelf", true } });
        if (!extra.empty())
            write(extra);
        openPane();
        auto gate = topAlert();
        ASSERT_TRUE(gate && gate->tag() == kestrum::KestrumProSettingsAppDelegate::passwordSheetTag)
            << "the gate is shown";
    }

    // Taps a button of the question on top, checking its title first.
    void answerSheet(const std::string& title, const std::string& button)
    {
        auto sheet = topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), title);
        ASSERT_TRUE(driver().tapControl(button));
        runUntilIdle();
    }

    ui::Driver driver() { return ui::Driver(); }
    prefs::ListDriver lists() { return prefs::ListDriver(); }
    ui::Application& application() { return ui::Application::shared(); }
    std::shared_ptr<ui::NavigationController> navigation()
    {
        return apps::SettingsApp::rootController();
    }

    // The root page on the Settings navigation stack (the topmost one), or null.
    std::shared_ptr<kestrum::KestrumProSettingsAppDelegate> rootPage()
    {
        auto stackOwner = navigation();
        if (!stackOwner)
            return nullptr;
        const auto& stack = stackOwner->viewControllers();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (auto page = std::dynamic_pointer_cast<kestrum::KestrumProSettingsAppDelegate>(*it))
                return page;
        }
        return nullptr;
    }

    std::shared_ptr<ui::ViewController> topPage()
    {
        auto stackOwner = navigation();
        return stackOwner ? stackOwner->topViewController() : nullptr;
    }

    // The alert or the question on top of the screen, or null.
    std::shared_ptr<ui::AlertView> topAlert()
    {
        return std::dynamic_pointer_cast<ui::AlertView>(application().topPanel());
    }
    std::shared_ptr<ui::ActionSheet> topSheet()
    {
        return std::dynamic_pointer_cast<ui::ActionSheet>(application().topPanel());
    }

    // The settings record, from the Settings process (launched first when needed).
    void write(const foundation::Dictionary& changes)
    {
        launchOnce();
        m_record.write(changes);
    }
    std::optional<foundation::Value> read(const std::string& key)
    {
        launchOnce();
        return m_record.read(key);
    }

    void advance(double seconds) { device().advance(seconds); }
    void runUntilIdle() { device().runUntilIdle(); }

private:
    std::function<device::Device&()> m_device;
    Record m_record;
    device::Process* m_settings { nullptr };
    std::optional<device::Process::Scope> m_scope;
};

} // namespace testsupport

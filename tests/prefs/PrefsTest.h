#pragma once

// A fresh device with one running process whose code the test is, a bundle
// folder to write specifier lists into, and a list page class registered
// with that folder, so pages read their lists as a pane's pages do.

#include "device/Device.h"
#include "device/Process.h"
#include "foundation/PropertyList.h"
#include "prefs/ControllerFactory.h"
#include "prefs/ListController.h"
#include "prefs/ListDriver.h"
#include "prefs/Specifier.h"
#include "support/DeviceFixture.h"
#include "ui/Driver.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace prefstest {

using foundation::Value;

// A list page that keeps the return-key notices it hears.
class TestPage : public prefs::ListController {
public:
    static constexpr const char* className = "TestListController";

    TestPage()
        : prefs::ListController(className)
    {
    }

    void initForContentSize(gfx::Size size) override
    {
        prefs::ListController::initForContentSize(size);
        ++initCount;
    }

    void _returnKeyPressed(const device::Notification& notification) override
    {
        returnKeys.push_back(notification.userInfo);
    }

    int initCount { 0 };
    std::vector<Value> returnKeys;
};

class PrefsTest : public testsupport::DeviceTest {
protected:
    static constexpr const char* folder = "/System/Library/PreferenceBundles/Test.bundle";

    void SetUp() override
    {
        testsupport::DeviceTest::SetUp();
        m_process = &device().launch("com.kestrum.prefstest");
        m_scope.emplace(*m_process);
        prefs::ControllerFactory::current().registerClass(
            TestPage::className, "PSListController", [] { return std::make_shared<TestPage>(); },
            folder);
    }

    void TearDown() override
    {
        m_scope.reset();
        testsupport::DeviceTest::TearDown();
    }

    device::Process& process() { return *m_process; }

    static Value item(foundation::Dictionary entries) { return Value::dict(std::move(entries)); }

    // Writes <folder>/<name>.plist with the items.
    void writeList(const std::string& name, foundation::Array items, std::string title = {})
    {
        Value root = Value::dict({ { "items", Value::array(std::move(items)) } });
        if (!title.empty())
            root.set("title", title);
        writeRoot(name, root);
    }

    void writeRoot(const std::string& name, const Value& root)
    {
        auto bytes = foundation::writePropertyList(root, foundation::Format::Xml);
        ASSERT_TRUE(bytes) << bytes.error().message;
        ASSERT_TRUE(fs().createDirectories(folder));
        ASSERT_TRUE(fs().writeFileAtomically(std::string(folder) + "/" + name + ".plist", *bytes));
    }

    // A page of the test class, initialised, that has loaded the list.
    std::shared_ptr<TestPage> pageWithList(const std::string& name)
    {
        auto page = std::make_shared<TestPage>();
        page->initForContentSize(prefs::ViewController::standardContentSize());
        auto list = page->loadSpecifiersFromPlistName(name);
        EXPECT_TRUE(list) << (list ? "" : list.error().message);
        if (list)
            page->setSpecifiers(*list);
        return page;
    }

    // Puts the page on screen as the root of a navigation controller.
    void show(const std::shared_ptr<prefs::ListController>& page)
    {
        navigation = ui::NavigationController::create(page);
        page->setRootController(navigation);
        window = ui::Window::create();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    prefs::ListDriver lists() { return prefs::ListDriver(); }
    ui::Driver driver() { return ui::Driver(); }

    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;

private:
    device::Process* m_process { nullptr };
    std::optional<device::Process::Scope> m_scope;
};

} // namespace prefstest

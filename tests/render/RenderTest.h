#pragma once

// A fresh device with one running process whose code the test is, and the ways the render
// tests put something on its screen.

#include "device/Process.h"
#include "support/DeviceFixture.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <optional>

namespace rendertest {

class RenderTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        testsupport::DeviceTest::SetUp();
        m_process = &device().launch("com.kestrum.rendertest");
        m_scope.emplace(*m_process);
    }

    void TearDown() override
    {
        m_scope.reset();
        testsupport::DeviceTest::TearDown();
    }

    ui::Application& application() { return ui::Application::shared(); }

    // A key window showing the controller.
    std::shared_ptr<ui::Window> show(std::shared_ptr<ui::ViewController> controller)
    {
        auto window = ui::Window::create();
        window->setRootViewController(std::move(controller));
        window->makeKeyAndVisible();
        return window;
    }

    // A navigation controller on screen whose root controller has the title and shows the
    // view below the bar.
    std::shared_ptr<ui::NavigationController> showInNavigation(
        std::shared_ptr<ui::View> content, std::string title)
    {
        auto page = ui::ViewController::create();
        page->setView(std::move(content));
        page->setTitle(std::move(title));
        auto navigation = ui::NavigationController::create(page);
        show(navigation);
        return navigation;
    }

    // A plain white page below the status bar; answers its view.
    std::shared_ptr<ui::View> showPage()
    {
        auto page = ui::ViewController::create();
        show(page);
        return page->view();
    }

private:
    device::Process* m_process { nullptr };
    std::optional<device::Process::Scope> m_scope;
};

} // namespace rendertest

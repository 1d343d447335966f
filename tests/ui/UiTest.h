#pragma once

// A fresh device with one running process whose code the test is: every
// interface object the test makes belongs to that process's application.

#include "device/Process.h"
#include "support/DeviceFixture.h"
#include "ui/Application.h"
#include "ui/Driver.h"
#include "ui/IndexPath.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <optional>
#include <ostream>

// Readable failure messages for the geometry and row types.
namespace gfx {
inline void PrintTo(const Point& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* out)
{
    *out << s.width << " x " << s.height;
}
inline void PrintTo(const Rect& r, std::ostream* out)
{
    *out << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
} // namespace gfx

namespace ui {
inline void PrintTo(const IndexPath& p, std::ostream* out)
{
    *out << "[" << p.section << ", " << p.row << "]";
}
} // namespace ui

namespace uitest {

class UiTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        testsupport::DeviceTest::SetUp();
        m_process = &device().launch("com.kestrum.uitest");
        m_scope.emplace(*m_process);
    }

    void TearDown() override
    {
        m_scope.reset();
        testsupport::DeviceTest::TearDown();
    }

    device::Process& process() { return *m_process; }
    ui::Application& application() { return ui::Application::shared(); }
    ui::Driver driver() { return ui::Driver(application()); }

    // Puts a key window on screen whose root controller's view (below the
    // status bar, so 20 points down) is answered for the test to fill.
    std::shared_ptr<ui::View> showScreen()
    {
        window = ui::Window::create();
        controller = ui::ViewController::create();
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
        return controller->view();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> controller;

private:
    device::Process* m_process { nullptr };
    std::optional<device::Process::Scope> m_scope;
};

} // namespace uitest

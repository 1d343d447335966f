#pragma once

// A fresh device with one running process whose code the test is: every
// interface object the test makes belongs to that process's application.

#include "device/Process.h"
#include "support/DeviceFixture.h"
#include "ui/Application.h"
#include "ui/Driver.h"

#include <optional>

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

private:
    device::Process* m_process { nullptr };
    std::optional<device::Process::Scope> m_scope;
};

} // namespace uitest

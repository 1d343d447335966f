#pragma once

// A fresh phone in a temporary folder, driven by script lines through the scenario runner: the
// base of the table tests that play a case's steps and then look into the phone's processes.

#include "device/Device.h"
#include "sim/DeviceSession.h"
#include "sim/ScenarioRunner.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace sim {

template <class Case> class ScriptedPhoneTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        auto session = DeviceSession::open({ std::nullopt, std::nullopt, false });
        ASSERT_TRUE(session.ok()) << session.error().message;
        m_session = *session;
        m_runner = std::make_unique<ScenarioRunner>(
            device(), ScenarioRunner::Options { "script", std::nullopt, false }, m_out, m_err);
    }

    device::Device& device() { return m_session->device(); }

    // Plays the lines; what the runner said about them is in m_err.
    ScenarioRunner::Outcome playLines(const std::string& text)
    {
        m_err.str({});
        return m_runner->playText(text);
    }

    std::shared_ptr<DeviceSession> m_session;
    std::unique_ptr<ScenarioRunner> m_runner;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

} // namespace sim

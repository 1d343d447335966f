#pragma once

// A fresh device and one scenario runner on it, with what the runner prints kept for the test.
// The runner lives for the whole test, so its state carries across plays.

#include "sim/ScenarioRunner.h"
#include "support/DeviceFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace simtest {

using Outcome = sim::ScenarioRunner::Outcome;

class RunnerTest : public testsupport::DeviceTest {
protected:
    Outcome play(std::string_view text)
    {
        if (!m_runner)
            m_runner = std::make_unique<sim::ScenarioRunner>(device(),
                sim::ScenarioRunner::Options { "script", std::nullopt, true }, m_out, m_err);
        return m_runner->playText(text);
    }

    // Starts over on a fresh device, with a fresh runner and nothing printed yet.
    void restart()
    {
        m_runner.reset();
        m_out.str({});
        m_err.str({});
        TearDown();
        SetUp();
    }

    std::string out() const { return m_out.str(); }
    std::string err() const { return m_err.str(); }

    void expectInErr(std::string_view part) const
    {
        EXPECT_NE(err().find(part), std::string::npos) << "missing \"" << part << "\" in:\n"
                                                       << err();
    }

private:
    std::ostringstream m_out;
    std::ostringstream m_err;
    std::unique_ptr<sim::ScenarioRunner> m_runner;
};

} // namespace simtest

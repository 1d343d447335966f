#include "sim/CommandLine.h"

#include "sim/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace sim {
namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto folder = TemporaryFolder::make("kestrum-sim-test");
        ASSERT_TRUE(folder.ok());
        m_folder = *folder;
    }

    std::string write(const std::string& name, const std::string& text)
    {
        std::filesystem::path path = m_folder->path() / name;
        std::ofstream(path) << text;
        return path.string();
    }

    std::string folder(const std::string& name) const { return (m_folder->path() / name).string(); }

    int run(std::vector<std::string> arguments)
    {
        m_out.str({});
        m_err.str({});
        return CommandLine::run(arguments, m_out, m_err);
    }

    std::ostringstream m_out;
    std::ostringstream m_err;

private:
    std::shared_ptr<TemporaryFolder> m_folder;
};

TEST_F(CommandLineTest, RunAnswersZeroOneOrTwo)
{
    struct Case {
        std::string script;
        int status;
        std::string output; // a part of what is printed
    };
    for (const Case& c : {
             Case { "touch /var/mobile/x\nexpect file /var/mobile/x\n", 0, ": 2 steps passed" },
             Case { "expect file /var/mobile/x\n", 1, ":1: failed: expect file /var/mobile/x" },
             Case { "home\nwait soon\n", 2, ":2: script error: SECONDS must be" },
         }) {
        SCOPED_TRACE(c.script);
        std::string script = write("case.scenario", c.script);
        EXPECT_EQ(run({ "run", script }), c.status);
        EXPECT_NE((m_out.str() + m_err.str()).find(script + c.output), std::string::npos)
            << m_out.str() << m_err.str();
    }
}

TEST_F(CommandLineTest, RunKeepsANamedDeviceFolderForTheNextRun)
{
    std::string root = folder("device");
    std::string setup = write("setup.scenario", "set-setting UniversalPassword \"42\"\n");
    std::string check = write("check.scenario", "expect setting UniversalPassword \"42\"\n");

    ASSERT_EQ(run({ "run", setup, "--root", root, "--passphrase", "p" }), 0) << m_err.str();
    EXPECT_EQ(run({ "run", check, "--root", root, "--passphrase", "p" }), 0) << m_err.str();
    EXPECT_EQ(run({ "run", check, "--root", root }), 1) << "another passphrase reads nothing";
    EXPECT_EQ(run({ "run", check }), 1) << "without --root the device is a fresh one";
}

TEST_F(CommandLineTest, UsageProblemsAnswerTwoAndHelpZero)
{
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({ "fly" }), 2);
    EXPECT_EQ(run({ "run" }), 2);
    EXPECT_EQ(run({ "run", folder("missing.scenario") }), 2);
    EXPECT_NE(m_err.str().find("cannot read"), std::string::npos);
    EXPECT_EQ(run({ "--help" }), 0);
    EXPECT_NE(m_out.str().find("run"), std::string::npos);
}

} // namespace
} // namespace sim

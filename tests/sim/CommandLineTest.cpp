#include "sim/CommandLine.h"

#include "sim/TemporaryFolder.h"
#include "sim/guardreport/GuardReportPhone.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>

namespace sim {
namespace {

// Every file, folder and link under the folder with its bytes (or its target).
std::map<std::string, std::string> contentsOf(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            contents[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << file.rdbuf();
            contents[name] = bytes.str();
        } else {
            contents[name] = "folder";
        }
    }
    return contents;
}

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

    // What cannot be a script is refused before any phone starts: a named pipe (reading it
    // would block for ever), a folder, and a script with nothing to play.
    const std::string pipe = folder("pipe.scenario");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string script;
        std::string error;
    };
    for (const Case& c : {
             Case { pipe, "not a regular file" },
             Case { folder(""), "not a regular file" },
             Case { write("empty.scenario", ""), "the script has no steps" },
             Case { write("comments.scenario", "# nothing yet\n\n"), "the script has no steps" },
             Case { write("outside.scenario", "write-plist /var/../../etc/x.plist {}\n"),
                 ":1: script error: /var/../../etc/x.plist lies outside the device" },
         }) {
        EXPECT_EQ(run({ "run", c.script }), 2) << c.script;
        EXPECT_NE(m_err.str().find(c.error), std::string::npos) << m_err.str();
    }
    EXPECT_EQ(run({ "--help" }), 0);
    EXPECT_NE(m_out.str().find("run"), std::string::npos);
}

// `guard-report` on an owner's device folder: the folder is only read, the exit status says
// whether a way to something locked does not ask, and mistakes are usage errors.
TEST_F(CommandLineTest, GuardReportReadsTheOwnersFolderAndAnswersWhetherAWayIsAGap)
{
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        int status;
    };
    const std::string password = "Mail7319";
    for (const Case& c :
        {
            Case { "nothing-locked",
                { R"(set-setting UniversalPassword ")" + password + R"(")",
                    "touch /var/mobile/Library/Preferences/KestrumDylibEnabled" },
                0 },
            // Fast lock off: Mail comes back through the switcher without a question, a gap.
            Case { "mail-locked",
                { R"(set-setting UniversalPassword "1234")",
                    R"(set-setting Identifiers [{"BundleID": "com.apple.mobilemail", "Password": ")"
                        + password + R"(", "IsFolder": false}])",
                    "touch /var/mobile/Library/Preferences/KestrumDylibEnabled" },
                1 },
        }) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path phone = folder(c.name);
        ASSERT_TRUE(GuardReportPhone::make(phone, c.lines, std::nullopt));
        const auto before = contentsOf(phone);
        const std::filesystem::path shots = std::filesystem::path(folder(c.name + "-shots"));

        EXPECT_EQ(
            run({ "guard-report", "--root", phone.string(), "--json", "--shots", shots.string() }),
            c.status)
            << m_err.str();
        EXPECT_EQ(contentsOf(phone), before);
        EXPECT_EQ((m_out.str() + m_err.str()).find(password), std::string::npos);

        const auto report = nlohmann::json::parse(m_out.str());
        EXPECT_EQ(report["gaps"].get<int>() > 0, c.status == 1);
        for (const auto& way : report["ways"]) {
            if (way["result"] != "asked")
                continue;
            // The guard's prompt for the composer, and the locker's for Mail's icon.
            const std::string picture = way["prompt"]["picture"];
            EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << picture;
        }
    }
}

// The table for a person: an owner's phone set up through the pane passes (exit status 0); the
// same phone with its settings file and the file's good copy damaged does not (1), and its
// header says why.
TEST_F(CommandLineTest, GuardReportPrintsATableOfTheWaysAndItsVerdict)
{
    const std::string settingsFile = "/var/mobile/Library/Preferences/com.tovu.kestrum.pro.plist";
    auto damaged = GuardReportPhone::defaultSetup();
    damaged.push_back("touch " + settingsFile);
    damaged.push_back("touch " + settingsFile + ".last-good");
    struct Case {
        std::string name;
        std::vector<std::string> lines;
        int status;
        std::vector<std::string> parts;
    };
    for (const Case& c : {
             Case { "owner", GuardReportPhone::defaultSetup(), 0,
                 { "WAY", "PROCESS", "ASKED BY", "RESULT", "NOTE", "fast lock on",
                     "locker (com.apple.springboard)", "guard (com.example.photoshare)",
                     "covered by the locker",
                     "If Delay Lock were switched on (\"To Access Photos\" answered right on "
                     "Lock-screen camera), not counted",
                     " 0 gaps." } },
             Case { "damaged", damaged, 1,
                 { "settings file unreadable",
                     "NOT A PASS: the settings file cannot be read, nor its good copy",
                     "\"Settings Not Readable\"", "Not a pass" } },
         }) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path phone = folder(c.name);
        ASSERT_TRUE(GuardReportPhone::make(phone, c.lines, std::nullopt));
        EXPECT_EQ(run({ "guard-report", "--root", phone.string() }), c.status) << m_err.str();
        const std::string table = m_out.str();
        for (const std::string& part : c.parts)
            EXPECT_NE(table.find(part), std::string::npos) << part << " in:\n" << table;
    }
}

TEST_F(CommandLineTest, GuardReportMistakesAreUsageErrors)
{
    std::filesystem::create_directories(folder("empty"));
    // A phone's folder with a named pipe in it: it cannot be copied, so nothing is measured.
    const std::filesystem::path caches
        = std::filesystem::path(folder("pipe")) / "var/mobile/Library/Caches";
    std::filesystem::create_directories(caches);
    std::ofstream(caches / "com.apple.mobile.installation.plist") << "";
    ASSERT_EQ(::mkfifo((std::filesystem::path(folder("pipe")) / "fifo").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string message; // a part of what is printed
    };
    for (const Case& c : {
             Case { { "guard-report", "--root", folder("missing") }, "does not exist" },
             Case { { "guard-report", "--root", folder("empty") }, "holds no phone" },
             Case { { "guard-report", "--root", folder("pipe") }, "cannot copy" },
             Case { { "guard-report", "--colour" }, "--colour" },
         }) {
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(run(c.arguments), 2);
        EXPECT_NE(m_err.str().find(c.message), std::string::npos) << m_err.str();
    }
    EXPECT_FALSE(std::filesystem::exists(folder("missing")));
}

} // namespace
} // namespace sim

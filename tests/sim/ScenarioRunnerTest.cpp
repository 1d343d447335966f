#include "RunnerTest.h"
#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/Process.h"
#include "store/PlainSettingsStore.h"
#include "store/SettingsPassphrase.h"
#include "store/SettingsStore.h"
#include "tools/SettingsTool.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace sim {
namespace {

using simtest::Outcome;
using ScenarioRunnerTest = simtest::RunnerTest;

// The system version decides which settings file the device's pane reads.
struct SettingsFileCase {
    const char* version;
    bool plain;

    friend void PrintTo(const SettingsFileCase& c, std::ostream* out) { *out << c.version; }
};

class SettingsFileByVersion : public ScenarioRunnerTest,
                              public ::testing::WithParamInterface<SettingsFileCase> { };

TEST_P(SettingsFileByVersion, SetSettingWritesTheFileThatVersionsPaneReads)
{
    std::string script = std::string("device version ") + GetParam().version
        + "\nset-setting UniversalPassword \"1234\"\nexpect setting UniversalPassword \"1234\"\n";
    ASSERT_EQ(play(script), Outcome::Passed) << err();

    device::Process::Scope scope(device().launch("com.apple.Preferences"));
    // The file itself, in the form of that version's pane (readers of the other form would go
    // by its good copy).
    auto plain = kestrum::PlainSettingsStore::file().read();
    auto encrypted = kestrum::SettingsStore::file().read();
    EXPECT_EQ(plain.present(), GetParam().plain);
    EXPECT_EQ(encrypted.present(), !GetParam().plain);
    EXPECT_EQ((GetParam().plain ? plain : encrypted).record["UniversalPassword"],
        foundation::Value("1234"));
}

INSTANTIATE_TEST_SUITE_P(ScenarioRunner, SettingsFileByVersion,
    ::testing::Values(SettingsFileCase { "6.1.3", false }, SettingsFileCase { "6", false },
        SettingsFileCase { "5.1.1", true }, SettingsFileCase { "4.3", true }));

TEST_F(ScenarioRunnerTest, SetSettingMergesIntoTheRecordAndNeedsAPassphraseThatReadsIt)
{
    kestrum::setSettingsPassphrase(device(), "other");
    ASSERT_EQ(play("set-setting A 1\nset-setting B [true, {\"x\": 2.5}]\n"), Outcome::Passed)
        << err();
    EXPECT_EQ(play("expect setting A 1\nexpect setting B [true, {\"x\": 2.5}]\n"), Outcome::Passed)
        << err();

    kestrum::setSettingsPassphrase(device(), "wrong");
    EXPECT_EQ(play("set-setting C 3\n"), Outcome::Failed);
    expectInErr("script:1: failed: set-setting C 3");
    expectInErr("holds no readable record");
}

struct Comparison {
    const char* stored; // a JSON value, or nothing to leave the key out
    const char* expected; // as written in the script
    bool holds;

    friend void PrintTo(const Comparison& c, std::ostream* out)
    {
        *out << (c.stored ? c.stored : "(none)") << " vs " << c.expected;
    }
};

class SettingComparisons : public ScenarioRunnerTest,
                           public ::testing::WithParamInterface<Comparison> { };

TEST_P(SettingComparisons, ExpectSettingComparesKindsAndContents)
{
    std::string script;
    if (GetParam().stored)
        script += std::string("set-setting K ") + GetParam().stored + "\n";
    script += std::string("expect setting K ") + GetParam().expected + "\n";

    EXPECT_EQ(play(script), GetParam().holds ? Outcome::Passed : Outcome::Failed) << err();
}

INSTANTIATE_TEST_SUITE_P(ScenarioRunner, SettingComparisons,
    ::testing::Values(Comparison { "true", "true", true }, Comparison { "true", "1", false },
        Comparison { "1", "true", false }, Comparison { "\"1\"", "1", false },
        Comparison { "2", "2.0", true }, Comparison { "\"a\"", "\"A\"", false },
        Comparison { "[1, [\"x\"]]", "[1, [\"x\"]]", true },
        Comparison { "[1, 2]", "[2, 1]", false },
        Comparison { "{\"a\": 1, \"b\": false}", "{\"b\": false, \"a\": 1}", true },
        Comparison { nullptr, "absent", true }, Comparison { "0", "absent", false },
        Comparison { nullptr, "false", false }));

TEST_F(ScenarioRunnerTest, SettingsUpgradeFailsWithTheToolsReasonWhenItRefuses)
{
    // The settings tool works on the device's folder; an encrypted file needs no upgrade.
    ASSERT_EQ(play("set-setting A 1\n"), Outcome::Passed) << err();
    auto before = fs().readFile(kestrum::paths::settingsFile);
    EXPECT_EQ(play("kestrum-settings upgrade\n"), Outcome::Failed);
    expectInErr("kestrum-settings upgrade ended with exit status 2");
    expectInErr("already encrypted");
    EXPECT_EQ(fs().readFile(kestrum::paths::settingsFile).bytes, before.bytes);
}

// Each way an upgrade fails; the phone's message names the settings file by its device path and
// never by where the device's folder lies on this machine.
struct FailedUpgrade {
    const char* name;
    std::string setup; // steps played first
    const char* reason;
};

void PrintTo(const FailedUpgrade& c, std::ostream* out)
{
    *out << c.name;
}

class FailedUpgrades : public ScenarioRunnerTest,
                       public ::testing::WithParamInterface<FailedUpgrade> { };

TEST_P(FailedUpgrades, TheMessageNamesDevicePathsOnly)
{
    const std::string settings(kestrum::paths::settingsFile);
    ASSERT_EQ(play(GetParam().setup), Outcome::Passed) << err();

    EXPECT_EQ(play("kestrum-settings upgrade\n"), Outcome::Failed);
    expectInErr(GetParam().reason);
    expectInErr(settings);
    EXPECT_EQ(err().find(root().string()), std::string::npos) << err();
}

INSTANTIATE_TEST_SUITE_P(ScenarioRunner, FailedUpgrades,
    ::testing::Values(FailedUpgrade { "NoFile", "", "no settings file at" },
        FailedUpgrade { "Encrypted", "set-setting A 1\n", "already encrypted" },
        FailedUpgrade { "Empty", "touch " + std::string(kestrum::paths::settingsFile) + "\n",
            "neither a plain record nor an encrypted one" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenarioRunnerTest, FailedExpectationNamesItsLineWhatWasExpectedAndFound)
{
    Outcome outcome = play("# a comment\n"
                           "set-setting LockSelf false\n"
                           "\n"
                           "expect setting LockSelf true  # must hold\n"
                           "touch /var/mobile/after\n");

    EXPECT_EQ(outcome, Outcome::Failed);
    expectInErr("script:4: failed: expect setting LockSelf true\n");
    expectInErr("  expected: true\n");
    expectInErr("  found:    false\n");
    expectInErr("  | settings record: {\"LockSelf\":false}\n");
    EXPECT_FALSE(fs().exists("/var/mobile/after")) << "steps after a failure must not run";
}

TEST_F(ScenarioRunnerTest, ScriptErrorStopsTheScriptBeforeAnyStepRuns)
{
    EXPECT_EQ(play("touch /var/mobile/before\ntap \"unterminated\n"), Outcome::ScriptError);
    expectInErr("script:2: script error: the quoted text has no closing quote");
    EXPECT_FALSE(fs().exists("/var/mobile/before"));
}

TEST_F(ScenarioRunnerTest, DeviceConfigurationIsFixedFromTheFirstLaunch)
{
    ASSERT_EQ(play("device model \"iPod touch\"\ndevice version 5.1\n"), Outcome::Passed) << err();
    EXPECT_EQ(device().config().model, "iPod touch");
    EXPECT_EQ(device().config().systemVersion, "5.1");

    EXPECT_EQ(play("launch com.apple.Preferences\ndevice model iPad\n"), Outcome::ScriptError);
    expectInErr("script:2: script error: device model iPad\n");
    expectInErr("must come before any launch");
    EXPECT_EQ(device().config().model, "iPod touch");
}

TEST_F(ScenarioRunnerTest, FilesAndOutsideComponents)
{
    ASSERT_EQ(play("touch /var/mobile/Library/New/file.txt\n"
                   "expect file /var/mobile/Library/New/file.txt\n"
                   "expect file /var/mobile/Library/New\n"
                   "expect no-file /var/mobile/Library/Other\n"
                   "install lite\n"
                   "uninstall companion\n"),
        Outcome::Passed)
        << err();
    EXPECT_TRUE(fs().exists(kestrum::paths::liteEditionLibrary));
    EXPECT_FALSE(fs().exists(kestrum::paths::companionLibrary));

    ASSERT_EQ(play("install companion\nuninstall lite\n"), Outcome::Passed) << err();
    EXPECT_TRUE(fs().exists(kestrum::paths::companionLibrary));
    EXPECT_FALSE(fs().exists(kestrum::paths::liteEditionLibrary));

    EXPECT_EQ(play("expect no-file /var/mobile/Library/New/file.txt\n"), Outcome::Failed);
    expectInErr("  | in /var/mobile/Library/New: file.txt\n");
}

TEST_F(ScenarioRunnerTest, PathsThatLeaveTheDeviceAreScriptErrors)
{
    for (const char* step :
        { "touch /../escaped", "expect file /var/../../escaped", "expect no-file /../../x" }) {
        SCOPED_TRACE(step);
        EXPECT_EQ(play(step), Outcome::ScriptError);
        expectInErr("lies outside the device");
    }
    EXPECT_FALSE(std::filesystem::exists(root().parent_path() / "escaped"));
}

TEST_F(ScenarioRunnerTest, PostsAreLookedAtSinceTheLastExpectPostedOrClear)
{
    device().darwinCenter().post("first");
    EXPECT_EQ(play("expect not-posted second\nexpect posted first\nexpect not-posted first\n"),
        Outcome::Passed)
        << err();

    device().darwinCenter().post("second");
    EXPECT_EQ(play("clear posted\nexpect not-posted second\n"), Outcome::Passed) << err();

    device().darwinCenter().post("third");
    EXPECT_EQ(play("expect posted third\n"), Outcome::Passed) << err();

    device().darwinCenter().post("fourth");
    EXPECT_EQ(play("expect posted third\n"), Outcome::Failed);
    expectInErr("  expected: posted\n");
    expectInErr("  found:    not posted\n");
    expectInErr("  | posted since the last check: fourth\n");
}

TEST_F(ScenarioRunnerTest, WaitAdvancesTheClockAndRunsWhatFallsDue)
{
    bool fired = false;
    device::Process& process = device().launch("com.example.timer");
    process.runLoop().performAfter(0.3, [&] { fired = true; });

    ASSERT_EQ(play("wait 0.25\n"), Outcome::Passed) << err();
    EXPECT_FALSE(fired);
    ASSERT_EQ(play("wait 0.05\n"), Outcome::Passed) << err();
    EXPECT_TRUE(fired);
    EXPECT_DOUBLE_EQ(device().now(), 0.3);
}

TEST_F(ScenarioRunnerTest, ExpectLogLooksForAWholeLine)
{
    device().log("Kestrum Pro Settings 3.1.7 Loaded");

    EXPECT_EQ(play("expect log \"Kestrum Pro Settings 3.1.7 Loaded\"\n"), Outcome::Passed) << err();
    EXPECT_EQ(play("expect log \"Kestrum Pro Settings\"\n"), Outcome::Failed);
    expectInErr("  | device log:\n  | Kestrum Pro Settings 3.1.7 Loaded\n");
}

TEST_F(ScenarioRunnerTest, AnErrorRaisedInsideTheDeviceFailsTheStep)
{
    device().registerApplication(
        "com.example.crash", [](device::Process&) { throw std::runtime_error("boom"); });

    EXPECT_EQ(play("launch com.example.crash\n"), Outcome::Failed);
    expectInErr("script:1: failed: launch com.example.crash\n");
    expectInErr("boom");
}

} // namespace
} // namespace sim

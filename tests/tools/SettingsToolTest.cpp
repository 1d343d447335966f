#include "tools/SettingsTool.h"

#include "device/Process.h"
#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"
#include "store/SettingsKeys.h"
#include "store/SettingsPassphrase.h"
#include "store/SettingsStore.h"
#include "support/DeviceFixture.h"
#include "support/WriteFaults.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace kestrum {
namespace {

using foundation::Value;

class SettingsToolTest : public testsupport::DeviceTest {
protected:
    struct Outcome {
        int status;
        std::string out;
        std::string err;
    };

    Outcome run(std::vector<std::string> arguments, const device::FileSystemFaults& faults = {})
    {
        arguments.insert(arguments.begin(), { "--root", root().string() });
        std::ostringstream out;
        std::ostringstream err;
        const int status = SettingsTool::run(arguments, out, err, faults);
        return { status, out.str(), err.str() };
    }

    std::string hostFile(const std::string& name) const { return (root() / name).string(); }

    void writeHostFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(hostFile(name), std::ios::binary) << text;
    }

    std::string readHostFile(const std::string& name) const
    {
        std::ifstream stream(hostFile(name), std::ios::binary);
        return std::string(
            std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    foundation::Data settingsBytes() { return fs().readFile(SettingsFilePath).bytes; }
};

TEST_F(SettingsToolTest, CommandsOnADeviceFolder)
{
    struct Step {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    };
    const Step steps[] = {
        { { "show" }, SettingsTool::exitNoFile, "" },
        { { "get", "LockSelf", "--bool" }, 0, "0\n" },
        { { "rm", "LockSelf" }, SettingsTool::exitNoFile, "" },
        { { "set", "LockSelf", "true" }, 0, "" },
        { { "set", "UniversalPassword", "\"1234\"" }, 0, "" },
        { { "set", "Identifiers",
              R"([{"BundleID": "com.apple.camera", "Password": "1234", "IsFolder": false}])" },
            0, "" },
        { { "set", "Count", "3" }, 0, "" },
        { { "set", "Broken", "not json" }, SettingsTool::exitFailure, "" },
        { { "get", "UniversalPassword" }, 0, "1234\n" },
        { { "get", "Count" }, 0, "3\n" },
        { { "get", "LockSelf" }, 0, "true\n" },
        { { "get", "LockSelf", "--bool" }, 0, "1\n" },
        { { "get", "NoSuchKey" }, SettingsTool::exitNoFile, "" },
        { { "get", "NoSuchKey", "--bool" }, 0, "0\n" },
        { { "rm", "Count" }, 0, "" },
        { { "show" }, 0,
            "{\n  \"Identifiers\": [\n    {\n      \"BundleID\": \"com.apple.camera\",\n      "
            "\"IsFolder\": false,\n"
            "      \"Password\": \"1234\"\n    }\n  ],\n  \"LockSelf\": true,\n  "
            "\"UniversalPassword\": \"1234\"\n}\n" },
        { { "show", "--xml" }, 0,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist "
            "version=\"1.0\">\n<dict>\n\t<key>Identifiers</"
            "key>\n\t<array>\n\t\t<dict>\n\t\t\t<key>BundleID</key>\n"
            "\t\t\t<string>com.apple.camera</string>\n\t\t\t<key>IsFolder</key>\n\t\t\t<false/"
            ">\n\t\t\t<key>Password</key>\n"
            "\t\t\t<string>1234</string>\n\t\t</dict>\n\t</array>\n\t<key>LockSelf</key>\n\t<true/"
            ">\n"
            "\t<key>UniversalPassword</key>\n\t<string>1234</string>\n</dict>\n</plist>\n" },
        // Another passphrase: the file reads as no record and is not written over.
        { { "--passphrase", "another", "show" }, SettingsTool::exitUnreadable, "" },
        { { "set", "LockSelf", "false", "--passphrase", "another" }, SettingsTool::exitUnreadable,
            "" },
        { { "--plain", "set", "LockSelf", "false" }, SettingsTool::exitUnreadable, "" },
        { { "--unencrypted", "rm", "LockSelf" }, SettingsTool::exitFailure, "" },
        { { "get", "LockSelf" }, 0, "true\n" },
    };
    for (const Step& step : steps) {
        std::string line;
        for (const std::string& argument : step.arguments)
            line += argument + " ";
        SCOPED_TRACE(line);
        const Outcome outcome = run(step.arguments);
        EXPECT_EQ(outcome.status, step.status) << outcome.err;
        EXPECT_EQ(outcome.out, step.out);
        EXPECT_EQ(outcome.err.empty(), step.status == 0) << outcome.err;
    }

    // What the tool wrote is what the pane reads.
    device::Process::Scope scope(device().launch("com.apple.Preferences"));
    EXPECT_EQ(SettingsStore::getObjectWithKey("UniversalPassword", false), Value("1234"));
}

TEST_F(SettingsToolTest, ImportExportAndReadingOtherFiles)
{
    writeHostFile(
        "record.json", R"({"LockSelf": false, "HiddenApplications": [], "FirstOpened": "Phone"})");
    ASSERT_EQ(run({ "set", "Stale", "1" }).status, 0);
    ASSERT_EQ(run({ "import", hostFile("record.json") }).status, 0);
    // The import is the whole record, not a merge.
    EXPECT_EQ(run({ "get", "Stale" }).status, SettingsTool::exitNoFile);

    ASSERT_EQ(run({ "export", hostFile("out.plist") }).status, 0);
    ASSERT_EQ(run({ "export", hostFile("out.json") }).status, 0);
    EXPECT_EQ(readHostFile("out.json"),
        "{\n  \"FirstOpened\": \"Phone\",\n  \"HiddenApplications\": [],\n  \"LockSelf\": "
        "false\n}\n");
    const std::string plist = readHostFile("out.plist");
    auto exported = foundation::readPropertyList(plist);
    ASSERT_TRUE(exported);
    EXPECT_EQ(*exported,
        Value::dict({ { "FirstOpened", "Phone" }, { "HiddenApplications", Value::array() },
            { "LockSelf", false } }));

    // A property list imports too, and repairs a file that no longer decrypts.
    ASSERT_TRUE(fs().writeFileAtomically(SettingsFilePath, { 1, 2, 3 }));
    EXPECT_EQ(run({ "show" }).status, SettingsTool::exitUnreadable);
    ASSERT_EQ(run({ "import", hostFile("out.plist") }).status, 0);
    EXPECT_EQ(run({ "get", "FirstOpened" }).out, "Phone\n");

    // --in reads a given file; --unencrypted reads a bare keyed archive.
    const auto archive = foundation::encodeKeyedArchive(Value::dict({ { "Key", "value" } }));
    writeHostFile("bare.archive", std::string(archive.begin(), archive.end()));
    const foundation::Data encrypted = settingsBytes();
    writeHostFile("copy.plist", std::string(encrypted.begin(), encrypted.end()));

    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    };
    const Case cases[] = {
        { { "--in", hostFile("copy.plist"), "get", "FirstOpened" }, 0, "Phone\n" },
        { { "--in", hostFile("bare.archive"), "--unencrypted", "get", "Key" }, 0, "value\n" },
        { { "--in", hostFile("bare.archive"), "get", "Key" }, SettingsTool::exitUnreadable, "" },
        { { "--in", hostFile("out.plist"), "--plain", "get", "LockSelf", "--bool" }, 0, "0\n" },
        { { "--in", hostFile("missing.plist"), "show" }, SettingsTool::exitNoFile, "" },
        { { "--in", hostFile("copy.plist"), "set", "Key", "1" }, SettingsTool::exitFailure, "" },
        { { "import", hostFile("missing.json") }, SettingsTool::exitFailure, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
    }

    // An archive imports as the record archived in it.
    ASSERT_EQ(run({ "import", hostFile("bare.archive") }).status, 0);
    EXPECT_EQ(run({ "show" }).out, "{\n  \"Key\": \"value\"\n}\n");
    const foundation::Data imported = settingsBytes();

    writeHostFile("list.json", "[1, 2]");
    EXPECT_EQ(run({ "import", hostFile("list.json") }).status, SettingsTool::exitFailure);
    EXPECT_EQ(settingsBytes(), imported);
}

TEST_F(SettingsToolTest, PlainFileOfTheEarlierEditions)
{
    ASSERT_EQ(run({ "--plain", "set", "NewLock", "\"NewMethod\"" }).status, 0);
    auto record = foundation::readPropertyList(settingsBytes());
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, Value::dict({ { "NewLock", "NewMethod" } }));
    EXPECT_EQ(run({ "show" }).status, SettingsTool::exitUnreadable);
    EXPECT_EQ(run({ "--plain", "get", "NewLock" }).out, "NewMethod\n");
}

TEST_F(SettingsToolTest, AFailedWriteSaysSoExitsNonZeroAndKeepsTheOldFile)
{
    writeHostFile("record.json", R"({"UniversalPassword": "5678", "LockSelf": false})");
    const std::vector<std::vector<std::string>> commands = {
        { "set", "LockSelf", "false" },
        { "rm", "LockSelf" },
        { "import", hostFile("record.json") },
    };
    const std::string preferences = "/var/mobile/Library/Preferences";
    for (const auto& command : commands) {
        for (const auto& fault : testsupport::fileWriteFaults()) {
            const std::string what = command[0] + " / " + fault.name;
            ASSERT_EQ(run({ "import", hostFile("record.json") }).status, 0) << what;
            ASSERT_EQ(run({ "set", "LockSelf", "true" }).status, 0) << what;
            const foundation::Data before = settingsBytes();

            device::FileSystemFaults faults;
            fault.arm(faults);
            Outcome failed = run(command, faults);
            EXPECT_EQ(failed.status, SettingsTool::exitFailure) << what;
            EXPECT_NE(failed.err.find("could not write the settings file"), std::string::npos)
                << what << ": " << failed.err;
            EXPECT_EQ(settingsBytes(), before) << what << ": the old file is whole";
            EXPECT_EQ(run({ "get", "LockSelf" }).out, "true\n") << what;
            EXPECT_EQ(fs().listDirectory(preferences),
                (std::vector<std::string> {
                    "com.tovu.kestrum.pro.plist", "com.tovu.kestrum.pro.plist.last-good" }))
                << what << ": no temporary file is left";

            EXPECT_EQ(run(command).status, 0) << what << ": once the fault is gone";
        }
    }

    // A device folder without its preferences folder, which cannot be made.
    for (const auto& fault : testsupport::folderFaults()) {
        ASSERT_TRUE(fs().removeTree(preferences));
        device::FileSystemFaults faults;
        fault.arm(faults);
        Outcome failed = run({ "set", "LockSelf", "true" }, faults);
        EXPECT_EQ(failed.status, SettingsTool::exitFailure) << fault.name;
        EXPECT_NE(failed.err.find("cannot make the folder"), std::string::npos) << failed.err;
        EXPECT_FALSE(fs().exists(preferences)) << fault.name;
        EXPECT_EQ(run({ "set", "LockSelf", "true" }).status, 0) << fault.name;
    }
}

TEST_F(SettingsToolTest, UpgradeEncryptsThePlainRecordAndKeepsItBeside)
{
    writeHostFile("record.json",
        R"({"NewLock": "NewMethod", "UniversalPassword": "1234", "Identifiers": )"
        R"([{"BundleID": "com.apple.camera", "Password": "1234", "IsFolder": false}]})");
    ASSERT_EQ(run({ "--plain", "import", hostFile("record.json") }).status, 0);
    const std::string plainShown = run({ "--plain", "show" }).out;

    const Outcome upgraded = run({ "upgrade" });
    EXPECT_EQ(upgraded.status, 0) << upgraded.err;
    EXPECT_EQ(run({ "show" }).out, plainShown) << "the same record, encrypted";
    const std::string backup
        = hostFile("var/mobile/Library/Preferences/com.tovu.kestrum.pro.plist.plain-backup");
    EXPECT_EQ(run({ "--plain", "show", "--in", backup }).out, plainShown);
    EXPECT_NE(upgraded.out.find(backup), std::string::npos);

    // A second run, and a file that is neither form, are refused and change nothing.
    const foundation::Data encryptedBytes = settingsBytes();
    const Outcome again = run({ "upgrade" });
    EXPECT_EQ(again.status, SettingsTool::exitUnreadable);
    EXPECT_NE(again.err.find("already encrypted"), std::string::npos);
    EXPECT_EQ(settingsBytes(), encryptedBytes);

    writeHostFile("var/mobile/Library/Preferences/com.tovu.kestrum.pro.plist", "damaged");
    const Outcome damaged = run({ "upgrade" });
    EXPECT_EQ(damaged.status, SettingsTool::exitUnreadable);
    EXPECT_NE(damaged.err.find("nothing was changed"), std::string::npos);
    EXPECT_EQ(readHostFile("var/mobile/Library/Preferences/com.tovu.kestrum.pro.plist"), "damaged");
}

// The operation the command runs answers the command's status and message, and leaves the same
// files, for every state the settings file can be in.
TEST_F(SettingsToolTest, TypedUpgradeAnswersWhatTheCommandPrints)
{
    const std::string settings(SettingsFilePath);
    const std::string backup = settings + SettingsTool::upgradeBackupSuffix;
    writeHostFile("record.json", R"({"NewLock": "NewMethod", "UniversalPassword": "1234"})");
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int status;
    };
    const Case cases[] = {
        { "no file", [] {}, SettingsTool::exitNoFile },
        { "plain",
            [&] {
                run({ "--plain", "import", hostFile("record.json") });
            },
            SettingsTool::exitOk },
        { "encrypted",
            [&] {
                run({ "import", hostFile("record.json") });
            },
            SettingsTool::exitUnreadable },
        { "damaged", [&] { ASSERT_TRUE(fs().writeFileAtomically(settings, { 'x' })); },
            SettingsTool::exitUnreadable },
        { "backup blocked",
            [&] {
                run({ "--plain", "import", hostFile("record.json") });
                ASSERT_TRUE(fs().createDirectories(backup));
            },
            SettingsTool::exitFailure },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reset = [&] {
            fs().removeTree(settings);
            fs().removeTree(backup);
            c.setUp();
        };
        reset();
        const SettingsTool::UpgradeResult typed
            = SettingsTool::upgrade(fs(), defaultSettingsPassphrase(), root().string());
        const foundation::Data typedBytes = settingsBytes();
        const bool typedBackup = fs().exists(backup);
        EXPECT_EQ(typed.status, c.status) << typed.message;
        EXPECT_EQ(typed.ok(), c.status == SettingsTool::exitOk);

        reset();
        const Outcome command = run({ "upgrade" });
        EXPECT_EQ(command.status, typed.status);
        EXPECT_EQ(typed.ok() ? command.out : command.err,
            (typed.ok() ? "" : "kestrum-settings: ") + typed.message + "\n");
        EXPECT_EQ(settingsBytes(), typedBytes);
        EXPECT_EQ(fs().exists(backup), typedBackup);
    }
    // Without a folder to show, the files are named by their device paths (the backup is still
    // blocked by the last case).
    EXPECT_EQ(SettingsTool::upgrade(fs(), defaultSettingsPassphrase()).message,
        "cannot keep the plain record at " + backup + "; nothing was changed");
}

TEST_F(SettingsToolTest, UsageErrorsExitNonZero)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        { "frobnicate" },
        { "get" },
        { "set", "OnlyKey" },
        { "--plain", "--unencrypted", "show" },
        { "show", "--json", "--xml" },
    };
    for (const auto& arguments : cases) {
        const Outcome outcome = run(arguments);
        EXPECT_NE(outcome.status, 0);
        EXPECT_FALSE(outcome.err.empty());
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(SettingsTool::run({ "--root", hostFile("no-such-folder"), "show" }, out, err),
        SettingsTool::exitFailure);
}

} // namespace
} // namespace kestrum

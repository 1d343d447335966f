/*
 * Runs the settings command in process against a device folder and checks its exit status, its two
 * output streams and the bytes it leaves on disk. The fixture's run helpers put --root in front of
 * the words under test and capture the streams, so what one command hands to the next is in the
 * files under the root, and the order of steps within a test matters. Where a command must be
 * refused or must fail, the test compares the settings file's raw bytes before and after. Some
 * results are also read another way, through SettingsStore, readPropertyList or the typed
 * SettingsTool::upgrade, so that the tool is not judged by its own reader alone.
 */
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

// Each run builds new streams, so an Outcome holds the output of one command. Paths come in two
// kinds: fs() takes device paths that start with a slash, while the command's file arguments are
// host paths built by hostFile.
class SettingsToolTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because device() is used right after it. The tool refuses a
        // --root that is not a device folder, which UsageErrorsExitNonZero checks, so the version
        // record has to exist before a command runs. A failed assertion here is fatal and
        // GoogleTest then skips the test body.
        DeviceTest::SetUp();
        ASSERT_TRUE(device().recordSystemVersion()); // a device folder, as kestrum-sim makes one
    }

    struct Outcome {
        int status;
        std::string out;
        std::string err;
    };

    // Standard input is empty here, so a command told to read "-" would meet the end of input at
    // once; such commands go through runWithInput.
    Outcome run(std::vector<std::string> arguments, const device::FileSystemFaults& faults = {})
    {
        return runWithInput(std::move(arguments), {}, faults);
    }

    // The command with `input` as its standard input.
    Outcome runWithInput(std::vector<std::string> arguments, const std::string& input,
        const device::FileSystemFaults& faults = {})
    {
        // The root goes in front, so { "get", "Count" } reaches the tool as --root, the folder,
        // get, Count. The empty list in the usage tests therefore still arrives as two words and
        // fails for its missing command.
        arguments.insert(arguments.begin(), { "--root", root().string() });
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in(input);
        // File arguments in these tests are host paths, hence FileNames::Host. The input stream is
        // a local passed by pointer, so it is valid for this call and no longer.
        const int status
            = SettingsTool::run(arguments, out, err, faults, SettingsTool::FileNames::Host, &in);
        return { status, out.str(), err.str() };
    }

    // A device path without its leading slash names the same file that fs() sees. The name must be
    // relative: joining an absolute path to the root would drop the root.
    std::string hostFile(const std::string& name) const { return (root() / name).string(); }

    void writeHostFile(const std::string& name, const std::string& text) const
    {
        // Binary mode keeps archives and encrypted copies byte for byte. The stream is a
        // temporary, so the file is flushed and closed at the end of this statement, before a
        // command opens it. Old content is replaced, but a missing folder is not made, so callers
        // create it first.
        std::ofstream(hostFile(name), std::ios::binary) << text;
    }

    std::string readHostFile(const std::string& name) const
    {
        std::ifstream stream(hostFile(name), std::ios::binary);
        // A file that cannot be opened gives an empty string, because the iterators meet the end
        // at once.
        return std::string(
            std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    // The bytes as they lie on disk, with nothing decrypted, so two equal snapshots mean that the
    // stored content did not change.
    foundation::Data settingsBytes() { return fs().readFile(SettingsFilePath).bytes; }
};

// One settings file goes through a whole life here: absent, made by the first set, changed, read
// in two formats, then approached with the wrong passphrase or form.
TEST_F(SettingsToolTest, CommandsOnADeviceFolder)
{
    struct Step {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    };
    // Rows depend on the rows before them, so moving or adding one changes later expectations:
    // Count is missing from the shown record because rm took it out just before. Keys come out
    // sorted and not in the order they were set, which puts Identifiers ahead of LockSelf. With
    // --bool a missing key or file reads as 0 with status 0, while get without it and rm answer
    // exitNoFile. Changing the file with --unencrypted is bad input, whereas --plain is a valid
    // way to write that does not match this encrypted file, hence exitUnreadable.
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
        { { "set", "Broken", "not json" }, SettingsTool::exitBadInput, "" },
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
        { { "--unencrypted", "rm", "LockSelf" }, SettingsTool::exitBadInput, "" },
        { { "get", "LockSelf" }, 0, "true\n" },
    };
    for (const Step& step : steps) {
        std::string line;
        for (const std::string& argument : step.arguments)
            line += argument + " ";
        // The rows share the assertions below, so the joined words tell which command failed.
        SCOPED_TRACE(line);
        const Outcome outcome = run(step.arguments);
        EXPECT_EQ(outcome.status, step.status) << outcome.err;
        EXPECT_EQ(outcome.out, step.out);
        // Checked both ways: a command that succeeds prints nothing on standard error, and one
        // that does not, exitNoFile included, must say why.
        EXPECT_EQ(outcome.err.empty(), step.status == 0) << outcome.err;
    }

    // What the tool wrote is what the pane reads.
    device::Process::Scope scope(device().launch("com.apple.Preferences"));
    // The value was given to set in JSON quotes, so it must come back as the text "1234" and not
    // as a number. The launched process has to stay in scope while the store is read.
    EXPECT_EQ(SettingsStore::getObjectWithKey("UniversalPassword", false), Value("1234"));
}

// Takes a record through the formats the tool knows: JSON in, property list and JSON out, the
// property list in again, then a keyed archive. Files made early are inputs later; out.plist is
// parsed, imported over a damaged file and read with --plain.
TEST_F(SettingsToolTest, ImportExportAndReadingOtherFiles)
{
    writeHostFile(
        "record.json", R"({"LockSelf": false, "HiddenApplications": [], "FirstOpened": "Phone"})");
    ASSERT_EQ(run({ "set", "Stale", "1" }).status, 0);
    ASSERT_EQ(run({ "import", hostFile("record.json") }).status, 0);
    // The import is the whole record, not a merge.
    EXPECT_EQ(run({ "get", "Stale" }).status, SettingsTool::exitNoFile);

    // The target's extension picks the format; these two exports hold the same record as a
    // property list and as JSON.
    ASSERT_EQ(run({ "export", hostFile("out.plist") }).status, 0);
    ASSERT_EQ(run({ "export", hostFile("out.json") }).status, 0);
    EXPECT_EQ(readHostFile("out.json"),
        "{\n  \"FirstOpened\": \"Phone\",\n  \"HiddenApplications\": [],\n  \"LockSelf\": "
        "false\n}\n");
    const std::string plist = readHostFile("out.plist");
    auto exported = foundation::readPropertyList(plist);
    // Fatal, because the next statement dereferences the result.
    ASSERT_TRUE(exported);
    EXPECT_EQ(*exported,
        Value::dict({ { "FirstOpened", "Phone" }, { "HiddenApplications", Value::array() },
            { "LockSelf", false } }));

    // A property list imports too, and repairs a file that no longer decrypts.
    ASSERT_TRUE(fs().writeFileAtomically(SettingsFilePath, { 1, 2, 3 }));
    // Shows that the three bytes really are unreadable; without this the import below would prove
    // nothing about repair.
    EXPECT_EQ(run({ "show" }).status, SettingsTool::exitUnreadable);
    ASSERT_EQ(run({ "import", hostFile("out.plist") }).status, 0);
    EXPECT_EQ(run({ "get", "FirstOpened" }).out, "Phone\n");

    // --in reads a given file; --unencrypted reads a bare keyed archive.
    const auto archive = foundation::encodeKeyedArchive(Value::dict({ { "Key", "value" } }));
    writeHostFile("bare.archive", std::string(archive.begin(), archive.end()));
    // Despite its name, copy.plist gets the encrypted bytes, so --in reads it with no further
    // option. The file out.plist is a real property list and needs --plain.
    const foundation::Data encrypted = settingsBytes();
    writeHostFile("copy.plist", std::string(encrypted.begin(), encrypted.end()));

    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
    };
    // The same bare.archive opens with --unencrypted and is exitUnreadable without it, so the form
    // is taken from the options and not guessed. --in is refused together with set. A missing file
    // is exitNoFile when named by --in but exitBadInput when it is the source of an import.
    const Case cases[] = {
        { { "--in", hostFile("copy.plist"), "get", "FirstOpened" }, 0, "Phone\n" },
        { { "--in", hostFile("bare.archive"), "--unencrypted", "get", "Key" }, 0, "value\n" },
        { { "--in", hostFile("bare.archive"), "get", "Key" }, SettingsTool::exitUnreadable, "" },
        { { "--in", hostFile("out.plist"), "--plain", "get", "LockSelf", "--bool" }, 0, "0\n" },
        { { "--in", hostFile("missing.plist"), "show" }, SettingsTool::exitNoFile, "" },
        { { "--in", hostFile("copy.plist"), "set", "Key", "1" }, SettingsTool::exitBadInput, "" },
        { { "import", hostFile("missing.json") }, SettingsTool::exitBadInput, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
    }

    // An archive imports as the record archived in it.
    ASSERT_EQ(run({ "import", hostFile("bare.archive"), "--force" }).status, 0);
    // One key is left, so the import dropped the earlier FirstOpened, LockSelf and
    // HiddenApplications. The archive has no FirstOpened of its own, which is why that import
    // carries --force.
    EXPECT_EQ(run({ "show" }).out, "{\n  \"Key\": \"value\"\n}\n");
    const foundation::Data imported = settingsBytes();

    // A record is a dictionary at its root. This text is valid JSON but a list, so it is refused
    // and the archive's record stays in place.
    writeHostFile("list.json", "[1, 2]");
    EXPECT_EQ(run({ "import", hostFile("list.json") }).status, SettingsTool::exitBadInput);
    EXPECT_EQ(settingsBytes(), imported);
}

// Values no reader could read back, and JSON deep enough to overflow a recursive reader, are
// refused with their reason before anything is written; the file stays as it was.
TEST_F(SettingsToolTest, RefusesWhatCouldNotBeReadBack)
{
    ASSERT_EQ(run({ "set", "LockSelf", "true" }).status, 0);
    // Compared after each refusal. The file is encrypted and holds LockSelf alone.
    const foundation::Data before = settingsBytes();
    // nested(3) gives [[[]]], balanced and valid at any depth. It is built without recursion, so
    // 200000 levels are just a string of 400000 characters.
    auto nested
        = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    writeHostFile("deep.json", "{\"Note\": " + nested(200000) + "}");
    // For set, 513 is the first depth past the limit of 512. In the plain form 512 is already too
    // deep, since the root dictionary makes it 512 + 1 = 513. That last row also shows an order:
    // the file on disk is encrypted, and --plain with a storable value would end in
    // exitUnreadable, so exitBadInput means the value is judged first.
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // The earlier editions' plain file reads one level less deep than the archive (its root
    // dictionary counts), so the deepest JSON a reader takes still makes a record it cannot read.
    const Case cases[] = {
        { { "set", "Note", nested(513) }, "nested deeper than 512 levels" },
        { { "set", "Note", nested(200000) }, "nested deeper than 512 levels" },
        { { "import", hostFile("deep.json") }, "nested deeper than 512 levels" },
        { { "--plain", "set", "Note", nested(512) }, "the value for Note cannot be stored" },
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, SettingsTool::exitBadInput) << c.arguments[0];
        EXPECT_NE(outcome.err.find(c.error), std::string::npos) << outcome.err;
        EXPECT_EQ(settingsBytes(), before) << c.arguments[0];
    }
    // 400 levels pass, so the refusals above come from the depth and not from nested lists as
    // such.
    EXPECT_EQ(run({ "set", "Note", nested(400) }).status, 0);
}

// The tool as people use it: help that shows the way, secrets kept off the command line and out
// of exports when asked, standard input and output, and errors that name the fix.
TEST_F(SettingsToolTest, AsPeopleUseIt)
{
    // The adjacent raw strings join into one JSON object. It has FirstOpened, so the import needs
    // no --force, and it holds secrets at two depths: at the top level and inside Identifiers.
    const std::string record
        = R"({"FirstOpened": "Phone", "UniversalPassword": "1234", "SafetyWord": "owl", )"
          R"("FastLock": true, "Identifiers": [{"BundleID": "com.apple.camera", )"
          R"("Password": "9876", "IsFolder": false}]})";
    ASSERT_EQ(runWithInput({ "import", "-" }, record).status, 0);
    // With --text the value is taken as it is, without JSON quotes, and "-" reads it from standard
    // input. The line end is not part of the value: get prints "heron" and one newline further
    // down, not two.
    ASSERT_EQ(runWithInput({ "set", "--text", "SafetyWord", "-" }, "heron\n").status, 0);
    // Stores the text true beside FastLock, which is the boolean true. Both look alike from get;
    // --json tells them apart by the quotes.
    ASSERT_EQ(run({ "set", "Label", "\"true\"" }).status, 0);

    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out; // a part of standard output ("" : nothing checked)
        std::string err; // a part of standard error
        std::string absent {}; // what neither may show
    };
    // The --mask rows look for secrets from different places: 1234 at the top level, 9876 inside
    // the Identifiers list, and heron, which replaced owl above. The refused value "plain words"
    // must not be echoed in its error either. The version is spelled out here and has to change
    // together with the tool's.
    const Case cases[] = {
        { { "--version" }, 0, "kestrum-settings 3.1.7", "" },
        { { "--help" }, 0, "Exit status: 0 done; 1 nothing there", "" },
        { { "--help" }, 0, "DontShowPasswordDelayBool", "" },
        { {}, SettingsTool::exitBadInput, "", "Usage:" },
        { { "get", "SafetyWord" }, 0, "heron\n", "" },
        { { "get", "FastLock", "--json" }, 0, "true\n", "" },
        { { "get", "Label", "--json" }, 0, "\"true\"\n", "" },
        { { "get", "UniversalPassword", "--mask" }, 0, "\u2022", "", "1234" },
        { { "show", "--mask" }, 0, "\"FastLock\": true", "", "9876" },
        { { "export", "-", "--mask" }, 0, "\"FirstOpened\": \"Phone\"", "", "heron" },
        { { "rm", "NoSuchKey" }, SettingsTool::exitNoFile, "", "no value for NoSuchKey" },
        { { "set", "Note", "plain words" }, SettingsTool::exitBadInput, "",
            "a text needs double quotes, or --text", "plain words" },
        { { "--passphrase", "another", "show" }, SettingsTool::exitUnreadable, "",
            "the passphrase does not match" },
        { { "--plain", "show" }, SettingsTool::exitUnreadable, "", "drop --plain" },
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments)
            line += argument + " ";
        SCOPED_TRACE(line);
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        // An empty text is found at position 0, so a row with "" passes whatever was printed; it
        // does not prove that the stream was silent.
        EXPECT_NE(outcome.out.find(c.out), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
        // The same rule turned round: an empty text would be found in any output and fail the row,
        // so it is skipped.
        if (!c.absent.empty()) {
            EXPECT_EQ((outcome.out + outcome.err).find(c.absent), std::string::npos);
        }
    }

    // An export is JSON whatever the case of its name, and readable by its owner alone.
    ASSERT_EQ(run({ "export", hostFile("copy.JSON") }).status, 0);
    // A JSON record starts with a brace, whereas a property list would start with an angle
    // bracket.
    EXPECT_EQ(readHostFile("copy.JSON").front(), '{');
    // The mask keeps the nine read, write and execute bits, which must come to exactly 0600:
    // nothing for group or others, and no execute bit.
    EXPECT_EQ(
        std::filesystem::status(hostFile("copy.JSON")).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // What no part of the phone writes is refused on import; a record without its first-open
    // marker would clear every lock at the pane's next opening, so it needs --force.
    const foundation::Data before = settingsBytes();
    struct Refused {
        std::string json;
        int status;
        std::string err;
    };
    const Refused refused[] = {
        { R"({"FirstOpened": "Phone", "Note": null})", SettingsTool::exitBadInput, "Note is null" },
        { R"({"FirstOpened": "Phone", "List": [1, "a\u0000b"]})", SettingsTool::exitBadInput,
            "List[1] holds a NUL character" },
        { R"({"UniversalPassword": "1234"})", SettingsTool::exitNoFile, "add --force" },
    };
    for (const Refused& r : refused) {
        const Outcome outcome = runWithInput({ "import", "-" }, r.json);
        EXPECT_EQ(outcome.status, r.status) << r.json;
        EXPECT_NE(outcome.err.find(r.err), std::string::npos) << outcome.err;
        EXPECT_EQ(settingsBytes(), before) << r.json;
    }
    EXPECT_EQ(
        runWithInput({ "import", "-", "--force" }, R"({"UniversalPassword": "1"})").status, 0);

    // The earlier editions' plain file, read as the encrypted one, says what to do.
    ASSERT_EQ(run({ "--plain", "import", hostFile("copy.JSON") }).status, 0);
    // The plain import went through although the file on disk was encrypted: an import replaces
    // the record whole and has no need to read the old one. A set with --plain on such a file is
    // exitUnreadable.
    const Outcome plain = run({ "show" });
    EXPECT_EQ(plain.status, SettingsTool::exitUnreadable);
    EXPECT_NE(
        plain.err.find("add --plain to work on it as it is, or run upgrade"), std::string::npos)
        << plain.err;
}

// There is no settings file at the start, so the first set makes one in the plain form. Its bytes
// go straight into readPropertyList, which shows that they are stored without encryption.
TEST_F(SettingsToolTest, PlainFileOfTheEarlierEditions)
{
    ASSERT_EQ(run({ "--plain", "set", "NewLock", "\"NewMethod\"" }).status, 0);
    auto record = foundation::readPropertyList(settingsBytes());
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, Value::dict({ { "NewLock", "NewMethod" } }));
    // The same file is refused without --plain, so the form has to be named for each command.
    EXPECT_EQ(run({ "show" }).status, SettingsTool::exitUnreadable);
    EXPECT_EQ(run({ "--plain", "get", "NewLock" }).out, "NewMethod\n");
}

// Pairs each of three writing commands with each fault that fileWriteFaults gives. A pair sets up
// a known file, runs the command with the fault armed, checks that nothing changed, then runs it
// again without the fault.
TEST_F(SettingsToolTest, AFailedWriteSaysSoExitsNonZeroAndKeepsTheOldFile)
{
    // LockSelf is false here and is set to true before each attempt, so the set, the rm and the
    // import would all change the file if they got through. Equal bytes afterwards cannot come
    // from a command that had nothing to do.
    writeHostFile("record.json",
        R"({"UniversalPassword": "5678", "LockSelf": false, "FirstOpened": "Phone"})");
    const std::vector<std::vector<std::string>> commands = {
        { "set", "LockSelf", "false" },
        { "rm", "LockSelf" },
        { "import", hostFile("record.json") },
    };
    const std::string preferences = "/var/mobile/Library/Preferences";
    for (const auto& command : commands) {
        for (const auto& fault : testsupport::fileWriteFaults()) {
            const std::string what = command[0] + " / " + fault.name;
            // The start state is built again for each pair, because the last step of the previous
            // one let the command succeed.
            ASSERT_EQ(run({ "import", hostFile("record.json") }).status, 0) << what;
            ASSERT_EQ(run({ "set", "LockSelf", "true" }).status, 0) << what;
            const foundation::Data before = settingsBytes();

            // A fresh object for one run. The runs around it take the default argument, so the
            // fault cannot reach the set-up or the checks.
            device::FileSystemFaults faults;
            fault.arm(faults);
            Outcome failed = run(command, faults);
            EXPECT_EQ(failed.status, SettingsTool::exitWriteFailed) << what;
            EXPECT_NE(failed.err.find("could not write the settings file"), std::string::npos)
                << what << ": " << failed.err;
            // The disk's error by its name: a full disk (or a write cut short) is ENOSPC.
            const bool diskFull = fault.fault != device::FileSystemFaults::Fault::IOError;
            // Everything but IOError is expected to read as ENOSPC; a new kind of fault with
            // another error would need its own text here.
            EXPECT_NE(failed.err.find(diskFull ? "no space left on device (ENOSPC)" : "(EIO)"),
                std::string::npos)
                << what << ": " << failed.err;
            EXPECT_EQ(settingsBytes(), before) << what << ": the old file is whole";
            EXPECT_EQ(run({ "get", "LockSelf" }).out, "true\n") << what;
            // The complete listing is compared, so one leftover file of any name fails the test.
            // The last-good copy and the lock belong there beside the settings file.
            EXPECT_EQ(fs().listDirectory(preferences),
                (std::vector<std::string> { "com.tovu.kestrum.pro.plist",
                    "com.tovu.kestrum.pro.plist.last-good", "com.tovu.kestrum.pro.plist.lock" }))
                << what << ": no temporary file is left";

            // A second try on the same files shows that the failure left nothing behind that
            // blocks the next write, such as a lock still held.
            EXPECT_EQ(run(command).status, 0) << what << ": once the fault is gone";
        }
    }

    // A device folder without its preferences folder, which cannot be made.
    for (const auto& fault : testsupport::folderFaults()) {
        // The successful set that ends each pass makes the folder again, so it is removed at the
        // start of the next.
        ASSERT_TRUE(fs().removeTree(preferences));
        device::FileSystemFaults faults;
        fault.arm(faults);
        Outcome failed = run({ "set", "LockSelf", "true" }, faults);
        EXPECT_EQ(failed.status, SettingsTool::exitWriteFailed) << fault.name;
        EXPECT_NE(failed.err.find("cannot make the folder"), std::string::npos) << failed.err;
        EXPECT_FALSE(fs().exists(preferences)) << fault.name;
        EXPECT_EQ(run({ "set", "LockSelf", "true" }).status, 0) << fault.name;
    }
}

// After an upgrade the same record exists twice, encrypted in the settings file and plain in the
// backup. Both are compared with one text, taken before the upgrade.
TEST_F(SettingsToolTest, UpgradeEncryptsThePlainRecordAndKeepsItBeside)
{
    writeHostFile("record.json",
        R"({"NewLock": "NewMethod", "UniversalPassword": "1234", "Identifiers": )"
        R"([{"BundleID": "com.apple.camera", "Password": "1234", "IsFolder": false}]})");
    ASSERT_EQ(run({ "--plain", "import", hostFile("record.json") }).status, 0);
    // show prints a record the same way whatever form it was read from, which makes this text a
    // fair measure for both files.
    const std::string plainShown = run({ "--plain", "show" }).out;

    const Outcome upgraded = run({ "upgrade" });
    EXPECT_EQ(upgraded.status, 0) << upgraded.err;
    EXPECT_EQ(run({ "show" }).out, plainShown) << "the same record, encrypted";
    // The command has a root to show, so its message names the backup by this host path and not by
    // the device path.
    const std::string backup
        = hostFile("var/mobile/Library/Preferences/com.tovu.kestrum.pro.plist.plain-backup");
    EXPECT_EQ(run({ "--plain", "show", "--in", backup }).out, plainShown);
    EXPECT_NE(upgraded.out.find(backup), std::string::npos);

    // A second run, and a file that is neither form, are refused and change nothing.
    const foundation::Data encryptedBytes = settingsBytes();
    // Upgrading twice is not a quiet success: the second run answers exitUnreadable, and a script
    // that repeats it must expect that.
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
    // Describes one start state. setUp is run twice per case, so it must build the state from
    // nothing each time; its lambdas capture the test's locals by reference, which is fine as they
    // run inside the test.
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
                // This record has no FirstOpened, so the encrypted import needs --force; the plain
                // import above takes the same record without it.
                run({ "import", hostFile("record.json"), "--force" });
            },
            SettingsTool::exitUnreadable },
        { "damaged", [&] { ASSERT_TRUE(fs().writeFileAtomically(settings, { 'x' })); },
            SettingsTool::exitUnreadable },
        { "an earlier backup",
            [&] {
                run({ "--plain", "import", hostFile("record.json") });
                // A made-up earlier copy, whose bytes are checked again at the end of the test.
                ASSERT_TRUE(fs().writeFileAtomically(backup, { 'o', 'l', 'd' }));
            },
            SettingsTool::exitOk },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways in must start from equal files. An attempt may leave the settings file, a
        // backup and, where a backup was there already, one with ".2"; these go before setUp runs.
        // The results are not checked because the files may not exist.
        auto reset = [&] {
            fs().removeTree(settings);
            fs().removeTree(backup);
            fs().removeTree(backup + ".2");
            c.setUp();
        };
        reset();
        // The root is handed over so that the message names host paths, as the command's does; the
        // texts compared below would differ otherwise.
        const SettingsTool::UpgradeResult typed
            = SettingsTool::upgrade(fs(), defaultSettingsPassphrase(), root().string());
        const foundation::Data typedBytes = settingsBytes();
        const bool typedBackup = fs().exists(backup);
        EXPECT_EQ(typed.status, c.status) << typed.message;
        EXPECT_EQ(typed.ok(), c.status == SettingsTool::exitOk);

        reset();
        const Outcome command = run({ "upgrade" });
        EXPECT_EQ(command.status, typed.status);
        // On success the command prints the message alone on standard output; otherwise it goes to
        // standard error behind the program's name. The newline is the command's own addition.
        EXPECT_EQ(typed.ok() ? command.out : command.err,
            (typed.ok() ? "" : "kestrum-settings: ") + typed.message + "\n");
        // In the plain cases the two sides were encrypted in separate runs, so this equality also
        // needs encryption to give the same bytes for the same record.
        EXPECT_EQ(settingsBytes(), typedBytes);
        EXPECT_EQ(fs().exists(backup), typedBackup);
    }
    // An earlier upgrade's copy is kept: the next one takes the next number. Without a folder to
    // show, the files are named by their device paths.
    fs().removeTree(settings);
    // The loop's last case left "old" in the first backup and the upgraded copy at ".2". Taking
    // the second away makes that number free for the next upgrade. The steps from here on rely on
    // this state, so "an earlier backup" has to stay the last row.
    fs().removeTree(backup + ".2");
    run({ "--plain", "import", hostFile("record.json") });
    EXPECT_EQ(SettingsTool::upgrade(fs(), defaultSettingsPassphrase()).message,
        "upgraded " + settings + " to the encrypted form; the plain record is kept at " + backup
            + ".2");
    EXPECT_EQ(fs().readFile(backup).bytes, (foundation::Data { 'o', 'l', 'd' }));
}

TEST_F(SettingsToolTest, UsageErrorsExitNonZero)
{
    // No command, an unknown one, a missing key, a missing value, and two pairs of options that
    // exclude each other.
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
    // A folder that is not a device's is refused before anything in it is read or made.
    std::filesystem::create_directories(hostFile("documents"));
    writeHostFile("documents/letter.txt", "x");
    for (const char* folder : { "no-such-folder", "documents" }) {
        // SettingsTool::run is called directly, because the fixture's helper would put its own
        // valid --root in front.
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(
            SettingsTool::run({ "--root", hostFile(folder), "set", "LockSelf", "true" }, out, err),
            SettingsTool::exitBadInput)
            << folder;
        EXPECT_NE(err.str().find("is not a device folder"), std::string::npos) << err.str();
    }
    // A set that went ahead would have made its folders below var, so their absence shows that the
    // refusal came first.
    EXPECT_FALSE(std::filesystem::exists(hostFile("documents/var")));
}

} // namespace
} // namespace kestrum

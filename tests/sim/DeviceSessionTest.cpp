/*
 * Checks how a session opens a simulated phone, either on a throwaway folder or on a named one
 * that outlives it. Two helpers report a failed setup and return null, and the tests stop on that
 * null. The later tests play small scripts through a runner on the session's device, then look at
 * the device's files and configuration. State passes from one session to the next only through the
 * folder on disk, so a test closes one session before it opens the same folder again.
 */
#include "sim/DeviceSession.h"

#include "contracts/OutsideComponents.h"
#include "contracts/Paths.h"
#include "device/Device.h"
#include "pane/model/PaneEdition.h"
#include "sim/ScenarioRunner.h"
#include "sim/TemporaryFolder.h"
#include "store/SettingsPassphrase.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace sim {
namespace {

using Component = kestrum::OutsideComponents::Component;

// Returns null once the failure is recorded: a fatal ASSERT cannot be used in a function that
// returns a value, so the caller has to assert on the pointer.
std::shared_ptr<TemporaryFolder> scratchFolder()
{
    auto folder = TemporaryFolder::make("kestrum-sim-test");
    EXPECT_TRUE(folder.ok());
    return folder.ok() ? *folder : nullptr;
}

// The options come by value, so turning the log echo off here leaves the caller's copy alone. A
// test that expects a refusal calls DeviceSession::open itself, as this helper would record the
// refusal as a failure.
std::shared_ptr<DeviceSession> openOrFail(DeviceSession::Options options)
{
    options.echoLog = false;
    auto session = DeviceSession::open(options);
    // The streamed message is evaluated only when the check fails, so error() is not asked of a
    // session that opened.
    EXPECT_TRUE(session.ok()) << session.error().message;
    return session.ok() ? *session : nullptr;
}

TEST(DeviceSession, FreshDeviceIsPreparedAndItsFolderGoesWithTheSession)
{
    auto session = openOrFail({});
    ASSERT_TRUE(session);
    // Copied out, because the path is still needed after the session and its device are gone.
    std::filesystem::path root = session->device().root();
    EXPECT_TRUE(session->isNew());
    EXPECT_TRUE(kestrum::OutsideComponents::isInstalled(
        session->device().fileSystem(), Component::Companion));
    // Thrown away with its folder, the phone does not flush its writes.
    EXPECT_EQ(
        session->device().fileSystem().durability(), device::FileSystem::Durability::Unflushed);

    session.reset();
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(DeviceSession, NamedFolderIsMadeAndPreparedWhenMissingAndReusedAsItIsAfterwards)
{
    auto scratch = scratchFolder();
    ASSERT_TRUE(scratch);
    // Neither "phone" nor "one" exists yet, so opening has to make both levels.
    std::filesystem::path root = scratch->path() / "phone" / "one";

    auto first = openOrFail({ root, std::string("secret"), false });
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isNew());
    // A folder the owner keeps keeps every flush.
    EXPECT_EQ(first->device().fileSystem().durability(), device::FileSystem::Durability::Flushed);
    EXPECT_EQ(kestrum::settingsPassphrase(first->device()), "secret");
    auto& files = first->device().fileSystem();
    // Two marks for the second session to find: a component taken away and a file added. Preparing
    // the folder again would bring the companion back, as a fresh phone has it.
    ASSERT_TRUE(kestrum::OutsideComponents::uninstall(files, Component::Companion));
    ASSERT_TRUE(files.createEmptyFile("/var/mobile/kept"));
    // Ends the first session before the folder is opened again; `files` refers into its device and
    // must not be used from here on.
    first.reset();
    ASSERT_TRUE(std::filesystem::exists(root)) << "a named folder outlives its session";

    auto second = openOrFail({ root, std::nullopt, false });
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isNew());
    EXPECT_TRUE(second->device().fileSystem().exists("/var/mobile/kept"));
    EXPECT_FALSE(kestrum::OutsideComponents::isInstalled(
        second->device().fileSystem(), Component::Companion));
}

TEST(DeviceSession, RootThatIsAFileIsRefused)
{
    auto scratch = scratchFolder();
    ASSERT_TRUE(scratch);
    std::filesystem::path file = scratch->path() / "file";
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // session looks at it.
    std::ofstream(file) << "x";

    auto session = DeviceSession::open({ file, std::nullopt, false });
    ASSERT_FALSE(session.ok());
    EXPECT_NE(session.error().message.find("is not a folder"), std::string::npos);
}

// The version a script gives a fresh phone before its first launch decides the edition the
// owner opens: the pane of that version writes its own first-open record.
struct VersionCase {
    const char* version;
    kestrum::PaneEdition::Kind edition;
    const char* firstOpenCheck; // a step that holds only after that edition's first opening

    // GoogleTest finds this through argument-dependent lookup and names a failing case by its
    // version, such as 5.1, instead of dumping its bytes.
    friend void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.version; }
};

class NewPhoneVersion : public ::testing::TestWithParam<VersionCase> { };

TEST_P(NewPhoneVersion, ScriptedVersionGivesThePhoneThatVersionsEdition)
{
    using Kind = kestrum::PaneEdition::Kind;
    auto session = openOrFail({});
    ASSERT_TRUE(session);
    std::ostringstream out, err;
    ScenarioRunner runner(session->device(), { "script", std::nullopt, false }, out, err);
    // For the 5.1 case this plays "device version 5.1", launches Preferences, opens the pane, then
    // expects NewVersion2 to be "2.2". The version has to come first, since it is given to a phone
    // before its first launch.
    std::string script = std::string("device version ") + GetParam().version
        + "\nlaunch com.apple.Preferences\nopen \"Kestrum Pro\"\n" + GetParam().firstOpenCheck
        + "\n";
    ASSERT_EQ(runner.playText(script), ScenarioRunner::Outcome::Passed) << err.str();

    auto& files = session->device().fileSystem();
    // Checks absence as well as presence: for 4.3 the iOS 4 bundle must be there, and an iOS 5 or
    // iOS 6 bundle beside it fails the test.
    for (Kind edition : { Kind::iOS4, Kind::iOS5, Kind::iOS6 }) {
        EXPECT_EQ(files.exists(kestrum::PaneEdition::bundleFolder(edition)),
            edition == GetParam().edition)
            << kestrum::PaneEdition::bundleName(edition);
    }
    EXPECT_EQ(files.exists(kestrum::paths::guardLibrary), GetParam().edition == Kind::iOS6)
        << "only the iOS 6 package carries the guard library";
}

// The iOS 4 and iOS 5 cases read the same key and differ only in its value, 2.1.1 against 2.2; the
// iOS 6 case reads Version instead.
INSTANTIATE_TEST_SUITE_P(DeviceSession, NewPhoneVersion,
    ::testing::Values(VersionCase { "4.3", kestrum::PaneEdition::Kind::iOS4,
                          "expect setting NewVersion2 \"2.1.1\"" },
        VersionCase {
            "5.1", kestrum::PaneEdition::Kind::iOS5, "expect setting NewVersion2 \"2.2\"" },
        VersionCase {
            "6.1.3", kestrum::PaneEdition::Kind::iOS6, "expect setting Version \"3.1.7\"" }));

TEST(DeviceSession, SystemUpdateRestartsThePhoneWithTheNewEditionAndKeepsEveryFile)
{
    using Kind = kestrum::PaneEdition::Kind;
    auto session = openOrFail({});
    ASSERT_TRUE(session);
    device::Device& device = session->device();
    std::ostringstream out, err;
    ScenarioRunner runner(device, { "script", std::nullopt, false }, out, err);
    const std::string picture = "/var/mobile/Media/DCIM/100APPLE/IMG_0001.JPG";
    // Preferences is left running on purpose, so that its missing process after the update means
    // something.
    ASSERT_EQ(runner.playText("device version 5.1\n"
                              "launch com.apple.Preferences\n"
                              "open \"Kestrum Pro\"\n"
                              "set-setting UniversalPassword \"1234\"\n"
                              "touch "
                  + picture + "\n"),
        ScenarioRunner::Outcome::Passed)
        << err.str();
    auto& files = device.fileSystem();
    auto plainBefore = files.readFile(kestrum::paths::settingsFile);
    ASSERT_TRUE(plainBefore.ok());

    ASSERT_EQ(
        runner.playText("device update 6.1.3\n"
                        "expect front com.apple.springboard\n"
                        "expect file "
            + std::string(kestrum::paths::enableFlagFile) + "\nexpect file " + picture + "\n"),
        ScenarioRunner::Outcome::Passed)
        << err.str();
    EXPECT_EQ(device.config().systemVersion, "6.1.3");
    EXPECT_EQ(device.process("com.apple.Preferences"), nullptr) << "the update ends every app";
    // Compared byte for byte, so even a rewrite holding the same settings in another layout would
    // fail.
    EXPECT_EQ(files.readFile(kestrum::paths::settingsFile).bytes, plainBefore.bytes)
        << "the settings file stays as the old edition wrote it";
    EXPECT_FALSE(files.exists(kestrum::PaneEdition::bundleFolder(Kind::iOS5)));
    EXPECT_TRUE(files.exists(kestrum::PaneEdition::bundleFolder(Kind::iOS6)));
    EXPECT_TRUE(files.exists(kestrum::paths::guardLibrary));
}

// A named folder runs the version it was made for in every later command: the new phone's
// version, a script's `device version`, the last `device update`. A folder without the record
// (made before folders kept it) opens with the default version, its edition as it is.
TEST(DeviceSession, ANamedFolderRunsTheVersionItRecords)
{
    using Kind = kestrum::PaneEdition::Kind;
    auto scratch = scratchFolder();
    ASSERT_TRUE(scratch);
    const std::filesystem::path root = scratch->path() / "phone";
    // Each call opens the folder afresh and ends its session on return, so the next call sees only
    // what the folder kept. The early return spells out std::string because both returns must
    // deduce the same type.
    auto versionAfter = [&](const std::string& script) {
        auto session = openOrFail({ root, std::nullopt, false });
        if (!session)
            return std::string();
        std::ostringstream out, err;
        ScenarioRunner runner(session->device(), { "script", std::nullopt, false }, out, err);
        EXPECT_EQ(runner.playText(script), ScenarioRunner::Outcome::Passed) << err.str();
        return session->device().config().systemVersion;
    };

    // Written without a leading slash: joining an absolute path with / would discard root.
    const std::filesystem::path record = root / "System/Library/CoreServices/SystemVersion.plist";
    // The order of these calls matters, as each starts from the version the one before left:
    // 6.1.3, then 5.1, still 5.1 after an empty script, then 4.3 by an update, and still 4.3 after
    // a plain launch.
    EXPECT_EQ(versionAfter(""), "6.1.3");
    EXPECT_TRUE(std::filesystem::exists(record)) << "a new phone records its version";
    EXPECT_EQ(versionAfter("device version 5.1\n"), "5.1");
    EXPECT_EQ(versionAfter(""), "5.1");
    EXPECT_EQ(versionAfter("launch com.apple.Preferences\ndevice update 4.3\n"), "4.3");
    EXPECT_EQ(versionAfter("launch com.apple.Preferences\n"), "4.3");

    // relative_path() drops the leading slash of the device path, so the join stays under root.
    EXPECT_TRUE(std::filesystem::exists(root
        / std::filesystem::path(kestrum::PaneEdition::bundleFolder(Kind::iOS4)).relative_path()))
        << "the folder keeps what is installed on it";
}

// A folder that exists is a phone only when it holds the phone's version record, or holds
// nothing yet; any other folder (a home folder, "/") is refused rather than filled with the
// phone's folders.
TEST(DeviceSession, AFolderThatIsNotAPhonesIsRefused)
{
    auto scratch = scratchFolder();
    ASSERT_TRUE(scratch);
    const std::filesystem::path empty = scratch->path() / "empty";
    const std::filesystem::path other = scratch->path() / "documents";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(other);
    std::ofstream(other / "letter.txt") << "x";

    auto refused = DeviceSession::open({ other, std::nullopt, false });
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("is not a device folder"), std::string::npos);
    // Counts the direct entries from the first to the end iterator; letter.txt alone gives 1.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other),
                  std::filesystem::directory_iterator()),
        1)
        << "nothing was made in it";

    auto made = openOrFail({ empty, std::nullopt, false });
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isNew());
    made.reset();
    EXPECT_TRUE(device::Device::isDeviceFolder(empty));
    // The remove returns false when there is no such file, so this also proves the record was
    // written. The phone's other folders remain, so the folder no longer counts as empty either.
    ASSERT_TRUE(std::filesystem::remove(empty / "System/Library/CoreServices/SystemVersion.plist"));
    EXPECT_FALSE(DeviceSession::open({ empty, std::nullopt, false }).ok())
        << "without its version record a used folder is not taken for a phone";
}

} // namespace
} // namespace sim

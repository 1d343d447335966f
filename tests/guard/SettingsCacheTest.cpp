// The guard's settings cache, its delay flag and the three lock flags.

#include "GuardTest.h"
#include "contracts/Notifications.h"
#include "guard/KestrumProAppDelegatePCM.h"
#include "guard/KestrumProPCM.h"
#include "store/SettingsFile.h"
#include "support/WriteFaults.h"

namespace guardtest {
namespace {

using kestrum::KestrumProAppDelegatePCM;
using kestrum::KestrumProPCM;

class SettingsCacheTest : public GuardTest {
protected:
    // Counts the posts of the whole log since the last clearPosts(), not since the last call.
    // Tests that expect an exact number clear the log first, and the counts then add up within a
    // test.
    std::size_t killCameraPosts()
    {
        std::size_t count = 0;
        for (const auto& post : device().darwinCenter().posts())
            if (post.name == kestrum::darwin::killCamera)
                ++count;
        return count;
    }
};

// No lock() call comes before the launch, so there is no settings file to read. Each getter asked
// here has to fall back to its default instead of failing, and none of the three lock flags may be
// set.
TEST_F(SettingsCacheTest, WithoutSettingsFileNothingIsCachedOrGuarded)
{
    launch(plainApp);
    EXPECT_TRUE(KestrumProAppDelegatePCM::getAllIDS().empty());
    EXPECT_EQ(KestrumProAppDelegatePCM::getUniversalPassword(), "");
    EXPECT_FALSE(KestrumProAppDelegatePCM::getDelayLock());
    EXPECT_FALSE(KestrumProAppDelegatePCM::getShowNumbers());
    EXPECT_FALSE(KestrumProAppDelegatePCM::getLaunchButton());
    EXPECT_FALSE(KestrumProAppDelegatePCM::getDontShowPass());
    EXPECT_FALSE(KestrumProPCM::isPhotosLocked() || KestrumProPCM::isCameraLocked()
        || KestrumProPCM::isMailLocked());
}

TEST_F(SettingsCacheTest, StartUpCachesTheRecordsValues)
{
    // The three switches are stored on purpose as three kinds of value, a boolean, the text "YES"
    // and the number 1. All of them have to come out of the cache as true. The main password
    // "1234" is the one lock() writes.
    lock({ "com.apple.mobilemail" },
        { { "ShowNumbers", true }, { "LaunchButton", "YES" }, { "DelayLock", 1 } });
    launch(plainApp);
    EXPECT_EQ(KestrumProAppDelegatePCM::getUniversalPassword(), "1234");
    EXPECT_EQ(KestrumProAppDelegatePCM::getAllIDS().size(), 1u);
    EXPECT_TRUE(KestrumProAppDelegatePCM::getShowNumbers());
    EXPECT_TRUE(KestrumProAppDelegatePCM::getLaunchButton());
    EXPECT_TRUE(KestrumProAppDelegatePCM::getDelayLock());
    EXPECT_TRUE(KestrumProPCM::isMailLocked());
}

TEST_F(SettingsCacheTest, LockFlagsFollowTheEntriesBundleIdentifiers)
{
    struct Case {
        std::vector<std::string> locked;
        bool photos, camera, mail;
    };
    // Each lock() call replaces the list of the row before it, so the order of the rows matters.
    // After the row with all three locked, the last row must bring every flag back to false, which
    // also shows that flags are cleared and not only set.
    const Case cases[] = {
        { {}, false, false, false },
        { { "com.apple.mobileslideshow" }, true, false, false },
        { { "com.apple.camera" }, false, true, false },
        { { "com.apple.mobilemail", "com.example.other" }, false, false, true },
        { { "com.apple.camera", "com.apple.mobilemail", "com.apple.mobileslideshow" }, true, true,
            true },
        // A folder named like nothing guarded, and a near miss.
        { { "Games", "com.apple.Camera" }, false, false, false },
    };
    // Launched once, before anything is locked, so the flags checked below can only come from the
    // two reload calls and not from start-up.
    launch(plainApp);
    for (const Case& c : cases) {
        lock(c.locked);
        // The identifiers are read again first and the flags are worked out after that. With the
        // calls swapped, the flags could be worked out from the list of the row before.
        KestrumProAppDelegatePCM::reloadAllIdentifiers();
        KestrumProPCM::ReloadPhotosOrCameraLocked();
        SCOPED_TRACE(testing::PrintToString(c.locked));
        EXPECT_EQ(KestrumProPCM::isPhotosLocked(), c.photos);
        EXPECT_EQ(KestrumProPCM::isCameraLocked(), c.camera);
        EXPECT_EQ(KestrumProPCM::isMailLocked(), c.mail);
    }
}

TEST_F(SettingsCacheTest, ReloadTakesTheIdentifiersOnlyAndKeepsThemWhenTheKeyIsGone)
{
    // These are the values the process caches at launch: Camera locked, password "1234", number
    // pad off. The checks below depend on the file differing from each of them afterwards.
    lock({ "com.apple.camera" }, { { "ShowNumbers", false } });
    launch(plainApp);
    // The pane changes the password and the number pad setting, and locks Mail instead.
    lock({ "com.apple.mobilemail" }, { { "ShowNumbers", true } });
    // writeSettings() changes the given keys and leaves the rest of the record alone, so the Mail
    // entry from the line above is still there for the reload.
    writeSettings({ { "UniversalPassword", "9876" } });
    KestrumProAppDelegatePCM::reloadAllIdentifiers();
    ASSERT_EQ(KestrumProAppDelegatePCM::getAllIDS().size(), 1u);
    EXPECT_EQ(KestrumProAppDelegatePCM::getAllIDS()[0].find("BundleID")->description(),
        "com.apple.mobilemail");
    // The file now holds "9876" and ShowNumbers true, yet the process still answers "1234" and
    // false. A reload of the identifiers must not bring in a new password; reloadPasswords() does
    // that.
    EXPECT_EQ(KestrumProAppDelegatePCM::getUniversalPassword(), "1234");
    EXPECT_FALSE(KestrumProAppDelegatePCM::getShowNumbers());

    // A record without Identifiers (or no file at all) keeps the list the process has.
    kestrum::SettingsFile file(fs(), std::string(kestrum::paths::settingsFile),
        kestrum::SettingsCodec(
            kestrum::SettingsFormat::EncryptedArchive, kestrum::settingsPassphrase(device())));
    // Only the one key goes and the file stays readable, so this checks a missing key apart from
    // the missing file below. In both cases a reload that emptied the list would drop the locks of
    // a running process.
    ASSERT_EQ(file.removeKey("Identifiers"), kestrum::SettingsWrite::Written);
    KestrumProAppDelegatePCM::reloadAllIdentifiers();
    EXPECT_EQ(KestrumProAppDelegatePCM::getAllIDS().size(), 1u);
    ASSERT_TRUE(fs().removeFile(kestrum::paths::settingsFile));
    KestrumProAppDelegatePCM::reloadAllIdentifiers();
    EXPECT_EQ(KestrumProAppDelegatePCM::getAllIDS().size(), 1u);
}

TEST_F(SettingsCacheTest, PasswordReloadTakesTheMainPasswordAndItsTypeAndKeepsWhatIsGone)
{
    // LaunchButton starts as false in the cache and is changed to true in the file below. That it
    // still reads false after reloadPasswords() shows that the reload takes just the password and
    // ShowNumbers.
    lock({ "com.apple.camera" }, { { "ShowNumbers", true }, { "LaunchButton", false } });
    launch(plainApp);
    // The type switch: a text password, the default keyboard; the other settings stay cached.
    writeSettings(
        { { "UniversalPassword", "Falcon" }, { "ShowNumbers", false }, { "LaunchButton", true } });
    KestrumProAppDelegatePCM::reloadPasswords();
    EXPECT_EQ(KestrumProAppDelegatePCM::getUniversalPassword(), "Falcon");
    EXPECT_FALSE(KestrumProAppDelegatePCM::getShowNumbers());
    EXPECT_FALSE(KestrumProAppDelegatePCM::getLaunchButton());

    // Keys gone from the record, or no file at all, keep what the process has.
    kestrum::SettingsFile file(fs(), std::string(kestrum::paths::settingsFile),
        kestrum::SettingsCodec(
            kestrum::SettingsFormat::EncryptedArchive, kestrum::settingsPassphrase(device())));
    // Both keys are removed before a single reload. The process must go on with "Falcon" and the
    // default keyboard, the pair it took last, so that password and keyboard still fit each other.
    ASSERT_EQ(file.removeKey("UniversalPassword"), kestrum::SettingsWrite::Written);
    ASSERT_EQ(file.removeKey("ShowNumbers"), kestrum::SettingsWrite::Written);
    KestrumProAppDelegatePCM::reloadPasswords();
    EXPECT_EQ(KestrumProAppDelegatePCM::getUniversalPassword(), "Falcon");
    EXPECT_FALSE(KestrumProAppDelegatePCM::getShowNumbers());
    ASSERT_TRUE(fs().removeFile(kestrum::paths::settingsFile));
    KestrumProAppDelegatePCM::reloadPasswords();
    EXPECT_EQ(KestrumProAppDelegatePCM::getUniversalPassword(), "Falcon");
}

TEST_F(SettingsCacheTest, DelayFlagIsReadFromTheFileAtEveryUse)
{
    lock({}, { { "DelayLock", true } });
    launch(plainApp);
    // No reload is called between the writes and the checks in this test. A missing key reads as
    // false, a stored true shows at the very next call, and the text "0" counts as false although
    // it is not an empty value.
    EXPECT_FALSE(KestrumProAppDelegatePCM::getDontShowPass());
    writeSettings({ { "DontShowPasswordDelayBool", true } });
    EXPECT_TRUE(KestrumProAppDelegatePCM::getDontShowPass());
    writeSettings({ { "DontShowPasswordDelayBool", "0" } });
    EXPECT_FALSE(KestrumProAppDelegatePCM::getDontShowPass());
}

TEST_F(SettingsCacheTest, SettingTheDelayFlagPostsTheCameraNoticeOnlyWhenItChanges)
{
    lock({}, { { "DelayLock", true } });
    launch(plainApp);
    // Drops whatever was posted while the settings were written and the application started, so
    // the counts below begin at zero.
    device().darwinCenter().clearPosts();

    EXPECT_EQ(KestrumProAppDelegatePCM::setDontShowPass(true), kestrum::SettingsWrite::Written);
    EXPECT_EQ(killCameraPosts(), 1u);
    EXPECT_EQ(setting("DontShowPasswordDelayBool"), Value(true));
    // The flag is already true, so the count stays at 1. The change back to false is a real one
    // and brings the total to 2.
    KestrumProAppDelegatePCM::setDontShowPass(true);
    EXPECT_EQ(killCameraPosts(), 1u);
    KestrumProAppDelegatePCM::setDontShowPass(false);
    EXPECT_EQ(killCameraPosts(), 2u);
    EXPECT_EQ(setting("DontShowPasswordDelayBool"), Value(false));
}

// A delay flag the disk does not take: the old file stays whole, the failure is answered, the
// flag reads as before (so the next use asks again), the camera is not closed for a change that
// did not happen, and the next write goes through.
TEST_F(SettingsCacheTest, ADelayFlagTheDiskRefusesChangesNothing)
{
    lock({}, { { "DelayLock", true } });
    launch(plainApp);
    for (bool value : { true, false }) {
        for (const auto& fault : testsupport::fileWriteFaults()) {
            SCOPED_TRACE(std::string(value ? "on / " : "off / ") + fault.name);
            // The file gets the opposite value first, because setting a value it already holds
            // would post no notice even without a fault. This write also has to come before the
            // fault is armed, or it would be the one to fail.
            writeSettings({ { "DontShowPasswordDelayBool", !value } });
            const auto before = fs().readFile(kestrum::paths::settingsFile).bytes;
            device().darwinCenter().clearPosts();

            fault.arm(fs().faults());
            EXPECT_EQ(
                KestrumProAppDelegatePCM::setDontShowPass(value), kestrum::SettingsWrite::Failed);
            // The comparison is byte for byte, so a file that was rewritten with the same settings
            // but different bytes would fail here too.
            EXPECT_EQ(fs().readFile(kestrum::paths::settingsFile).bytes, before);
            EXPECT_EQ(KestrumProAppDelegatePCM::getDontShowPass(), !value);
            // The listing has to match exactly: the settings, their last good copy and the lock
            // file. A leftover from the interrupted write would show up as a fourth name.
            EXPECT_EQ(fs().listDirectory("/var/mobile/Library/Preferences"),
                (std::vector<std::string> { "com.tovu.kestrum.pro.plist",
                    "com.tovu.kestrum.pro.plist.last-good", "com.tovu.kestrum.pro.plist.lock" }))
                << "no temporary file is left";
            EXPECT_EQ(killCameraPosts(), 0u);

            // Nothing disarms the fault in between, so each fault is expected to hit one write and
            // then be spent. The log was not cleared either, so the single post counted below
            // belongs to this second, successful call.
            EXPECT_EQ(
                KestrumProAppDelegatePCM::setDontShowPass(value), kestrum::SettingsWrite::Written);
            EXPECT_EQ(KestrumProAppDelegatePCM::getDontShowPass(), value);
            EXPECT_EQ(killCameraPosts(), 1u);
        }
    }
}

TEST_F(SettingsCacheTest, StartUpClearsADelayFlagLeftWhileDelayLockIsOff)
{
    struct Case {
        bool delayLock;
        bool flagAfterStart;
    };
    // With DelayLock off, start-up turns the stored flag from true to false and posts one camera
    // notice for that change. With DelayLock on, the flag stays true and nothing is posted.
    for (Case c : { Case { false, false }, Case { true, true } }) {
        lock({}, { { "DelayLock", c.delayLock }, { "DontShowPasswordDelayBool", true } });
        // Cleared after the settings are written and before the launch, so that only posts made by
        // start-up are counted.
        device().darwinCenter().clearPosts();
        launch(plainApp);
        SCOPED_TRACE(c.delayLock);
        EXPECT_EQ(setting("DontShowPasswordDelayBool"), Value(c.flagAfterStart));
        EXPECT_EQ(killCameraPosts(), c.flagAfterStart ? 0u : 1u);
        // Start-up code runs once per process, so the process has to end before the next case can
        // launch it again.
        device().terminate(plainApp);
    }
}

TEST_F(SettingsCacheTest, LastViewControllerIgnoresNothing)
{
    launch(plainApp);
    EXPECT_EQ(KestrumProAppDelegatePCM::getPCLastViewController(), nullptr);
    auto first = std::make_shared<TestController>();
    KestrumProAppDelegatePCM::setPCLastViewController(first);
    // Setting null does not clear the controller: the first one is still returned afterwards. Only
    // another controller replaces it.
    KestrumProAppDelegatePCM::setPCLastViewController(nullptr);
    EXPECT_EQ(KestrumProAppDelegatePCM::getPCLastViewController(), first);
    auto second = std::make_shared<TestController>();
    KestrumProAppDelegatePCM::setPCLastViewController(second);
    EXPECT_EQ(KestrumProAppDelegatePCM::getPCLastViewController(), second);
}

TEST_F(SettingsCacheTest, EnableFlagFileIsTestedAtEveryUse)
{
    launch(plainApp);
    EXPECT_FALSE(KestrumProAppDelegatePCM::isKestrumProEnabled());
    enable();
    EXPECT_TRUE(KestrumProAppDelegatePCM::isKestrumProEnabled());
    // The enable flag and the settings file are separate: enable() does not create the settings
    // file. lock() does create it, even with an empty list of entries.
    EXPECT_FALSE(KestrumProAppDelegatePCM::doesKRMPlistFileExist());
    lock({});
    EXPECT_TRUE(KestrumProAppDelegatePCM::doesKRMPlistFileExist());
}

} // namespace
} // namespace guardtest

// The locker as the owner meets it on the built-in home screen: taps on icons, folders and the
// app switcher, the sleep button, and answers to its prompt.

#include "apps/HomeScreenTest.h"
#include "apps/LockScreen.h"
#include "contracts/OutsideComponents.h"
#include "contracts/Paths.h"
#include "outside/InventorianCompanion.h"
#include "outside/SpringBoardLocker.h"
#include "outside/SpringBoardLockerPrompt.h"
#include "store/SettingsFile.h"
#include "store/SettingsKeys.h"
#include "store/SettingsPassphrase.h"
#include "ui/AlertView.h"
#include "ui/TextField.h"

namespace {

using foundation::Value;

class SpringBoardLockerOwnerTest : public homescreentest::HomeScreenTest {
protected:
    void SetUp() override
    {
        HomeScreenTest::SetUp();
        kestrum::OutsideComponents::prepareNewDevice(device());
        ASSERT_TRUE(fs().createEmptyFile(kestrum::paths::enableFlagFile));
        outside::InventorianCompanion::registerLibrary(device());
        outside::SpringBoardLocker::registerLibrary(device());

        // Camera with the main password, the Utilities folder with a custom one, as the pane
        // leaves them after locking the folder last.
        writeSettings({ { "UniversalPassword", "1234" }, { "FastLock", true },
            { "Identifiers", lockedCameraAndFolder() },
            { "TempAppCheck", Value::array({ Value("Utilities") }) }, { "TempUnlock", false } });
        boot();
    }

    static Value lock(const char* identifier, const char* password, bool isFolder)
    {
        return Value::dict(
            { { "BundleID", identifier }, { "Password", password }, { "IsFolder", isFolder } });
    }

    static Value lockedCameraAndFolder()
    {
        return Value::array(
            { lock("com.apple.camera", "1234", false), lock("Utilities", "2468", true) });
    }

    kestrum::SettingsFile settingsFile()
    {
        return kestrum::SettingsFile(fs(), std::string(kestrum::SettingsFilePath),
            kestrum::SettingsCodec(
                kestrum::SettingsFormat::EncryptedArchive, kestrum::settingsPassphrase(device())));
    }

    void writeSettings(const foundation::Dictionary& changes)
    {
        ASSERT_EQ(settingsFile().merge(changes), kestrum::SettingsWrite::Written);
    }

    bool delayFlag()
    {
        auto flag = settingsFile().valueForKey("DontShowPasswordDelayBool");
        return flag && flag->boolValue();
    }

    // A Darwin notice from another component; the home screen gets it at its next turn.
    void post(std::string_view name, bool deliver = true)
    {
        device().darwinCenter().post(name);
        if (deliver)
            device().runUntilIdle();
    }

    // What the owner's visit to the pane tells the locker on leaving Settings.
    void leaveSettings() { post("tovu.kestrumpro.update.all.settings"); }

    // Taps the icon; true when the locker asks (the question is then cancelled).
    bool asks(const std::string& label)
    {
        pressHome();
        EXPECT_TRUE(tapIcon(label));
        device().runUntilIdle();
        auto alert = topAlert();
        if (alert)
            inHomeScreen(
                [&] { alert->clickButton(outside::SpringBoardLockerPrompt::cancelIndex); });
        return alert != nullptr;
    }

    size_t postsOf(std::string_view name)
    {
        size_t count = 0;
        for (const auto& post : device().darwinCenter().posts())
            count += post.name == name;
        return count;
    }

    // The alert on top of the home screen, or null.
    std::shared_ptr<ui::AlertView> topAlert()
    {
        return inHomeScreen([] {
            return std::dynamic_pointer_cast<ui::AlertView>(ui::Application::shared().topPanel());
        });
    }

    void answer(const std::string& typed)
    {
        auto alert = topAlert();
        ASSERT_TRUE(alert);
        inHomeScreen([&] {
            alert->textFieldAtIndex(0)->typeText(typed);
            alert->clickButton(outside::SpringBoardLockerPrompt::openIndex);
        });
    }

    std::string front() { return device().frontApplication(); }
};

TEST_F(SpringBoardLockerOwnerTest, AnIconAndTheAppSwitcherAskAlike)
{
    ASSERT_TRUE(tapIcon("Camera"));
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->className(), "SpringBoardLockerAlertView");
    EXPECT_EQ(alert->title(), "Camera");
    EXPECT_EQ(front(), apps::HomeScreenApp::bundleIdentifier);
    answer("1234");
    EXPECT_EQ(front(), "com.apple.camera");

    pressHome();
    ASSERT_TRUE(tapIcon("Mail")); // not locked
    EXPECT_EQ(front(), "com.apple.mobilemail");

    doublePressHome();
    ASSERT_TRUE(tapIcon("Camera"));
    alert = topAlert();
    ASSERT_TRUE(alert) << "the switcher is no way around the lock";
    EXPECT_EQ(alert->title(), "Camera");
    EXPECT_EQ(front(), apps::HomeScreenApp::bundleIdentifier);
    answer("1234");
    EXPECT_EQ(front(), "com.apple.camera");
}

TEST_F(SpringBoardLockerOwnerTest, ALockedFolderOpensWithItsOwnPasswordOnly)
{
    ASSERT_TRUE(tapIcon("Utilities"));
    ASSERT_TRUE(topAlert());
    answer("1234");
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Wrong password, try again:");
    EXPECT_EQ(inHomeScreen([] { return apps::SBIconController::shared().openFolderName(); }), "");

    answer("2468");
    EXPECT_FALSE(topAlert());
    ASSERT_TRUE(tapIcon("Calculator")) << "the folder is open";
    EXPECT_EQ(front(), "com.apple.calculator");
}

TEST_F(SpringBoardLockerOwnerTest, ALockWrittenAgainInOneVisitAsksEvenWithFastLockOff)
{
    const Value camera = Value::array({ Value("com.apple.camera") });
    // Whether the home screen gets the pane's notice after the unlock before the lock is
    // written, or both notices after both writes.
    for (bool deliveredBetweenWrites : { true, false }) {
        SCOPED_TRACE(deliveredBetweenWrites ? "notices between the writes" : "notices after both");
        writeSettings({ { "FastLock", false }, { "Identifiers", lockedCameraAndFolder() },
            { "TempAppCheck", camera }, { "TempUnlock", false } });
        leaveSettings();
        pressHome();
        ASSERT_TRUE(tapIcon("Camera"));
        answer("1234");
        ASSERT_EQ(front(), "com.apple.camera");
        EXPECT_FALSE(asks("Camera")) << "opened with its password, fast lock off";
        leaveSettings(); // a visit that changes no lock
        EXPECT_FALSE(asks("Camera"));

        // One visit: Camera unlocked, then locked again; the same list is written both times.
        writeSettings({ { "Identifiers", Value::array({ lock("Utilities", "2468", true) }) },
            { "TempAppCheck", camera }, { "TempUnlock", true } });
        post("tovu.krm.reload.photo.camera", deliveredBetweenWrites);
        writeSettings({ { "Identifiers", lockedCameraAndFolder() }, { "TempAppCheck", camera },
            { "TempUnlock", false } });
        post("tovu.krm.reload.photo.camera");
        leaveSettings();
        EXPECT_TRUE(asks("Camera"));
    }
}

TEST_F(SpringBoardLockerOwnerTest, TheDelayEndsFiveMinutesAfterItsPasswordAndWhenTheScreenLocks)
{
    const double delay = outside::SpringBoardLocker::delaySeconds;
    writeSettings({ { "DelayLock", true } });
    leaveSettings();
    ASSERT_TRUE(tapIcon("Camera"));
    answer("1234");
    device().runUntilIdle();
    ASSERT_TRUE(delayFlag());
    EXPECT_FALSE(asks("Camera"));

    device().advance(delay - 1);
    EXPECT_TRUE(delayFlag());
    EXPECT_FALSE(asks("Camera"));
    device().darwinCenter().clearPosts();
    device().advance(1);
    EXPECT_FALSE(delayFlag());
    EXPECT_EQ(postsOf("tovu.krm.kill.camera"), 1u);
    EXPECT_TRUE(asks("Camera"));

    // The sleep button ends a running delay at once.
    pressHome();
    ASSERT_TRUE(tapIcon("Camera"));
    answer("1234");
    device().runUntilIdle();
    ASSERT_TRUE(delayFlag());
    device().darwinCenter().clearPosts();
    ASSERT_TRUE(apps::LockScreen::lock(device()));
    device().runUntilIdle();
    EXPECT_FALSE(delayFlag());
    EXPECT_EQ(postsOf("tovu.krm.kill.camera"), 1u);
    ASSERT_TRUE(apps::LockScreen::unlock(device()));
    device().runUntilIdle();
    EXPECT_TRUE(topAlert()) << "the camera it covered asks again";
}

TEST_F(SpringBoardLockerOwnerTest, ADelayEndedEarlyLeavesTheNextItsFullTimeAndOneBegunElsewhereEnds)
{
    const double delay = outside::SpringBoardLocker::delaySeconds;
    writeSettings({ { "DelayLock", true } });
    leaveSettings();
    ASSERT_TRUE(tapIcon("Camera"));
    answer("1234");
    device().advance(delay - 60);
    post("tovu.kestrumpro.turn.off.delay");
    ASSERT_FALSE(delayFlag());

    pressHome();
    ASSERT_TRUE(tapIcon("Camera"));
    answer("1234"); // a new delay, four minutes into the first
    device().advance(120);
    EXPECT_TRUE(delayFlag()) << "the first delay's end is not the second's";
    device().advance(delay - 120);
    EXPECT_FALSE(delayFlag());

    // The guard library sets the flag in another process and posts its notice.
    writeSettings({ { "DontShowPasswordDelayBool", true } });
    post("tovu.krm.kill.camera");
    device().advance(delay - 1);
    EXPECT_TRUE(delayFlag());
    device().advance(1);
    EXPECT_FALSE(delayFlag());

    // A flag found on when the home screen starts again gets a full delay from then.
    writeSettings({ { "DontShowPasswordDelayBool", true } });
    apps::HomeScreenApp::restart(device());
    device().runUntilIdle();
    device().advance(delay - 1);
    EXPECT_TRUE(delayFlag());
    device().advance(1);
    EXPECT_FALSE(delayFlag());
}

TEST_F(SpringBoardLockerOwnerTest, WakingAsksForTheApplicationItCoveredOnlyWithFastLockOn)
{
    for (bool fastLock : { true, false }) {
        SCOPED_TRACE(fastLock ? "fast lock on" : "fast lock off");
        writeSettings({ { "FastLock", fastLock } });
        leaveSettings();
        pressHome();
        ASSERT_TRUE(tapIcon("Camera"));
        answer("1234");
        ASSERT_EQ(front(), "com.apple.camera");

        ASSERT_TRUE(apps::LockScreen::lock(device()));
        device().runUntilIdle();
        ASSERT_TRUE(apps::LockScreen::unlock(device()));
        device().runUntilIdle();
        auto alert = topAlert();
        ASSERT_EQ(static_cast<bool>(alert), fastLock);
        if (alert) {
            EXPECT_EQ(alert->title(), "Camera");
            EXPECT_EQ(front(), apps::HomeScreenApp::bundleIdentifier);
            answer("1234");
        }
        EXPECT_EQ(front(), "com.apple.camera");
        EXPECT_EQ(stateOf("com.apple.camera"), ui::Application::State::Active);
    }
}

TEST_F(SpringBoardLockerOwnerTest, AnEntryWithoutATextPasswordAsksForTheMainPassword)
{
    for (Value password : { Value(), Value(77) }) {
        SCOPED_TRACE(password.description());
        Value entry = Value::dict({ { "BundleID", "com.apple.camera" }, { "IsFolder", false } });
        if (!password.isNull())
            entry.set("Password", password);
        writeSettings({ { "Identifiers", Value::array({ entry }) } });
        leaveSettings();
        pressHome();
        ASSERT_TRUE(tapIcon("Camera"));
        answer(password.description()); // "(null)", or the number as it prints
        auto alert = topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), "Wrong password, try again:");
        answer("1234");
        EXPECT_EQ(front(), "com.apple.camera");
    }
}

TEST_F(SpringBoardLockerOwnerTest, ALockedFolderLocksItsMembersByEveryRoad)
{
    // Inside the folder just opened with its password, a member opens without a second question.
    ASSERT_TRUE(tapIcon("Utilities"));
    answer("2468");
    ASSERT_TRUE(tapIcon("Calculator"));
    EXPECT_FALSE(topAlert());
    EXPECT_EQ(front(), "com.apple.calculator");

    // The switcher asks, by the member's name, for the folder's password.
    doublePressHome();
    ASSERT_TRUE(tapIcon("Calculator"));
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Calculator");
    answer("1234");
    ASSERT_TRUE(topAlert());
    answer("2468");
    EXPECT_EQ(front(), "com.apple.calculator");

    // So does a start asked for by the pane's launch hidden page.
    pressHome();
    writeSettings({ { "LaunchThenDeleteAppID", "com.apple.calculator" } });
    post("tovu.kestrumpro.launch.hidden.app");
    alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Calculator");
    EXPECT_EQ(front(), apps::HomeScreenApp::bundleIdentifier);
    answer("2468");
    EXPECT_EQ(front(), "com.apple.calculator");

    // With fast lock off the folder's password, once given, opens its members by any road.
    writeSettings({ { "FastLock", false } });
    leaveSettings();
    pressHome();
    ASSERT_TRUE(tapIcon("Utilities"));
    answer("2468");
    pressHome();
    doublePressHome();
    ASSERT_TRUE(tapIcon("Calculator"));
    EXPECT_FALSE(topAlert());
    EXPECT_EQ(front(), "com.apple.calculator");
}

} // namespace

/*
 * Drives the locker on a simulated phone from end to end: settings go into the record, icons and
 * folders are opened in the home screen process, and the prompt is answered while the tests watch
 * which application is in front. The locker reads the record when the home screen starts, so locks
 * are written before the launch, or followed by a posted notification or a restart. The last
 * fixture covers the saved copies of the wallpaper, which need no settings.
 */
#include "StandInFixture.h"
#include "apps/HomeScreenData.h"
#include "apps/SBIconModel.h"
#include "ui/TextField.h"

#include <algorithm>

namespace {

using foundation::Value;
using testsupport::StandInTest;

// Adds a standard set of locks and an icon search to the shared fixture. Calling lockSome before
// homeScreen puts the locks in force at launch; calling it afterwards changes only the file until
// a notification is posted.
class SpringBoardLockerTest : public StandInTest {
protected:
    // Camera and the Utilities folder locked with the main password, Mail with a custom one.
    void lockSome(bool fastLock = true)
    {
        // The write is a merge, so a test can call writeSettings again with one more key, such as
        // DelayLock, and keep these locks.
        writeSettings({
            { "UniversalPassword", "1234" },
            { "ShowNumbers", true },
            { "FastLock", fastLock },
            { "Identifiers",
                Value::array({ lock("com.apple.camera", "1234"), lock("Utilities", "1234", true),
                    lock("com.apple.mobilemail", "77") }) },
        });
    }

    // Looks for an identifier in the dock, on the pages and inside folders, since the fixture
    // spreads its icons over all three. The search runs in the home screen process and hands its
    // result out through a captured flag.
    bool isShown(const std::string& identifier)
    {
        bool shown = false;
        inHomeScreen([&] {
            const apps::ShownIcons& icons = apps::SBIconController::shared().shownIcons();
            auto has = [&](const std::vector<apps::HomeScreenItem>& items) {
                return std::any_of(
                    items.begin(), items.end(), [&](const apps::HomeScreenItem& item) {
                        return item.identifier == identifier;
                    });
            };
            // The dock sets the first result and the loops only add to it, so a match found early
            // is not lost on a later page.
            shown = has(icons.dock);
            for (const auto& page : icons.pages)
                shown = shown || has(page);
            for (const auto& [folder, members] : icons.folderMembers)
                shown = shown || has(members);
        });
        return shown;
    }
};

TEST_F(SpringBoardLockerTest, ALockedApplicationAsksAndOpensWithItsPasswordOnly)
{
    lockSome();
    homeScreen();

    open("com.apple.camera");
    auto alert = question();
    // The assertion ends the test when no prompt came up, because the lines below dereference the
    // alert.
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Camera");
    EXPECT_EQ(alert->message(), "Enter your password:");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> { "Cancel", "Open" }));
    auto field = alert->textFieldAtIndex(0);
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(field->placeholder(), "Enter Password");
    // The number pad follows from ShowNumbers being true in lockSome.
    EXPECT_EQ(field->keyboardType(), ui::KeyboardType::NumberPad);
    EXPECT_EQ(front(), springboard);

    answer("9999");
    // The question is fetched again instead of reusing the old pointer, which would keep the alert
    // object alive even after it had left the screen.
    alert = question();
    ASSERT_TRUE(alert) << "a wrong password leaves the question up";
    EXPECT_EQ(alert->message(), "Wrong password, try again:");
    EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "");
    EXPECT_EQ(front(), springboard);

    answer("1234");
    EXPECT_FALSE(question());
    EXPECT_EQ(front(), "com.apple.camera");

    // Nothing of the record reaches the log.
    for (const std::string& line : device().logLines())
        EXPECT_EQ(line.find("1234"), std::string::npos) << line;
}

TEST_F(SpringBoardLockerTest, CancelStaysOnTheHomeScreenAndUnlockedItemsOpenAtOnce)
{
    lockSome();
    homeScreen();

    open("com.apple.camera");
    // Cancel is chosen with an empty field, so neither a password nor a wrong attempt plays a part
    // in what follows.
    answer("", outside::SpringBoardLockerPrompt::cancelIndex);
    EXPECT_FALSE(question());
    EXPECT_EQ(front(), springboard);

    // Notes has no entry in lockSome, so it opens without a prompt even though other applications
    // are locked.
    open("com.apple.mobilenotes");
    EXPECT_FALSE(question());
    EXPECT_EQ(front(), "com.apple.mobilenotes");
}

TEST_F(SpringBoardLockerTest, ALockedFolderAsksByItsName)
{
    lockSome();
    homeScreen();

    openFolder("Utilities");
    auto alert = question();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Utilities");
    // The folder must still be closed while the question is up; the name of the open folder is
    // empty until the right password arrives.
    inHomeScreen([] { EXPECT_EQ(apps::SBIconController::shared().openFolderName(), ""); });

    answer("1234");
    inHomeScreen([] { EXPECT_EQ(apps::SBIconController::shared().openFolderName(), "Utilities"); });

    openFolder("Newsstand"); // not locked
    EXPECT_FALSE(question());
}

TEST_F(SpringBoardLockerTest, ACustomPasswordOpensOnlyItsGroup)
{
    lockSome();
    homeScreen();

    open("com.apple.mobilemail");
    // The prompt stays after the refused password, so the next answer goes to the same question
    // without another tap on the icon.
    answer("1234"); // the main password is not Mail's
    EXPECT_TRUE(question());
    answer("77");
    EXPECT_EQ(front(), "com.apple.mobilemail");

    // Mail is in front after its password was accepted. Going back to the home screen first makes
    // the later check for springboard meaningful.
    device().bringToFront(springboard);
    open("com.apple.camera");
    answer("77"); // nor is Mail's the camera's
    EXPECT_TRUE(question());
    EXPECT_EQ(front(), springboard);
}

TEST_F(SpringBoardLockerTest, FastLockDecidesWhetherAnOpenedApplicationAsksAgain)
{
    for (bool fastLock : { true, false }) {
        SCOPED_TRACE(fastLock ? "fast lock on" : "fast lock off");
        lockSome(fastLock);
        // The restart makes the locker read the new FastLock value and forget what the previous
        // pass opened.
        apps::HomeScreenApp::restart(device());
        device().runUntilIdle();

        open("com.apple.camera");
        answer("1234");
        ASSERT_EQ(front(), "com.apple.camera");
        device().bringToFront(springboard);

        open("com.apple.camera");
        // With fast lock on, the second tap asks again and the home screen stays in front. With it
        // off, the earlier "1234" still counts and Camera opens directly.
        EXPECT_EQ(static_cast<bool>(question()), fastLock);
        EXPECT_EQ(front(), fastLock ? springboard : "com.apple.camera");
        // A prompt left from this pass is closed before the next one begins.
        if (question())
            answer("", outside::SpringBoardLockerPrompt::cancelIndex);
    }

    // Off: a restart of the home screen forgets what was opened, and so does a new lock.
    apps::HomeScreenApp::restart(device());
    // FastLock is still false from the last pass, so only the restart can explain why the next tap
    // asks again.
    device().runUntilIdle();
    open("com.apple.camera");
    EXPECT_TRUE(question());
    answer("1234");
    device().bringToFront(springboard);
    // Camera has just been opened and would not ask again. Naming it in TempAppCheck with
    // TempUnlock false marks it as newly locked, which takes that permission away once the
    // notification is handled.
    writeSettings({ { "TempAppCheck", Value::array({ Value("com.apple.camera") }) },
        { "TempUnlock", false } });
    post("tovu.kestrumpro.update.all.settings");
    open("com.apple.camera");
    EXPECT_TRUE(question());
}

TEST_F(SpringBoardLockerTest, WithoutTheEnableFlagFileNothingAsks)
{
    lockSome();
    // The fixture creates this file during setup, so it has to go before the home screen starts
    // with the locks already written.
    ASSERT_TRUE(fs().removeFile(kestrum::paths::enableFlagFile));
    homeScreen();
    open("com.apple.camera");
    EXPECT_FALSE(question());
    EXPECT_EQ(front(), "com.apple.camera");
}

TEST_F(SpringBoardLockerTest, TheSharedDelayOpensWithoutAskingUntilItIsTurnedOff)
{
    lockSome();
    writeSettings({ { "DelayLock", true } });
    homeScreen();

    open("com.apple.camera");
    // Posts made so far are dropped, so the count below covers only what the accepted password
    // causes.
    device().darwinCenter().clearPosts();
    answer("1234");
    // The flag is read back from the settings file, which shows that the locker stored the running
    // delay and did not just remember it.
    EXPECT_EQ(settingsFile().valueForKey("DontShowPasswordDelayBool"), Value(true));
    ASSERT_EQ(device().darwinCenter().posts().size(), 1u);
    EXPECT_EQ(device().darwinCenter().posts()[0].name, "tovu.krm.kill.camera");

    open("com.apple.mobilemail"); // another group: the delay is the product's, not the item's
    EXPECT_FALSE(question());
    EXPECT_EQ(front(), "com.apple.mobilemail");

    // Turning the delay off must reach both places: the stored flag becomes false, and the next
    // tap on Camera asks again.
    post("tovu.kestrumpro.turn.off.delay");
    EXPECT_EQ(settingsFile().valueForKey("DontShowPasswordDelayBool"), Value(false));
    device().bringToFront(springboard);
    open("com.apple.camera");
    EXPECT_TRUE(question());
}

TEST_F(SpringBoardLockerTest, SettingsAreReadAgainOnlyWhenThePaneSaysSo)
{
    // The order is reversed on purpose: the home screen starts with no locks, and the record
    // changes behind its back.
    homeScreen();
    lockSome();
    open("com.apple.camera");
    EXPECT_FALSE(question()) << "the locker read the record when it started";

    // Camera opened without a question, so the home screen is brought back before the second
    // attempt.
    device().bringToFront(springboard);
    post("tovu.kestrumpro.update.all.settings");
    open("com.apple.camera");
    EXPECT_TRUE(question());
}

TEST_F(SpringBoardLockerTest, HiddenApplicationsAndTheNewsstandFolderLoseTheirIcons)
{
    homeScreen();
    // Both icons are confirmed first, since their later absence would prove little if they had
    // never been shown.
    ASSERT_TRUE(isShown("com.example.rock"));
    ASSERT_TRUE(isShown("Newsstand"));

    auto record = [](const char* name, const char* identifier, bool isFolder) {
        return Value::dict(
            { { "AppName", name }, { "BundleID", identifier }, { "IsFolder", isFolder } });
    };
    writeSettings({ { "HiddenApplications",
        Value::array({ record("Rock", "com.example.rock", false),
            record("Newsstand", "Newsstand", true) }) } });
    EXPECT_TRUE(isShown("com.example.rock")) << "until the pane asks for a new layout";

    post("tovu.kestrumpro.relayout.screen");
    EXPECT_FALSE(isShown("com.example.rock"));
    EXPECT_FALSE(isShown("Newsstand"));
    EXPECT_TRUE(isShown("com.apple.camera"));

    // An explicit empty list is needed to bring the icons back, because a merge that left the key
    // out would keep the old list.
    writeSettings({ { "HiddenApplications", Value::array() } });
    post("tovu.kestrumpro.relayout.screen");
    EXPECT_TRUE(isShown("com.example.rock"));
}

TEST_F(SpringBoardLockerTest, AHiddenApplicationIsLaunchedBehindItsLock)
{
    homeScreen();
    // Rock has no entry yet, so the request launches it straight away.
    writeSettings({ { "LaunchThenDeleteAppID", "com.example.rock" } });
    post("tovu.kestrumpro.launch.hidden.app");
    EXPECT_EQ(front(), "com.example.rock");

    device().bringToFront(springboard);
    writeSettings({ { "Identifiers", Value::array({ lock("com.example.rock", "55") }) } });
    // No settings update is posted after the new entry was written, yet the prompt appears: the
    // launch request itself brings the fresh record into use. LaunchThenDeleteAppID still names
    // Rock from the first write.
    post("tovu.kestrumpro.launch.hidden.app");
    auto alert = question();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Rock");
    EXPECT_EQ(front(), springboard);
    answer("55");
    EXPECT_EQ(front(), "com.example.rock");

    // Asked while another application is in front (Settings, on the phone): that one leaves as
    // with the home button, so the prompt shows on the home screen, in front.
    writeSettings({ { "LaunchThenDeleteAppID", "com.apple.camera" },
        { "Identifiers",
            Value::array({ lock("com.example.rock", "55"), lock("com.apple.camera", "55") }) } });
    post("tovu.kestrumpro.launch.hidden.app");
    EXPECT_EQ(front(), springboard);
    alert = question();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Camera");
    answer("55");
    EXPECT_EQ(front(), "com.apple.camera");
}

TEST_F(SpringBoardLockerTest, AnUnreadableFileKeepsTheLocksAMissingOneDropsThem)
{
    lockSome();
    homeScreen();
    // Three bytes do not make a readable record. The locker has to keep the locks it already
    // holds, so damage to the file does not open Camera.
    ASSERT_TRUE(fs().writeFileAtomically(kestrum::SettingsFilePath, { 1, 2, 3 }));
    post("tovu.kestrumpro.update.all.settings");
    open("com.apple.camera");
    EXPECT_TRUE(question());
    // Cancelling clears the screen, so the absence of a question at the end can be put down to the
    // removed file.
    answer("", outside::SpringBoardLockerPrompt::cancelIndex);

    // A missing file is a valid state with no settings, unlike an unreadable one, so the same
    // notification now drops the locks.
    ASSERT_TRUE(fs().removeFile(kestrum::SettingsFilePath)); // the reset
    post("tovu.kestrumpro.update.all.settings");
    open("com.apple.camera");
    EXPECT_FALSE(question());
}

TEST_F(SpringBoardLockerTest, TheRestartLoadsBothStandInsAgainAndUninstallingKeepsOneOut)
{
    // The current locker belongs to the home screen process, so it is looked up there and only the
    // yes or no is passed out.
    auto lockerRuns = [&] {
        bool runs = false;
        inHomeScreen([&] { runs = outside::SpringBoardLocker::current() != nullptr; });
        return runs;
    };
    // This call already launches the home screen, before any locks are written. The question asked
    // further down therefore depends on the restart.
    EXPECT_TRUE(lockerRuns());

    lockSome();
    apps::HomeScreenApp::restart(device());
    device().runUntilIdle();
    open("com.apple.camera");
    EXPECT_TRUE(question()) << "the new home screen's locker read the record afresh";

    // Removing the component is followed by a restart, after which the new home screen comes up
    // without the locker. The locks are still in the record but no longer ask.
    ASSERT_TRUE(
        kestrum::OutsideComponents::uninstall(fs(), kestrum::OutsideComponents::Component::Locker));
    apps::HomeScreenApp::restart(device());
    device().runUntilIdle();
    EXPECT_FALSE(lockerRuns());
    open("com.apple.camera");
    EXPECT_FALSE(question());
    EXPECT_EQ(front(), "com.apple.camera");
}

} // namespace

namespace {

class SpringBoardLockerWallpaperTest : public testsupport::StandInTest { };

TEST_F(SpringBoardLockerWallpaperTest, TheWallpaperIsSavedAtStartAndAgainWhenItChanges)
{
    const std::string wallpaper = apps::HomeScreenData::builtIn().wallpaperPath;
    // The parent folder is cut from the path at the last slash, as "/a/b/c" gives "/a/b", and must
    // exist before the file is written.
    ASSERT_TRUE(fs().createDirectories(wallpaper.substr(0, wallpaper.rfind('/'))));
    ASSERT_TRUE(fs().writeFileAtomically(wallpaper, { 'o', 'n', 'e' }));

    homeScreen();
    // The bytes spell a word and are no picture, so finding them unchanged shows that the file is
    // copied as it is and not decoded and saved anew.
    EXPECT_EQ(
        fs().readFile(kestrum::paths::savedWallpaper).bytes, (foundation::Data { 'o', 'n', 'e' }));
    auto fallback = fs().readFile(kestrum::paths::savedWallpaperDefault);
    ASSERT_TRUE(fallback.ok());
    EXPECT_GT(fallback.bytes.size(), 8u);
    // A PNG file starts with an eight-byte signature whose second to fourth bytes are these
    // letters; the size check above asks for content beyond that signature.
    EXPECT_EQ(std::string(fallback.bytes.begin() + 1, fallback.bytes.begin() + 4), "PNG");

    ASSERT_TRUE(fs().writeFileAtomically(wallpaper, { 't', 'w', 'o' }));
    // A new layout is what makes the locker look at the wallpaper again; replacing the file is
    // only half of the change.
    inHomeScreen([] { apps::SBIconController::shared().relayout(); });
    EXPECT_EQ(
        fs().readFile(kestrum::paths::savedWallpaper).bytes, (foundation::Data { 't', 'w', 'o' }));
}

} // namespace

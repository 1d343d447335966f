/*
 * Follows the earlier editions from a system version to an open pane: which edition and bundle the
 * version gets, what the first open writes, what an older record turns into, what happens when the
 * settings file cannot be read, and how the loading display follows the locker's posts. The tests
 * that loop over versions rebuild the phone for each round, because the installed edition and the
 * settings file belong to the phone. The state before the pane opens decides the outcome, so
 * records and damaged files are put in place first.
 */
#include "EditionTest.h"
#include "contracts/Notifications.h"
#include "contracts/Paths.h"
#include "device/FileSystem.h"
#include "foundation/PropertyList.h"
#include "pane/model/PaneEdition.h"
#include "pane/pages/EarlierEditionRoot.h"
#include "store/SettingsStore.h"
#include "ui/Label.h"
#include "ui/ProgressBarHUD.h"
#include "ui/ProgressView.h"

namespace editionstest {

namespace {

using kestrum::PaneEdition;

class EditionStartUpTest : public EditionTest { };

TEST_F(EditionStartUpTest, TheSystemVersionChoosesTheEditionAndItsBundleFolder)
{
    struct Case {
        const char* version;
        const char* bundle;
    };
    // The major number decides: 4.3.3 gets the bundle ending in 4, and 7.0 shares the one ending
    // in 6 with 6.1.3.
    const Case cases[] = {
        { "4.3.3", "KestrumProSettings4" },
        { "5.1", "KestrumProSettings5" },
        { "6.1.3", "KestrumProSettings6" },
        { "7.0", "KestrumProSettings6" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(PaneEdition::bundleName(PaneEdition::forSystemVersion(c.version)),
            std::string(c.bundle));
    }

    prepare("5.1");
    EXPECT_TRUE(fs().exists("/System/Library/PreferenceBundles/KestrumProSettings5.bundle/"
                            "KRHomeView.plist"));
    // Installing puts just the bundle folder of the phone's own edition in place.
    EXPECT_FALSE(fs().exists("/System/Library/PreferenceBundles/KestrumProSettings6.bundle"));
    openPane();
    EXPECT_EQ(PaneEdition::current(), PaneEdition::Kind::iOS5);
    ASSERT_NE(rootPage(), nullptr);
    EXPECT_NE(rootPage()->earlierEdition(), nullptr);
}

TEST_F(EditionStartUpTest, FirstOpenWritesEachEditionsRecordInThePlainFile)
{
    struct Case {
        const char* version;
        const char* newVersion2;
        const char* marker;
        const char* absentMarker;
    };
    // Each edition leaves its own marker and version text, and the other edition's marker must be
    // absent, so a mix-up of the two start-up paths fails here.
    const Case cases[] = {
        { "4.3", "2.1.1", "OutWithTheOld", "NewVersionFor5" },
        { "5.1", "2.2", "NewVersionFor5", "OutWithTheOld" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TearDown();
        SetUp();
        prepare(c.version);
        openPane();
        EXPECT_EQ(setting("NewVersion2"), Value(c.newVersion2));
        EXPECT_EQ(setting(c.marker), Value("Complete"));
        EXPECT_FALSE(setting(c.absentMarker));
        EXPECT_EQ(setting("FirstOpened"), Value("Found"));
        EXPECT_EQ(setting("FastLock"), Value(true));
        EXPECT_EQ(setting("LockSelf"), Value(true));
        EXPECT_EQ(setting("LaunchButton"), Value(false));
        EXPECT_EQ(setting("NewLock"), Value("NewMethod"));
        // What only the iOS 6 edition seeds is not there.
        for (const char* key : { "HiddenApplications", "Version", "iOS6", "HideNotifs" })
            EXPECT_FALSE(setting(key)) << key;
        // The first open also switches the product on by creating the flag file.
        EXPECT_TRUE(fs().exists(kestrum::paths::enableFlagFile));
        // Plain: an XML property list, which the encrypted store cannot read.
        auto read = fs().readFile(kestrum::paths::settingsFile);
        ASSERT_TRUE(read.ok());
        EXPECT_TRUE(foundation::readPropertyList(read.bytes));
        // The encrypted store finds no record in the file although a property list was just read
        // from it, which shows that the plain form was written.
        EXPECT_FALSE(kestrum::SettingsStore::file().read().present());
        // No companion is asked for: the start list is shown.
        EXPECT_TRUE(hasRow("Setup"));
    }
}

TEST_F(EditionStartUpTest, TheIOS4UpgradeStepOverwritesTheOwnersValuesOnly)
{
    // The record has no NewVersion2, which marks it as older. LockSelf is false so that the home
    // list and not the gate comes up at the end.
    const foundation::Dictionary olderRecord { { "FirstOpened", "Found" }, { "FastLock", false },
        { "LockAllFolder", true }, { "EnableOnPhone", true }, { "UniversalPassword", "1234" },
        { "LockSelf", false } };
    struct Case {
        const char* version;
        bool upgraded;
    };
    for (const Case c : { Case { "4.3", true }, Case { "5.1", false } }) {
        SCOPED_TRACE(c.version);
        TearDown();
        SetUp();
        prepare(c.version);
        writeSettings(olderRecord);
        openPane();
        // On 4.3 the step turns FastLock from false to true and the two switches below from true
        // to false; on 5.1 the three keep their stored values. The main password survives on both.
        EXPECT_EQ(setting("FastLock"), Value(c.upgraded));
        EXPECT_EQ(setting("LockAllFolder"), Value(!c.upgraded));
        EXPECT_EQ(setting("EnableOnPhone"), Value(!c.upgraded));
        EXPECT_EQ(setting("NewVersion2").has_value(), c.upgraded);
        EXPECT_EQ(setting("OutWithTheOld").has_value(), c.upgraded);
        // The migration gives the main password its custom-password list.
        EXPECT_EQ(setting("CustomPasswords"), Value(foundation::Array { "1234" }));
        EXPECT_EQ(setting("UniversalPassword"), Value("1234"));
        EXPECT_TRUE(hasRow("LockAllID"));
    }
}

// A plain file the edition cannot read (damaged, or the encrypted file of a later edition) is
// never written over, so first-time setup could save nothing: the pane says the file cannot be
// read and how to put a readable record in its place, and offers no setup. With a good copy of
// the record kept beside the file, Restore puts it back and the pane starts from it.
TEST_F(EditionStartUpTest, AnUnreadableSettingsFileIsNeverWrittenOver)
{
    const foundation::Data garbage { 0x01, 0x02, 0x03, 0x04, 0x05 };
    for (const char* version : { "4.3", "5.1" }) {
        for (bool goodCopy : { false, true }) {
            SCOPED_TRACE(std::string(version) + (goodCopy ? ", with a good copy" : ""));
            TearDown();
            SetUp();
            prepare(version);
            launchSettings();
            // Writing a readable record also leaves a good copy beside the file, which the
            // assertion below confirms. Without this step there is neither a record nor a copy to
            // go back to.
            if (goodCopy)
                writeSettings({ { "UniversalPassword", "1234" }, { "FirstOpened", "Found" },
                    { "NewLock", true }, { "NewVersion2", true } });
            ASSERT_EQ(fs().exists(std::string(kestrum::paths::settingsFile)
                          + std::string(kestrum::paths::goodCopySuffix)),
                goodCopy);
            // The bytes go straight to the file system, past the settings store, so the good copy
            // stays readable while the file itself does not.
            ASSERT_TRUE(fs().writeFileAtomically(kestrum::paths::settingsFile, garbage));
            openPane();

            auto prompt = topAlert();
            ASSERT_TRUE(prompt);
            EXPECT_EQ(prompt->title(), "Settings Not Readable");
            EXPECT_NE(prompt->message().find("\"kestrum-settings --plain import FILE\""),
                std::string::npos)
                << prompt->message();
            EXPECT_EQ(prompt->message().find("upgrade"), std::string::npos) << prompt->message();
            // Restore is offered just when there is a copy to restore from.
            EXPECT_EQ(prompt->buttonTitles(),
                goodCopy ? (std::vector<std::string> { "Restore", "Dismiss" })
                         : (std::vector<std::string> { "Dismiss" }));
            ASSERT_NE(rootPage(), nullptr);
            EXPECT_TRUE(rootPage()->specifiers().empty()) << "no setup that could not be saved";
            EXPECT_EQ(fs().readFile(kestrum::paths::settingsFile).bytes, garbage);
            // A normal first open would have created the flag file, so its absence shows that
            // start-up stopped before that step.
            EXPECT_FALSE(fs().exists(kestrum::paths::enableFlagFile));
            if (!goodCopy)
                continue;

            ASSERT_TRUE(settings.driver().tapControl("Restore"));
            advance(0.1);
            // Restore is the one way in this test by which the damaged file gets replaced, and it
            // takes the owner's tap.
            EXPECT_NE(fs().readFile(kestrum::paths::settingsFile).bytes, garbage);
            EXPECT_EQ(setting("UniversalPassword"), Value("1234"));
            EXPECT_FALSE(rootPage()->specifiers().empty()) << "the pane starts from the record";
        }
    }
}

TEST_F(EditionStartUpTest, TheLoadingDisplayRunsOnceThroughTheLockersSteps)
{
    struct Case {
        const char* version;
        const char* firstStep;
    };
    // The first post from the locker moves the text on to gathering on 4.3, while on 5.1 it still
    // reads "Initializing...". The progress is 0.1 on both.
    for (const Case c :
        { Case { "4.3", "Gathering Applications..." }, Case { "5.1", "Initializing..." } }) {
        SCOPED_TRACE(c.version);
        TearDown();
        SetUp();
        prepare(c.version);
        openPane();
        auto page = rootPage();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->earlierEdition(), nullptr);
        EXPECT_EQ(page->earlierEdition()->waitingScreen().hud(), nullptr);
        int grabs = 0;
        for (const auto& post : device().darwinCenter().posts())
            grabs += post.name == kestrum::darwin::earlier::grabApps;
        // Opening the pane neither asks the locker for anything nor shows the display; both come
        // within the next half second.
        EXPECT_EQ(grabs, 0);
        advance(0.5);
        auto hud = page->earlierEdition()->waitingScreen().hud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->label()->text(), "Initializing...");
        EXPECT_FALSE(page->table()->isUserInteractionEnabled());
        // The second pass counts the posts from the beginning again, on top of a sum known to be
        // 0, so 1 means a single request in all.
        for (const auto& post : device().darwinCenter().posts())
            grabs += post.name == kestrum::darwin::earlier::grabApps;
        EXPECT_EQ(grabs, 1);

        postDarwin(kestrum::darwin::earlier::checkOnApps);
        EXPECT_EQ(hud->label()->text(), c.firstStep);
        EXPECT_DOUBLE_EQ(hud->progressView()->progress(), 0.1);
        // With the post above these six make seven steps, the last of which brings the progress to
        // 1.0 and the text to "Finished!".
        for (int step = 2; step <= 7; ++step)
            postDarwin(kestrum::darwin::earlier::checkOnApps);
        EXPECT_EQ(hud->label()->text(), "Finished!");
        EXPECT_DOUBLE_EQ(hud->progressView()->progress(), 1.0);
        EXPECT_EQ(page->earlierEdition()->waitingScreen().appLoading(), 7);

        // This is a different post from the step posts: after it the display is gone and the table
        // takes touches again.
        postDarwin(kestrum::darwin::earlier::appsLoaded);
        EXPECT_EQ(page->earlierEdition()->waitingScreen().hud(), nullptr);
        EXPECT_TRUE(page->table()->isUserInteractionEnabled());
    }
}

} // namespace

} // namespace editionstest

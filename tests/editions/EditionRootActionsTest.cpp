/*
 * Drives the earlier editions' home page by calling the methods behind its rows, answering the
 * sheet or alert that comes up, and then reading the plain settings record, the Darwin posts and
 * the state of the table. Lock All and Unlock All do their writing after the sheet has been
 * answered, so device time has to advance before the results can be read. Two tests make disk
 * writes fail, to show what is still written, what is reported and that the page stays usable. The
 * rest cover the restart question, the enable switch, the single switches and the return from
 * setup.
 */
#include "EditionTest.h"
#include "apps/HomeScreenApp.h"
#include "contracts/Notifications.h"
#include "contracts/Paths.h"
#include "device/FileSystem.h"
#include "pane/model/PaneEdition.h"
#include "pane/pages/EarlierEditionRoot.h"
#include "support/SaveErrorPrompt.h"
#include "support/WriteFaults.h"
#include "ui/ActionSheet.h"

namespace editionstest {

namespace {

using foundation::Array;

class EditionRootActionsTest : public EditionTest {
protected:
    // The home list of an iOS 5 (or iOS 4) phone whose locker already gathered two
    // applications and a folder.
    void openHome(const std::string& version = "5.1")
    {
        prepare(version);
        // LockSelf is off so that the pane opens on the home list and not on the gate. The folder
        // is recorded under its own name as BundleID, with its member in BundleIDs, so Lock All is
        // expected to make one entry for "Games" and none for the chess application.
        writeSettings({ { "UniversalPassword", "1234" }, { "FirstOpened", "Found" },
            { "NewVersion2", "2.2" }, { "NewLock", "NewMethod" }, { "LockSelf", false },
            { "ApplicationData",
                Array { Value::dict({ { "AppName", "Camera" }, { "BundleID", "com.apple.camera" },
                            { "IsFolder", false } }),
                    Value::dict({ { "AppName", "Games" }, { "BundleID", "Games" },
                        { "BundleIDs", Array { "com.example.chess" } },
                        { "IsFolder", true } }) } } });
        openPane();
        ASSERT_TRUE(hasRow("LockAllID"));
    }

    // Runs the sheet's answer the way a tap on its first button does.
    void answerSheet(int tag, int index)
    {
        auto sheet = topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->tag(), tag);
        // The page's handler is called directly, so the sheet has to be dismissed separately
        // afterwards. Index 0 is the action and index 1 is Cancel.
        rootPage()->actionSheetClickedButtonAtIndex(*sheet, index);
        sheet->dismissWithClickedButtonIndex(index, false);
    }
};

TEST_F(EditionRootActionsTest, LockAllGivesEveryGatheredApplicationTheMainPassword)
{
    openHome();
    // The camera starts with a password of its own, 77, to show that Lock All replaces an entry:
    // the result holds one camera entry with 1234, not two.
    writeSettings({ { "Identifiers",
        Array { Value::dict({ { "BundleID", "com.apple.camera" }, { "Password", "77" },
            { "IsFolder", false } }) } } });
    rootPage()->lockAllApps();
    answerSheet(kestrum::KestrumProSettingsAppDelegate::lockAllTag, 0);
    // The table refuses touches from the answer until the delayed work is done, so no second
    // action can be started from it in between.
    EXPECT_FALSE(rootPage()->table()->isUserInteractionEnabled());
    advance(0.5);
    EXPECT_EQ(setting("Identifiers"),
        Value(Array { Value::dict({ { "BundleID", "com.apple.camera" }, { "Password", "1234" },
                          { "IsFolder", false } }),
            Value::dict(
                { { "BundleID", "Games" }, { "Password", "1234" }, { "IsFolder", true } }) }));
    // The locker's record names what was changed, and TempUnlock tells the direction: false after
    // Lock All, true after Unlock All.
    EXPECT_EQ(setting("TempAppCheck"), Value(Array { "com.apple.camera", "Games" }));
    EXPECT_EQ(setting("TempUnlock"), Value(false));
    EXPECT_TRUE(rootPage()->table()->isUserInteractionEnabled());
    EXPECT_EQ(rootPage()->earlierEdition()->lockPanel().hud(), nullptr);
}

TEST_F(EditionRootActionsTest, UnlockAllLeavesTheMainPasswordAsTheOnlyCustomOne)
{
    openHome();
    // The main password stands among two others, so the expected list of just "1234" shows that 55
    // and 66 were dropped while the main one was kept.
    writeSettings({ { "CustomPasswords", Array { "1234", "55", "66" } },
        { "Identifiers", Array { Value::dict({ { "BundleID", "com.apple.camera" } }) } } });
    rootPage()->unlockAllApps();
    answerSheet(kestrum::KestrumProSettingsAppDelegate::unlockAllTag, 0);
    advance(0.5);
    EXPECT_EQ(setting("Identifiers"), Value(Array {}));
    EXPECT_EQ(setting("CustomPasswords"), Value(Array { "1234" }));
    EXPECT_EQ(setting("TempAppCheck"), Value(Array { "com.apple.camera", "Games" }));
    EXPECT_EQ(setting("TempUnlock"), Value(true));
    EXPECT_EQ(testsupport::darwinPosts(device(), kestrum::darwin::reloadPhotoCamera), 1)
        << "the list of passwords was reset";
}

// Lock All and Unlock All against a disk that fails one of their writes. Unwritten lock entries
// stop the action: nothing is written after them. Every other write the owner's change needs
// is reported; the locker's record after Unlock All is not, since the entries it would name
// are gone. Either way the panel goes and the table can be used again.
TEST_F(EditionRootActionsTest, ADiskThatFailsAWriteIsReported)
{
    using Page = kestrum::KestrumProSettingsAppDelegate;
    struct Case {
        const char* what;
        int tag;
        std::size_t failingWrite; // counted from 0, in the order the page writes
        bool reported;
        bool entriesWritten;
        bool recordWritten; // the locker's record of the change
        bool guardsTold; // of the list of passwords reset to the main one
    };
    // The rows spell out the order of writes. Lock All writes the entries (0) and then the
    // locker's record (1); Unlock All writes the entries (0), the custom passwords (1) and the
    // record (2). A failure at write 1 of Unlock All is reported, yet the record is still written,
    // while the post about the password list is held back because the list was not reset.
    const Case cases[] = {
        { "Lock All, the entries", Page::lockAllTag, 0, true, false, false, false },
        { "Lock All, the locker's record", Page::lockAllTag, 1, true, true, false, false },
        { "Unlock All, the entries", Page::unlockAllTag, 0, true, false, false, false },
        { "Unlock All, the custom passwords", Page::unlockAllTag, 1, true, true, true, false },
        { "Unlock All, the locker's record", Page::unlockAllTag, 2, false, true, false, true },
    };
    openHome();
    // Both actions would change this value: Lock All turns 77 into 1234 and Unlock All empties the
    // list. An unchanged value therefore means that the entries were not written.
    const Value entries = Array { Value::dict(
        { { "BundleID", "com.apple.camera" }, { "Password", "77" }, { "IsFolder", false } }) };
    for (const Case& c : cases) {
        for (const auto& fault : testsupport::fileWriteFaults()) {
            SCOPED_TRACE(std::string(c.what) + " / " + fault.name);
            // The home list is opened once for all rounds, so the three keys the actions touch are
            // put back before each one. The empty TempAppCheck makes a newly written record
            // visible.
            writeSettings({ { "Identifiers", entries },
                { "CustomPasswords", Array { "1234", "77" } }, { "TempAppCheck", Array {} } });
            // Taken after the reset and before the action, so it can be compared byte for byte
            // when the entries fail to be written.
            const auto before = fs().readFile(kestrum::paths::settingsFile).bytes;
            const int toldBefore
                = testsupport::darwinPosts(device(), kestrum::darwin::reloadPhotoCamera);
            if (c.tag == Page::lockAllTag)
                rootPage()->lockAllApps();
            else
                rootPage()->unlockAllApps();
            answerSheet(c.tag, 0);
            // The fault is armed after the sheet is answered and before time moves, so write 0 is
            // the first one the delayed work makes. Armed earlier, it would count the reset above;
            // armed later, the writes would be over.
            fault.armSettingsWrite(fs().faults(), c.failingWrite);
            advance(0.5);

            // A fault still armed would mean that the page made fewer writes than the table says,
            // and the round would have proved nothing.
            EXPECT_FALSE(fs().faults().armed(fault.step)) << "the fault struck";
            auto alert = topAlert();
            EXPECT_EQ(static_cast<bool>(alert), c.reported);
            // The report is closed here because an alert left open would be found by the next
            // round, where none may be expected.
            if (alert) {
                EXPECT_TRUE(testsupport::isSaveErrorPrompt(alert));
                alert->dismissWithClickedButtonIndex(0, false);
            }
            // Equal bytes rule out a write of any other key after the entries failed, which
            // comparing single keys would not.
            if (!c.entriesWritten) {
                EXPECT_EQ(fs().readFile(kestrum::paths::settingsFile).bytes, before);
            }
            EXPECT_EQ(setting("Identifiers") != entries, c.entriesWritten);
            EXPECT_EQ(setting("TempAppCheck") != Value(Array {}), c.recordWritten);
            // Posts add up over the rounds on the same phone, so the difference from the earlier
            // count is what belongs to this round.
            EXPECT_EQ(
                testsupport::darwinPosts(device(), kestrum::darwin::reloadPhotoCamera) - toldBefore,
                c.guardsTold ? 1 : 0);
            EXPECT_TRUE(rootPage()->table()->isUserInteractionEnabled());
            EXPECT_EQ(rootPage()->earlierEdition()->lockPanel().hud(), nullptr);
        }
    }
}

TEST_F(EditionRootActionsTest, CancelOnEitherSheetChangesNothing)
{
    openHome();
    for (int tag : { kestrum::KestrumProSettingsAppDelegate::lockAllTag,
             kestrum::KestrumProSettingsAppDelegate::unlockAllTag }) {
        if (tag == kestrum::KestrumProSettingsAppDelegate::lockAllTag)
            rootPage()->lockAllApps();
        else
            rootPage()->unlockAllApps();
        answerSheet(tag, 1);
        // One second is twice the time the accepted action is given in the tests above, so work
        // started by mistake would have shown up. Neither key is in the opening record, so absent
        // means unwritten.
        advance(1);
        EXPECT_FALSE(setting("Identifiers"));
        EXPECT_FALSE(setting("TempAppCheck"));
    }
}

TEST_F(EditionRootActionsTest, NevermindKeepsFastLockAndRespringInvertsTheStoredValue)
{
    openHome();
    auto page = rootPage();
    auto fast = page->specifierForID("FastLockSetting");
    ASSERT_TRUE(fast);
    // The switch just raises the question; the stored value changes when the question is answered
    // with button 0.
    page->kestrumFast(Value(false), *fast);
    auto question = topAlert();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->tag(), kestrum::KestrumProSettingsAppDelegate::respringTag);
    EXPECT_EQ(question->title(), "Warning!");
    EXPECT_FALSE(setting("FastLock")) << "the switch writes nothing itself";
    page->alertViewClickedButtonAtIndex(*question, 1);
    EXPECT_FALSE(setting("FastLock"));

    writeSettings({ { "FastLock", true } });
    // The value passed and the value stored are both true here, yet false is expected after the
    // restart: the page inverts what is stored and does not save what the switch passed.
    page->kestrumFast(Value(true), *fast);
    page->alertViewClickedButtonAtIndex(*topAlert(), 0);
    // The home screen restarted (and Settings with it); the stored value was inverted.
    EXPECT_EQ(kestrum::PlainSettingsStore::getObjectWithKey("FastLock", false), Value(false));
}

// A fast lock the disk does not take is reported instead of restarting for nothing: the page
// stays, the stored value and the switch are as before.
TEST_F(EditionRootActionsTest, ARespringTheDiskRefusesIsReportedAndDoesNotRestart)
{
    openHome();
    writeSettings({ { "FastLock", true } });
    auto page = rootPage();
    auto fast = page->specifierForID("FastLockSetting");
    ASSERT_TRUE(fast);
    for (const auto& fault : testsupport::fileWriteFaults()) {
        SCOPED_TRACE(fault.name);
        page->kestrumFast(Value(false), *fast);
        // Armed with the question already up, so the fault meets the write that the answer makes.
        fault.arm(fs().faults());
        page->alertViewClickedButtonAtIndex(*topAlert(), 0);
        auto alert = topAlert();
        ASSERT_TRUE(testsupport::isSaveErrorPrompt(alert));
        alert->dismissWithClickedButtonIndex(0, false);
        // The same page object shows that Settings was not restarted, and the unchanged value lets
        // the next fault begin from the same state.
        EXPECT_EQ(rootPage(), page) << "no restart";
        EXPECT_EQ(setting("FastLock"), Value(true));
    }
}

TEST_F(EditionRootActionsTest, TheToggleNoticeComesOnTheFirstFlipOnlyAndOnlyOnIOS4)
{
    for (const char* version : { "4.3", "5.1" }) {
        SCOPED_TRACE(version);
        // The framework has already set up a phone for the first round; it is discarded so that
        // both versions start alike on a new one.
        TearDown();
        SetUp();
        openHome(version);
        bool iOS4 = std::string(version) == "4.3";
        auto page = rootPage();
        auto enable = page->specifierForID("EnableID");
        ASSERT_TRUE(enable);
        page->kestrumDylib(Value(false), *enable);
        auto notice = topAlert();
        EXPECT_EQ(notice != nullptr, iOS4);
        if (notice) {
            EXPECT_EQ(notice->title(), "Kestrum Pro SBSettings Toggle");
            notice->dismissWithClickedButtonIndex(0, false);
        }
        // The enable switch is kept as a flag file: off removes it and on creates it again. The
        // notice on iOS 4 does not hold up the change.
        EXPECT_FALSE(fs().exists(kestrum::paths::enableFlagFile)) << "the flip took effect";
        page->kestrumDylib(Value(true), *enable);
        EXPECT_EQ(topAlert(), nullptr);
        EXPECT_TRUE(fs().exists(kestrum::paths::enableFlagFile));
        // KRMSBS ends up stored on the version that showed the notice and stays absent on the
        // other.
        EXPECT_EQ(setting("KRMSBS").has_value(), iOS4);
    }
}

TEST_F(EditionRootActionsTest, TheIconAndDeletionSwitchesReadAndWriteTheirKeysOnly)
{
    openHome();
    auto page = rootPage();
    struct Case {
        const char* id;
        const char* key;
    };
    for (const Case c :
        { Case { "LockIcon", "LockWiggle" }, Case { "LockDeletion", "LockAppDelete" } }) {
        SCOPED_TRACE(c.id);
        auto row = page->specifierForID(c.id);
        ASSERT_TRUE(row);
        // Neither key is in the opening record, and a missing key reads as false.
        EXPECT_EQ(page->getSettingsStatus(*row), Value(false));
        page->willSetSettings(Value(true), *row);
        EXPECT_EQ(setting(c.key), Value(true));
        EXPECT_EQ(page->getSettingsStatus(*row), Value(true));
    }
    // A row outside the two gets the string "0", not a boolean, as its status, and a write for it
    // is dropped, so FastLock stays absent.
    auto other = page->specifierForID("FastLockSetting");
    EXPECT_EQ(page->getSettingsStatus(*other), Value("0"));
    page->willSetSettings(Value(false), *other);
    EXPECT_FALSE(setting("FastLock"));
}

// The other-settings page keeps its switches in the edition's own plain file.
TEST_F(EditionRootActionsTest, OtherSettingsReadAndWriteThePlainFile)
{
    openHome();
    // Written before the page opens, so the true read from the row below must come from the plain
    // file.
    writeSettings({ { "DelayLock", true } });
    auto tapped = prefs::ListDriver().tapSpecifier("OtherSettingsID");
    ASSERT_TRUE(tapped) << tapped.message;
    auto page = std::dynamic_pointer_cast<prefs::ListController>(
        apps::SettingsApp::rootController()->topViewController());
    ASSERT_TRUE(page);
    auto delay = page->specifierForID("DelayLock");
    ASSERT_TRUE(delay);
    EXPECT_EQ(page->readPreferenceValue(*delay), Value(true));
    // Flipping through the list driver goes by way of the row, so the stored false shows that the
    // page saved it.
    auto flipped = prefs::ListDriver().setSwitch("DelayLock", false);
    ASSERT_TRUE(flipped) << flipped.message;
    EXPECT_EQ(setting("DelayLock"), Value(false));
    EXPECT_FALSE(topAlert());
}

TEST_F(EditionRootActionsTest, FinishingSetupShowsTheEnableSwitchNotice)
{
    prepare("5.1");
    // With no main password in the record, the pane offers the Setup row in place of the home
    // list.
    writeSettings({ { "NewLock", "NewMethod" } });
    openPane();
    ASSERT_TRUE(hasRow("Setup"));
    writeSettings({ { "UniversalPassword", "1234" } });
    // Coming back from the setup: the root page appears again.
    auto navigation = apps::SettingsApp::rootController();
    // Pushing an empty controller and popping it makes the root page appear again, which is when
    // it has to notice the new password. Without animation there is no transition to wait for.
    navigation->pushViewController(ui::ViewController::create(), false);
    navigation->popViewControllerAnimated(false);
    EXPECT_FALSE(hasRow("Setup"));
    EXPECT_TRUE(hasRow("LockAllID"));
    auto notice = topAlert();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), "Enable Kestrum Switch");
}

} // namespace

} // namespace editionstest

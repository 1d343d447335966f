// The locked applications page: its rows and badges, unlocking one row (folders with and
// without LockAllFolder), closing after the last row, Unlock All and the nothing-locked prompt.

#include "LockedPageTest.h"

#include "pane/model/LockEntryChanges.h"
#include "store/SettingsKeys.h"
#include "support/SaveErrorPrompt.h"
#include "support/WriteFaults.h"
#include "ui/ActionSheet.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"

namespace panetest {
namespace {

namespace Key = kestrum::SettingsKey;
using kestrum::LockEntryChanges;

class LockedPageOpenTest : public LockedPageTest {
protected:
    // Camera, Mail, Maps, Notes and the Utilities folder (Calculator, Voice Memos).
    void writePhone()
    {
        writeListFile({ app("Camera", "com.apple.camera"), app("Mail", "com.apple.mobilemail"),
            app("Maps", "com.apple.Maps"), app("Notes", "com.apple.mobilenotes"),
            app("Calculator", "com.apple.calculator"), app("Voice Memos", "com.apple.VoiceMemos"),
            folder("Utilities", { "com.apple.calculator", "com.apple.VoiceMemos" }) });
    }
};

// What the owner sees: the locked rows sorted by name, every one with the lock badge, the
// custom badge where the entry's password is not the main one, a folder marked as such; a lock
// entry the companion no longer lists has no row.
TEST_F(LockedPageOpenTest, ListsTheLockedApplicationsWithTheirBadges)
{
    writePhone();
    auto page = openLockedPage({ { Key::Identifiers,
        Value::array({ lockEntry("com.apple.mobilenotes", "2468"), lockEntry("com.gone.app"),
            lockEntry("Utilities", "1234", true), lockEntry("com.apple.camera") }) } });
    ASSERT_TRUE(page);
    EXPECT_EQ(page->navigationItem()->title(), "All Locked Apps");
    EXPECT_EQ(rowNames(*page), (std::vector<std::string> { "Camera", "Notes", "Utilities" }));
    EXPECT_TRUE(page->appTable()->isEditing());
    EXPECT_EQ(page->appTable()->style(), ui::TableViewStyle::Plain);
    EXPECT_EQ(wrapper()->navigationBar()->barStyle(), ui::BarStyle::Black);

    struct Row {
        const char* name;
        bool custom;
        bool folder;
    };
    const Row rows[]
        = { { "Camera", false, false }, { "Notes", true, false }, { "Utilities", false, true } };
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(rows[index].name);
        auto cell = rowCell(*page, index);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "LockedAppsCell");
        EXPECT_TRUE(cell->isLocked());
        EXPECT_EQ(cell->isCustom(), rows[index].custom);
        EXPECT_EQ(cell->folder(), rows[index].folder);
        EXPECT_FALSE(cell->isWarning());
        EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    }

    auto left = page->navigationItem()->leftBarButtonItem();
    auto right = page->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->title(), "Done");
    EXPECT_EQ(left->style(), ui::BarButtonItemStyle::Done);
    EXPECT_EQ(right->title(), "Unlock All");
    EXPECT_EQ(right->style(), ui::BarButtonItemStyle::Bordered);
    EXPECT_TRUE(right->isEnabled());

    ASSERT_TRUE(driver().tapControl("Done"));
    runUntilIdle();
    EXPECT_FALSE(wrapper()) << "Done closes the page";
}

// One row's "Unlock": its entry goes, the locker hears of its identifier, the guard library
// reloads; the entry of an application the companion no longer lists stays.
TEST_F(LockedPageOpenTest, UnlockingARowRemovesItsEntry)
{
    writePhone();
    auto page = openLockedPage({ { Key::Identifiers,
        Value::array({ lockEntry("com.apple.camera"), lockEntry("com.gone.app"),
            lockEntry("com.apple.Maps", "2468") }) } });
    ASSERT_TRUE(page);
    ASSERT_TRUE(driver().tapEditingControl("Camera"));
    EXPECT_EQ(page->appTable()->deleteConfirmationRow(), (ui::IndexPath { 0, 0 }));
    unlockRow("Maps");
    EXPECT_EQ(lockEntries(),
        (foundation::Array { lockEntry("com.apple.camera"), lockEntry("com.gone.app") }));
    EXPECT_EQ(setting(Key::TempAppCheck), Value::array({ "com.apple.Maps" }));
    EXPECT_EQ(setting(Key::TempUnlock), Value(true));
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 1);
    EXPECT_EQ(rowNames(*page), (std::vector<std::string> { "Camera" }));
    EXPECT_EQ(page->appTable()->rowUpdates().back().animation, ui::TableViewRowAnimation::Right);
    EXPECT_TRUE(wrapper()) << "a row is left";

    // The last row closes the page; what the companion no longer lists stays locked.
    unlockRow("Camera");
    EXPECT_EQ(lockEntries(), (foundation::Array { lockEntry("com.gone.app") }));
    EXPECT_FALSE(wrapper());
}

// A folder's row with LockAllFolder on takes its members' entries and rows with it, whether
// their rows are on screen or not; with it off only the folder's own entry goes.
TEST_F(LockedPageOpenTest, UnlockingAFolderFollowsLockAllFolder)
{
    // Ten applications before the folder push the members' rows below the first screen.
    foundation::Array records;
    foundation::Array entries;
    std::vector<std::string> fillers;
    for (int index = 0; index < 10; ++index) {
        std::string name = "App " + std::to_string(index);
        records.push_back(app(name, "com.example.app" + std::to_string(index)));
        entries.push_back(lockEntry("com.example.app" + std::to_string(index)));
        fillers.push_back(name);
    }
    records.push_back(app("Voice Memos", "com.apple.VoiceMemos"));
    records.push_back(app("Weather", "com.apple.weather"));
    records.push_back(folder("Utilities", { "com.apple.VoiceMemos", "com.apple.weather" }));
    writeListFile(records);
    entries.push_back(lockEntry("Utilities", "1234", true));
    entries.push_back(lockEntry("com.apple.weather"));
    entries.push_back(lockEntry("com.apple.VoiceMemos", "2468"));
    entries.push_back(lockEntry("com.apple.weather", "2468"));

    struct Case {
        bool lockAllFolder;
        std::vector<std::string> rowsLeft;
        foundation::Array changed;
        std::size_t entriesLeft;
    };
    std::vector<std::string> withMembers = fillers;
    withMembers.insert(withMembers.end(), { "Voice Memos", "Weather", "Weather" });
    const Case cases[] = {
        { true, fillers, { "Utilities", "com.apple.weather", "com.apple.VoiceMemos" }, 10 },
        { false, withMembers, { "Utilities" }, 13 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.lockAllFolder ? "LockAllFolder on" : "LockAllFolder off");
        auto page = openLockedPage(
            { { Key::Identifiers, entries }, { Key::LockAllFolder, test.lockAllFolder } });
        ASSERT_TRUE(page);
        ASSERT_EQ(rowNames(*page).size(), 14u);
        ASSERT_FALSE(page->appTable()->cellForRowAtIndexPath({ 0, 13 })) << "Weather is off screen";
        unlockRow("Utilities");
        EXPECT_EQ(rowNames(*page), test.rowsLeft);
        EXPECT_EQ(lockEntries().size(), test.entriesLeft);
        EXPECT_EQ(setting(Key::TempAppCheck), Value::array(test.changed));
        EXPECT_EQ(page->identifiersArray(), lockEntries());
        ASSERT_TRUE(driver().tapControl("Done"));
        runUntilIdle();
        settingsNavigation()->popToRootViewControllerAnimated(false);
    }
}

// An application locked twice (its own password, then again with its folder) has two rows;
// unlocking either leaves it unlocked, so both rows go.
TEST_F(LockedPageOpenTest, TwinRowsGoTogether)
{
    writePhone();
    auto page = openLockedPage({ { Key::Identifiers,
        Value::array({ lockEntry("com.apple.calculator", "77"), lockEntry("com.apple.camera"),
            lockEntry("com.apple.calculator") }) } });
    ASSERT_TRUE(page);
    EXPECT_EQ(rowNames(*page), (std::vector<std::string> { "Calculator", "Calculator", "Camera" }));
    EXPECT_TRUE(rowCell(*page, 0)->isCustom()) << "the first entry of the identifier counts";
    unlockRow("Calculator");
    EXPECT_EQ(rowNames(*page), (std::vector<std::string> { "Camera" }));
    EXPECT_EQ(lockEntries(), (foundation::Array { lockEntry("com.apple.camera") }));
    EXPECT_EQ(setting(Key::TempAppCheck), Value::array({ "com.apple.calculator" }));
}

// Unlock All asks first; pressed twice before it runs, it runs once: no lock entries, the main
// password as the only one, every listed application changed for the locker, hidden
// applications untouched, and the page closed.
TEST_F(LockedPageOpenTest, UnlockAllRunsOnceAndDropsTheCustomPasswords)
{
    writePhone();
    Value hidden = Value::array({ Value::dict({ { "AppName", "Maps" } }) });
    auto page = openLockedPage(
        { { Key::Identifiers,
              Value::array({ lockEntry("com.apple.camera", "2468"),
                  lockEntry("com.apple.mobilenotes"), lockEntry("com.gone.app") }) },
            { Key::CustomPasswords, Value::array({ "1234", "2468" }) },
            { Key::HiddenApplications, hidden } });
    ASSERT_TRUE(page);
    EXPECT_TRUE(rowCell(*page, 0)->isCustom());

    unlockAll(1);
    EXPECT_FALSE(page->unlockHud()) << "Cancel does nothing";
    auto sheet = page->unlockAllSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Unlock All Applications?");
    EXPECT_EQ(sheet->tag(), 1119994);
    EXPECT_EQ(sheet->actionSheetStyle(), ui::ActionSheetStyle::BlackOpaque);
    EXPECT_EQ(sheet->destructiveButtonIndex(), 1);

    unlockAll();
    ASSERT_TRUE(page->unlockHud());
    EXPECT_EQ(page->unlockHud()->text(), "Unlocking All Applications...");
    EXPECT_EQ(page->unlockHud()->frame(), (gfx::Rect { 60, 100, 200, 160 }));
    EXPECT_FALSE(page->appTable()->isUserInteractionEnabled());
    advance(0.3);
    unlockAll();
    advance(0.2);
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 1);
    EXPECT_TRUE(lockEntries().empty());
    EXPECT_EQ(setting(Key::CustomPasswords), Value::array({ "1234" }));
    EXPECT_EQ(setting(Key::TempAppCheck),
        Value::array(
            { "com.apple.camera", "com.apple.mobilemail", "com.apple.Maps", "com.apple.mobilenotes",
                "com.apple.calculator", "com.apple.VoiceMemos", "Utilities" }));
    EXPECT_EQ(setting(Key::TempUnlock), Value(true));
    EXPECT_EQ(setting(Key::HiddenApplications), hidden);
    EXPECT_FALSE(page->unlockHud());
    EXPECT_FALSE(wrapper());
    advance(0.5);
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 1) << "no second run";
}

// Unlocking the disk does not take. Unwritten lock entries unlock nothing: the owner is told
// and the rows stay. Once the entries are written the unlock stands: unwritten custom passwords
// are reported, the locker's record of the change is not (the entries it would name are gone).
TEST_F(LockedPageOpenTest, AnUnlockTheDiskRefusesIsReportedAndTheRowsStay)
{
    struct Case {
        const char* what;
        bool all;
        std::size_t failingWrite; // counted from 0, in the order the page writes
        bool reported;
        bool unlocked;
    };
    const Case cases[] = {
        { "a row, the entries", false, 0, true, false },
        { "a row, the locker's record", false, 1, false, true },
        { "Unlock All, the entries", true, 0, true, false },
        { "Unlock All, the custom passwords", true, 1, true, true },
        { "Unlock All, the locker's record", true, 2, false, true },
    };
    writePhone();
    const foundation::Array entries { lockEntry("com.apple.camera", "2468"),
        lockEntry("com.apple.Maps") };
    const Value passwords = Value::array({ "1234", "2468" });
    openHomeList();
    for (const Case& c : cases) {
        for (const auto& fault : testsupport::fileWriteFaults()) {
            SCOPED_TRACE(std::string(c.what) + " / " + fault.name);
            writeSettings({ { Key::Identifiers, entries }, { Key::CustomPasswords, passwords } });
            ASSERT_TRUE(lists().tapSpecifier("Locked Applications"));
            runUntilIdle();
            auto page = lockedPage();
            ASSERT_TRUE(page);
            const auto bytesBefore = fs().readFile(kestrum::paths::settingsFile).bytes;

            fault.armSettingsWrite(fs().faults(), c.failingWrite);
            if (c.all) {
                unlockAll();
                advance(0.5);
            } else {
                unlockRow("Maps");
            }
            EXPECT_FALSE(fs().faults().armed(fault.step)) << "the fault struck";
            auto alert = topAlert();
            EXPECT_EQ(static_cast<bool>(alert), c.reported);
            if (alert) {
                EXPECT_TRUE(testsupport::isSaveErrorPrompt(alert));
                ASSERT_TRUE(driver().tapControl("Dismiss"));
            }
            EXPECT_FALSE(page->unlockHud());
            if (!c.unlocked) {
                EXPECT_EQ(fs().readFile(kestrum::paths::settingsFile).bytes, bytesBefore);
                EXPECT_EQ(rowNames(*page), (std::vector<std::string> { "Camera", "Maps" }));
                EXPECT_TRUE(page->appTable()->isUserInteractionEnabled());
                // Once the disk is well the same unlock goes through.
                unlockRow("Maps");
            }
            EXPECT_EQ(lockEntries(),
                c.all && c.unlocked ? foundation::Array()
                                    : foundation::Array { lockEntry("com.apple.camera", "2468") });
            if (c.all && c.unlocked && !c.reported) {
                EXPECT_FALSE(wrapper()) << "Unlock All closes the page";
                continue;
            }
            if (c.all && c.unlocked) {
                // The report would close with the page, so the page waits for "Done".
                EXPECT_TRUE(rowNames(*page).empty());
                ASSERT_TRUE(driver().tapControl("Done"));
                runUntilIdle();
                EXPECT_FALSE(wrapper());
                continue;
            }
            EXPECT_EQ(rowNames(*page), (std::vector<std::string> { "Camera" }));
            ASSERT_TRUE(driver().tapControl("Done"));
            runUntilIdle();
        }
    }
}

// Nothing to list: the page says so, offers nothing, and closes 0.6 s later with its notice, also
// when lock entries exist that the companion does not list, or no list file exists at all.
TEST_F(LockedPageOpenTest, NothingLockedClosesThePage)
{
    struct Case {
        const char* what;
        bool listFile;
        foundation::Array entries;
    };
    const Case cases[] = {
        { "no lock entries", true, {} },
        { "entries the companion no longer lists", true, { lockEntry("com.gone.app") } },
        { "no list file", false, { lockEntry("com.apple.camera") } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        if (test.listFile)
            writePhone();
        else
            fs().removeFile(kestrum::paths::applicationListFile);
        auto page = openLockedPage({ { Key::Identifiers, test.entries } });
        ASSERT_TRUE(page);
        auto prompt = topAlert();
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->title(), "Nothing Locked");
        EXPECT_EQ(prompt->message(), "You do not have any applications or folders locked.");
        EXPECT_FALSE(page->unlockAllButton()->isEnabled());
        EXPECT_FALSE(page->appTable()->isUserInteractionEnabled());
        advance(0.5);
        EXPECT_TRUE(wrapper());
        advance(0.1);
        EXPECT_FALSE(wrapper());
        EXPECT_FALSE(prompt->isVisible()) << "the notice is the page's and closes with it";
        EXPECT_FALSE(application().topPanel());
        EXPECT_EQ(lockEntries(), test.entries) << "nothing is written";
        settingsNavigation()->popToRootViewControllerAnimated(false);
    }
}

// Leaving Settings closes the page with the rest of the pane, and its open question with it,
// unanswered.
TEST_F(LockedPageOpenTest, LeavingSettingsClosesThePage)
{
    writePhone();
    ASSERT_TRUE(
        openLockedPage({ { Key::Identifiers, Value::array({ lockEntry("com.apple.camera") }) } }));
    ASSERT_TRUE(driver().tapControl("Unlock All"));
    ASSERT_TRUE(topSheet());
    ASSERT_TRUE(driver().pressHome());
    runUntilIdle();
    EXPECT_FALSE(wrapper());
    EXPECT_FALSE(topSheet());
    advance(1);
    EXPECT_EQ(lockEntries().size(), 1u);
}

} // namespace
} // namespace panetest

/*
 * Drives the earlier editions' lock page in a simulated Settings and checks what the user sees,
 * what lands in the settings file and which Darwin notices go out. A test writes the file through
 * openLockPage(), then calls step() or complete() in place of the locker, and the page reads the
 * application list from the file on completion. Tests therefore need complete() before they can
 * tap a row or read a section. Checks run against the live alert, sheet, table and cells as well
 * as the stored keys, so a tap is followed from the question to its saved result. Tests covering
 * several cases rebuild the fixture for each one.
 */
#include "EditionLockPageTest.h"

#include "device/FileSystem.h"
#include "pane/model/LockQuestions.h"
#include "pane/widgets/AppCell.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/ProgressBarHUD.h"
#include "ui/ProgressView.h"

namespace editionstest {

namespace {

using kestrum::AppCell;
namespace darwin = kestrum::darwin;

// Compared with the alert's whole text, so the space ending each literal counts: the pieces are
// joined with nothing between them.
constexpr const char* warningMessage
    = "If you lock this application and you lose your password there can be serious "
      "consequences. If you wish to lock this application anyway please don't forget your "
      "password or you may not be able to access that app without help.";

// Scrolls before asking, because a UIKit-style table hands out cells for visible rows only. The
// result is null when the row has no cell or its cell is not an AppCell.
std::shared_ptr<AppCell> cellAt(ui::TableView& table, ui::IndexPath path)
{
    table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None);
    return std::dynamic_pointer_cast<AppCell>(table.cellForRowAtIndexPath(path));
}

TEST_F(EditionLockPageTest, LoadsThroughTheLockersStepsOfEachEdition)
{
    struct Case {
        const char* version;
        const char* firstStep;
    };
    const Case cases[] = { { "4.3", "Gathering Applications..." }, { "5.1", "Initializing..." } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // GoogleTest has already run SetUp() for this test and will run TearDown() after it, so
        // each pass tears down first and sets up again. That keeps the calls paired and gives
        // every version a fresh device, with notice counts starting from zero.
        TearDown();
        SetUp();
        auto lockPage = openLockPage(c.version, { app("Camera", "com.apple.camera") });
        ASSERT_TRUE(lockPage);
        EXPECT_EQ(lockPage->title(), "All Applications");
        // Opening the page is what asks the locker to gather applications, and it must ask just
        // once.
        EXPECT_EQ(darwinPosts(darwin::earlier::grabApps), 1);
        // Kept in a local so the same display can be read after every step, until complete() makes
        // waitHud() empty.
        auto hud = lockPage->waitHud();
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->text(), "Please Wait... Loading Applications");
        EXPECT_EQ(hud->label()->text(), "Initializing...");
        EXPECT_FALSE(lockPage->appTable()->isScrollEnabled());
        EXPECT_FALSE(lockPage->fastButton()->isEnabled());

        step();
        EXPECT_EQ(hud->label()->text(), c.firstStep);
        EXPECT_DOUBLE_EQ(hud->progressView()->progress(), 0.1);
        // Seven steps fill the bar: the first gives 0.1 and these six bring it to 1.0. The table
        // and the Fast button are checked as usable only after complete().
        for (int more = 0; more < 6; ++more)
            step();
        EXPECT_DOUBLE_EQ(hud->progressView()->progress(), 1.0);
        EXPECT_EQ(hud->label()->text(), "Finished!");

        complete();
        EXPECT_FALSE(lockPage->waitHud());
        EXPECT_TRUE(lockPage->appTable()->isScrollEnabled());
        EXPECT_TRUE(lockPage->fastButton()->isEnabled());
        EXPECT_EQ(headers(), (std::vector<std::string> { "C" }));
        EXPECT_EQ(rows(0), (std::vector<std::string> { "Camera" }));
    }
}

TEST_F(EditionLockPageTest, CustomPasswordsNoticeOnTheFirstOpeningOnly)
{
    // The null takes "OpenApps" out of the record, which makes this a first opening. The notice
    // comes with the page itself, so no complete() is needed.
    openLockPage("5.1", { app("Camera", "com.apple.camera") }, { { "OpenApps", Value() } });
    auto notice = topAlert();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), "Custom Passwords");
    EXPECT_EQ(notice->message(),
        "If you have a custom password set for an application then an icon will appear on "
        "that application cell. If no custom password is set then that application will "
        "unlock with the default password you set when you first opened these settings.");
    // Showing the notice stores this value, and the second opening below stays silent because the
    // key is now in the file.
    EXPECT_EQ(setting("OpenApps"), Value("FirstPen"));
    ASSERT_TRUE(tap("Dismiss"));

    // Goes back to the home list and opens the page anew over the same settings file, so what is
    // remembered has to come from the file and not from the page object.
    apps::SettingsApp::rootController()->popViewControllerAnimated(false);
    ASSERT_TRUE(prefs::ListDriver().tapSpecifier("LockAppsID"));
    ASSERT_TRUE(page());
    EXPECT_FALSE(topAlert());
}

// Lower-case names go under their capital, digits and signs under themselves; a record
// without a name still gets its row (under "#"), so the page is never stopped by one.
TEST_F(EditionLockPageTest, SectionsUnderCapitalisedFirstCharacters)
{
    openLockPage("4.3",
        { app("mail", "com.example.mail"), app("Maps", "com.apple.Maps"),
            app("3Doku", "com.example.sudoku"), app("#tag", "com.example.tag"),
            app("", "com.example.blank"),
            Value::dict({ { "BundleID", "com.example.nameless" }, { "IsFolder", false } }) });
    complete();
    EXPECT_EQ(headers(), (std::vector<std::string> { "#", "3", "M" }));
    // The blank name and the missing name both show as an empty label. They keep their file order
    // ahead of "#tag", so row 0 is com.example.blank and row 1 is com.example.nameless.
    EXPECT_EQ(rows(0), (std::vector<std::string> { "", "", "#tag" }));
    // Names keep their own case when sorted: "M" (77) comes before "m" (109), so "Maps" precedes
    // "mail" although both sit under "M".
    EXPECT_EQ(rows(2), (std::vector<std::string> { "Maps", "mail" }));
    EXPECT_EQ(page()->appTable()->sectionIndexTitles().size(), 26u);
    EXPECT_FALSE(topAlert());

    // The nameless row can be locked like any other.
    page()->tableViewDidSelectRowAtIndexPath(*page()->appTable(), { 0, 1 });
    ASSERT_TRUE(topSheet());
    // A missing name reads "(null)", the text Foundation's formatting gives for nil. The lock
    // still works because the entry is made from the BundleID.
    EXPECT_EQ(topSheet()->title(), "Would you like to lock this application?\n(null)");
    ASSERT_TRUE(tap("Lock"));
    EXPECT_EQ(setting("Identifiers"), Value(Array { lockEntry("com.example.nameless") }));
}

TEST_F(EditionLockPageTest, IndexLetterBringsItsSectionToTheTop)
{
    // Enough rows to make the table taller than the screen, with gaps in the alphabet (no "N",
    // nothing after "W") for the letters tried below.
    Array applications;
    for (const char* name : { "Albums", "Alarm", "Books", "Bank", "Camera", "Clock", "Docs", "Dial",
             "Games", "Golf", "Mail", "Maps", "Music", "Photos", "Phone", "Radio", "Rock", "Tasks",
             "Tides", "Weather", "Wallet" })
        applications.push_back(app(name, std::string("com.example.") + name));
    auto lockPage = openLockPage("5.1", applications);
    complete();
    auto& table = *lockPage->appTable();
    // Sections: A B C D G M P R T W.
    const double bottom = table.contentSize().height - table.bounds().height();
    // Guards the "M" case: the content must reach far enough for section 5 to come fully to the
    // top, otherwise its expected offset would just be the bottom limit.
    ASSERT_GT(bottom, table.rectForSection(5).minY());
    struct Case {
        const char* letter;
        double offset;
    };
    // A section comes to the top as far as the content allows.
    auto top = [&](int section) { return std::min(table.rectForSection(section).minY(), bottom); };
    const Case cases[] = {
        { "M", top(5) }, { "A", 0 }, { "C", top(2) },
        { "N", top(6) }, // no "N": the next section, "P"
        { "Z", bottom }, // nothing after "W": the last
    };
    // The taps share one table, so each starts from where the last one left it. Going from "M" to
    // "A" therefore also covers scrolling back up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        auto tapped = ui::Driver().tapIndexTitle(c.letter);
        EXPECT_TRUE(tapped) << tapped.message;
        EXPECT_DOUBLE_EQ(table.contentOffset().y, c.offset);
    }
    EXPECT_FALSE(topSheet()) << "a tap on the index asks about no row";
}

TEST_F(EditionLockPageTest, ElevenReadsThenTheLoadingErrorAndTheCountStays)
{
    // Without "ApplicationData" each read finds no list, so the page tries again: one first read
    // and ten retries make 11. The counter then stands at 10, and the next completion gets a
    // single read before the error.
    auto lockPage = openLockPage("4.3", {}, { { "ApplicationData", Value() } });
    // The first completion reads eleven times; the retries are used up for the page's life.
    for (int expectedReads : { 11, 1 }) {
        SCOPED_TRACE(expectedReads);
        // Clears the reads made while opening the page, so the count covers this completion alone.
        fs().calls().reset();
        complete();
        EXPECT_EQ(fs().calls().of(device::FileSystemCallCounter::Kind::Read),
            static_cast<std::size_t>(expectedReads));
        EXPECT_EQ(lockPage->testApps(), 10);
        auto error = topAlert();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->title(), "Loading Error");
        EXPECT_EQ(error->message(), "Applications could not be loaded, please try again.");
        ASSERT_TRUE(tap("Dismiss"));
        // A failed load must still give the page back: the wait display goes and scrolling
        // returns, with an empty table.
        EXPECT_FALSE(lockPage->waitHud());
        EXPECT_TRUE(lockPage->appTable()->isScrollEnabled());
        EXPECT_EQ(lockPage->appTable()->numberOfSections(), 0);
    }
}

TEST_F(EditionLockPageTest, ASecondCompletionRebuildsTheTableFromTheFile)
{
    openLockPage("5.1", { app("Camera", "com.apple.camera") });
    complete();
    EXPECT_EQ(headers(), (std::vector<std::string> { "C" }));
    // The new list has no Camera but does have another "C" name. The header "C" alone could be
    // left over from the first build, so the row check for "Clock" is what proves the replacement.
    writeSettings({ { "ApplicationData",
        Array { app("Mail", "com.apple.mobilemail"), app("Clock", "com.apple.mobiletimer") } } });
    complete();
    EXPECT_EQ(headers(), (std::vector<std::string> { "C", "M" }));
    EXPECT_EQ(rows(0), (std::vector<std::string> { "Clock" }));
    EXPECT_FALSE(topAlert());
}

TEST_F(EditionLockPageTest, LockingAndUnlockingAskFirstAndTellTheLocker)
{
    openLockPage("5.1", { app("Camera", "com.apple.camera"), app("Mail", "com.apple.mobilemail") });
    complete();
    auto& table = *page()->appTable();

    ASSERT_TRUE(tap("Camera"));
    auto sheet = topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Would you like to lock this application?\nCamera");
    EXPECT_EQ(sheet->tag(), kestrum::LockQuestions::lockSheetTag);
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string> { "Lock", "Cancel" }));
    // Checked while the sheet is still open, so the deselection does not wait for the answer.
    EXPECT_FALSE(table.indexPathForSelectedRow()) << "the row is deselected at once";
    ASSERT_TRUE(tap("Lock"));
    EXPECT_EQ(setting("Identifiers"), Value(Array { lockEntry("com.apple.camera") }));
    // Together these two keys describe the change just made: "TempAppCheck" lists the identifiers
    // concerned, and "TempUnlock" is false after locking and true after unlocking. The Darwin
    // notice goes out with them.
    EXPECT_EQ(setting("TempAppCheck"), Value(Array { "com.apple.camera" }));
    EXPECT_EQ(setting("TempUnlock"), Value(false));
    EXPECT_EQ(darwinPosts(darwin::earlier::reloadLockedIcons), 1);
    EXPECT_EQ(darwinPosts(darwin::reloadPhotoCamera), 0);
    EXPECT_TRUE(cellAt(table, { 0, 0 })->isLocked());

    ASSERT_TRUE(tap("Camera"));
    ASSERT_TRUE(topSheet());
    EXPECT_EQ(topSheet()->title(), "Would you like to unlock this application?\nCamera");
    EXPECT_EQ(topSheet()->tag(), kestrum::LockQuestions::unlockSheetTag);
    ASSERT_TRUE(tap("Cancel"));
    // Cancel leaves the entry in place. It posts no notice either, as the total of 2 after the
    // later unlock shows: one for the lock, none here, one for the unlock.
    EXPECT_EQ(setting("Identifiers"), Value(Array { lockEntry("com.apple.camera") }));

    ASSERT_TRUE(tap("Camera"));
    ASSERT_TRUE(tap("Unlock"));
    EXPECT_EQ(setting("Identifiers"), Value(Array {}));
    EXPECT_EQ(setting("TempUnlock"), Value(true));
    EXPECT_EQ(darwinPosts(darwin::earlier::reloadLockedIcons), 2);
    EXPECT_FALSE(cellAt(table, { 0, 0 })->isLocked());
}

// "Settings", "Rock", "Cydia" and "Phone" are warned about before they are locked, in fast
// mode too; once locked they are not.
TEST_F(EditionLockPageTest, WarningApplicationsAreWarnedAboutBeforeLocking)
{
    struct Case {
        const char* name;
        bool fast;
        bool locked;
        bool warned;
        // After the warning (or at once): the question shown, or the lock toggled.
        const char* sheet;
        bool lockedAfter;
    };
    // Sheets that appear here are left unanswered, so without fast mode lockedAfter equals locked.
    // In fast mode there is no sheet and the state flips: Cydia ends locked, and the locked Rock
    // ends unlocked.
    const Case cases[] = {
        { "Settings", false, false, true, "Would you like to lock this application?\nSettings",
            false },
        { "Rock", false, false, true, "Would you like to lock this application?\nRock", false },
        { "Cydia", true, false, true, nullptr, true },
        { "Phone", true, false, true, nullptr, true },
        { "Rock", false, true, false, "Would you like to unlock this application?\nRock", true },
        { "Rock", true, true, false, nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fast ? " fast" : "") + (c.locked ? " locked" : ""));
        TearDown();
        SetUp();
        // The identifiers are made up, so the warning cannot depend on an application's real
        // bundle identifier.
        std::string id = "com.example." + std::string(c.name);
        auto lockPage = openLockPage("4.3", { app(c.name, id) },
            { { "Identifiers", c.locked ? Array { lockEntry(id) } : Array {} } });
        complete();
        // Called directly instead of tapping "Fast". The record already holds "FastModeApps", so
        // no explanation alert gets in the way of the row tap.
        if (c.fast)
            lockPage->fastHit();
        ASSERT_TRUE(tap(c.name));
        if (c.warned) {
            auto warning = topAlert();
            ASSERT_TRUE(warning);
            EXPECT_EQ(warning->title(), "Warning!");
            EXPECT_EQ(warning->message(), warningMessage);
            EXPECT_FALSE(topSheet());
            ASSERT_TRUE(tap("Dismiss"));
            // Two halves of the 0.1 s delay: nothing may be asked after the first, and the outcome
            // is checked once the second has passed.
            advance(0.05);
            EXPECT_FALSE(topSheet()) << "the follow-up waits 0.1 s";
            advance(0.05);
        } else {
            EXPECT_FALSE(topAlert());
        }
        auto sheet = topSheet();
        // An empty string stands for no sheet on both sides, so one comparison covers the question
        // and its absence.
        EXPECT_EQ(sheet ? sheet->title() : "", c.sheet ? c.sheet : "");
        auto entries = setting("Identifiers");
        // A missing key, a value that is not an array and an empty array all count as unlocked.
        EXPECT_EQ(entries && entries->asArray() && !entries->asArray()->empty(), c.lockedAfter);
    }
}

TEST_F(EditionLockPageTest, FastModeTogglesAtOnceAndExplainsItselfOnce)
{
    // Removing "FastModeApps" makes this the first use, so the tap on "Fast" brings the
    // explanation along with the mode.
    auto lockPage = openLockPage(
        "5.1", { app("Camera", "com.apple.camera") }, { { "FastModeApps", Value() } });
    complete();
    ASSERT_TRUE(tap("Fast"));
    EXPECT_TRUE(lockPage->isFastMode());
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "Fast Lock Mode");
    EXPECT_EQ(topAlert()->message(),
        "When enabled, you just touch an application cell to lock or unlock it without having a "
        "confirmation popup appear.");
    EXPECT_EQ(setting("FastModeApps"), Value("FirstView"));
    EXPECT_EQ(lockPage->fastButton()->style(), ui::BarButtonItemStyle::Done);
    ASSERT_TRUE(tap("Dismiss"));

    ASSERT_TRUE(tap("Camera"));
    EXPECT_FALSE(topSheet());
    EXPECT_EQ(setting("Identifiers"), Value(Array { lockEntry("com.apple.camera") }));
    // The same tap locks and then unlocks, since fast mode acts on the row's current state.
    ASSERT_TRUE(tap("Camera"));
    EXPECT_EQ(setting("Identifiers"), Value(Array {}));

    ASSERT_TRUE(tap("Fast"));
    EXPECT_FALSE(lockPage->isFastMode());
    EXPECT_EQ(lockPage->fastButton()->style(), ui::BarButtonItemStyle::Bordered);
    EXPECT_FALSE(topAlert());
}

TEST_F(EditionLockPageTest, AFolderLocksUnderItsNameWithItsMembersWhenAsked)
{
    openLockPage("5.1", { folder("Games", { "com.example.chess", "com.example.solitaire" }) },
        { { "LockAllFolder", true } });
    complete();
    ASSERT_TRUE(tap("Games"));
    ASSERT_TRUE(tap("Lock"));
    // The folder's entry uses its name as BundleID and comes first, followed by its members in
    // their order. All three are stored because "LockAllFolder" is set, and one Unlock takes them
    // all out again.
    EXPECT_EQ(setting("Identifiers"),
        Value(Array {
            Value::dict({ { "BundleID", "Games" }, { "Password", "1234" }, { "IsFolder", true } }),
            lockEntry("com.example.chess"), lockEntry("com.example.solitaire") }));
    EXPECT_EQ(setting("TempAppCheck"),
        Value(Array { "Games", "com.example.chess", "com.example.solitaire" }));
    ASSERT_TRUE(tap("Games"));
    ASSERT_TRUE(tap("Unlock"));
    EXPECT_EQ(setting("Identifiers"), Value(Array {}));
}

// A row is locked by the first lock entry of its identifier, custom when that entry's password
// is not the main one; only the iOS 5 edition marks folders.
TEST_F(EditionLockPageTest, RowsCarryTheirLockStateAndTheIOS5FolderMark)
{
    struct Case {
        const char* version;
        bool folderMarked;
    };
    for (const Case& c : { Case { "4.3", false }, Case { "5.1", true } }) {
        SCOPED_TRACE(c.version);
        TearDown();
        SetUp();
        // Mail has two entries on purpose. The first has password "77" and the second the main
        // one, so isCustom() is true only if the first entry decides. Phone has no entry, which
        // shows that the warning mark does not depend on being locked.
        openLockPage(c.version,
            { app("Camera", "com.apple.camera"), app("Mail", "com.apple.mobilemail"),
                app("Phone", "com.apple.mobilephone"), folder("Games", { "com.example.chess" }) },
            { { "Identifiers",
                Array { lockEntry("com.apple.mobilemail", "77"), lockEntry("com.apple.camera"),
                    lockEntry("com.apple.mobilemail") } } });
        complete();
        auto& table = *page()->appTable();
        struct Row {
            ui::IndexPath path;
            bool locked, custom, warning, folder;
        };
        // Sections: C (Camera), G (Games), M (Mail), P (Phone).
        const Row expected[] = {
            { { 0, 0 }, true, false, false, false },
            { { 1, 0 }, false, false, false, c.folderMarked },
            { { 2, 0 }, true, true, false, false },
            { { 3, 0 }, false, false, true, false },
        };
        for (const Row& row : expected) {
            auto cell = cellAt(table, row.path);
            ASSERT_TRUE(cell);
            // Has to follow the assertion above, because it reads the name through the cell.
            SCOPED_TRACE(cell->appName().value_or(""));
            EXPECT_EQ(cell->isLocked(), row.locked);
            EXPECT_EQ(cell->isCustom(), row.custom);
            EXPECT_EQ(cell->isWarning(), row.warning);
            EXPECT_EQ(cell->folder(), row.folder);
            EXPECT_EQ(cell->reuseIdentifier(), "AppCell");
            EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::Blue);
        }
    }
}

TEST_F(EditionLockPageTest, LeavingSettingsClosesThePageAndItsQuestion)
{
    openLockPage("5.1", { app("Camera", "com.apple.camera") });
    complete();
    ASSERT_TRUE(tap("Camera"));
    ASSERT_TRUE(topSheet());
    // Home is pressed with the question still open. Both page and sheet must go, and the
    // unanswered question must not lock anything.
    ASSERT_TRUE(ui::Driver().pressHome());
    EXPECT_FALSE(page());
    EXPECT_FALSE(topSheet());
    EXPECT_FALSE(setting("Identifiers") && setting("Identifiers")->asArray()
        && !setting("Identifiers")->asArray()->empty());
}

} // namespace
} // namespace editionstest

// The custom passwords page as the owner meets it: the identity prompt, the groups and their
// order, adding passwords, moving applications between groups, "Save" and "Close".

#include "CustomPasswordsTest.h"
#include "contracts/Notifications.h"
#include "pane/model/PaneNotifications.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/ProgressHUD.h"

#include <gmock/gmock.h>

namespace panetest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Strings = std::vector<std::string>;

// Gives most tests the same start: two groups, of which "77" holds Camera and the main password
// "1234" holds Maps and Notes. A lockEntry without a second argument carries the main password.
class CustomPasswordsPageTest : public CustomPasswordsTest {
protected:
    // Notes and Maps locked with the main password, Camera with "77"; the stored passwords are
    // the main password and "77".
    std::shared_ptr<KestrumPasswordCustom> openWithThreeLocks()
    {
        writeListFile({ app("Notes", notes), app("Maps", maps), app("Camera", camera) });
        return openCustomPasswords({
            { "Identifiers",
                Value::array({ lockEntry(notes), lockEntry(maps), lockEntry(camera, "77") }) },
            { "CustomPasswords", Value::array({ "1234", "77" }) },
        });
    }

    // Tests keep their own pointer to the page, which stays valid after the page has closed, so
    // they must ask this and not that pointer whether the page is still up.
    bool pageShown() { return customPage() != nullptr; }
};

TEST_F(CustomPasswordsPageTest, TheHomeListRowOpensThePageModallyBehindTheIdentityPrompt)
{
    auto page = openWithThreeLocks();
    ASSERT_TRUE(page) << "the wrapper is presented with the page";
    EXPECT_EQ(page->title(), "Custom Passwords");
    EXPECT_EQ(page->rootController()->navigationBar()->barStyle(), ui::BarStyle::Black);
    EXPECT_TRUE(page->homeTable()->isEditing());

    // Other alerts of the page also come back from topAlert(), so the tag is what tells the
    // identity prompt from them.
    auto prompt = topAlert();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->tag(), KestrumPasswordCustom::enterPassTag);
    EXPECT_EQ(prompt->title(), "Enter Your Password");
    EXPECT_EQ(prompt->message(), "Please enter your password to continue:");
    EXPECT_EQ(prompt->buttonTitles(), (Strings { "Enter", "Cancel" }));
    EXPECT_EQ(prompt->textFieldAtIndex(0)->placeholder(), "Enter Password");
    EXPECT_THAT(headers(page), IsEmpty()) << "nothing is loaded before the main password";
}

// The cases share one page and run in order: the right password has to come last, because it
// removes the prompt that the others need. "12345" begins with the main password, so a comparison
// of the beginning alone would be caught.
TEST_F(CustomPasswordsPageTest, OnlyTheMainPasswordOpensTheGroups)
{
    struct Case {
        const char* typed;
        bool opens;
    };
    auto page = openWithThreeLocks();
    ASSERT_TRUE(page);
    // A custom password, nothing, a longer text, then the main password.
    for (const Case& each : { Case { "77", false }, Case { "", false }, Case { "12345", false },
             Case { "1234", true } }) {
        SCOPED_TRACE(each.typed);
        // The empty case types nothing and taps Enter on the blank field.
        if (*each.typed) {
            ASSERT_TRUE(driver().typeText(each.typed));
        }
        ASSERT_TRUE(driver().tapControl("Enter"));
        advance(step);
        if (!each.opens) {
            auto prompt = topAlert();
            ASSERT_TRUE(prompt) << "the identity prompt comes back";
            EXPECT_EQ(prompt->tag(), KestrumPasswordCustom::enterPassTag);
            EXPECT_EQ(prompt->message(), "Please enter your password to continue:");
            // The field must be blank again, or the next case would be typed behind the rejected
            // text.
            EXPECT_EQ(prompt->textFieldAtIndex(0)->text(), "");
            EXPECT_FALSE(page->loadingPanel());
            continue;
        }
        EXPECT_FALSE(topAlert());
        // Loading takes two steps: after the first the panel is up and the table still has no
        // groups, after the second the panel is gone and the groups are there.
        auto panel = page->loadingPanel();
        ASSERT_TRUE(panel) << "the loading panel is up 0.1 s after Enter";
        EXPECT_EQ(panel->text(), "Loading Locked Applications...");
        EXPECT_EQ(panel->frame().size, (gfx::Size { 240, 160 }));
        EXPECT_EQ(panel->center(), page->homeTable()->center());
        EXPECT_THAT(headers(page), IsEmpty());
        advance(step);
        EXPECT_FALSE(page->loadingPanel());
        // The stored order is "1234", "77"; the sections show it reversed.
        EXPECT_THAT(headers(page), ElementsAre("77", "1234"));
    }
}

TEST_F(CustomPasswordsPageTest, CancelAtTheIdentityPromptClosesThePage)
{
    ASSERT_TRUE(openWithThreeLocks());
    ASSERT_TRUE(driver().tapControl("Cancel"));
    runUntilIdle();
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(topAlert());
}

TEST_F(CustomPasswordsPageTest, EachSectionHoldsTheApplicationsOfItsPasswordSortedWithoutCase)
{
    // The names mix upper and lower case on purpose: an order by character code would put "Banana"
    // before "apple".
    writeListFile({ app("cherry", "com.example.cherry"), app("Banana", "com.example.banana"),
        app("apple", "com.example.apple"), app("Camera", camera),
        // A record without a name is never shown.
        Value::dict({ { "BundleID", "com.example.nameless" }, { "IsFolder", false } }) });
    // Banana is locked with both passwords and so belongs to both groups. The entry
    // "com.example.gone" has no record in the list file and is not shown, and the password
    // "unknown" is not among the stored ones, so it gets no section.
    auto page = openCustomPasswords({
        { "Identifiers",
            Value::array({ lockEntry("com.example.cherry"), lockEntry("com.example.banana", "77"),
                lockEntry("com.example.apple"), lockEntry("com.example.banana"),
                lockEntry(camera, "77"), lockEntry("com.example.gone"),
                lockEntry("com.example.nameless"), lockEntry("com.example.cherry"),
                lockEntry(maps, "unknown") }) },
        { "CustomPasswords", Value::array({ "1234", "77" }) },
    });
    ASSERT_TRUE(page);
    enterPassword("1234");

    EXPECT_THAT(headers(page), ElementsAre("77", "1234"));
    EXPECT_THAT(rows(page, 0), ElementsAre("Add New Password"));
    EXPECT_THAT(rows(page, 1), ElementsAre("Banana", "Camera"));
    // cherry is locked twice with the main password and shown once.
    EXPECT_THAT(rows(page, 2), ElementsAre("apple", "Banana", "cherry"));
}

TEST_F(CustomPasswordsPageTest, TheTableLaysOutTheAddRowAndTheGroupRowsAsTheOwnerSeesThem)
{
    auto page = openWithThreeLocks();
    ASSERT_TRUE(page);
    enterPassword("1234");
    auto& table = *page->homeTable();

    // Section 0 holds just the add row, so the groups start at section 1. This row leads to a
    // prompt and can be selected, but it must not offer to be moved.
    auto add = table.cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(add);
    EXPECT_EQ(add->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(add->selectionStyle(), ui::TableViewCellSelectionStyle::Blue);
    EXPECT_TRUE(add->imageView()->image()) << "KestrumPlus.png";
    EXPECT_FALSE(add->showsReorderControl());

    // This is Camera, the single row of group "77". It offers the reorder control and nothing
    // else: no selection, no editing style and no indentation while the table is being edited.
    auto row = table.cellForRowAtIndexPath({ 1, 0 });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), "CustomCell");
    EXPECT_EQ(row->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    EXPECT_EQ(row->editingStyle(), ui::TableViewCellEditingStyle::None);
    EXPECT_FALSE(row->shouldIndentWhileEditing());
    EXPECT_TRUE(row->showsReorderControl());
    EXPECT_TRUE(row->imageView()->image()) << "the companion's icon";

    // The add row's section has no header title at all, while a group's section has its password
    // there. Of the two groups, only the last, section 2, has a footer with height.
    EXPECT_FALSE(table.headerTitle(0));
    EXPECT_EQ(table.footerTitle(1), "");
    EXPECT_FALSE(table.footerView(1));
    ASSERT_TRUE(table.footerView(2)) << "the last section ends with room below it";
    EXPECT_EQ(table.rectForFooterInSection(2).height(), 40);
    EXPECT_EQ(table.rectForFooterInSection(1).height(), 0);
}

TEST_F(CustomPasswordsPageTest, NewPasswordsMustBeTwoToFifteenCharactersAndNew)
{
    struct Case {
        const char* typed;
        const char* refusal; // nullptr: created
    };
    // The refused lengths are 1 and 16 and the accepted ones include 2 and 15, so both limits are
    // tested from either side. Accepted passwords stay for the cases after them, which is why "AB"
    // is tried while "ab" is already stored.
    const Case cases[] = {
        { "1", "Your password must be between 2 and 15 characters." },
        { "1234567890123456", "Your password must be between 2 and 15 characters." },
        { "77", "You already created this password." },
        { "1234", "You already created this password." }, { "12", nullptr },
        { "123456789012345", nullptr }, { "ab", nullptr }, { "AB", nullptr }, // case counts
    };
    auto page = openWithThreeLocks();
    ASSERT_TRUE(page);
    enterPassword("1234");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed);
        // Read anew for each case, since the list grows with each accepted password.
        Strings before = storedPasswords();
        createPassword(each.typed);
        if (each.refusal) {
            auto prompt = topAlert();
            ASSERT_TRUE(prompt);
            EXPECT_EQ(prompt->title(), "Password Error");
            EXPECT_EQ(prompt->message(), each.refusal);
            EXPECT_EQ(storedPasswords(), before) << "nothing is written";
            ASSERT_TRUE(driver().tapControl("Dismiss"));
            EXPECT_TRUE(pageShown()) << "the refusal leaves the page open";
            continue;
        }
        // A new password goes to the front of both the stored list and the sections, without a
        // press of "Save".
        EXPECT_FALSE(topAlert());
        ASSERT_FALSE(storedPasswords().empty());
        EXPECT_EQ(storedPasswords().front(), each.typed) << "written at once, first";
        EXPECT_EQ(headers(page).front(), each.typed);
    }
}

TEST_F(CustomPasswordsPageTest, AddingShowsItsOwnPanelAndCancelCreatesNothing)
{
    auto page = openWithThreeLocks();
    ASSERT_TRUE(page);
    enterPassword("1234");

    ASSERT_TRUE(driver().tapControl("Add New Password"));
    auto prompt = topAlert();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title(), "New Password");
    EXPECT_EQ(prompt->message(), "Create a new password:");
    EXPECT_EQ(prompt->buttonTitles(), (Strings { "Create", "Cancel" }));
    EXPECT_FALSE(page->homeTable()->indexPathForSelectedRow()) << "the row is deselected";
    ASSERT_TRUE(driver().typeText("55"));
    ASSERT_TRUE(driver().tapControl("Cancel"));
    runUntilIdle();
    EXPECT_TRUE(pageShown()) << "Cancel of the new password leaves the page open";
    // The "55" typed before Cancel leaves no trace, so the same text can be used for the real
    // attempt below.
    EXPECT_THAT(storedPasswords(), ElementsAre("1234", "77"));

    ASSERT_TRUE(driver().tapControl("Add New Password"));
    ASSERT_TRUE(driver().typeText("55"));
    ASSERT_TRUE(driver().tapControl("Create"));
    // Adding runs in two steps like loading: the panel is up after the first, and the new group
    // appears by the end of the second.
    advance(step);
    ASSERT_TRUE(page->loadingPanel());
    EXPECT_EQ(page->loadingPanel()->text(), "Adding New Password...");
    advance(step);
    EXPECT_FALSE(page->loadingPanel());
    EXPECT_THAT(headers(page), ElementsAre("55", "77", "1234"));
    // Section 1 is now the new group "55", which has no applications yet; an empty group is shown
    // all the same.
    EXPECT_THAT(rows(page, 1), IsEmpty());
}

TEST_F(CustomPasswordsPageTest, TheSectionsComeInReverseAtEachOpeningAndTheAddedPasswordFirst)
{
    auto page = openWithThreeLocks();
    ASSERT_TRUE(page);
    enterPassword("1234");
    EXPECT_THAT(headers(page), ElementsAre("77", "1234"));
    // Adding stores the passwords in the order of the sections, not of the old list: "1234", "77"
    // becomes "55", "77", "1234". That is why the next opening, which reverses the list again,
    // puts the main password first.
    createPassword("55");
    EXPECT_THAT(headers(page), ElementsAre("55", "77", "1234"));
    EXPECT_THAT(storedPasswords(), ElementsAre("55", "77", "1234"));

    pressBarButton("Close");
    runUntilIdle();
    ASSERT_FALSE(pageShown());
    // Each opening needs the page fetched again and the main password entered again; the old
    // pointer still refers to the closed page.
    ASSERT_TRUE(lists().tapSpecifier("Custom Passwords"));
    page = customPage();
    ASSERT_TRUE(page);
    enterPassword("1234");
    EXPECT_THAT(headers(page), ElementsAre("1234", "77", "55"))
        << "the second opening shows the stored order reversed";

    // A save stores the main password first (and drops "55", which nothing uses), so the next
    // opening shows the main password's section last.
    pressBarButton("Save");
    ASSERT_FALSE(pageShown());
    EXPECT_THAT(storedPasswords(), ElementsAre("1234", "77"));
    ASSERT_TRUE(lists().tapSpecifier("Custom Passwords"));
    page = customPage();
    ASSERT_TRUE(page);
    enterPassword("1234");
    EXPECT_THAT(headers(page), ElementsAre("77", "1234"));
}

TEST_F(CustomPasswordsPageTest, ARowMovesOnlyIntoAnotherPasswordsSection)
{
    auto page = openWithThreeLocks();
    ASSERT_TRUE(page);
    enterPassword("1234");
    ASSERT_THAT(headers(page), ElementsAre("77", "1234"));
    ASSERT_THAT(rows(page, 2), ElementsAre("Maps", "Notes"));

    // proposed is where the row is dropped and landed is where the table puts it. For a refused
    // drop that is the row's starting place, and moveRow still succeeds.
    struct Case {
        const char* what;
        ui::IndexPath proposed;
        ui::IndexPath landed;
    };
    // Maps starts at row 0 of section 2.
    const Case stays[] = {
        { "within its own section", { 2, 1 }, { 2, 0 } },
        { "onto the add row", { 0, 0 }, { 2, 0 } },
        { "below the add row", { 0, 1 }, { 2, 0 } },
    };
    for (const Case& each : stays) {
        SCOPED_TRACE(each.what);
        // The move goes straight to the table here, because its result carries the index path
        // where the row landed.
        auto moved = page->homeTable()->moveRow({ 2, 0 }, each.proposed);
        ASSERT_TRUE(moved) << moved.error().message;
        EXPECT_EQ(*moved, each.landed);
        EXPECT_THAT(rows(page, 1), ElementsAre("Camera"));
        EXPECT_THAT(rows(page, 2), ElementsAre("Maps", "Notes"));
    }

    // Notes stays where it was dropped, ahead of Camera; the groups are sorted when they are
    // loaded, not after a move.
    auto moved = driver().moveRow("Notes", { 1, 0 });
    ASSERT_TRUE(moved) << moved.message;
    EXPECT_THAT(rows(page, 1), ElementsAre("Notes", "Camera"));
    EXPECT_THAT(rows(page, 2), ElementsAre("Maps"));
    // The group has two rows by now, so row 2 is one past its last row and the drop appends Maps.
    moved = driver().moveRow("Maps", { 1, 2 });
    ASSERT_TRUE(moved) << moved.message;
    EXPECT_THAT(rows(page, 1), ElementsAre("Notes", "Camera", "Maps"));
    EXPECT_THAT(rows(page, 2), IsEmpty());
    // Entry 0 is Notes, which the table already shows under "77".
    EXPECT_EQ(entryPasswords()[0].second, "1234") << "nothing is written before Save";
}

TEST_F(CustomPasswordsPageTest, SaveGivesTheMovedApplicationsTheirGroupsPasswordAndCloses)
{
    writeListFile({ app("Notes", notes), app("Maps", maps), app("Camera", camera) });
    // The four passwords appear reversed, so section 1 is "99", 2 is "88", 3 is "77" and 4 is the
    // main password. The moves below therefore take Notes to "77" and Camera to the main password.
    // Notes has two entries but one row, and both entries must follow that row.
    auto page = openCustomPasswords({
        { "Identifiers",
            Value::array({ lockEntry(notes), lockEntry(maps), lockEntry(camera, "77"),
                lockEntry("com.example.gone", "88"), lockEntry(notes) }) },
        { "CustomPasswords", Value::array({ "1234", "77", "88", "99" }) },
    });
    ASSERT_TRUE(page);
    enterPassword("1234");
    ASSERT_THAT(headers(page), ElementsAre("99", "88", "77", "1234"));
    ASSERT_TRUE(driver().moveRow("Notes", { 3, 0 }));
    ASSERT_TRUE(driver().moveRow("Camera", { 4, 0 }));

    // No time passes between this tap and the next checks, so the saving panel is seen while the
    // page is still up; the step after them lets the save finish.
    ASSERT_TRUE(driver().tapControl("Save"));
    auto panel = page->savingPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->text(), "Saving Information...");
    EXPECT_EQ(panel->frame().size, (gfx::Size { 200, 160 }));
    EXPECT_EQ(panel->center(), page->homeTable()->center());
    EXPECT_TRUE(pageShown());
    advance(step);

    EXPECT_FALSE(page->savingPanel());
    EXPECT_FALSE(pageShown());
    // Both entries of Notes moved; the entry the companion does not list kept its password.
    EXPECT_THAT(entryPasswords(),
        ElementsAre(std::pair<std::string, std::string>(notes, "77"),
            std::pair<std::string, std::string>(maps, "1234"),
            std::pair<std::string, std::string>(camera, "1234"),
            std::pair<std::string, std::string>("com.example.gone", "88"),
            std::pair<std::string, std::string>(notes, "77")));
    // "99" has no application any more and is dropped; the main password stays first.
    EXPECT_THAT(storedPasswords(), ElementsAre("1234", "77", "88"));
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 1)
        << "running guards take the groups' passwords";
}

// Both applications of the main password move to "77", which leaves its group empty. A save drops
// other passwords that no entry uses, but the main password has to survive this.
TEST_F(CustomPasswordsPageTest, TheMainPasswordStaysWhenNoApplicationUsesIt)
{
    auto page = openWithThreeLocks();
    ASSERT_TRUE(page);
    enterPassword("1234");
    ASSERT_TRUE(driver().moveRow("Notes", { 1, 0 }));
    ASSERT_TRUE(driver().moveRow("Maps", { 1, 0 }));
    pressBarButton("Save");
    EXPECT_THAT(storedPasswords(), ElementsAre("1234", "77"));
}

TEST_F(CustomPasswordsPageTest, CloseForgetsTheMovesButKeepsTheAddedPasswords)
{
    auto page = openWithThreeLocks();
    ASSERT_TRUE(page);
    // Taken before anything is entered or moved, so that the comparison at the end covers all that
    // happens on the page.
    auto before = lockEntries();
    enterPassword("1234");
    createPassword("2468");
    // With "2468" added in front, the sections are 1 for "2468", 2 for "77" and 3 for the main
    // password. Notes is moved to the new group and Camera to the main password's.
    ASSERT_TRUE(driver().moveRow("Notes", { 1, 0 }));
    ASSERT_TRUE(driver().moveRow("Camera", { 3, 0 }));

    pressBarButton("Close");
    runUntilIdle();
    EXPECT_FALSE(pageShown());
    EXPECT_EQ(lockEntries(), before);
    // Passwords are written when they are created, so Close has nothing to undo for them; the
    // moves existed only in the table.
    EXPECT_THAT(storedPasswords(), ElementsAre("2468", "77", "1234"));
}

TEST_F(CustomPasswordsPageTest, WithNothingLockedThePageSaysSoAndCloses)
{
    writeListFile({ app("Notes", notes) });
    openHomeList();
    // No lock list at all, then an empty one.
    for (bool stored : { false, true }) {
        SCOPED_TRACE(stored ? "an empty list" : "no list");
        if (stored)
            writeSettings({ { "Identifiers", Value::array() } });
        ASSERT_TRUE(lists().tapSpecifier("Custom Passwords"));
        // The alert about missing locks comes after the identity prompt, so the main password is
        // needed even when there is nothing to show.
        enterPassword("1234");
        auto alert = topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "No Locked Apps");
        EXPECT_EQ(alert->message(),
            "You need to lock an application first before setting any custom password.");
        EXPECT_EQ(alert->buttonTitles(), (Strings { "Dismiss" }));
        // Dismissing this alert closes the page, unlike the refusal of a new password, which
        // leaves it open. The second round relies on that to open the page again.
        ASSERT_TRUE(driver().tapControl("Dismiss"));
        runUntilIdle();
        EXPECT_FALSE(pageShown());
    }
}

TEST_F(CustomPasswordsPageTest, AMissingListSeedsTheMainPasswordAndAMissingFileShowsEmptyGroups)
{
    auto page = openCustomPasswords({ { "Identifiers", Value::array({ lockEntry(notes) }) } });
    ASSERT_TRUE(page);
    // The key is removed while the identity prompt is up. The groups are loaded after the password
    // is entered, so the load meets the missing list.
    ASSERT_TRUE(kestrum::SettingsStore::removeObjectForMyKey("CustomPasswords")
        == kestrum::SettingsWrite::Written);
    enterPassword("1234");
    // The main password is written to the settings by the load itself, not just shown as a
    // section.
    EXPECT_THAT(storedPasswords(), ElementsAre("1234"));
    EXPECT_THAT(headers(page), ElementsAre("1234"));
    EXPECT_THAT(rows(page, 1), IsEmpty()) << "no list file: no application is shown";
    EXPECT_FALSE(topAlert());
}

TEST_F(CustomPasswordsPageTest, LeavingSettingsDismissesThePromptsAndThePage)
{
    // The first round leaves with the identity prompt up, the second with the "New Password"
    // prompt over the loaded groups. Each round ends by making the application active again, so
    // the next can open the page.
    for (bool loaded : { false, true }) {
        SCOPED_TRACE(loaded ? "over the groups" : "at the identity prompt");
        auto page = openWithThreeLocks();
        ASSERT_TRUE(page);
        if (loaded) {
            enterPassword("1234");
            ASSERT_TRUE(driver().tapControl("Add New Password"));
        }
        // Kept so that its visibility can still be checked once it is no longer the top alert.
        auto prompt = topAlert();
        ASSERT_TRUE(prompt);

        application().resignActive();
        runUntilIdle();
        EXPECT_FALSE(prompt->isVisible()) << "dismissed";
        EXPECT_FALSE(topAlert());
        EXPECT_FALSE(pageShown());
        EXPECT_EQ(lockEntries().size(), 3u) << "no answer was taken for a choice";
        application().becomeActive();
        runUntilIdle();
    }
}

TEST_F(CustomPasswordsPageTest, ASaveTheStoreRefusesIsReportedAndThePageStaysOpen)
{
    auto page = openWithThreeLocks();
    ASSERT_TRUE(page);
    enterPassword("1234");
    ASSERT_TRUE(driver().moveRow("Notes", { 1, 0 }));
    // The settings file turns unreadable under the page; the store never writes over it.
    const std::string garbage = "not a record";
    // The file is replaced after the groups have loaded and Notes has moved, so it is the save
    // that fails and not the opening.
    ASSERT_TRUE(fs().writeFileAtomically(
        kestrum::paths::settingsFile, foundation::Data(garbage.begin(), garbage.end())));

    pressBarButton("Save");
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Password Error");
    EXPECT_EQ(alert->message(), "Your password could not be saved.");
    // A refused save must leave the owner able to go on: the saving panel is gone, the page is
    // open and Notes is still in its new group. The reload notification, posted once after a
    // successful save, must not go out.
    EXPECT_TRUE(pageShown());
    EXPECT_FALSE(page->savingPanel());
    EXPECT_THAT(rows(page, 1), ElementsAre("Notes", "Camera")) << "the moves are kept";
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 0);
}

} // namespace
} // namespace panetest

/*
 * Opens the "Other Settings" page from the home list and checks it from both ends: what each
 * switch shows, and what the settings file then holds. The fixture seeds a record, taps the row
 * and keeps the pushed page in `page`, which stays null until openOtherSettings() has run, so each
 * test calls that first. The table `switches` drives the parameterised test and the loops, while
 * the delay tests also count Darwin notices.
 */
#include "pane/pages/KestrumSettingsController.h"

#include "PaneTest.h"
#include "prefs/TableCell.h"
#include "store/SettingsKeys.h"
#include "support/SaveErrorPrompt.h"
#include "support/Snapshot.h"
#include "support/WriteFaults.h"
#include "ui/NavigationItem.h"
#include "ui/Renderer.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

namespace panetest {
namespace {

using kestrum::KestrumSettingsController;
namespace Key = kestrum::SettingsKey;

// Notice name whose posts darwinPosts() counts; the tests expect one each time DelayLock is set to
// off, and none from the other switches.
constexpr std::string_view turnOffDelay = "tovu.kestrumpro.turn.off.delay";

// Pairs a row's specifier id with the settings key it writes. The two may differ, as EnterButton
// and NoEnterButton do, so rows are found by `id` and stored values by `key`. GoogleTest uses the
// stream operator to print a failing parameter.
struct SwitchCase {
    const char* id;
    const char* key;

    friend std::ostream& operator<<(std::ostream& out, const SwitchCase& c)
    {
        return out << c.id << " -> " << c.key;
    }
};

// A row added here is picked up by the parameterised test and by the loops below, but its key also
// needs a seed in openOtherSettings() to start from a known value.
constexpr SwitchCase switches[] = {
    { "DelayLock", Key::DelayLock },
    { "EnterButton", Key::NoEnterButton },
    { "LaunchButton", Key::LaunchButton },
    { "LockAllFolder", Key::LockAllFolder },
    { "LockIcon", Key::LockWiggle },
    { "LockDeletion", Key::LockAppDelete },
    { "HideNotifsID", Key::HideNotifs },
};

// The page as the owner opens it: the "Other Settings" row of the home list.
class OtherSettingsTest : public PaneTest {
protected:
    // Opens the home list of a seeded record, merges `extra`, and taps "Other Settings".
    void openOtherSettings(const foundation::Dictionary& extra = {})
    {
        launchSettings();
        // HideNotifs is the one switch seeded on; later tests depend on that difference.
        writeSettings({ { Key::FirstOpened, "yes" }, { Key::DelayLock, false },
            { Key::NoEnterButton, false }, { Key::LaunchButton, false },
            { Key::LockAllFolder, false }, { Key::LockWiggle, false },
            { Key::LockAppDelete, false }, { Key::HideNotifs, true } });
        // Written after the seeds so that a test's own values win over them.
        if (!extra.empty())
            writeSettings(extra);
        openHomeList();
        auto tapped = lists().tapSpecifier("OtherSettingsID");
        ASSERT_TRUE(tapped) << tapped.message;
        page = std::dynamic_pointer_cast<KestrumSettingsController>(topPage());
        ASSERT_TRUE(page) << "the other-settings page is pushed";
    }

    // Reads the cell's control, not the stored value. False also means that no cell or control was
    // found, so only a true result proves that the row exists.
    bool switchShows(const char* id)
    {
        // A row below the first screenful has a cell only once scrolled to, as the owner would.
        if (auto specifier = page->specifierForID(id)) {
            if (auto path = page->indexPathForSpecifier(*specifier))
                page->table()->scrollToRowAtIndexPath(*path, ui::TableViewScrollPosition::None);
        }
        auto cell = page->cachedCellForSpecifierID(id);
        return cell && cell->control() && cell->control()->isOn();
    }

    // Asserts only that the row could be operated. A write that fails afterwards does not fail
    // this helper, which the disk-fault test relies on.
    void flip(const char* id, bool on)
    {
        auto flipped = lists().setSwitch(id, on);
        ASSERT_TRUE(flipped) << flipped.message;
    }

    foundation::Dictionary record() { return kestrum::SettingsStore::file().read().record; }

    std::shared_ptr<KestrumSettingsController> page;
};

// Adds only the parameter interface, because the fixture already brings in the GoogleTest base
// class.
class OtherSettingsSwitchTest : public OtherSettingsTest,
                                public ::testing::WithParamInterface<SwitchCase> { };

TEST_P(OtherSettingsSwitchTest, EachSwitchShowsAndWritesItsOwnKeyOnly)
{
    const SwitchCase& c = GetParam();
    // Starts the key on, so that the first flip is a real change from true to false.
    openOtherSettings({ { c.key, true } });
    EXPECT_TRUE(switchShows(c.id));

    foundation::Dictionary before = record();
    flip(c.id, false);
    foundation::Dictionary after = record();
    EXPECT_EQ(Value(after[c.key]), Value(false));
    // Checks the type apart from the value, so that a stored number 0 would not pass for false.
    EXPECT_TRUE(after[c.key].isBoolean());
    // Drops the one key that was meant to change from both copies; whatever still differs was
    // written by mistake.
    after.erase(c.key);
    before.erase(c.key);
    EXPECT_EQ(Value(after), Value(before)) << "every other key stays";

    flip(c.id, true);
    EXPECT_EQ(setting(c.key), Value(true));
    // Where id and key are the same string, the key has just been written and this check would
    // wrongly fail.
    if (std::string_view(c.id) != c.key) {
        EXPECT_FALSE(setting(c.id)) << "no key is named after the switch";
    }
}

INSTANTIATE_TEST_SUITE_P(AllSwitches, OtherSettingsSwitchTest, ::testing::ValuesIn(switches));

// A switch the disk does not take is reported and shows the stored value again; the next flip
// goes through once the disk is well.
TEST_F(OtherSettingsTest, ASwitchTheDiskRefusesShowsTheStoredValueAndSaysSo)
{
    openOtherSettings();
    for (const SwitchCase& c : switches) {
        for (const auto& fault : testsupport::fileWriteFaults()) {
            SCOPED_TRACE(std::string(c.id) + " / " + fault.name);
            // The previous round left the switch on. Both the file and the shown rows go back to
            // off, so the next flip is again from off to on.
            writeSettings({ { c.key, false } });
            page->reloadSpecifiers();
            // Taken after the reset and before the fault is armed, so it is the exact content that
            // the refused write must leave behind.
            const auto before = fs().readFile(kestrum::paths::settingsFile).bytes;

            fault.arm(fs().faults());
            flip(c.id, true);
            auto alert = topAlert();
            ASSERT_TRUE(alert);
            EXPECT_TRUE(testsupport::isSaveErrorPrompt(alert));
            EXPECT_FALSE(switchShows(c.id));
            EXPECT_EQ(fs().readFile(kestrum::paths::settingsFile).bytes, before);
            // Left open, this alert would still be on top when the retry checks that there is
            // none.
            ASSERT_TRUE(driver().tapControl("Dismiss"));

            // Nothing disarms the fault in between, so the refused write must have used it up.
            flip(c.id, true);
            EXPECT_FALSE(topAlert());
            EXPECT_TRUE(switchShows(c.id));
            EXPECT_EQ(setting(c.key), Value(true));
        }
    }
}

TEST_F(OtherSettingsTest, SwitchesOfMissingKeysShowOff)
{
    openOtherSettings();
    for (const SwitchCase& c : switches)
        kestrum::SettingsStore::removeObjectForMyKey(std::string(c.key));
    // HideNotifs was showing on from its seed, so its off reading can come only from this reload.
    page->reloadSpecifiers();

    for (const SwitchCase& c : switches)
        EXPECT_FALSE(switchShows(c.id)) << c.id;
    EXPECT_EQ(page->navigationItem()->title(), "Other Settings");
}

TEST_F(OtherSettingsTest, AnUnknownSwitchReadsOffAndWritesNothing)
{
    openOtherSettings({ { "Delaylock", true } });
    // Differs from the real id DelayLock by the case of one letter. The record holds true under
    // this very name, so a getter that fell back to the id as a key would answer true, and a
    // setter that did so would change the record.
    auto stranger = prefs::Specifier::create("Stranger", prefs::CellKind::Switch, "Delaylock");
    foundation::Dictionary before = record();

    Value shown = page->getSettingsStatus(*stranger);
    EXPECT_TRUE(shown.isBoolean()) << "a boolean getter answers a boolean number";
    EXPECT_EQ(shown, Value(false));
    page->willSetSettings(false, *stranger);

    EXPECT_EQ(Value(record()), Value(before));
    EXPECT_EQ(darwinPosts(turnOffDelay), 0);
}

// --- The delay notice ---

TEST_F(OtherSettingsTest, TurningTheDelayOffTellsTheLockerEveryTimeAndTurningItOnDoesNot)
{
    openOtherSettings({ { Key::DelayLock, true } });
    flip("DelayLock", false);
    EXPECT_EQ(darwinPosts(turnOffDelay), 1);
    EXPECT_EQ(setting(Key::DelayLock), Value(false));

    flip("DelayLock", true);
    EXPECT_EQ(darwinPosts(turnOffDelay), 1) << "turning it on posts nothing";

    // Off in the file already while the switch still shows on: the notice goes out anyway.
    writeSettings({ { Key::DelayLock, false } });
    // The page was not reloaded after the write above, so the row still shows on and this counts
    // as a real flip.
    flip("DelayLock", false);
    EXPECT_EQ(darwinPosts(turnOffDelay), 2);

    // Five of the six remaining switches go from off to on here; HideNotifs, seeded on, goes off.
    for (const SwitchCase& c : switches) {
        if (std::string_view(c.id) != "DelayLock")
            flip(c.id, !switchShows(c.id));
    }
    EXPECT_EQ(darwinPosts(turnOffDelay), 2) << "no other switch posts it";
}

TEST_F(OtherSettingsTest, TheDelayNoticeGoesOutBeforeTheWriteWhateverBecomesOfIt)
{
    openOtherSettings({ { Key::DelayLock, true } });
    // A file the store cannot read is never written over: the write after the notice fails.
    foundation::Data garbage { 'n', 'o', ' ', 'r', 'e', 'c', 'o', 'r', 'd' };
    ASSERT_TRUE(
        device().fileSystem().writeFileAtomically(std::string(kestrum::SettingsFilePath), garbage));

    // The row now reads off from the unreadable file, so the setter is called as a flip calls it.
    page->willSetSettings(false, *page->specifierForID("DelayLock"));

    // One post beside unchanged bytes shows that the notice does not depend on the write
    // succeeding.
    EXPECT_EQ(darwinPosts(turnOffDelay), 1);
    EXPECT_EQ(
        device().fileSystem().readFile(std::string(kestrum::SettingsFilePath)).bytes, garbage);
}

// --- Closing ---

TEST_F(OtherSettingsTest, ClosingThePagesPopsOnlyOtherSettingsPages)
{
    openOtherSettings();
    KestrumSettingsController::popAllControllers();
    EXPECT_EQ(topPage(), rootPage());
    // A second call with no such page left must leave the root in place.
    KestrumSettingsController::popAllControllers();
    EXPECT_EQ(topPage(), rootPage()) << "the root page is no other-settings page";

    // The calls above closed the page, so it is opened again for the home button to close.
    ASSERT_TRUE(lists().tapSpecifier("OtherSettingsID"));
    ASSERT_TRUE(driver().pressHome());
    EXPECT_EQ(settingsNavigation()->viewControllers().size(), 1u) << "leaving Settings closes it";
}

// --- The picture ---

TEST_F(OtherSettingsTest, ThePageAsTheOwnerSeesIt)
{
    // With the seeded HideNotifs, three switches are on in the picture; changing the seeds changes
    // the golden image too.
    openOtherSettings({ { Key::DelayLock, true }, { Key::LockWiggle, true } });
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("pane", "other-settings")));
}

} // namespace
} // namespace panetest

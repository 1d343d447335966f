// The hide applications page as the owner meets it: loading through the companion with the
// stored hidden applications merged back, the hide and unhide questions, "Unhide All", two
// applications of one name, the one-time warning, and leaving.

#include "HidePagesTest.h"
#include "support/SaveErrorPrompt.h"
#include "support/Snapshot.h"
#include "support/WriteFaults.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/ProgressBarHUD.h"
#include "ui/ProgressView.h"
#include "ui/Renderer.h"
#include "ui/ScrollView.h"

namespace panetest {
namespace {

namespace Key = kestrum::SettingsKey;

class HidePageTest : public HidePagesTest {
protected:
    // Camera, Mail, Settings, the Utilities and Newsstand folders.
    void writeFewApps()
    {
        writeListFile({ app("Camera", "com.apple.camera"), app("Mail", "com.apple.mobilemail"),
            app("Settings", "com.apple.Preferences"),
            folder("Utilities", { "com.apple.calculator" }), newsstand() });
    }
    static Value newsstand() { return folder("Newsstand", { "com.example.dailyherald" }); }

    std::shared_ptr<ui::BarButtonItem> unhideAll(
        const std::shared_ptr<KestrumHideAppsController>& page)
    {
        return page->navigationItem()->rightBarButtonItem();
    }
};

// The page opens with its loading display and a disabled "Unhide All", asks the companion
// once, and at completion shows the companion's applications without its folders (the
// Newsstand folder stays) and the stored hidden applications the companion no longer lists.
TEST_F(HidePageTest, LoadingMergesTheStoredHiddenApplicationsAndLeavesOutFolders)
{
    launchSettings();
    writeFewApps();
    Value gone = app("Gone", "com.example.gone");
    auto page = hidePages.openHide({ { Key::HiddenApplications, Value::array({ gone }) },
        { Key::FirstOpenHideApps, "Initiated" } });
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "Hide Apps");
    EXPECT_EQ(darwinPosts(kestrum::darwin::companionReloadInfo), 1);
    auto button = unhideAll(page);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->title(), "Unhide All");
    EXPECT_EQ(button->style(), ui::BarButtonItemStyle::Bordered);
    EXPECT_FALSE(button->isEnabled()) << "disabled while loading";
    ASSERT_TRUE(page->waitHud());
    EXPECT_EQ(page->waitHud()->text(), "Please Wait... Loading Applications");

    lockPage.companionStep();
    EXPECT_EQ(page->waitHud()->label()->text(), "Initializing...");
    EXPECT_DOUBLE_EQ(page->waitHud()->progressView()->progress(), 0.18);
    lockPage.completeLoading();

    EXPECT_FALSE(page->waitHud());
    EXPECT_EQ(hidePages.shownNames(),
        (std::vector<std::string> { "Camera", "Gone", "Mail", "Newsstand", "Settings" }));
    EXPECT_EQ(hidePages.shownTile("Gone")->alpha(), 0.5);
    EXPECT_EQ(hidePages.shownTile("Camera")->alpha(), 1.0);
    EXPECT_TRUE(hidePages.shownTile("Settings")->warningBadge()) << "the hide page warns too";
    EXPECT_TRUE(button->isEnabled()) << "something is hidden";
    EXPECT_FALSE(topAlert()) << "the warning was seen before";
}

// Hiding fades the tile, stores its record, enables "Unhide All" and asks the locker for one
// relayout; unhiding reverses it, and unhiding the last hidden one disables "Unhide All". The
// Newsstand folder is hidden like an application.
TEST_F(HidePageTest, HidingAndUnhidingUntilNothingIsHidden)
{
    launchSettings();
    writeFewApps();
    auto page = hidePages.openLoadedHide();
    ASSERT_TRUE(page);
    hidePages.recordHiddenNotices();
    auto camera = hidePages.shownTile("Camera");
    Value cameraRecord = camera->appDictionary();

    hidePages.tapIcon(*camera);
    auto sheet = topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Would you like to hide Camera?");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string> { "Hide", "Cancel" }));
    EXPECT_EQ(sheet->tag(), 64202);
    EXPECT_EQ(sheet->actionSheetStyle(), ui::ActionSheetStyle::BlackOpaque);
    EXPECT_EQ(sheet->destructiveButtonIndex(), 1);
    EXPECT_EQ(sheet, page->lockSheet());
    ASSERT_TRUE(driver().tapControl("Hide"));
    runUntilIdle();

    EXPECT_EQ(camera->alpha(), 0.5);
    EXPECT_EQ(hidePages.shownTile("Mail")->alpha(), 1.0);
    EXPECT_EQ(hidePages.hiddenRecords(), foundation::Array { cameraRecord });
    EXPECT_TRUE(unhideAll(page)->isEnabled());
    EXPECT_EQ(darwinPosts(relayout), 1);
    EXPECT_EQ(hidePages.hiddenNotices, std::vector<std::string> { "Camera" });

    hidePages.answer("Newsstand", "Hide");
    EXPECT_EQ(hidePages.shownTile("Newsstand")->alpha(), 0.5);
    EXPECT_EQ(hidePages.hiddenRecords(), (foundation::Array { cameraRecord, newsstand() }));

    hidePages.tapIcon(*camera);
    sheet = topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Would you like to unhide Camera?");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string> { "Show", "Cancel" }));
    EXPECT_EQ(sheet->tag(), 94208);
    EXPECT_EQ(sheet, page->unlockSheet());
    ASSERT_TRUE(driver().tapControl("Show"));
    runUntilIdle();
    EXPECT_EQ(camera->alpha(), 1.0);
    EXPECT_EQ(hidePages.hiddenRecords(), foundation::Array { newsstand() });
    EXPECT_TRUE(unhideAll(page)->isEnabled()) << "the Newsstand folder is still hidden";

    hidePages.answer("Newsstand", "Show");
    EXPECT_TRUE(hidePages.hiddenRecords().empty());
    EXPECT_EQ(setting(Key::HiddenApplications), Value::array()) << "written as an empty list";
    EXPECT_FALSE(unhideAll(page)->isEnabled());
    EXPECT_EQ(darwinPosts(relayout), 4);
    EXPECT_EQ(hidePages.hiddenNotices,
        (std::vector<std::string> { "Camera", "Newsstand", "Camera", "Newsstand" }));
}

// "Cancel" on any of the three questions changes nothing and tells nobody.
TEST_F(HidePageTest, CancelChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void()> ask;
    };
    const Case cases[] = {
        { "the hide question", [this] { hidePages.tapIcon(*hidePages.shownTile("Mail")); } },
        { "the unhide question", [this] { hidePages.tapIcon(*hidePages.shownTile("Camera")); } },
        { "Unhide All", [this] { ASSERT_TRUE(driver().tapControl("Unhide All")); } },
    };
    launchSettings();
    writeFewApps();
    Value camera = app("Camera", "com.apple.camera");
    auto page = hidePages.openLoadedHide({ { Key::HiddenApplications, Value::array({ camera }) } });
    ASSERT_TRUE(page);
    hidePages.recordHiddenNotices();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        test.ask();
        ASSERT_TRUE(topSheet());
        ASSERT_TRUE(driver().tapControl("Cancel"));
        runUntilIdle();
        EXPECT_FALSE(topSheet());
        EXPECT_EQ(hidePages.hiddenRecords(), foundation::Array { camera });
        EXPECT_EQ(hidePages.shownTile("Camera")->alpha(), 0.5);
        EXPECT_EQ(hidePages.shownTile("Mail")->alpha(), 1.0);
        EXPECT_TRUE(unhideAll(page)->isEnabled());
    }
    EXPECT_EQ(darwinPosts(relayout), 0);
    EXPECT_TRUE(hidePages.hiddenNotices.empty());
}

// "Unhide All" empties the stored list, refreshes every tile with one notice and asks for
// one relayout.
TEST_F(HidePageTest, UnhideAllShowsEveryTileAgain)
{
    launchSettings();
    writeFewApps();
    auto page = hidePages.openLoadedHide({ { Key::HiddenApplications,
        Value::array({ app("Camera", "com.apple.camera"), newsstand() }) } });
    ASSERT_TRUE(page);
    hidePages.recordHiddenNotices();
    EXPECT_EQ(hidePages.shownTile("Newsstand")->alpha(), 0.5);

    ASSERT_TRUE(driver().tapControl("Unhide All"));
    auto sheet = topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Would you like to unhide all of your applications?");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string> { "Show All", "Cancel" }));
    EXPECT_EQ(sheet->tag(), 999333);
    EXPECT_EQ(sheet->destructiveButtonIndex(), 1);
    ASSERT_TRUE(driver().tapControl("Show All"));
    runUntilIdle();

    EXPECT_EQ(setting(Key::HiddenApplications), Value::array());
    EXPECT_TRUE(page->identifiersArray().empty());
    for (const auto& tile : hidePages.shownTiles())
        EXPECT_EQ(tile->alpha(), 1.0) << tile->appDictionary().get("AppName").description();
    EXPECT_EQ(hidePages.hiddenNotices, std::vector<std::string> { "ReloadAll" });
    EXPECT_EQ(darwinPosts(relayout), 1);
    EXPECT_FALSE(unhideAll(page)->isEnabled());
}

// A hide, unhide or "Unhide All" the disk does not take is reported and not taken: the file,
// the tiles, the page's list and "Unhide All" stay as they were and nobody is told of a
// change. Once the disk is well the same answer goes through.
TEST_F(HidePageTest, AChangeTheDiskRefusesIsReportedAndNotTaken)
{
    struct Case {
        const char* what;
        const char* tile; // null: "Unhide All"
        const char* button;
        double fadeAfter; // the tile's alpha once it went through
    };
    const Case cases[] = {
        { "hide", "Camera", "Hide", 0.5 },
        { "unhide", "Camera", "Show", 1.0 },
        { "unhide all", nullptr, "Show All", 1.0 },
    };
    launchSettings();
    writeFewApps();
    auto page = hidePages.openLoadedHide();
    ASSERT_TRUE(page);
    hidePages.recordHiddenNotices();
    auto act = [&](const Case& c) {
        if (c.tile) {
            hidePages.answer(c.tile, c.button);
            return;
        }
        ASSERT_TRUE(driver().tapControl("Unhide All"));
        ASSERT_TRUE(driver().tapControl(c.button));
        runUntilIdle();
    };
    for (const auto& fault : testsupport::fileWriteFaults()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " / " + fault.name);
            if (!c.tile)
                hidePages.answer("Camera", "Hide");
            const auto bytesBefore = fs().readFile(kestrum::paths::settingsFile).bytes;
            const foundation::Array hiddenBefore = page->identifiersArray();
            const double alphaBefore = hidePages.shownTile("Camera")->alpha();
            const int relayoutsBefore = darwinPosts(relayout);
            hidePages.hiddenNotices.clear();

            fault.arm(fs().faults());
            act(c);
            auto alert = topAlert();
            ASSERT_TRUE(alert);
            EXPECT_TRUE(testsupport::isSaveErrorPrompt(alert));
            EXPECT_EQ(fs().readFile(kestrum::paths::settingsFile).bytes, bytesBefore);
            EXPECT_EQ(page->identifiersArray(), hiddenBefore);
            EXPECT_EQ(hidePages.shownTile("Camera")->alpha(), alphaBefore);
            EXPECT_EQ(unhideAll(page)->isEnabled(), !hiddenBefore.empty());
            EXPECT_EQ(darwinPosts(relayout), relayoutsBefore);
            EXPECT_TRUE(hidePages.hiddenNotices.empty());
            ASSERT_TRUE(driver().tapControl("Dismiss"));

            act(c);
            EXPECT_FALSE(topAlert());
            EXPECT_EQ(hidePages.shownTile("Camera")->alpha(), c.fadeAfter);
            EXPECT_EQ(hidePages.hiddenRecords(), page->identifiersArray());
        }
    }
}

// Tiles are hidden by name, records unhidden by equality: hiding one of two applications named
// Notes fades both; the other's unhide question removes nothing, yet both notices go out.
TEST_F(HidePageTest, TwoApplicationsWithOneName)
{
    launchSettings();
    Value first = app("Notes", "com.apple.mobilenotes");
    Value second = Value::dict({ { "AppName", "Notes" }, { "BundleID", "com.example.notes" },
        { "IsFolder", false }, { "IconPath", first.get("IconPath") } });
    writeListFile({ first, second, app("Mail", "com.apple.mobilemail") });
    auto page = hidePages.openLoadedHide();
    ASSERT_TRUE(page);
    hidePages.recordHiddenNotices();

    hidePages.answer(hidePages.shownTile("Notes", 0), "Hide");
    EXPECT_EQ(hidePages.hiddenRecords(), foundation::Array { first });
    EXPECT_EQ(hidePages.shownTile("Notes", 0)->alpha(), 0.5);
    EXPECT_EQ(hidePages.shownTile("Notes", 1)->alpha(), 0.5);

    hidePages.tapIcon(*hidePages.shownTile("Notes", 1));
    auto sheet = topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Would you like to unhide Notes?");
    ASSERT_TRUE(driver().tapControl("Show"));
    runUntilIdle();

    EXPECT_EQ(hidePages.hiddenRecords(), foundation::Array { first }) << "nothing equal to remove";
    EXPECT_EQ(hidePages.shownTile("Notes", 1)->alpha(), 0.5);
    EXPECT_TRUE(unhideAll(page)->isEnabled());
    EXPECT_EQ(darwinPosts(relayout), 2);
    EXPECT_EQ(hidePages.hiddenNotices, (std::vector<std::string> { "Notes", "Notes" }));
}

// The first load ever ends with the "Warning" notice, after the tiles or after "Loading
// Error"; later loads show none.
TEST_F(HidePageTest, TheFirstOpenWarningComesOnce)
{
    struct Case {
        const char* what;
        bool listFile;
        std::vector<std::string> firstTitles; // alerts, bottom to top
        std::vector<std::string> laterTitles;
    };
    const Case cases[] = {
        { "after the tiles", true, { "Warning" }, {} },
        { "after the loading error", false, { "Loading Error", "Warning" }, { "Loading Error" } },
    };
    launchSettings();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        kestrum::SettingsStore::removeObjectForMyKey(std::string(Key::FirstOpenHideApps));
        if (test.listFile)
            writeFewApps();
        else
            fs().removeTree(kestrum::paths::companionDataFolder);
        for (int opening = 0; opening < 2; ++opening) {
            auto page = hidePages.openHide();
            ASSERT_TRUE(page);
            lockPage.completeLoading();
            std::vector<std::string> titles;
            for (const auto& panel : application().panels()) {
                if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(panel))
                    titles.push_back(alert->title());
            }
            EXPECT_EQ(titles, opening == 0 ? test.firstTitles : test.laterTitles);
            EXPECT_EQ(hidePages.shownTiles().empty(), !test.listFile);
            if (opening == 0 && !titles.empty()) {
                EXPECT_EQ(topAlert()->message(),
                    "After an application is hidden, when you unhide that app it will not "
                    "appear in the same location (on your home page) that it was in prior to "
                    "you hiding it.");
            }
            EXPECT_EQ(setting(Key::FirstOpenHideApps), Value("Initiated"));
            while (auto alert = topAlert())
                alert->clickButton(0);
            settingsNavigation()->popToRootViewControllerAnimated(false);
            runUntilIdle();
        }
    }
}

// "KestrumKillAlerts" takes the hide question and "Unhide All"'s away without acting: both are
// the page's.
TEST_F(HidePageTest, KillAlertsTakesEveryQuestionAwayUnanswered)
{
    launchSettings();
    writeFewApps();
    auto page = hidePages.openLoadedHide(
        { { Key::HiddenApplications, Value::array({ app("Camera", "com.apple.camera") }) } });
    ASSERT_TRUE(page);
    auto& centre = device::Process::current().notificationCenter();

    hidePages.tapIcon(*hidePages.shownTile("Mail"));
    ASSERT_TRUE(topSheet());
    centre.post(kestrum::notifications::killAlerts);
    EXPECT_FALSE(topSheet());
    EXPECT_EQ(hidePages.hiddenRecords().size(), 1u);

    ASSERT_TRUE(driver().tapControl("Unhide All"));
    ASSERT_TRUE(topSheet());
    centre.post(kestrum::notifications::killAlerts);
    EXPECT_FALSE(topSheet());
    runUntilIdle();
    EXPECT_EQ(hidePages.hiddenRecords().size(), 1u);
}

// Leaving Settings pops the page; its tiles are detached and nothing keeps the page alive.
TEST_F(HidePageTest, LeavingPopsThePageAndDetachesItsTiles)
{
    launchSettings();
    writeFewApps();
    auto page = hidePages.openLoadedHide();
    ASSERT_TRUE(page);
    auto camera = hidePages.shownTile("Camera");
    ASSERT_TRUE(camera && camera->page());
    std::weak_ptr<KestrumHideAppsController> weak = page;
    page.reset();

    application().resignActive();
    runUntilIdle();
    EXPECT_FALSE(std::dynamic_pointer_cast<KestrumHideAppsController>(topPage()));
    EXPECT_FALSE(camera->page()) << "detached";
    EXPECT_FALSE(weak.lock()) << "freed";
    int before = darwinPosts(relayout);
    camera->appButtonPressed();
    runUntilIdle();
    EXPECT_FALSE(application().topPanel()) << "a detached tile asks nothing";
    EXPECT_EQ(darwinPosts(relayout), before);
}

// The loaded page with a hidden, a locked and a warning tile, "Unhide All" enabled; then the
// hide question.
TEST_F(HidePageTest, SnapshotsOfTheTilesAndTheQuestion)
{
    launchSettings();
    writeFewApps();
    auto page = hidePages.openLoadedHide(
        { { Key::HiddenApplications, Value::array({ app("Mail", "com.apple.mobilemail") }) },
            { Key::Identifiers, Value::array({ lockEntry("com.apple.camera", "55") }) } });
    ASSERT_TRUE(page);
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("pane", "hide-page-tiles")));
    hidePages.tapIcon(*hidePages.shownTile("Camera"));
    ASSERT_TRUE(topSheet());
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("pane", "hide-page-question")));
}

} // namespace
} // namespace panetest

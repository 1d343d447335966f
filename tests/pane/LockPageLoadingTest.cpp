// Loading the lock applications page: the loading display, the companion's six steps as the
// root page relays them, completion once per page, and the loading error.

#include "LockPageTest.h"
#include "store/SettingsKeys.h"
#include "support/Snapshot.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressBarHUD.h"
#include "ui/ProgressView.h"
#include "ui/Renderer.h"
#include "ui/ScrollView.h"

namespace panetest {
namespace {

namespace Key = kestrum::SettingsKey;

TEST_F(LockPageTest, OpeningPutsUpTheLoadingDisplayAndAsksTheCompanion)
{
    writeSmallPhone();
    auto page = lockPage.open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "Applications");
    // One request goes out on opening. The tiles wait for the answer, which is why the page is
    // still empty at the end of this test.
    EXPECT_EQ(darwinPosts(kestrum::darwin::companionReloadInfo), 1);

    auto hud = page->waitHud();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->isShown());
    EXPECT_EQ(hud->superview(), page->view());
    EXPECT_EQ(hud->text(), "Please Wait... Loading Applications");
    EXPECT_EQ(hud->frame(), gfx::Rect(60, 100, 200, 205));
    // The label and the bar are both 190 wide and start at 5, which leaves 5 on either side of the
    // panel's width of 200.
    EXPECT_EQ(hud->label()->frame(), gfx::Rect(5, 164, 190, 20));
    EXPECT_EQ(hud->label()->text(), "Loading...");
    EXPECT_EQ(hud->progressView()->frame(), gfx::Rect(5, 185, 190, 25));
    EXPECT_EQ(hud->progressView()->progress(), 0);
    EXPECT_TRUE(page->appButtonsArray().empty());
}

// Each step notice shows the step counted so far; the seventh changes nothing.
TEST_F(LockPageTest, TheSixStepsAndASeventh)
{
    writeSmallPhone();
    auto page = lockPage.open();
    ASSERT_TRUE(page && page->waitHud());
    struct Expected {
        double progress;
        const char* text;
    };
    // Row by row, the display after that many notices: the second notice, for example, must give
    // 0.25 and "Gathering Applications...". The last row repeats the sixth, as the display stays
    // at its end.
    const Expected steps[] = {
        { 0.18, "Initializing..." },
        { 0.25, "Gathering Applications..." },
        { 0.4, "Updating Database..." },
        { 0.6, "Saving Icons..." },
        { 0.8, "Cleaning Up..." },
        { 1.0, "Finished!" },
        { 1.0, "Finished!" },
    };
    int count = 0;
    for (const Expected& step : steps) {
        lockPage.companionStep();
        ++count;
        SCOPED_TRACE("step notice " + std::to_string(count));
        EXPECT_DOUBLE_EQ(page->waitHud()->progressView()->progress(), step.progress);
        EXPECT_EQ(page->waitHud()->label()->text(), step.text);
        // The counter itself does not stop at six: after the seventh notice it reads 7, while the
        // bar and the text stay as they were.
        EXPECT_EQ(page->appLoading(), count);
    }
}

// Completion may come before any step; it closes the display and shows the tiles, sorted. A
// second completion adds no tiles and no second notice.
TEST_F(LockPageTest, CompletionOnceBeforeAnyStep)
{
    launchSettings();
    // Written out of order on purpose: mail, Camera, Books must come out as Books, Camera, mail,
    // so the order cannot simply be that of the file.
    writeListFile({ app("mail", "com.apple.mobilemail"), app("Camera", "com.apple.camera"),
        app("Books", "com.apple.books") });
    // The second password, 99, is what brings up the notice checked below; with 1234 alone there
    // would be none.
    auto page = lockPage.open({ { Key::CustomPasswords, Value::array({ "1234", "99" }) } });
    ASSERT_TRUE(page);
    // Held here because the page lets go of its display on completion, and its final state is
    // still to be checked.
    auto hud = page->waitHud();
    lockPage.completeLoading();

    EXPECT_FALSE(page->waitHud());
    EXPECT_TRUE(hud->isDone());
    EXPECT_FALSE(hud->superview());
    std::vector<std::string> names;
    for (const auto& tile : page->appButtonsArray())
        names.push_back(tile->appDictionary().get("AppName").description());
    EXPECT_EQ(names, (std::vector<std::string> { "Books", "Camera", "mail" }));
    auto notice = topAlert();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), "Custom Passwords");
    // Already stored while the notice is still up, before its button is clicked. This is the mark
    // that keeps the notice from coming again.
    EXPECT_EQ(setting(Key::CustomApps), Value("Yes"));
    notice->clickButton(0);

    lockPage.completeLoading();
    // Both the page's list and the scroll view are counted, since tiles could be doubled in one
    // and not in the other.
    EXPECT_EQ(page->appButtonsArray().size(), 3u);
    EXPECT_EQ(page->appScrollView()->subviews().size(), 3u);
    EXPECT_FALSE(topAlert()) << "no second notice";
}

TEST_F(LockPageTest, NoListFileIsALoadingErrorOverAnEmptyPage)
{
    launchSettings();
    // The list file goes with this folder, so it must be removed before the page is opened and
    // loading completes.
    fs().removeTree(kestrum::paths::companionDataFolder);
    auto page = lockPage.open();
    ASSERT_TRUE(page);
    lockPage.companionStep();
    // Completion without a list still closes the loading display; otherwise the owner would be
    // left waiting behind the error.
    lockPage.completeLoading();
    EXPECT_FALSE(page->waitHud());
    EXPECT_TRUE(page->appButtonsArray().empty());
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Loading Error");
    EXPECT_EQ(alert->message(), "Applications could not be loaded, please try again.");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> { "Dismiss" }));
}

// The custom-password notice needs a custom password besides the main one, and comes once.
TEST_F(LockPageTest, CustomPasswordNotice)
{
    struct Case {
        const char* what;
        foundation::Dictionary record;
        bool shown;
    };
    const Case cases[] = {
        { "only the main password", { { Key::CustomPasswords, Value::array({ "1234" }) } }, false },
        { "no custom passwords", {}, false },
        { "a custom password", { { Key::CustomPasswords, Value::array({ "1234", "55" }) } }, true },
        { "shown before",
            { { Key::CustomPasswords, Value::array({ "1234", "55" }) },
                { Key::CustomApps, "Yes" } },
            false },
    };
    writeSmallPhone();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // The cases share one application and one store, so each starts by clearing both keys. A
        // password left over could raise the notice in the case without any, and a leftover
        // CustomApps would silence it.
        writeSettings({ { Key::CustomPasswords, Value::array() } });
        kestrum::SettingsStore::removeObjectForMyKey(std::string(Key::CustomApps));
        kestrum::SettingsStore::removeObjectForMyKey(std::string(Key::CustomPasswords));
        auto page = lockPage.open(test.record);
        ASSERT_TRUE(page);
        lockPage.completeLoading();
        auto alert = topAlert();
        // No alert and an alert with another title both count as not shown, so a different prompt
        // cannot pass for the notice.
        EXPECT_EQ(alert && alert->title() == "Custom Passwords", test.shown);
        // An alert left up would still be on top when the next case looks for its own.
        if (alert)
            alert->clickButton(0);
        // Back to the settings list, so that the next case opens a new page with its own loading;
        // completion works once per page.
        settingsNavigation()->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

// The root page relays the companion only while a lock or hide page is on top.
TEST_F(LockPageTest, TheRelayReachesThePageOnlyWhileItIsOnTop)
{
    writeSmallPhone();
    auto page = lockPage.open();
    ASSERT_TRUE(page);
    lockPage.companionStep();
    EXPECT_EQ(page->appLoading(), 1);

    // The page leaves the stack but stays alive through the local pointer, so its counter and
    // tiles can still be read afterward.
    settingsNavigation()->popViewControllerAnimated(false);
    runUntilIdle();
    ASSERT_NE(topPage(), page);
    lockPage.companionStep();
    // Both kinds of notice are sent. The counter staying at 1 shows that the step did not arrive,
    // and the missing tiles show the same for completion.
    darwinPost(kestrum::darwin::companionAppsLoaded);
    EXPECT_EQ(page->appLoading(), 1) << "not relayed while the root page is on top";
    EXPECT_TRUE(page->appButtonsArray().empty());
}

TEST_F(LockPageTest, BackgroundIsTheSavedWallpaperOrTheDefault)
{
    struct Case {
        const char* what;
        bool saved;
        std::string_view expected;
    };
    // The order matters little, because each case sets up its own saved file: the first writes it,
    // the second removes it again.
    const Case cases[] = {
        { "saved", true, kestrum::paths::savedWallpaper },
        { "default", false, kestrum::paths::savedWallpaperDefault },
    };
    launchSettings();
    ASSERT_TRUE(fs().createDirectories("/Library/Application Support/KestrumPro"));
    // The default picture is there in both cases, so the first one also shows that a saved
    // wallpaper is preferred over it.
    writeIcon(std::string(kestrum::paths::savedWallpaperDefault), "Default");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        if (test.saved)
            writeIcon(std::string(kestrum::paths::savedWallpaper), "Saved");
        else
            fs().removeFile(kestrum::paths::savedWallpaper);
        auto page = lockPage.open();
        ASSERT_TRUE(page);
        auto view = page->view();
        // Loading is never completed in this test, so the display is still the third view. The
        // order runs from back to front, which keeps the background behind the tiles.
        ASSERT_EQ(view->subviews().size(), 3u) << "background, scroll view, loading display";
        auto background = std::dynamic_pointer_cast<ui::ImageView>(view->subviews()[0]);
        ASSERT_TRUE(background && background->image());
        EXPECT_EQ(background->image()->path(), test.expected);
        EXPECT_EQ(view->subviews()[1], page->appScrollView());
        settingsNavigation()->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

// The loading panel two steps in, then the tiles with a lock, a custom password and a warning.
TEST_F(LockPageTest, SnapshotsOfTheLoadingPanelAndTheTiles)
{
    writeSmallPhone();
    // The camera is locked with the main password 1234 and mail with the custom one, 55.
    // CustomApps is set beforehand so that the custom-password notice does not cover the tiles in
    // the second picture.
    auto page = lockPage.open({ { Key::Identifiers,
                                    Value::array({ lockEntry("com.apple.camera", "1234"),
                                        lockEntry("com.apple.mobilemail", "55") }) },
        { Key::CustomPasswords, Value::array({ "1234", "55" }) }, { Key::CustomApps, "Yes" } });
    ASSERT_TRUE(page);
    lockPage.companionStep();
    // Two steps leave the bar at 0.25 with "Gathering Applications...", a state in which both the
    // bar and the text differ from those at opening.
    lockPage.companionStep();
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("pane", "lock-page-loading")));
    // The same page is used for both pictures, so the second also shows that nothing of the
    // loading panel stays behind on the screen.
    lockPage.completeLoading();
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("pane", "lock-page-tiles")));
}

} // namespace
} // namespace panetest

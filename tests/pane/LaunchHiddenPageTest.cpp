// The launch hidden applications page as the owner meets it: the stored hidden applications
// without the Newsstand folder, tiles with the lock badge only, the empty-list label, the
// launch request, and tiles that never keep the page alive.

#include "HidePagesTest.h"
#include "gfx/Font.h"
#include "support/Snapshot.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/ScrollView.h"

namespace panetest {
namespace {

namespace Key = kestrum::SettingsKey;

class LaunchHiddenPageTest : public HidePagesTest {
protected:
    static Value newsstand() { return folder("Newsstand", { "com.example.dailyherald" }); }
};

// The page shows the stored hidden applications, sorted, without the Newsstand folder; its
// tiles carry the lock badge and nothing else (no custom, no warning badge) and are never
// faded. It needs neither the companion nor a loading display.
TEST_F(LaunchHiddenPageTest, ShowsTheHiddenApplicationsWithTheLockBadgeOnly)
{
    launchSettings();
    fs().removeTree(kestrum::paths::companionDataFolder);
    auto page = hidePages.openLaunch(
        { { Key::HiddenApplications,
              Value::array({ app("weather", "com.apple.weather"), newsstand(),
                  app("Settings", "com.apple.Preferences"), app("Camera", "com.apple.camera") }) },
            { Key::Identifiers,
                Value::array({ lockEntry("com.apple.camera", "55"),
                    lockEntry("com.apple.Preferences", "1234") }) } });
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "Launch Hidden Apps");
    EXPECT_EQ(
        hidePages.shownNames(), (std::vector<std::string> { "Camera", "Settings", "weather" }));
    EXPECT_EQ(darwinPosts(kestrum::darwin::companionReloadInfo), 0);
    EXPECT_FALSE(topAlert());
    EXPECT_FALSE(page->noHiddenAppsLabel());

    struct Expected {
        const char* name;
        bool locked;
    };
    for (Expected expected : { Expected { "Camera", true }, Expected { "Settings", true },
             Expected { "weather", false } }) {
        SCOPED_TRACE(expected.name);
        auto tile = hidePages.shownTile(expected.name);
        ASSERT_TRUE(tile);
        EXPECT_EQ(static_cast<bool>(tile->lockBadge()), expected.locked);
        EXPECT_FALSE(tile->customBadge());
        EXPECT_FALSE(tile->warningBadge());
        EXPECT_EQ(tile->alpha(), 1.0) << "never faded, though hidden";
    }
}

// Nothing hidden, or only the Newsstand folder: an empty grid under the label.
TEST_F(LaunchHiddenPageTest, NothingToLaunchShowsTheLabel)
{
    struct Case {
        const char* what;
        std::optional<Value> hidden;
    };
    const Case cases[] = {
        { "no hidden list", std::nullopt },
        { "an empty list", Value::array() },
        { "only the Newsstand folder", Value::array({ newsstand(), newsstand() }) },
    };
    launchSettings();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        kestrum::SettingsStore::removeObjectForMyKey(std::string(Key::HiddenApplications));
        foundation::Dictionary extra;
        if (test.hidden)
            extra.emplace(Key::HiddenApplications, *test.hidden);
        auto page = hidePages.openLaunch(extra);
        ASSERT_TRUE(page);
        EXPECT_TRUE(hidePages.shownTiles().empty());
        auto label = page->noHiddenAppsLabel();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->superview(), page->view());
        EXPECT_EQ(page->view()->subviews().back(), label) << "over the scroll view";
        EXPECT_EQ(label->text(), "No Hidden Applications");
        EXPECT_EQ(label->frame(), gfx::Rect(0, 190, 320, 100));
        EXPECT_EQ(label->font(), gfx::Font::boldSystem(26));
        EXPECT_EQ(label->textColor(), gfx::Color::white());
        EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
        EXPECT_EQ(label->backgroundColor(), gfx::Color::clear());
        EXPECT_EQ(label->shadowColor(), gfx::Color::black());
        EXPECT_EQ(label->shadowOffset(), gfx::Size(2, 1));
        settingsNavigation()->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

// A tap writes LaunchThenDeleteAppID and asks the locker to start it, as often as the owner
// taps; the key stays. A record without a bundle identifier asks nothing.
TEST_F(LaunchHiddenPageTest, EachTapWritesTheKeyAndAsksForTheLaunch)
{
    launchSettings();
    Value nameless = Value::dict({ { "AppName", "Nameless" }, { "IsFolder", false } });
    auto page = hidePages.openLaunch({ { Key::HiddenApplications,
        Value::array({ app("Weather", "com.apple.weather"), nameless }) } });
    ASSERT_TRUE(page);

    hidePages.tapIcon(*hidePages.shownTile("Nameless"));
    EXPECT_FALSE(setting(Key::LaunchThenDeleteAppID));
    EXPECT_EQ(darwinPosts(launchHidden), 0);

    for (int tap = 1; tap <= 2; ++tap) {
        hidePages.tapIcon(*hidePages.shownTile("Weather"));
        EXPECT_EQ(setting(Key::LaunchThenDeleteAppID), Value("com.apple.weather"));
        EXPECT_EQ(darwinPosts(launchHidden), tap);
    }
    EXPECT_FALSE(application().topPanel()) << "no question";
    settingsNavigation()->popToRootViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_EQ(setting(Key::LaunchThenDeleteAppID), Value("com.apple.weather")) << "kept";
}

// The page keeps no list of its tiles and never detaches them: its tiles hold it weakly, so a
// tile kept past the page neither keeps it alive nor reaches it.
TEST_F(LaunchHiddenPageTest, TilesNeverKeepThePageAliveNorReachItAfterward)
{
    launchSettings();
    auto page = hidePages.openLaunch(
        { { Key::HiddenApplications, Value::array({ app("Weather", "com.apple.weather") }) } });
    ASSERT_TRUE(page);
    auto tile = hidePages.shownTile("Weather");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->page(), std::static_pointer_cast<kestrum::AppTilePage>(page));
    std::weak_ptr<KestrumShowAndLaunchHiddenApps> weak = page;
    page.reset();

    application().resignActive();
    runUntilIdle();
    EXPECT_FALSE(std::dynamic_pointer_cast<KestrumShowAndLaunchHiddenApps>(topPage()));
    EXPECT_FALSE(weak.lock()) << "the tile does not keep the page";
    EXPECT_FALSE(tile->page());
    tile->appButtonPressed();
    EXPECT_FALSE(setting(Key::LaunchThenDeleteAppID)) << "the tap reaches no page";
    EXPECT_EQ(darwinPosts(launchHidden), 0);
}

TEST_F(LaunchHiddenPageTest, SnapshotsOfTheTilesAndTheEmptyPage)
{
    launchSettings();
    auto page
        = hidePages.openLaunch({ { Key::HiddenApplications,
                                     Value::array({ app("Weather", "com.apple.weather"),
                                         app("Settings", "com.apple.Preferences"), newsstand() }) },
            { Key::Identifiers, Value::array({ lockEntry("com.apple.weather", "55") }) } });
    ASSERT_TRUE(page);
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("pane", "launch-hidden-tiles")));
    settingsNavigation()->popToRootViewControllerAnimated(false);
    runUntilIdle();

    ASSERT_TRUE(
        hidePages.openLaunch({ { Key::HiddenApplications, Value::array({ newsstand() }) } }));
    EXPECT_TRUE(testsupport::matchesGolden(ui::Renderer::renderScreen(application()),
        testsupport::goldenPath("pane", "launch-hidden-empty")));
}

} // namespace
} // namespace panetest

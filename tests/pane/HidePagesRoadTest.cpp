// Hiding applications end to end, with the companion and the locker stand-ins loaded into the
// home screen: the owner hides Weather and the Newsstand folder and both icons leave the home
// screen; Launch Hidden shows Weather alone and starts it, behind the locker's prompt while
// Weather is locked; "Unhide All" brings both icons back.

#include "HidePagesTest.h"
#include "HomeScreenRoad.h"
#include "ui/TextField.h"

namespace panetest {
namespace {

class HidePagesRoadTest : public HidePagesTest {
protected:
    static constexpr const char* weather = "com.apple.weather";
    static constexpr const char* springboard = HomeScreenRoad::springboard;

    void SetUp() override
    {
        HidePagesTest::SetUp();
        road.start();
    }

    // Settings in front with the home list's record: the main password "1234", LockSelf off.
    void startSettings(const foundation::Dictionary& extra = {})
    {
        launchSettings();
        device().bringToFront(apps::SettingsApp::bundleIdentifier);
        writeSettings({ { "UniversalPassword", "1234" }, { "SafetyWord", "secret" },
            { "FirstOpened", "yes" }, { "LockSelf", false } });
        if (!extra.empty())
            writeSettings(extra);
    }

    // Opens the pane and the row's page, and lets the companion answer when the page asks it.
    template <class Page> std::shared_ptr<Page> openAndLoad(const char* row)
    {
        openPane();
        auto tapped = lists().tapSpecifier(row);
        EXPECT_TRUE(tapped) << tapped.message;
        runUntilIdle();
        advance(1.65);
        return std::dynamic_pointer_cast<Page>(topPage());
    }

    // Back to Settings through its icon.
    void backToSettings()
    {
        road.tapIcon("Settings");
        ASSERT_EQ(device().frontApplication(), apps::SettingsApp::bundleIdentifier);
    }

    HomeScreenRoad road { [this]() -> device::Device& { return device(); } };
};

TEST_F(HidePagesRoadTest, HideLaunchAndUnhideAll)
{
    startSettings({ { "Identifiers", Value::array({ lockEntry(weather, "1234") }) } });

    auto hidePage = openAndLoad<KestrumHideAppsController>("Hide Applications");
    ASSERT_TRUE(hidePage);
    ASSERT_TRUE(topAlert() && topAlert()->title() == "Warning") << "the first opening's notice";
    topAlert()->clickButton(0);
    EXPECT_TRUE(hidePages.shownTile("Newsstand"));
    EXPECT_FALSE(hidePages.shownTile("Games")) << "another folder";
    ASSERT_TRUE(lockPage.tapTile("Weather"));
    settings.answerSheet("Would you like to hide Weather?", "Hide");
    ASSERT_TRUE(lockPage.tapTile("Newsstand"));
    settings.answerSheet("Would you like to hide Newsstand?", "Hide");

    road.pressHome();
    EXPECT_FALSE(road.iconShown("Weather"));
    EXPECT_FALSE(road.iconShown("Newsstand"));
    EXPECT_TRUE(road.iconShown("Camera"));

    backToSettings();
    auto launchPage = openAndLoad<KestrumShowAndLaunchHiddenApps>("Launch Hidden Applications");
    ASSERT_TRUE(launchPage);
    EXPECT_EQ(hidePages.shownNames(), std::vector<std::string> { "Weather" });
    ASSERT_TRUE(lockPage.tapTile("Weather"));
    runUntilIdle();
    EXPECT_EQ(device().frontApplication(), springboard) << "Settings left for the prompt";
    auto prompt = road.prompt();
    ASSERT_TRUE(prompt) << "Weather is locked";
    EXPECT_EQ(prompt->title(), "Weather");
    road.homeScreen().run([&] {
        ASSERT_TRUE(ui::Driver().typeText("1234"));
        ASSERT_TRUE(ui::Driver().tapControl("Open"));
    });
    runUntilIdle();
    EXPECT_EQ(device().frontApplication(), weather);

    road.pressHome();
    backToSettings();
    hidePage = openAndLoad<KestrumHideAppsController>("Hide Applications");
    ASSERT_TRUE(hidePage);
    EXPECT_FALSE(topAlert()) << "the notice came once";
    ASSERT_TRUE(driver().tapControl("Unhide All"));
    settings.answerSheet("Would you like to unhide all of your applications?", "Show All");

    road.pressHome();
    EXPECT_TRUE(road.iconShown("Weather"));
    EXPECT_TRUE(road.iconShown("Newsstand"));
}

} // namespace
} // namespace panetest

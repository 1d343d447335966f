// Hiding applications end to end, with the companion and the locker stand-ins loaded into the
// home screen: the owner hides Weather and the Newsstand folder and both icons leave the home
// screen; Launch Hidden shows Weather alone and starts it, behind the locker's prompt while
// Weather is locked; "Unhide All" brings both icons back.

#include "HomeScreenRoadTest.h"
#include "ui/TextField.h"

namespace panetest {
namespace {

class HidePagesRoadTest : public HomeScreenRoadTest {
protected:
    static constexpr const char* weather = "com.apple.weather";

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
        tapOnHomeScreen("Settings");
        ASSERT_EQ(device().frontApplication(), apps::SettingsApp::bundleIdentifier);
    }
};

TEST_F(HidePagesRoadTest, HideLaunchAndUnhideAll)
{
    startSettings({ { "Identifiers", Value::array({ lockEntry(weather, "1234") }) } });

    auto hidePage = openAndLoad<KestrumHideAppsController>("Hide Applications");
    ASSERT_TRUE(hidePage);
    ASSERT_TRUE(topAlert() && topAlert()->title() == "Warning") << "the first opening's notice";
    topAlert()->clickButton(0);
    EXPECT_TRUE(shownTile("Newsstand"));
    EXPECT_FALSE(shownTile("Games")) << "another folder";
    ASSERT_TRUE(tapTile("Weather"));
    answerSheet("Would you like to hide Weather?", "Hide");
    ASSERT_TRUE(tapTile("Newsstand"));
    answerSheet("Would you like to hide Newsstand?", "Hide");

    leaveSettings();
    EXPECT_FALSE(iconShown("Weather"));
    EXPECT_FALSE(iconShown("Newsstand"));
    EXPECT_TRUE(iconShown("Camera"));

    backToSettings();
    auto launchPage = openAndLoad<KestrumShowAndLaunchHiddenApps>("Launch Hidden Applications");
    ASSERT_TRUE(launchPage);
    EXPECT_EQ(shownNames(), std::vector<std::string> { "Weather" });
    ASSERT_TRUE(tapTile("Weather"));
    runUntilIdle();
    EXPECT_EQ(device().frontApplication(), springboard) << "Settings left for the prompt";
    auto prompt = homeScreenPrompt();
    ASSERT_TRUE(prompt) << "Weather is locked";
    EXPECT_EQ(prompt->title(), "Weather");
    homeScreen().run([&] {
        ASSERT_TRUE(ui::Driver().typeText("1234"));
        ASSERT_TRUE(ui::Driver().tapControl("Open"));
    });
    runUntilIdle();
    EXPECT_EQ(device().frontApplication(), weather);

    leaveSettings();
    backToSettings();
    hidePage = openAndLoad<KestrumHideAppsController>("Hide Applications");
    ASSERT_TRUE(hidePage);
    EXPECT_FALSE(topAlert()) << "the notice came once";
    ASSERT_TRUE(driver().tapControl("Unhide All"));
    answerSheet("Would you like to unhide all of your applications?", "Show All");

    leaveSettings();
    EXPECT_TRUE(iconShown("Weather"));
    EXPECT_TRUE(iconShown("Newsstand"));
}

} // namespace
} // namespace panetest

// The road of a custom password, end to end, with the companion and the locker stand-ins loaded
// into the home screen: the owner locks Notes and Maps on the lock page, creates the password
// "2468", moves Notes into its group and saves; on the home screen Notes opens only with "2468"
// and Maps only with the main password.

#include "CustomPasswordsTest.h"
#include "HomeScreenRoad.h"

#include <gmock/gmock.h>

namespace panetest {
namespace {

class CustomPasswordsRoadTest : public CustomPasswordsTest {
protected:
    void SetUp() override
    {
        CustomPasswordsTest::SetUp();
        road.start();
    }

    // Locks the applications on the lock page, the way the owner does, and goes back to the
    // home list.
    void lockOnTheLockPage(std::initializer_list<const char*> names)
    {
        auto tapped = lists().tapSpecifier("Lock Applications");
        ASSERT_TRUE(tapped) << tapped.message;
        // The companion's six steps and its list, then the tiles fade in.
        advance(1.7);
        auto page = lockPage.page();
        ASSERT_TRUE(page && !page->waitHud()) << "the lock page shows its tiles";
        for (const char* name : names) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(lockPage.tapTile(name));
            ASSERT_TRUE(driver().tapControl("Lock"));
            runUntilIdle();
        }
        settingsNavigation()->popViewControllerAnimated(false);
        runUntilIdle();
    }

    // Taps the icon and answers the locker's prompt with each password in turn; answers
    // whether the application is in front at the end.
    bool opensWith(const std::string& name, const std::string& bundleID,
        std::initializer_list<std::string> passwords)
    {
        road.tapIcon(name);
        for (const auto& password : passwords) {
            if (!road.prompt())
                return false;
            road.answerPrompt(password, "Open");
        }
        return device().frontApplication() == bundleID && !road.prompt();
    }

    HomeScreenRoad road { [this]() -> device::Device& { return device(); } };
};

TEST_F(CustomPasswordsRoadTest, NotesOpensOnlyWithItsCustomPasswordAndMapsWithTheMainOne)
{
    launchSettings();
    device().bringToFront(apps::SettingsApp::bundleIdentifier);
    openHomeList("1234");
    lockOnTheLockPage({ "Notes", "Maps" });

    ASSERT_TRUE(lists().tapSpecifier("Custom Passwords"));
    auto page = customPage();
    ASSERT_TRUE(page);
    enterPassword("1234");
    createPassword("2468");
    ASSERT_THAT(headers(page), testing::ElementsAre("2468", "1234"));
    ASSERT_TRUE(driver().moveRow("Notes", { 1, 0 }));
    pressBarButton("Save");
    ASSERT_FALSE(customPage());

    road.pressHome();
    EXPECT_TRUE(opensWith("Notes", notes, { "1234", "2468" }))
        << "the main password is refused, the custom one opens Notes";
    road.pressHome();
    EXPECT_FALSE(opensWith("Maps", maps, { "2468" })) << "the custom password does not open Maps";
    road.answerPrompt("1234", "Open");
    EXPECT_EQ(device().frontApplication(), maps);
}

} // namespace
} // namespace panetest

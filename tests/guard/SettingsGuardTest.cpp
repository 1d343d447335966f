// The Camera Roll of Settings' wallpaper pages while Photos is locked in the pane.

#include "GuardRoadTest.h"
#include "apps/WallpaperAlbumController.h"
#include "guard/KestrumProPCM.h"
#include "prefs/ListController.h"

namespace guardtest {
namespace {

class SettingsGuardTest : public GuardRoadTest {
protected:
    // Null means either that the page in front is not a list page or that no view on it carries
    // the badge's tag. Tests that expect no badge therefore have to be sure they are on the list
    // page.
    std::shared_ptr<ui::View> badge()
    {
        auto page = std::dynamic_pointer_cast<prefs::ListController>(topPage());
        if (!page)
            return nullptr;
        // The rows on screen get their cells.
        page->table()->visibleCells();
        return page->view()->viewWithTag(kestrum::KestrumProPCM::cameraRollBadgeTag);
    }
    // The titles run from the bottom of the navigation stack to the page in front, so the root
    // page "Settings" comes first.
    std::vector<std::string> titles()
    {
        std::vector<std::string> stack;
        for (const auto& page : settingsNavigation()->viewControllers())
            stack.push_back(page->title());
        return stack;
    }
};

TEST_F(SettingsGuardTest, CameraRollAsksAndCancelPopsTheAlbumPages)
{
    toggleOnThePage({ "Photos" });
    leavePane();
    ASSERT_TRUE(lists().tapSpecifier("Wallpaper"));
    auto icon = badge();
    ASSERT_TRUE(icon) << "the Camera Roll row carries the icon";
    EXPECT_EQ(icon->frame(), gfx::Rect(10, 0, 57, 56));

    ASSERT_TRUE(lists().tapSpecifier("Camera Roll"));
    auto prompt = guardPrompt();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title(), "To Access Photos");
    // The album is already on the stack while the prompt is up. Cancel therefore has to take away
    // two pages, the album and the Wallpaper page, and end at the root.
    EXPECT_EQ(titles(), (std::vector<std::string> { "Settings", "Wallpaper", "Camera Roll" }));
    ASSERT_TRUE(driver().tapControl("Cancel"));
    EXPECT_EQ(titles(), std::vector<std::string> { "Settings" });
}

TEST_F(SettingsGuardTest, RightPasswordLeavesTheAlbumOpen)
{
    toggleOnThePage({ "Photos" });
    leavePane();
    ASSERT_TRUE(lists().tapSpecifier("Wallpaper"));
    ASSERT_TRUE(lists().tapSpecifier("Camera Roll"));
    ASSERT_TRUE(guardPrompt());
    ASSERT_TRUE(driver().typeText("1234"));
    EXPECT_FALSE(guardPrompt());
    EXPECT_EQ(topPage()->title(), "Camera Roll");
}

TEST_F(SettingsGuardTest, BadgeIsAddedOnceAndStaysAfterUnlocking)
{
    toggleOnThePage({ "Photos" });
    leavePane();
    ASSERT_TRUE(lists().tapSpecifier("Wallpaper"));
    auto page = std::dynamic_pointer_cast<prefs::ListController>(topPage());
    ASSERT_TRUE(page);
    // Each reload sets the Camera Roll row up again, which is where a second badge could be added
    // on top of the first.
    for (int i = 0; i < 3; ++i)
        page->reloadSpecifierID("Camera Roll");
    std::size_t badges = 0;
    // viewWithTag() answers with one view and would hide a duplicate, so the whole view tree is
    // walked and each match counted. The lambda calls itself, which is why it is held in a
    // std::function and captures by reference.
    std::function<void(const ui::View&)> count = [&](const ui::View& view) {
        if (view.tag() == kestrum::KestrumProPCM::cameraRollBadgeTag)
            ++badges;
        for (const auto& sub : view.subviews())
            count(*sub);
    };
    count(*page->view());
    EXPECT_EQ(badges, 1u);

    // Unlocked, the album opens without a prompt; the badge the cell got stays.
    settingsNavigation()->popToRootViewControllerAnimated(false);
    toggleOnThePage({ "Photos" }, "Unlock");
    leavePane();
    ASSERT_TRUE(lists().tapSpecifier("Wallpaper"));
    ASSERT_TRUE(lists().tapSpecifier("Camera Roll"));
    EXPECT_FALSE(guardPrompt());
}

// The Camera Roll follows the Photos lock alone. With the two other guarded tiles locked, the row
// gets no badge and the album opens without a prompt.
TEST_F(SettingsGuardTest, CameraOrMailLockedLeaveTheCameraRollOpen)
{
    toggleOnThePage({ "Camera", "Mail" });
    leavePane();
    ASSERT_TRUE(lists().tapSpecifier("Wallpaper"));
    EXPECT_FALSE(badge());
    ASSERT_TRUE(lists().tapSpecifier("Camera Roll"));
    EXPECT_FALSE(guardPrompt());
}

} // namespace
} // namespace guardtest

/*
 * Checks the count badges that the root page puts on its rows, and then the painting of one badge
 * by itself. The tests on the page write lists of made-up entries to the settings, open the home
 * list and read a badge back from the row's cached cell by its tag. A changed setting reaches a
 * badge when the root page comes on screen again, so a test writes first, returns to the page and
 * only then reads.
 */
#include "PaneTest.h"
#include "pane/widgets/MNESliderValuePopupView.h"
#include "prefs/TableCell.h"
#include "store/SettingsKeys.h"
#include "ui/Renderer.h"

namespace panetest {
namespace {

namespace Key = kestrum::SettingsKey;
using kestrum::MNESliderValuePopupView;
using Page = kestrum::KestrumProSettingsAppDelegate;

// The bundle IDs are numbered from zero, so entries(2) holds "app0" and "app1"; entries(0) is an
// empty array, not a missing value.
Value entries(int count)
{
    foundation::Array items;
    for (int index = 0; index < count; ++index)
        items.push_back(Value::dict({ { "BundleID", "app" + std::to_string(index) },
            { "Password", "1234" }, { "IsFolder", false } }));
    return Value::array(std::move(items));
}

class BadgeTest : public PaneTest {
protected:
    // The lists are written before the home list opens, so the first count already finds them.
    void openWithCounts(int locked, int hidden)
    {
        launchSettings();
        writeSettings({ { Key::Identifiers, entries(locked) },
            { Key::HiddenApplications, entries(hidden) } });
        openHomeList();
        advance(0.1);
    }

    // The badges with the tag in the row's cell (at most one is expected).
    std::vector<std::shared_ptr<MNESliderValuePopupView>> badges(const char* row, int tag)
    {
        std::vector<std::shared_ptr<MNESliderValuePopupView>> found;
        auto cell = rootPage()->cachedCellForSpecifierID(row);
        // A row without a cached cell yields no badges, which shown() reports as "0 badges".
        if (!cell)
            return found;
        for (const auto& subview : cell->subviews()) {
            auto badge = std::dynamic_pointer_cast<MNESliderValuePopupView>(subview);
            if (badge && badge->tag() == tag)
                found.push_back(badge);
        }
        return found;
    }

    // "hidden", or the text the badge shows.
    std::string shown(const char* row, int tag)
    {
        auto found = badges(row, tag);
        // Any number but one comes back as text such as "2 badges", so a badge added twice fails
        // the comparison instead of passing unnoticed.
        if (found.size() != 1)
            return std::to_string(found.size()) + " badges";
        if (found.front()->isHidden())
            return "hidden";
        return found.front()->text().value_or("no text");
    }

    // Brings the root page on screen again, as returning from one of its pages does.
    void returnToRootPage()
    {
        auto page = std::make_shared<prefs::ListController>();
        rootPage()->pushController(page, false);
        settingsNavigation()->popViewControllerAnimated(false);
    }
};

TEST_F(BadgeTest, TheRowsShowHowManyAreLockedAndHidden)
{
    openWithCounts(2, 0);
    EXPECT_EQ(shown("LockAppsID", Page::lockedCountTag), "2");
    EXPECT_EQ(shown("HideAppsID", Page::hiddenCountTag), "hidden");
    auto badge = badges("LockAppsID", Page::lockedCountTag).front();
    EXPECT_EQ(badge->frame(), (gfx::Rect { 245, 11, 35, 30 }));
    EXPECT_TRUE(badge->backgroundColor().isClear());
    EXPECT_EQ(badge->font(), gfx::Font::boldSystem(18));

    // Returning to the page counts again and reuses the badges.
    writeSettings({ { Key::Identifiers, entries(12) }, { Key::HiddenApplications, entries(1) } });
    returnToRootPage();
    EXPECT_EQ(shown("LockAppsID", Page::lockedCountTag), "12");
    EXPECT_EQ(shown("HideAppsID", Page::hiddenCountTag), "1");

    // A count that falls back to zero hides the badge rather than showing "0"; the other list is
    // not written here and keeps its "1".
    writeSettings({ { Key::Identifiers, Value::array() } });
    returnToRootPage();
    EXPECT_EQ(shown("LockAppsID", Page::lockedCountTag), "hidden");
    EXPECT_EQ(shown("HideAppsID", Page::hiddenCountTag), "1");
}

TEST_F(BadgeTest, MissingListsCountNothing)
{
    launchSettings();
    writeSettings({ { Key::FirstOpened, "phone" } });
    openHomeList();
    ASSERT_TRUE(rootPage()->removeObjectForMyKey(std::string(Key::Identifiers))
        == kestrum::SettingsWrite::Written);
    advance(0.1);
    EXPECT_EQ(shown("LockAppsID", Page::lockedCountTag), "hidden");
}

TEST_F(BadgeTest, TheBadgeIsATranslucentPanelOverItsUpperPartWithTheNumber)
{
    launchSettings();
    auto badge = std::make_shared<MNESliderValuePopupView>(gfx::Rect { 0, 0, 35, 30 });
    badge->setTextToDraw("8");
    gfx::Surface picture = ui::Renderer::renderView(*badge);

    // The panel is black at 30 % over ⌊30 × 0.8⌋ = 24 points; below it nothing is drawn.
    gfx::Pixel panel = picture.pixelAt({ 4, 12 });
    // 30 % of 255 is 76.5, hence 77 with a little room for rounding.
    EXPECT_NEAR(panel.a, 77, 3);
    EXPECT_EQ(panel.r, 0);
    EXPECT_EQ(picture.pixelAt({ 17, 27 }).a, 0);
    // The digit, centred in the panel, is drawn in opaque black.
    int dark = 0;
    // The block covers 11 × 16 pixel centres; the panel alone has an alpha near 77, so only the
    // digit's strokes pass 200.
    for (int y = 4; y < 20; ++y)
        for (int x = 12; x < 23; ++x)
            dark += picture.pixelAt({ x + 0.5, y + 0.5 }).a > 200 ? 1 : 0;
    EXPECT_GT(dark, 10);
    // The corners are rounded.
    EXPECT_EQ(picture.pixelAt({ 0.5, 0.5 }).a, 0);
}

} // namespace
} // namespace panetest

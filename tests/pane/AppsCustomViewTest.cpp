/*
 * Checks a single application tile: its parts and badges, how it reads the lock and hidden state
 * from the settings, and how it answers notices and taps. Most tests write settings, make a tile
 * on a recording page of some kind, act on it and compare the badges shown, the transparency and
 * the calls the page wrote down. A tile reads its state when made and again on notices that
 * concern it, so tests that change the settings afterwards must post a notice, or tap on the hide
 * page, before they see a change. Tiles hold their page weakly, so a test that expects calls keeps
 * the page itself.
 */
#include "AppTileTest.h"
#include "pane/model/PaneNotifications.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace panetest {
namespace {

using Kind = AppTilePage::Kind;
namespace notifications = kestrum::notifications;

// The badges a tile shows, in the order they lie: "custom warning lock", "" for none.
std::string shownBadges(const AppsCustomView& tile)
{
    std::string shown;
    // A badge counts when it exists, is not hidden and lies directly in this tile. Checking all
    // three lets the tests ignore whether a missing badge was never made, was hidden or was taken
    // out.
    auto add = [&](const std::shared_ptr<ui::ImageView>& badge, const char* name) {
        if (badge && !badge->isHidden() && badge->superview().get() == &tile)
            shown += (shown.empty() ? "" : " ") + std::string(name);
    };
    add(tile.customBadge(), "custom");
    add(tile.warningBadge(), "warning");
    add(tile.lockBadge(), "lock");
    return shown;
}

// A touch down and up at the point of the tile, on whatever takes touches there.
void touch(AppsCustomView& tile, gfx::Point point)
{
    auto hit = tile.hitTest(point);
    // A failed ASSERT leaves this helper but not the calling test, which then fails on its own
    // checks of what the touch should have done.
    ASSERT_TRUE(hit) << "nothing takes the touch";
    ASSERT_TRUE(hit->touchBegan(point));
    hit->touchEnded(point);
}

class AppsCustomViewTest : public AppTileTest {
protected:
    // Settings must be running before the tests write settings and make tiles, since the tiles
    // read the settings record there.
    void SetUp() override
    {
        AppTileTest::SetUp();
        launchSettings();
    }
};

TEST_F(AppsCustomViewTest, PartsLieWhereTheTileDrawsThem)
{
    // Phone is a warning application, and "9999" differs from the main password. Locked like this
    // on the lock page it shows all three badges at once, so each can be measured.
    writeSettings({ { "UniversalPassword", "1234" },
        { "Identifiers", Value::array({ lockEntry("com.apple.mobilephone", "9999") }) } });
    auto page = makePage(Kind::LockApplications);
    auto tile = makeTile(app("Phone", "com.apple.mobilephone"), page);

    EXPECT_EQ(tile->objectClass().name(), "AppsCustomView");
    EXPECT_TRUE(tile->isKindOfClass("UIView"));
    // ASSERT, because the checks below dereference all three badges.
    ASSERT_EQ(shownBadges(*tile), "custom warning lock");
    // Added in this order, so the lock badge lies on top.
    const std::vector<std::shared_ptr<ui::View>> parts { tile->iconButton(), tile->nameLabel(),
        tile->customBadge(), tile->warningBadge(), tile->lockBadge() };
    EXPECT_EQ(tile->subviews(), parts);

    struct Expected {
        std::shared_ptr<ui::View> part;
        gfx::Rect frame;
        int tag;
    };
    // The custom badge starts at -3, -2 and the lock badge ends at 36 + 29 = 65, so both stick out
    // of the 60 point wide icon. The warning badge, from 15 to 45, is centred across it.
    const Expected expected[] = {
        { tile->iconButton(), { 0, 0, 60, 60 }, 0 },
        { tile->nameLabel(), { 0, 60, 60, 15 }, 0 },
        { tile->customBadge(), { -3, -2, 18, 18 }, 57701 },
        { tile->warningBadge(), { 15, 13, 30, 30 }, 0 },
        { tile->lockBadge(), { 36, 33, 29, 29 }, 11332 },
    };
    for (const auto& [part, frame, tag] : expected) {
        EXPECT_EQ(part->frame(), frame);
        EXPECT_EQ(part->tag(), tag);
    }
    for (const auto& [badge, file] : { std::pair { tile->customBadge(), "KestrumPassword.png" },
             std::pair { tile->warningBadge(), "KestrumWarning.png" },
             std::pair { tile->lockBadge(), "KestrumLock2.png" } }) {
        ASSERT_TRUE(badge->image()) << file << " is in the bundle";
        EXPECT_EQ(badge->image()->path(), std::string(kestrum::paths::paneBundle) + "/" + file);
        // With touches switched off, a tap on a badge goes through to the icon button beneath it.
        EXPECT_FALSE(badge->isUserInteractionEnabled());
        EXPECT_TRUE(badge->backgroundColor().isClear());
    }

    auto label = tile->nameLabel();
    EXPECT_EQ(label->text(), "Phone");
    EXPECT_EQ(label->font().size(), 12);
    EXPECT_TRUE(label->font().isBold());
    EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(label->textColor(), gfx::Color::white());
    EXPECT_TRUE(label->backgroundColor().isClear());
    EXPECT_EQ(label->shadowColor(), gfx::Color::black());
    EXPECT_EQ(label->shadowOffset(), (gfx::Size { 1, 2 }));

    ASSERT_TRUE(tile->iconButton()->image());
    EXPECT_EQ(tile->iconButton()->image()->path(), std::string(iconFolder) + "/Phone.png");
}

TEST_F(AppsCustomViewTest, BadgesAndTransparencyFollowThePage)
{
    auto notes = app("Notes");
    writeSettings({ { "UniversalPassword", "1234" },
        { "Identifiers",
            Value::array({ lockEntry("com.example.Mail"), lockEntry("com.example.Photos", "9999"),
                lockEntry("com.example.Phone"), lockEntry("com.example.Cydia", "9999") }) },
        { "HiddenApplications", Value::array({ notes }) } });
    struct Case {
        Kind kind;
        const char* name;
        const char* badges;
        double alpha;
    };
    // The custom badge belongs to the lock page alone, and the warning badge to the lock and hide
    // pages. Cydia, locked with its own password, therefore goes from three badges to two to one
    // across the three kinds. Settings has no lock entry and shows just the warning. The hidden
    // Notes is half transparent except on the launch-hidden page.
    const Case cases[] = {
        { Kind::LockApplications, "Mail", "lock", 1 },
        { Kind::LockApplications, "Photos", "custom lock", 1 },
        { Kind::LockApplications, "Phone", "warning lock", 1 },
        { Kind::LockApplications, "Cydia", "custom warning lock", 1 },
        { Kind::LockApplications, "Settings", "warning", 1 },
        { Kind::LockApplications, "Notes", "", 0.5 },
        { Kind::HideApplications, "Photos", "lock", 1 },
        { Kind::HideApplications, "Cydia", "warning lock", 1 },
        { Kind::HideApplications, "Notes", "", 0.5 },
        { Kind::LaunchHiddenApplications, "Photos", "lock", 1 },
        { Kind::LaunchHiddenApplications, "Cydia", "lock", 1 },
        { Kind::LaunchHiddenApplications, "Notes", "", 1 },
    };
    for (const auto& test : cases) {
        // A tile made alone and one made from the shared read of a page load take different ways
        // to the settings and must end up the same.
        for (bool inPageLoad : { false, true }) {
            SCOPED_TRACE(std::string(test.name) + " on page kind "
                + std::to_string(static_cast<int>(test.kind))
                + (inPageLoad ? ", in a page load" : ", alone"));
            auto tile = makeTile(app(test.name), makePage(test.kind), inPageLoad);
            EXPECT_EQ(shownBadges(*tile), test.badges);
            EXPECT_EQ(tile->alpha(), test.alpha);
            // The page was a temporary that nothing else holds, and the tile keeps it weakly, so
            // it is already gone here. The tile must answer for its kind from what it noted when
            // it was made.
            EXPECT_EQ(tile->isAllAppsController(), test.kind == Kind::LockApplications);
            EXPECT_EQ(tile->isHideAppsController(), test.kind == Kind::HideApplications);
            EXPECT_EQ(
                tile->isLaunchHiddenAppsController(), test.kind == Kind::LaunchHiddenApplications);
        }
    }
}

// Fields are compared as their "%@" texts; records and settings of the wrong shape are read
// without failing.
TEST_F(AppsCustomViewTest, ReadsRecordsAndSettingsAsText)
{
    struct Case {
        const char* what;
        foundation::Dictionary settings;
        Value record;
        const char* badges;
        bool custom;
    };
    // Both fields are Values, so that a case can store a number where a text is usual.
    auto entry = [](Value bundleID, Value password) {
        return Value::dict(
            { { "BundleID", std::move(bundleID) }, { "Password", std::move(password) } });
    };
    // Each case has one oddity that would change the badges if it were misread. The number 1234
    // must equal the main password "1234", or the tile would show custom. With entries "1234" and
    // "9999" for one identifier, the first gives a plain lock. The text "a" among the identifiers
    // is passed over, and the record after it, with "5555", gives custom and lock.
    const Case cases[] = {
        { "identifiers compare as text",
            { { "UniversalPassword", "1234" },
                { "Identifiers", Value::array({ entry("42", "1234") }) } },
            Value::dict({ { "AppName", "Numbered" }, { "BundleID", 42 } }), "lock", false },
        { "passwords compare as text",
            { { "UniversalPassword", "1234" },
                { "Identifiers", Value::array({ entry("a", 1234) }) } },
            Value::dict({ { "AppName", "A" }, { "BundleID", "a" } }), "lock", false },
        { "the first entry of the identifier decides",
            { { "UniversalPassword", "1234" },
                { "Identifiers", Value::array({ entry("a", "1234"), entry("a", "9999") }) } },
            Value::dict({ { "AppName", "A" }, { "BundleID", "a" } }), "lock", false },
        { "without a main password an empty entry password is not custom",
            { { "Identifiers", Value::array({ entry("a", "") }) } },
            Value::dict({ { "AppName", "A" }, { "BundleID", "a" } }), "lock", false },
        { "entries that are no records are skipped",
            { { "UniversalPassword", "1234" },
                { "Identifiers", Value::array({ Value("a"), entry("a", "5555") }) } },
            Value::dict({ { "AppName", "A" }, { "BundleID", "a" } }), "custom lock", true },
        { "identifiers that are no array lock nothing",
            { { "UniversalPassword", "1234" }, { "Identifiers", "a" } },
            Value::dict({ { "AppName", "A" }, { "BundleID", "a" } }), "", false },
        { "a name of the wrong type is its text",
            { { "UniversalPassword", "1234" }, { "Identifiers", Value::array() } },
            Value::dict({ { "AppName", 7 } }), "", false },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Both keys are cleared because not every case sets both. The case without a main password
        // must not meet the "1234" of the case before it, or its empty entry password would count
        // as custom.
        for (const char* key : { "Identifiers", "UniversalPassword" })
            kestrum::SettingsStore::removeObjectForMyKey(key);
        writeSettings(test.settings);
        for (bool inPageLoad : { false, true }) {
            SCOPED_TRACE(inPageLoad ? "in a page load" : "alone");
            auto tile = makeTile(test.record, makePage(Kind::LockApplications), inPageLoad);
            EXPECT_EQ(shownBadges(*tile), test.badges);
            EXPECT_EQ(tile->isCustom(), test.custom);
            // The label is compared with the field's text, so the name 7 must read "7".
            EXPECT_EQ(tile->nameLabel()->text(), test.record.get("AppName").description());
        }
    }
}

TEST_F(AppsCustomViewTest, LockNoticeRedrawsOnlyTheNamedTileOfTheLockPage)
{
    writeSettings({ { "UniversalPassword", "1234" },
        { "Identifiers", Value::array({ lockEntry("com.example.Photos", "9999") }) } });
    auto lockPage = makePage(Kind::LockApplications);
    auto camera = makeTile(app("Camera"), lockPage);
    auto photos = makeTile(app("Photos"), lockPage);
    // A tile of the same application on the hide page. It hears the same notice with the same name
    // and must not change, which shows that the kind of page counts as well as the name.
    auto hiddenPageCamera = makeTile(app("Camera"), makePage(Kind::HideApplications));
    ASSERT_EQ(shownBadges(*camera), "");
    ASSERT_EQ(shownBadges(*photos), "custom lock");

    // Camera is locked in the settings from here on, but its tile keeps its old look until a
    // notice names it.
    writeSettings({ { "Identifiers",
        Value::array(
            { lockEntry("com.example.Camera"), lockEntry("com.example.Photos", "9999") }) } });
    postNotice(notifications::reloadAppLockedOrNot, Value("Photos"));
    // A notice without an object names no tile, and the lock page does not take it as a call to
    // redraw everything.
    postNotice(notifications::reloadAppLockedOrNot);
    EXPECT_EQ(shownBadges(*camera), "") << "a notice naming another tile, or none, changes nothing";
    postNotice(notifications::reloadAppLockedOrNot, Value("Camera"));
    EXPECT_EQ(shownBadges(*camera), "lock");
    EXPECT_EQ(shownBadges(*hiddenPageCamera), "") << "only lock page tiles redraw";

    // Unlocks both. Each tile needs its own notice, because a lock notice reaches one name at a
    // time.
    writeSettings({ { "Identifiers", Value::array() } });
    for (const char* name : { "Camera", "Photos" })
        postNotice(notifications::reloadAppLockedOrNot, Value(name));
    EXPECT_EQ(shownBadges(*camera), "");
    EXPECT_EQ(shownBadges(*photos), "") << "unlocking hides the custom badge too";

    // Locked again: the lock badge shows again, the same one.
    auto badge = camera->lockBadge();
    writeSettings({ { "Identifiers", Value::array({ lockEntry("com.example.Camera") }) } });
    postNotice(notifications::reloadAppLockedOrNot, Value("Camera"));
    EXPECT_EQ(shownBadges(*camera), "lock");
    // The badge hidden by the unlocking comes back instead of a second one being laid over it.
    EXPECT_EQ(camera->lockBadge(), badge);
}

TEST_F(AppsCustomViewTest, HiddenNoticeRefreshesTheNamedTileOrAllOfTheHidePage)
{
    auto camera = app("Camera");
    auto mail = app("Mail");
    auto hidePage = makePage(Kind::HideApplications);
    auto hideCamera = makeTile(camera, hidePage);
    auto hideMail = makeTile(mail, hidePage);
    // Made while nothing is hidden, so it starts fully opaque. The notice for Camera below must
    // leave it so, although the settings then hide Camera.
    auto lockCamera = makeTile(camera, makePage(Kind::LockApplications));

    writeSettings({ { "HiddenApplications", Value::array({ camera }) } });
    // Camera is already hidden in the settings, but this notice names Mail, so Camera's tile must
    // not read them yet.
    postNotice(notifications::reloadAppHiddenOrNot, Value("Mail"));
    EXPECT_EQ(hideCamera->alpha(), 1);
    postNotice(notifications::reloadAppHiddenOrNot, Value("Camera"));
    EXPECT_EQ(hideCamera->alpha(), 0.5);
    EXPECT_TRUE(hideCamera->getIfAppIsHidden());
    EXPECT_EQ(lockCamera->alpha(), 1) << "only hide page tiles refresh";

    writeSettings({ { "HiddenApplications", Value::array({ camera, mail }) } });
    // "ReloadAll" in place of a name reaches every tile of the hide page, so Mail turns half
    // transparent without being named.
    postNotice(notifications::reloadAppHiddenOrNot, Value("ReloadAll"));
    EXPECT_EQ(hideMail->alpha(), 0.5);

    // Hidden by name: a stored record with the tile's name hides it, whatever else it holds.
    writeSettings({ { "HiddenApplications",
        Value::array({ Value::dict({ { "AppName", "Camera" } }), Value("Mail") }) } });
    postNotice(notifications::reloadAppHiddenOrNot, Value("ReloadAll"));
    EXPECT_EQ(hideCamera->alpha(), 0.5);
    // Mail becomes opaque again: the stored text "Mail" is no record and hides nothing, and a
    // refresh also undoes an earlier hidden state.
    EXPECT_EQ(hideMail->alpha(), 1);
}

TEST_F(AppsCustomViewTest, TapFlashesTheTileAndReportsToItsPage)
{
    // Phone and Settings are both warning applications, but Phone alone is locked. On the lock
    // page this decides the call: the unlocked Settings leads to showError, the locked Phone to
    // applicationsAlert like any other application.
    writeSettings({ { "UniversalPassword", "1234" },
        { "Identifiers", Value::array({ lockEntry("com.example.Phone") }) } });
    struct Case {
        Kind kind;
        const char* name;
        const char* call; // nothing for none
        double alphaAfter; // the hide page reads the hidden state again after the flash
    };
    // The error belongs to the lock page: on the hide page the same Settings is reported like any
    // other application, together with its hidden state. A page of kind Other gets no call, yet
    // the tile still flashes.
    const Case cases[] = {
        { Kind::LockApplications, "Settings", "showError Settings", 0.5 },
        { Kind::LockApplications, "Phone", "applicationsAlert Phone", 0.5 },
        { Kind::LockApplications, "Camera", "applicationsAlert Camera", 0.5 },
        { Kind::HideApplications, "Settings", "buttonWasHitWithHidden Settings shown", 1 },
        { Kind::LaunchHiddenApplications, "Camera", "buttonWasHit Camera", 0.5 },
        { Kind::Other, "Camera", nullptr, 0.5 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.call ? test.call : "no call");
        auto page = makePage(test.kind);
        auto tile = makeTile(app(test.name), page);
        // Set by hand to a value the settings do not give, since nothing is hidden here. It shows
        // that the flash returns to the tile's earlier transparency and not simply to 1.
        tile->setAlpha(0.5);
        // Clears what earlier cases left, so that the single animation counted below is this tap's
        // flash.
        application().clearAnimations();
        // On the lock badge's corner: the badges take no touches, the icon does.
        touch(*tile, { 50, 45 });
        // On a kind without a call the expected list is empty, so a stray call fails as well as a
        // missing one.
        EXPECT_EQ(page->calls,
            test.call ? std::vector<std::string> { test.call } : std::vector<std::string> {});

        // The flash: gone at once, back to where it was over half a second.
        ASSERT_EQ(application().animations().size(), 1u);
        const auto& flash = *application().animations().front();
        EXPECT_EQ(flash.duration(), 0.5);
        ASSERT_EQ(flash.changes().size(), 1u);
        EXPECT_EQ(flash.changes().front().fromAlpha, 0);
        EXPECT_EQ(flash.changes().front().toAlpha, 0.5);
        // On the hide page the flash still aims at 0.5, but the tile ends at 1: the hidden state
        // is read again after the flash is set up, and Settings is not hidden.
        EXPECT_EQ(tile->alpha(), test.alphaAfter);
    }
}

// The hide page is told the hidden state as the settings file has it at the tap.
TEST_F(AppsCustomViewTest, HidePageTapReadsTheHiddenStateFirst)
{
    auto camera = app("Camera");
    auto page = makePage(Kind::HideApplications);
    auto tile = makeTile(camera, page);
    // Written after the tile was made and without a notice, so the tile still looks shown. The tap
    // itself has to read the settings, or the page would be told "shown".
    writeSettings({ { "HiddenApplications", Value::array({ camera }) } });
    touch(*tile, { 30, 30 });
    EXPECT_EQ(page->calls, std::vector<std::string> { "buttonWasHitWithHidden Camera hidden" });
    // The reading at the tap also brings the tile's own look up to date.
    EXPECT_EQ(tile->alpha(), 0.5);
}

TEST_F(AppsCustomViewTest, TileWithoutItsIconIsAnEmptyButtonStillTapped)
{
    auto page = makePage(Kind::LaunchHiddenApplications);
    // Three ways to have no icon: a path without a file, no path, and a path that is a number.
    // None may fail, and each must leave a button that still takes the tap.
    const Value records[] = {
        Value::dict({ { "AppName", "Missing" }, { "IconPath", "/var/mobile/none.png" } }),
        Value::dict({ { "AppName", "Missing" } }),
        Value::dict({ { "AppName", "Missing" }, { "IconPath", 3 } }),
    };
    for (const auto& record : records) {
        auto tile = makeTile(record, page);
        EXPECT_FALSE(tile->iconButton()->image());
        touch(*tile, { 30, 30 });
    }
    // One page gathers the taps of all three tiles. The parentheses choose the constructor that
    // repeats the text once for each record.
    EXPECT_EQ(page->calls, std::vector<std::string>(std::size(records), "buttonWasHit Missing"));
}

// A tile never keeps its page alive, on any kind of page: a page freed without detaching its
// tiles goes, and a tap on its tile afterwards reaches nothing. After killMe a tile observes
// nothing.
TEST_F(AppsCustomViewTest, TilesHoldTheirPageWeaklyAndKillMeEndsTheNotices)
{
    writeSettings({ { "UniversalPassword", "1234" } });
    for (Kind kind :
        { Kind::LockApplications, Kind::HideApplications, Kind::LaunchHiddenApplications }) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto page = makePage(kind);
        // Watches the page without owning it, so that it can tell whether the tile does.
        std::weak_ptr<RecordingPage> watch = page;
        auto tile = makeTile(app("Camera"), page);
        EXPECT_EQ(tile->page(), page);
        // Drops the test's own reference, the last strong one if the tile holds its page weakly.
        page.reset();
        EXPECT_TRUE(watch.expired()) << "the tile does not keep its page";
        EXPECT_FALSE(tile->page());
        // With the page gone the tap has nobody to report to and must simply pass.
        touch(*tile, { 30, 30 });

        tile->killMe();
        // Locks and hides Camera, so that a tile still observing would give itself away: on the
        // lock page by a lock badge, on the hide page by a transparency of 0.5.
        writeSettings({ { "Identifiers", Value::array({ lockEntry("com.example.Camera") }) },
            { "HiddenApplications", Value::array({ app("Camera") }) } });
        postNotice(notifications::reloadAppLockedOrNot, Value("Camera"));
        postNotice(notifications::reloadAppHiddenOrNot, Value("ReloadAll"));
        EXPECT_EQ(shownBadges(*tile), "");
        EXPECT_EQ(tile->alpha(), 1);
        // Undoes the lock and the hiding, or the next kind's tile would already start with a badge
        // or half transparent and fail the checks above.
        writeSettings(
            { { "Identifiers", Value::array() }, { "HiddenApplications", Value::array() } });
    }

    // A page kept alive elsewhere is not called once its tile is detached.
    auto page = makePage(Kind::LockApplications);
    auto tile = makeTile(app("Camera"), page);
    // This page is still held by the test, so the missing call can come from the detaching alone
    // and not from a page that has gone.
    tile->killMe();
    touch(*tile, { 30, 30 });
    EXPECT_TRUE(page->calls.empty());
}

} // namespace
} // namespace panetest

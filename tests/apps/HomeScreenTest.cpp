/*
 * Works a freshly prepared phone as its owner would and checks which process is in front, which
 * labels can be tapped and what the icon model and controller hold. Apart from the check of the
 * looks, which reads a table, a test boots first and then uses taps and home presses; code that
 * reads or hooks the home screen's own objects goes through inHomeScreen. labelsInSight follows
 * what is on top, so one call serves for a page, an open folder and the switcher. The page shown
 * and an open folder carry over from step to step, so the order of steps matters.
 */
#include "HomeScreenTest.h"

#include "apps/ApplicationInstaller.h"
#include "apps/HomeScreenArtwork.h"
#include "apps/HomeScreenData.h"
#include "apps/LockScreen.h"
#include "apps/SBIconModel.h"
#include "apps/SpringBoardClasses.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"
#include "runtime/Message.h"

#include <algorithm>
#include <set>

namespace homescreentest {
namespace {

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// What scripts rely on: these names and bundle identifiers, in the folders named.
TEST_F(HomeScreenTest, ANewPhoneCarriesTheApplicationsScriptsRelyOn)
{
    struct Expected {
        const char* name;
        const char* identifier;
        const char* folder;
    };
    // An empty folder name means that the icon lies in no folder, be it on a page or in the dock.
    const Expected expected[] = {
        { "Settings", "com.apple.Preferences", "" },
        { "Camera", "com.apple.camera", "" },
        { "Photos", "com.apple.mobileslideshow", "" },
        { "Mail", "com.apple.mobilemail", "" },
        { "Phone", "com.apple.mobilephone", "" },
        { "Messages", "com.apple.MobileSMS", "" },
        { "Safari", "com.apple.mobilesafari", "" },
        { "Music", "com.apple.mobileipod", "" },
        { "Calendar", "com.apple.mobilecal", "" },
        { "Notes", "com.apple.mobilenotes", "" },
        { "Maps", "com.apple.Maps", "" },
        { "Weather", "com.apple.weather", "" },
        { "Cydia", "com.saurik.Cydia", "" },
        { "App Store", "com.apple.AppStore", "" },
        { "Calculator", "com.apple.calculator", "Utilities" },
        { "Clock", "com.apple.mobiletimer", "Utilities" },
        { "Compass", "com.apple.compass", "Utilities" },
        { "Voice Memos", "com.apple.VoiceMemos", "Utilities" },
        { "Rock", "com.example.rock", "" },
        { "PhotoShare", "com.example.photoshare", "" },
        { "Albums", "com.example.albums", "" },
    };
    boot();
    // The lambda returns by value, so the list is a copy that stays usable after the home screen's
    // scope has ended.
    auto items = inHomeScreen([] { return apps::SBIconModel::shared().items(); });
    for (const Expected& app : expected) {
        auto found = std::find_if(items.begin(), items.end(),
            [&](const auto& item) { return item.identifier == app.identifier; });
        // Has to stop the test, since the lines below read through the iterator.
        ASSERT_NE(found, items.end()) << app.identifier;
        EXPECT_EQ(found->name, app.name);
        EXPECT_EQ(found->folder, app.folder) << app.name;
        EXPECT_TRUE(fs().exists(found->iconPath)) << found->iconPath;
    }
    // Collects every folder with its size and compares the whole map, so an extra folder fails the
    // test as surely as a missing one. The four of Utilities are the four listed with that folder
    // above.
    std::map<std::string, std::size_t> folderSizes;
    for (const auto& item : items) {
        if (item.isFolder())
            folderSizes[item.name] = item.members.size();
    }
    EXPECT_EQ(folderSizes,
        (std::map<std::string, std::size_t> {
            { "Games", 2 }, { "Newsstand", 2 }, { "Utilities", 4 } }));
}

// Each application has a look of its own, so the owner tells icons apart.
TEST_F(HomeScreenTest, EveryApplicationLooksDifferent)
{
    std::set<std::string> looks;
    for (const auto& application : apps::HomeScreenData::builtIn().applications) {
        const auto& look = application.look;
        // Colour and glyph together make the look. The slashes keep the numbers apart: without
        // them 1, 23 and 12, 3 would give the same text.
        std::string key = std::to_string(look.color.r) + "/" + std::to_string(look.color.g) + "/"
            + std::to_string(look.color.b) + "/" + look.glyph;
        // insert reports false when the key is there already, which names the second application
        // of a matching pair.
        EXPECT_TRUE(looks.insert(key).second) << application.installed.name << " repeats a look";
    }
}

// The grid, the dock and the pages as the owner sees them; the Phone is an iPhone's only.
TEST_F(HomeScreenTest, TheDockAndPagesFollowTheModel)
{
    struct Case {
        const char* model;
        std::vector<std::string> dock;
    };
    const Case cases[] = {
        { "iPhone", { "Phone", "Mail", "Safari", "Music" } },
        { "iPod touch", { "Mail", "Safari", "Music" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // The model is set while the old home screen may still run, then everything is ended, so
        // the one booted next starts under the new model. Without the ending, the second round
        // could look at icons laid out for the first.
        device().config().model = c.model;
        device().terminateAll();
        boot();
        auto shown = inHomeScreen([] { return apps::SBIconController::shared().shownIcons(); });
        std::vector<std::string> dock;
        for (const auto& icon : shown.dock)
            dock.push_back(icon.name);
        EXPECT_EQ(dock, c.dock);
        // Asserted because pages[0] is read next.
        ASSERT_EQ(shown.pages.size(), 2u);
        EXPECT_LE(
            shown.pages[0].size(), static_cast<std::size_t>(apps::HomeScreenLayout::iconsPerPage));
        EXPECT_EQ(view()->currentPage(), 0);
        // Only the page shown and the dock count as in sight: Utilities is on the first page, and
        // the icons inside it are not listed while it is closed.
        auto sight = labelsInSight();
        EXPECT_TRUE(contains(sight, "Utilities"));
        EXPECT_FALSE(contains(sight, "Rock")) << "Rock is on the second page";
        EXPECT_FALSE(contains(sight, "Calculator")) << "folder members show when it opens";
    }
}

TEST_F(HomeScreenTest, ATapLaunchesAndTheHomeButtonReturns)
{
    boot();
    EXPECT_EQ(device().frontApplication(), apps::HomeScreenApp::bundleIdentifier);
    ASSERT_TRUE(tapIcon("Camera"));
    EXPECT_EQ(device().frontApplication(), "com.apple.camera");
    EXPECT_EQ(stateOf("com.apple.camera"), ui::Application::State::Active);

    // The home button does not end an application; Camera goes to the background with its process
    // alive.
    pressHome();
    EXPECT_EQ(device().frontApplication(), apps::HomeScreenApp::bundleIdentifier);
    EXPECT_EQ(stateOf("com.apple.camera"), ui::Application::State::Background);

    // Back again from its icon: the same process comes forward.
    device::Process* camera = device().process("com.apple.camera");
    // The pointer taken above is still good for the comparison, as nothing has ended Camera in
    // between.
    ASSERT_TRUE(tapIcon("Camera"));
    EXPECT_EQ(device().process("com.apple.camera"), camera);
    EXPECT_EQ(stateOf("com.apple.camera"), ui::Application::State::Active);

    // Icons of the dock and of the second page launch as well.
    pressHome();
    ASSERT_TRUE(tapIcon("Mail"));
    EXPECT_EQ(device().frontApplication(), "com.apple.mobilemail");
    pressHome();
    ASSERT_TRUE(tapIcon("Rock"));
    EXPECT_EQ(device().frontApplication(), "com.example.rock");
    // tapIcon turned to Rock's page to reach it, and the home screen keeps that page while Rock is
    // in front.
    EXPECT_EQ(view()->currentPage(), 1);
    pressHome();
    // The first press only leaves Rock and comes back to the second page; this one arrives with
    // the home screen in front and turns to the first.
    pressHome();
    EXPECT_EQ(view()->currentPage(), 0) << "home on the home screen shows the first page";
}

TEST_F(HomeScreenTest, AFolderOpensOnATapAndClosesOnATapOutside)
{
    boot();
    ASSERT_TRUE(tapIcon("Utilities"));
    // An open folder takes over what can be tapped, so neither the page nor the dock is listed,
    // and the members come in the folder's order.
    EXPECT_EQ(labelsInSight(),
        (std::vector<std::string> { "Calculator", "Clock", "Compass", "Voice Memos" }));

    // A tap inside the panel, away from the icons, keeps it open; one outside closes it.
    auto panel = view()->overlayPanel();
    ASSERT_TRUE(panel);
    // The panel's bounds are in its own coordinates, while tapAt wants a point of the screen.
    gfx::Rect frame = panel->convertRectToView(panel->bounds(), nullptr);
    // Ten points in from the top right corner: inside the panel, and clear of the icons.
    ASSERT_TRUE(tapAt({ frame.maxX() - 10, frame.minY() + 10 }));
    EXPECT_TRUE(view()->overlay());
    // Forty points below the panel's lower edge, which needs the panel to end well above the
    // bottom of the screen.
    ASSERT_TRUE(tapAt({ 160, frame.maxY() + 40 }));
    EXPECT_FALSE(view()->overlay());
    EXPECT_TRUE(contains(labelsInSight(), "Utilities"));

    // A member launches from the open folder, which is closed on the way back.
    ASSERT_TRUE(tapIcon("Games"));
    // Chess is looked for among the members of the folder that the tap before has opened.
    ASSERT_TRUE(tapIcon("Chess"));
    EXPECT_EQ(device().frontApplication(), "com.example.chess");
    pressHome();
    EXPECT_FALSE(view()->overlay());

    // The home button closes an open folder too.
    ASSERT_TRUE(tapIcon("Newsstand"));
    // No application was started here, so this press has only the folder to act on.
    pressHome();
    EXPECT_FALSE(view()->overlay());
}

TEST_F(HomeScreenTest, WhileLockedTheHomeButtonMovesNothingUnderTheLockScreen)
{
    boot();
    // The open folder gives the presses below something to disturb: with the phone unlocked, a
    // home press would close it.
    ASSERT_TRUE(tapIcon("Utilities"));
    ASSERT_TRUE(apps::LockScreen::lock(device()));
    pressHome();
    doublePressHome();
    EXPECT_TRUE(view()->overlay()) << "the open folder stays open";
    EXPECT_FALSE(
        inHomeScreen([] { return apps::SBAppSwitcherController::sharedInstance().isShown(); }));

    ASSERT_TRUE(apps::LockScreen::unlock(device()));
    // The folder is still open after unlocking. This press closes it, and the pages can be used
    // again.
    pressHome();
    ASSERT_TRUE(tapIcon("Rock"));
    EXPECT_EQ(view()->currentPage(), 1);
    // Leaves the home screen in front on page 1. Unlocked, one more press would turn to page 0, so
    // the press after locking shows that the lock holds it back.
    pressHome();
    ASSERT_TRUE(apps::LockScreen::lock(device()));
    pressHome();
    EXPECT_EQ(view()->currentPage(), 1) << "the page shown stays";

    ASSERT_TRUE(apps::LockScreen::unlock(device()));
    ASSERT_TRUE(tapIcon("Camera"));
    ASSERT_TRUE(apps::LockScreen::lock(device()));
    // Front application and state are read after locking, so the comparison shows what the press
    // changes and not what the lock did.
    std::string front = device().frontApplication();
    ui::Application::State cameraState = stateOf("com.apple.camera");
    pressHome();
    EXPECT_EQ(device().frontApplication(), front);
    EXPECT_EQ(stateOf("com.apple.camera"), cameraState) << "the covered application stays";
    ASSERT_TRUE(apps::LockScreen::unlock(device()));
    // Unlocking brings Camera back by itself, although the home button was pressed in the
    // meantime.
    EXPECT_EQ(device().frontApplication(), "com.apple.camera");
}

TEST_F(HomeScreenTest, TheSwitcherBringsAnApplicationBackAndItsCloseBoxEndsIt)
{
    boot();
    ASSERT_TRUE(tapIcon("Camera"));
    pressHome();
    ASSERT_TRUE(tapIcon("Mail"));
    // Pressed while Mail is in front, so the home screen has to come forward to show the switcher.
    doublePressHome();
    EXPECT_EQ(device().frontApplication(), apps::HomeScreenApp::bundleIdentifier);
    EXPECT_EQ(labelsInSight(), (std::vector<std::string> { "Mail", "Camera" }))
        << "the last started first";

    // With the switcher open the label is found among its icons, so this tap goes to the
    // switcher's Camera and not to the page's.
    ASSERT_TRUE(tapIcon("Camera"));
    EXPECT_EQ(device().frontApplication(), "com.apple.camera");
    EXPECT_EQ(stateOf("com.apple.camera"), ui::Application::State::Active);
    EXPECT_FALSE(view()->overlay()) << "the switcher goes away";

    doublePressHome();
    // The view itself is needed, since the close box is a spot within it that tapIcon does not aim
    // at.
    auto mail = inHomeScreen([&] { return view()->revealIcon("Mail"); });
    ASSERT_TRUE(mail && mail->showsCloseBox());
    gfx::Rect frame = mail->convertRectToView(mail->bounds(), nullptr);
    // Just inside the upper left corner, on the close box. tapIcon would hit the middle, 20 points
    // down, and bring Mail forward instead of ending it.
    ASSERT_TRUE(tapAt({ frame.minX() + 8, frame.minY() + 6 }));
    EXPECT_EQ(device().process("com.apple.mobilemail"), nullptr);
    // Ending one application leaves the switcher open with the others.
    EXPECT_EQ(labelsInSight(), std::vector<std::string> { "Camera" });

    pressHome();
    EXPECT_FALSE(view()->overlay());
}

// Installing and uninstalling while the home screen runs lays it out again.
TEST_F(HomeScreenTest, InstallAndUninstallLayTheIconsOutAgain)
{
    boot();
    // The three installs cover the three places for an icon: no folder named, a folder that
    // exists, and a folder that has to be made.
    ASSERT_TRUE(
        apps::ApplicationInstaller::installThirdParty(device(), "com.example.tides", "Tides"));
    ASSERT_TRUE(
        apps::ApplicationInstaller::installThirdParty(device(), "com.example.go", "Go", "Games"));
    ASSERT_TRUE(apps::ApplicationInstaller::installThirdParty(
        device(), "com.example.knit", "Knit", "Crafts"));
    auto shown = inHomeScreen([] { return apps::SBIconController::shared().shownIcons(); });
    std::vector<std::string> secondPage;
    for (const auto& icon : shown.pages.at(1))
        secondPage.push_back(icon.name);
    // Tides and the new folder Crafts are added behind the icons already there. Go and Knit are
    // missing from the list because they lie in folders.
    EXPECT_EQ(secondPage,
        (std::vector<std::string> { "Rock", "PhotoShare", "Albums", "Tides", "Crafts" }));
    // Two built-in games and the new one, which is added last.
    ASSERT_EQ(shown.folderMembers.at("Games").size(), 3u);
    EXPECT_EQ(shown.folderMembers.at("Games").back().name, "Go");

    ASSERT_TRUE(tapIcon("Tides"));
    EXPECT_EQ(device().frontApplication(), "com.example.tides");
    // Leaves Tides running in the background, so that uninstalling it has a process to end.
    pressHome();

    ASSERT_TRUE(apps::ApplicationInstaller::uninstall(device(), "com.example.tides"));
    ASSERT_TRUE(apps::ApplicationInstaller::uninstall(device(), "com.example.knit"));
    EXPECT_EQ(device().process("com.example.tides"), nullptr)
        << "uninstalling ends the application";
    EXPECT_FALSE(fs().exists("/var/mobile/Applications/com.example.tides"));
    // The earlier value is a copy from before the uninstalls and has to be fetched anew.
    shown = inHomeScreen([] { return apps::SBIconController::shared().shownIcons(); });
    // Of the five icons Tides goes, and Crafts goes with Knit, its only member: 5 - 2 = 3.
    EXPECT_EQ(shown.pages.at(1).size(), 3u) << "the emptied folder goes with its last member";
    EXPECT_FALSE(apps::ApplicationInstaller::uninstall(device(), "com.example.tides"));

    // Outside input never names a path.
    for (const char* identifier : { "../../etc", "a/b", "" })
        EXPECT_FALSE(apps::ApplicationInstaller::installThirdParty(device(), identifier, "X"))
            << identifier;
}

TEST_F(HomeScreenTest, AReplacedVisibilityHidesIconsAtTheNextLayout)
{
    boot();
    inHomeScreen([] {
        runtime::hookMessage<bool(const std::string&)>(
            apps::springBoardClass("SBIconModel"), "isIconVisible:",
            [](runtime::Object&, const std::string& identifier) {
                // One of each kind: an icon on a page, a folder, which is asked about by its name,
                // and a member inside a folder.
                return identifier != "com.apple.camera" && identifier != "Newsstand"
                    && identifier != "com.apple.compass";
            },
            nullptr);
    });
    EXPECT_TRUE(contains(labelsInSight(), "Camera"))
        << "shown until the home screen lays out again";
    inHomeScreen([] { apps::SBIconController::shared().relayout(); });
    EXPECT_FALSE(contains(labelsInSight(), "Camera"));
    EXPECT_FALSE(contains(labelsInSight(), "Newsstand"));
    // The folder's icon is drawn again from the members still shown: Compass's picture goes.
    inHomeScreen([&] {
        auto folder = apps::SBIconModel::shared().item("Utilities");
        // A failing ASSERT leaves only this lambda, and the test goes on after it. The lambda must
        // return nothing for the macro to compile.
        ASSERT_TRUE(folder);
        std::vector<gfx::Image> shown;
        // The model still lists Compass, since visibility decides what is shown and not what the
        // folder holds. The loop therefore skips it by hand, as the layout does.
        for (const std::string& member : folder->members) {
            auto application = apps::SBIconModel::shared().item(member);
            ASSERT_TRUE(application) << member;
            if (member == "com.apple.compass")
                continue;
            // The icon path is a path on the device; the image loader reads from the host, so it
            // is translated first.
            auto picture = gfx::Image::loadPng(*fs().hostPath(application->iconPath));
            ASSERT_TRUE(picture) << member;
            shown.push_back(*picture);
        }
        // Exactly one member was skipped. Had Compass not been in the folder, the comparison below
        // would prove nothing about hiding it.
        EXPECT_EQ(shown.size(), folder->members.size() - 1);
        auto written = fs().readFile(folder->iconPath);
        ASSERT_TRUE(written.ok());
        // Compares the PNG files byte for byte, which relies on the same pictures in the same
        // order giving the same bytes each time.
        EXPECT_EQ(written.bytes, apps::HomeScreenArtwork::folderIcon(shown).pngBytes().value());
    });
    ASSERT_TRUE(tapIcon("Utilities"));
    EXPECT_EQ(labelsInSight(), (std::vector<std::string> { "Calculator", "Clock", "Voice Memos" }));
    EXPECT_FALSE(tapIcon("Camera"));
}

// The restart (the reset's) ends every application and starts the home screen again, with its
// icons and with the libraries meant for it loaded again.
TEST_F(HomeScreenTest, ARestartBringsTheHomeScreenBackWithItsLibraries)
{
    int loads = 0;
    // Registered before the boot, so that the first start is counted as well.
    device().registerLibrary("Counter.dylib", [&](device::Process& process) {
        // The callback is run for other processes too, such as Clock below, and only the home
        // screen's starts are to be counted.
        if (process.bundleIdentifier() == apps::HomeScreenApp::bundleIdentifier)
            ++loads;
    });
    boot();
    ASSERT_TRUE(tapIcon("Utilities"));
    // Gives the restart an application to end, besides the home screen itself.
    ASSERT_TRUE(tapIcon("Clock"));
    // A mark kept by the old process: a new one starts without it (the new process may well
    // lie at the old one's address).
    struct Mark {
        bool set { false };
    };
    homeScreen().local<Mark>().set = true;
    apps::HomeScreenApp::restart(device());
    // Lets work the restart has left waiting finish before anything is checked.
    device().runUntilIdle();
    // One load at the boot and one at the restart.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(device().process("com.apple.mobiletimer"), nullptr);
    EXPECT_EQ(device().frontApplication(), apps::HomeScreenApp::bundleIdentifier);
    EXPECT_FALSE(homeScreen().local<Mark>().set) << "the home screen is a new process";
    EXPECT_FALSE(view()->overlay()) << "a new home screen starts with its folders closed";
    EXPECT_TRUE(contains(labelsInSight(), "Camera"));
}

} // namespace
} // namespace homescreentest

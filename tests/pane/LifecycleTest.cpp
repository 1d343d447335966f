#include "PaneTest.h"
#include "pane/model/PaneNotifications.h"
#include "pane/widgets/PageClosers.h"
#include "prefs/SetupController.h"
#include "runtime/Runtime.h"
#include "store/SettingsKeys.h"
#include "ui/NavigationBar.h"

namespace panetest {
namespace {

namespace Key = kestrum::SettingsKey;
using Page = kestrum::KestrumProSettingsAppDelegate;

constexpr std::string_view updateNotice = "tovu.kestrumpro.update.all.settings";

// Pages of the pane's other classes stand in here by class name: closing and relaying go by
// the class a page is of.
class LifecycleTest : public PaneTest {
protected:
    // A name the runtime already has keeps its class, so the helper can run before each push or
    // presentation without registering twice.
    static void loadClass(const char* name, const char* superclass)
    {
        auto& runtime = device::Process::current().runtime();
        if (runtime.getClass(name) == nullptr)
            runtime.registerClass(name, superclass);
    }

    // The push goes through the root page, so the pane must be open before this is called.
    std::shared_ptr<prefs::ListController> pushPage(const char* pageClass)
    {
        loadClass(pageClass, "PSListController");
        auto page = std::make_shared<prefs::ListController>(pageClass);
        page->initForContentSize(prefs::ViewController::standardContentSize());
        rootPage()->pushController(page, false);
        return page;
    }

    std::shared_ptr<prefs::SetupController> presentWrapper(const char* wrapperClass)
    {
        loadClass(wrapperClass, "PSSetupController");
        auto wrapper = std::make_shared<prefs::SetupController>(wrapperClass);
        // The page inside is a plain list controller, which leaves the wrapper's own class name as
        // the thing that decides whether it is dismissed.
        wrapper->setViewControllers({ std::make_shared<prefs::ListController>() });
        settingsNavigation()->presentViewController(wrapper, false);
        return wrapper;
    }

    // Keeps the order of posting and any repeats, because callers compare the whole list or its
    // size. The order of the names given does not matter; they only filter the log.
    std::vector<std::string> inProcessPosts(const std::vector<std::string_view>& names)
    {
        std::vector<std::string> found;
        for (const auto& post : device::Process::current().notificationCenter().posts()) {
            if (std::find(names.begin(), names.end(), post.name) != names.end())
                found.push_back(post.name);
        }
        return found;
    }
};

struct Leaving {
    const char* name;
    void (*leave)(ui::Application&);
    int updateNotices; // one for each notice the application gives
};

class LeavingTest : public LifecycleTest, public ::testing::WithParamInterface<Leaving> { };

TEST_P(LeavingTest, EveryPageAndPromptOfThePaneCloses)
{
    openGate();
    auto gate = topAlert();
    pushPage("KestrumAllAppsController");
    // Puts a second prompt over the gate, so that closing has to deal with more than the top one.
    rootPage()->forgotPass();
    ASSERT_EQ(application().panels().size(), 2u);
    // Darwin posts made while opening are dropped, so the count below belongs to the leaving
    // alone. The in-process log is not cleared here.
    device().darwinCenter().clearPosts();

    GetParam().leave(application());

    EXPECT_TRUE(application().panels().empty()) << "every prompt is dismissed";
    EXPECT_FALSE(rootPage());
    // What remains is the settings list: the pane's root page and the page pushed over it are both
    // gone.
    EXPECT_EQ(settingsNavigation()->viewControllers().size(), 1u);
    EXPECT_EQ(topPage()->navigationItem()->title(), "Settings");
    EXPECT_EQ(settingsNavigation()->navigationBar()->barStyle(), ui::BarStyle::Default);
    EXPECT_EQ(darwinPosts(updateNotice), GetParam().updateNotices);
    // Each update notice is matched by one killAlerts post, so the home button is expected to give
    // two of both.
    EXPECT_EQ(inProcessPosts({ kestrum::notifications::killAlerts }).size(),
        static_cast<std::size_t>(GetParam().updateNotices));
    EXPECT_TRUE(fs().exists(kestrum::paths::settingsFile)) << "nothing is reset";
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in Leaving.
// The names become test name suffixes, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Ways, LeavingTest,
    ::testing::Values(
        Leaving { "ResignActive", [](ui::Application& app) { app.resignActive(); }, 1 },
        Leaving { "HomeButton", [](ui::Application& app) { ui::Driver(app).pressHome(); }, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

struct Wrapper {
    const char* wrapperClass;
    bool dismissed;
};

class WrapperTest : public LifecycleTest, public ::testing::WithParamInterface<Wrapper> { };

TEST_P(WrapperTest, ModalPagesOfThePaneAreDismissedAndNoOthers)
{
    openHomeList();
    auto wrapper = presentWrapper(GetParam().wrapperClass);
    application().resignActive();
    // One comparison covers both directions: a pane wrapper must be gone, and
    // SomeOtherSetupController must still be presented.
    EXPECT_EQ(settingsNavigation()->presentedViewController() == nullptr, GetParam().dismissed);
}

INSTANTIATE_TEST_SUITE_P(Classes, WrapperTest,
    ::testing::Values(Wrapper { "KestrumLockedSetupController", true },
        Wrapper { "KestrumCustomPassController", true }, Wrapper { "KestrumSetupController", true },
        Wrapper { "SomeOtherSetupController", false }),
    [](const auto& info) { return std::string(info.param.wrapperClass); });

// A page that puts another page of its class on top whenever it goes, as long as it has
// pages left to put: closing pages of that class must still end.
class ReturningPage : public prefs::ListController {
public:
    // The counter is held by reference and handed on to each following page, so the caller's
    // variable must outlive them all.
    explicit ReturningPage(int& left)
        : prefs::ListController("KestrumAllAppsController")
        , m_left(left)
    {
    }

protected:
    void viewDidDisappear(bool animated) override
    {
        prefs::ListController::viewDidDisappear(animated);
        if (m_left == 0)
            return;
        // Counted down before the push, so a disappearance caused by the push already sees the
        // lower number and the chain ends at zero.
        --m_left;
        auto next = std::make_shared<ReturningPage>(m_left);
        next->initForContentSize(prefs::ViewController::standardContentSize());
        apps::SettingsApp::rootController()->pushViewController(next, false);
    }

private:
    int& m_left;
};

TEST_F(LifecycleTest, ClosingPagesThatComeBackEnds)
{
    openHomeList();
    loadClass("KestrumAllAppsController", "PSListController");
    // Far more than the closer may use: popping until no page of the class is left would run this
    // down to 0, which the last expectation rules out.
    int left = 50;
    auto returning = std::make_shared<ReturningPage>(left);
    returning->initForContentSize(prefs::ViewController::standardContentSize());
    rootPage()->pushController(returning, false);
    ASSERT_EQ(settingsNavigation()->viewControllers().size(), 3u);

    // The stack holds the settings list, the root page and the returning page. Two of the three
    // lie above the first, hence the limit of 2 even though another page appears after a pop.
    int popped = kestrum::PageClosers::popPushedPages("KestrumAllAppsController");

    EXPECT_LE(popped, 2) << "never more pops than pages above the first at the start";
    EXPECT_GT(left, 0);
}

TEST_F(LifecycleTest, ThePaneClosesAgainAfterEveryReturn)
{
    openGate();
    application().resignActive();
    application().becomeActive();
    // The second round shows that the first closing did not use up whatever listens for the
    // application being left, and that the gate prompt comes up anew.
    openPane();
    ASSERT_TRUE(topAlert());
    application().resignActive();
    EXPECT_FALSE(rootPage());
    EXPECT_FALSE(topAlert());
}

struct Relay {
    const char* name;
    const char* topClass; // nullptr: the root page is on top
    std::string_view darwinName;
    // Compared as a whole, so the order counts, and an empty list means none of the three notices
    // was posted.
    std::vector<std::string> posted;
};

class RelayTest : public LifecycleTest, public ::testing::WithParamInterface<Relay> { };

TEST_P(RelayTest, CompanionNoticesReachOnlyTheApplicationListPages)
{
    openHomeList();
    if (GetParam().topClass != nullptr)
        pushPage(GetParam().topClass);
    device().darwinCenter().post(GetParam().darwinName);
    // Runs before the log is read, so that a relay arriving late is counted too, above all where
    // none is expected.
    runUntilIdle();
    EXPECT_EQ(inProcessPosts({ kestrum::notifications::checkOnApplications,
                  kestrum::notifications::checkOnAppLoading, kestrum::notifications::doneWaiting }),
        GetParam().posted);
}

// A loaded notice becomes two posts, the check first and then the end of waiting, while a step
// becomes one. The launch page is a page of the pane too, yet it gets nothing, just like the root
// page.
INSTANTIATE_TEST_SUITE_P(Notices, RelayTest,
    ::testing::Values(Relay { "LoadedOverRootPage", nullptr, "tovu.inventorian.apps.loaded", {} },
        Relay { "LoadedOverLockPage", "KestrumAllAppsController", "tovu.inventorian.apps.loaded",
            { "CheckOnApplicationsKRM", "KestrumDoneWaiting" } },
        Relay { "LoadedOverHidePage", "KestrumHideAppsController", "tovu.inventorian.apps.loaded",
            { "CheckOnApplicationsKRM", "KestrumDoneWaiting" } },
        Relay { "StepOverLockPage", "KestrumAllAppsController", "tovu.inventorian.check.on.apps",
            { "CheckOnAppLoading" } },
        Relay { "StepOverRootPage", nullptr, "tovu.inventorian.check.on.apps", {} },
        Relay { "LoadedOverLaunchPage", "KestrumShowAndLaunchHiddenApps",
            "tovu.inventorian.apps.loaded", {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, TheBarIsBlackOverThePaneAndDefaultOverTheSettingsList)
{
    openHomeList();
    auto bar = settingsNavigation()->navigationBar();
    EXPECT_EQ(bar->barStyle(), ui::BarStyle::Black);
    pushPage("KestrumSettingsController");
    EXPECT_EQ(bar->barStyle(), ui::BarStyle::Black) << "the pane's own pages keep it";
    // The taps go back one page at a time: from the pushed page to the root page, then to the
    // settings list, where the style changes.
    ASSERT_TRUE(driver().tapControl("Kestrum Pro"));
    EXPECT_EQ(bar->barStyle(), ui::BarStyle::Black);
    ASSERT_TRUE(driver().tapControl("Settings"));
    EXPECT_EQ(bar->barStyle(), ui::BarStyle::Default);
}

TEST_F(LifecycleTest, TheStartListKeepsTheDefaultBar)
{
    // Stops at what openPane shows, without going on to the home list as the test above does; that
    // alone must not turn the bar black.
    openPane();
    EXPECT_EQ(settingsNavigation()->navigationBar()->barStyle(), ui::BarStyle::Default);
}

TEST_F(LifecycleTest, DelayLoadAsksTheCompanionToGatherAgain)
{
    launchSettings();
    // Called on the class, with no page of the pane opened first.
    Page::delayLoad();
    EXPECT_EQ(darwinPosts("tovu.invt.reloadinfo"), 1);
}

} // namespace
} // namespace panetest

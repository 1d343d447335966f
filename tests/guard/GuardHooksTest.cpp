// The guard's start in each kind of process and its replacements, on the test stand-ins.

#include "GuardTest.h"
#include "contracts/Notifications.h"
#include "guard/KestrumProAppDelegatePCM.h"
#include "guard/KestrumProPCDeleteAlert.h"
#include "prefs/Classes.h"
#include "support/SharedFixtures.h"
#include "ui/TextField.h"

#include <fstream>
#include <iterator>

namespace guardtest {
namespace {

using kestrum::KestrumProPCDeleteAlert;
using kestrum::KestrumProPCM;

// Runs the guard inside several kinds of simulated process and checks which methods it replaces
// there and what the replacements then do. A test writes the lock record and the enable flag,
// launches a process, presents a controller or fetches an album, and reads the outcome from
// topAlert() and from the controllers. Locks are written before the launch, or followed by the
// reload notice, because that is when the guard's flags are computed. A picker's prompt comes only
// after showDelay, so the clock has to advance before its absence means anything.
class GuardHooksTest : public GuardTest {
protected:
    static constexpr const char* settingsApp = "com.apple.Preferences";
    static constexpr const char* iconPath
        = "/System/Library/PreferenceBundles/KestrumProSettings6.bundle/KestrumProSettingsIcon.png";

    void SetUp() override
    {
        GuardTest::SetUp();
        // The Settings process gets the preference classes in its runtime, since the replacement
        // expected there is on PSTableCell.
        device().registerApplication(settingsApp,
            { [](device::Process& process) { prefs::registerClasses(process.runtime()); }, {} });
    }

    // The pane bundle's icon on the device, as the pane's installation leaves it.
    void installIcon()
    {
        std::ifstream in(testsupport::sourceDir() / "pane/resources/KestrumProSettingsIcon.png",
            std::ios::binary);
        // The extra parentheses round the first iterator keep this from being parsed as the
        // declaration of a function.
        foundation::Data bytes(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Stops when the source icon could not be read; otherwise an empty file would be installed
        // and the failure would show up later as a null image. An ASSERT here leaves only this
        // helper, not the test that called it.
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(
            fs().createDirectories("/System/Library/PreferenceBundles/KestrumProSettings6.bundle"));
        ASSERT_TRUE(fs().writeFileAtomically(iconPath, bytes));
    }

    // The prompt on top after the presentation and 0.2 s, or null.
    std::shared_ptr<KestrumProPCDeleteAlert> promptAfterDelay()
    {
        // Advances by the whole delay, so a prompt that was waiting is due by now. The cast gives
        // null both when no alert is up and when the top one is of another class.
        device().advance(KestrumProPCDeleteAlert::showDelay);
        return std::dynamic_pointer_cast<KestrumProPCDeleteAlert>(topAlert());
    }
};

TEST_F(GuardHooksTest, EachProcessGetsItsReplacements)
{
    // The home screen and the camera application share this set, so it is written once.
    const std::vector<std::string> cameraSet = { "UIViewController viewDidAppear:",
        "UIViewController presentViewController:animated:completion:",
        "PLCameraImageWellView setThumbnailImage:" };
    struct Case {
        const char* process;
        std::vector<std::string> replacements;
    };
    const Case cases[] = {
        { springBoard, cameraSet },
        { camera, cameraSet },
        { settingsApp, { "PSTableCell refreshCellContentsWithSpecifier:" } },
        { plainApp, { "UIViewController presentViewController:animated:completion:" } },
        { mail, { "UIViewController presentViewController:animated:completion:" } },
        { fetchingApp, { "PLFetchingAlbum setupFetchRequest" } },
        { photos, { "PLFetchingAlbum setupFetchRequest" } },
    };
    // The launched process becomes the current one, which is why the same static call gives a
    // different list in each round. Whole lists are compared in order, so a missing, extra or
    // moved replacement fails the case.
    for (const Case& c : cases) {
        launch(c.process);
        SCOPED_TRACE(c.process);
        EXPECT_EQ(KestrumProPCM::installedReplacements(), c.replacements);
    }
}

TEST_F(GuardHooksTest, BelowSystemSixNothingIsInstalledOrObserved)
{
    // The Camera is locked and the guard enabled, so the system version is the only thing left
    // that can keep the guard out.
    lock({ "com.apple.camera" });
    enable();
    device().config().systemVersion = "5.1";
    launch(plainApp);
    EXPECT_TRUE(KestrumProPCM::installedReplacements().empty());
    // With an observer in place this notice would recompute the flags and isCameraLocked() would
    // turn true, because the record does lock the Camera.
    device().darwinCenter().post(kestrum::darwin::reloadPhotoCamera);
    device().runUntilIdle();
    EXPECT_FALSE(KestrumProPCM::isCameraLocked());

    auto root = showRoot();
    // A camera picker under a locked Camera asks on newer systems, but only after the delay; hence
    // the wait before the check for null.
    root->presentViewController(picker(1), false);
    EXPECT_EQ(promptAfterDelay(), nullptr);
}

TEST_F(GuardHooksTest, SystemVersionsCompareByNumber)
{
    struct Case {
        const char* version;
        bool installs;
    };
    // 10.2 is the telling case: compared as text it would sort before 6.0, because "1" comes
    // before "6". The three-part versions check that a further part does not upset the comparison.
    for (Case c : { Case { "6.0", true }, Case { "6.1.3", true }, Case { "10.2", true },
             Case { "5.1.1", false }, Case { "4.3", false } }) {
        device().config().systemVersion = c.version;
        launch(plainApp);
        EXPECT_EQ(!KestrumProPCM::installedReplacements().empty(), c.installs) << c.version;
        // The process ends here so that the next round's launch is a fresh start under the next
        // version.
        device().terminate(plainApp);
    }
}

TEST_F(GuardHooksTest, PresentationDecision)
{
    // One presentation and its expected answer. The decision depends on the locks, the class or
    // source of what is presented, and the class of the presenter.
    struct Case {
        const char* name;
        std::vector<std::string> locked;
        // A factory and not a controller, so that the object is made after the launch of its own
        // case.
        std::function<std::shared_ptr<ui::ViewController>()> presented;
        const char* presenterClass;
        const char* title; // nullptr: no prompt
        // True where the prompt must be absent at first and appear after showDelay; false with a
        // title means that it is up as soon as the presentation returns.
        bool delayed;
    };
    // Source 1 is the camera and source 0 the photo library, as in UIKit's picker source types.
    auto pickerOf = [](int source) {
        return [source] { return std::shared_ptr<ui::ViewController>(picker(source)); };
    };
    auto named = [](const char* className) {
        return [className] {
            return std::shared_ptr<ui::ViewController>(std::make_shared<TestController>(className));
        };
    };
    // Locks are paired with presentations that belong to them and with ones that do not: a camera
    // picker asks under a Camera lock but not when only Photos is locked. The camera page goes
    // with Photos, so a lock on the Camera alone brings no prompt there. Mail's navigation
    // controller asks because of who presents, whatever plain controller it shows.
    const Case cases[] = {
        { "camera picker, Camera locked", { "com.apple.camera" }, pickerOf(1), "UIViewController",
            "To Access Camera", true },
        { "camera picker, only Photos locked", { "com.apple.mobileslideshow" }, pickerOf(1),
            "UIViewController", nullptr, false },
        { "library picker, Photos locked", { "com.apple.mobileslideshow" }, pickerOf(0),
            "UIViewController", "To Access Photos", true },
        { "library picker, only Camera locked", { "com.apple.camera" }, pickerOf(0),
            "UIViewController", nullptr, false },
        { "composer, Mail locked", { "com.apple.mobilemail" }, named("MFMailComposeViewController"),
            "UIViewController", "To Access Email", false },
        { "composer, Photos and Camera locked", { "com.apple.mobileslideshow", "com.apple.camera" },
            named("MFMailComposeViewController"), "UIViewController", nullptr, false },
        { "mail's own navigation presents, Mail locked", { "com.apple.mobilemail" },
            named("UIViewController"), "MailNavigationController", "To Access Email", false },
        { "camera page presented, Photos locked", { "com.apple.mobileslideshow" },
            named("PLPhoneCameraPageController"), "UIViewController", "To Access Photos", false },
        { "camera page presents, Camera locked only", { "com.apple.camera" },
            named("UIViewController"), "PLCameraPageController", nullptr, false },
        { "plain presentation, everything locked",
            { "com.apple.mobileslideshow", "com.apple.camera", "com.apple.mobilemail" },
            named("UIViewController"), "UIViewController", nullptr, false },
    };
    enable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is written before the launch, so the new process computes its flags from this
        // case's locks and not from those of the case before.
        lock(c.locked);
        launch(plainApp);
        auto root = std::make_shared<TestController>(c.presenterClass);
        // The window is put together by hand because the root must carry the case's own presenter
        // class.
        m_window = ui::Window::create();
        m_window->setRootViewController(root);
        m_window->makeKeyAndVisible();
        auto presented = c.presented();
        // Reset as late as possible, so that reads made by the launch, the window or the picker's
        // construction do not count against the decision.
        fs().calls().reset();
        root->presentViewController(presented, false);
        // A presentation that gets no prompt is decided without looking at any file, whatever
        // is locked (a picker's own grid lists the Camera Roll's folder when it loads).
        if (!c.title) {
            EXPECT_EQ(fs().calls().total()
                    - fs().calls().of(device::FileSystemCallCounter::Kind::Listing),
                0u);
        }
        // The guarded view is always presented; the prompt goes over it.
        EXPECT_EQ(root->presentedViewController(), presented);
        // An undelayed prompt has to be there already, before the clock moves. For the library
        // picker under a Photos lock this is still null, and "To Access Photos" comes only from
        // promptAfterDelay().
        auto prompt = std::dynamic_pointer_cast<KestrumProPCDeleteAlert>(topAlert());
        if (c.title && !c.delayed) {
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->title(), c.title);
            // The prompt remembers the presenter, which is the controller a refusal later asks to
            // dismiss the guarded view.
            EXPECT_EQ(prompt->pickerViewControl(), root);
        } else {
            // Reached by delayed prompts and by cases without one. Both must show nothing yet;
            // after the delay only those with a title may have a prompt.
            EXPECT_EQ(prompt, nullptr);
            prompt = promptAfterDelay();
            EXPECT_EQ(prompt != nullptr, c.title != nullptr);
            if (prompt && c.title) {
                EXPECT_EQ(prompt->title(), c.title);
            }
        }
        m_window.reset();
        device().terminate(plainApp);
    }
}

TEST_F(GuardHooksTest, NoPromptWithoutEnableFlagOrUnderTheDelayFlag)
{
    // Mail is locked but enable() has not been called yet, so the first presentation must pass
    // without a prompt.
    lock({ "com.apple.mobilemail" }, { { "DelayLock", true } });
    launch(plainApp);
    auto root = showRoot();
    root->presentViewController(
        std::make_shared<TestController>("MFMailComposeViewController"), false);
    EXPECT_EQ(topAlert(), nullptr);
    root->dismissViewControllerAnimated(false);

    enable();
    // The test only writes the setting; the running process has to take it up by its next
    // presentation, without a relaunch.
    writeSettings({ { "DontShowPasswordDelayBool", true } });
    root->presentViewController(
        std::make_shared<TestController>("MFMailComposeViewController"), false);
    EXPECT_EQ(topAlert(), nullptr);
    root->dismissViewControllerAnimated(false);

    // Clearing the flag must bring the prompt back in the same process. That shows the silence
    // before it came from the flag and not from a lost lock, and that these writes leave the Mail
    // entry in place.
    writeSettings({ { "DontShowPasswordDelayBool", false } });
    root->presentViewController(
        std::make_shared<TestController>("MFMailComposeViewController"), false);
    EXPECT_NE(topAlert(), nullptr);
}

TEST_F(GuardHooksTest, MailAndPhotosDoNotGuardTheirOwnLock)
{
    lock({ "com.apple.mobilemail", "com.apple.mobileslideshow", "com.apple.camera" });
    enable();
    launch(mail);
    // Mail reads as unlocked inside Mail although the record locks it, while the lock on Photos is
    // still reported there.
    EXPECT_FALSE(KestrumProPCM::isMailLocked());
    EXPECT_TRUE(KestrumProPCM::isPhotosLocked());
    // A reload keeps the exception.
    device().darwinCenter().post(kestrum::darwin::reloadPhotoCamera);
    device().runUntilIdle();
    EXPECT_FALSE(KestrumProPCM::isMailLocked());
    auto root = showRoot();
    root->presentViewController(
        std::make_shared<TestController>("MFMailComposeViewController"), false);
    EXPECT_EQ(topAlert(), nullptr);

    // The same exception mirrored: Photos ignores its own lock and keeps the one on Mail.
    launch(photos);
    EXPECT_FALSE(KestrumProPCM::isPhotosLocked());
    EXPECT_TRUE(KestrumProPCM::isMailLocked());
}

TEST_F(GuardHooksTest, ReloadNoticeRecomputesTheFlagsInEveryProcess)
{
    enable();
    launch(plainApp);
    launch(fetchingApp);
    // Locked only after both processes have started, so a true flag can come from nothing but the
    // notice.
    lock({ "com.apple.camera" });
    device().darwinCenter().post(kestrum::darwin::reloadPhotoCamera);
    device().runUntilIdle();
    for (const char* process : { plainApp, fetchingApp }) {
        // The flags belong to a process, so each one is entered before the static call is read.
        enter(process);
        EXPECT_TRUE(KestrumProPCM::isCameraLocked()) << process;
    }
}

TEST_F(GuardHooksTest, AlbumFetchAsksAndARefusalDismissesWhatTheWindowPresents)
{
    lock({ "com.apple.mobileslideshow" });
    enable();
    launch(fetchingApp);
    auto root = showRoot();
    // Gives the refusal below something to dismiss; the album itself presents nothing.
    root->presentViewController(std::make_shared<TestController>(), false);
    auto album = std::make_shared<TestFetchingAlbum>();
    album->setupFetchRequest();
    // The replacement still calls the original fetch once; the prompt goes over the album and does
    // not hold the fetch back.
    EXPECT_EQ(album->fetches, 1);
    auto prompt = std::dynamic_pointer_cast<KestrumProPCDeleteAlert>(topAlert());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->title(), "To Access Photos");
    // This flag makes a refusal turn to the root controller of the application's window, since an
    // album fetch has no presenting controller to name.
    EXPECT_TRUE(prompt->shouldKillTopApp());
    prompt->clickButton(0);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(GuardHooksTest, CameraThumbnailShowsTheIconWhilePhotosAreGuarded)
{
    installIcon();
    lock({ "com.apple.mobileslideshow" });
    enable();
    launch(camera);
    auto well = std::make_shared<TestImageWell>();
    auto picture = ui::Image::withContentsOfFile(iconPath);
    ASSERT_NE(picture, nullptr);
    // The same pixels under a Camera Roll path, so the path alone tells whether the guard swapped
    // the picture.
    auto other
        = ui::Image::withBitmap(picture->bitmap(), "/var/mobile/Media/DCIM/100APPLE/IMG_0001.JPG");

    well->setThumbnailImage(other);
    ASSERT_NE(well->thumbnail, nullptr);
    EXPECT_EQ(well->thumbnail->path(), iconPath);

    // Not guarded: the thumbnail passes unchanged.
    writeSettings({ { "DontShowPasswordDelayBool", true } });
    well->setThumbnailImage(other);
    // Compares the pointers: the very image that was passed in must arrive, not a copy or a
    // reloaded one.
    EXPECT_EQ(well->thumbnail, other);
}

TEST_F(GuardHooksTest, CameraPageSwipeFollowsThePhotoGuard)
{
    lock({ "com.apple.mobileslideshow" }, { { "DelayLock", true } });
    enable();
    launch(camera);
    auto page = showRoot<TestCameraPage>();
    // The first appearance put the resume and swipe replacements on the page's class.
    auto installed = KestrumProPCM::installedReplacements();
    EXPECT_EQ(std::count(installed.begin(), installed.end(),
                  "PLPhoneCameraPageController _setupSwipeGesture"),
        1);
    // The page's own set-up has run once, yet the swipe ends up off while Photos is guarded.
    EXPECT_EQ(page->swipeSetUps, 1);
    EXPECT_EQ(page->swipe, false);

    // A right password under DelayLock: the swipe comes back at the next resume.
    writeSettings({ { "DontShowPasswordDelayBool", true } });
    // Sent by name through the runtime, so that the call reaches the replacement. A resume count
    // of 1 shows that the original ran as well.
    runtime::send<void>(*page, "applicationDidResume");
    EXPECT_EQ(page->resumes, 1);
    EXPECT_EQ(page->swipe, true);

    // A second page of the class does not install the pair again.
    auto again = showRoot<TestCameraPage>();
    // The list is read again after the second page has appeared; a count of 2 would mean that the
    // pair had been put on the class twice.
    installed = KestrumProPCM::installedReplacements();
    EXPECT_EQ(std::count(installed.begin(), installed.end(),
                  "PLPhoneCameraPageController applicationDidResume"),
        1);
}

TEST_F(GuardHooksTest, CameraPagePresentationAsksAndARefusalDismissesTheAlbum)
{
    lock({ "com.apple.mobileslideshow" });
    enable();
    launch(camera);
    auto page = showRoot<TestCameraPage>();
    // A plain controller is enough here: in the camera application it is the presenting page that
    // makes this a matter of Photos, and the prompt is up without a delay.
    page->presentViewController(std::make_shared<TestController>(), false);
    auto prompt = std::dynamic_pointer_cast<KestrumProPCDeleteAlert>(topAlert());
    ASSERT_NE(prompt, nullptr);
    // This flag sends a refusal to the page's own album dismissal, which is counted below.
    EXPECT_TRUE(prompt->insideCameraApp());
    prompt->clickButton(0);
    EXPECT_EQ(page->albumDismissals, 1);
    EXPECT_EQ(page->presentedViewController(), nullptr);
}

TEST_F(GuardHooksTest, WithNothingLockedReplacementsTouchNoFile)
{
    // The record holds a password but no lock entry, and the guard is enabled, so the replacements
    // do run and must reach their decision from what they already hold.
    writeSettings({ { "UniversalPassword", "1234" } });
    enable();
    for (const char* process : { plainApp, springBoard }) {
        launch(process);
        auto root = showRoot();
        // Plain controllers: a picker's own grid reads the Camera Roll's folder when it loads.
        auto page = std::make_shared<TestController>();
        // A composer is what a Mail lock would guard, so this presentation gets past the check of
        // the class and stops only at the missing lock.
        auto composer = std::make_shared<TestController>("MFMailComposeViewController");
        fs().calls().reset();
        root->presentViewController(page, false);
        root->dismissViewControllerAnimated(false);
        root->presentViewController(composer, false);
        // Listings count here too, unlike in PresentationDecision, because no picker is involved.
        EXPECT_EQ(fs().calls().total(), 0u) << process;
    }
}

// An object of the application made before the guard loads goes after the guard's own objects
// when the process ends; if its going presents and appears (as an application's teardown may),
// the guard's replacements still find their state and call what they replaced.
TEST_F(GuardHooksTest, ReplacementsOutliveTheGuardsObjectsAtTeardown)
{
    // Lives in the process's own storage, so its destructor runs while the process is being taken
    // down. It writes to a list that is shared with the test and therefore outlives the process.
    struct LastWords {
        std::shared_ptr<TestController> presenter = std::make_shared<TestController>();
        std::shared_ptr<std::vector<std::string>> heard;
        ~LastWords()
        {
            auto child = std::make_shared<TestController>();
            presenter->presentViewController(child, false);
            // The child is in place only if the replaced presentation still called the original.
            heard->push_back(presenter->presentedViewController() == child ? "presented" : "lost");
            auto page = std::make_shared<TestCameraPage>();
            runtime::send<void(bool)>(*page, "viewDidAppear:", false);
            heard->push_back(page->swipeSetUps == 1 ? "appeared" : "lost");
        }
    };
    auto heard = std::make_shared<std::vector<std::string>>();
    // Camera locked: the presentation's decision reads the cache and the files.
    lock({ "com.apple.camera" });
    enable();
    for (const char* identifier : { plainApp, camera }) {
        SCOPED_TRACE(identifier);
        device().registerApplication(identifier,
            { [heard](device::Process& process) {
                 ui::registerClasses(process.runtime());
                 TestCameraPage::registerClasses();
                 // Made while the application's classes are being registered, which puts it ahead
                 // of the guard's objects and so makes it go after them.
                 process.local<LastWords>().heard = heard;
             },
                {} });
        // Both rounds write to the same list, so the words of the first must go before the second
        // is judged.
        heard->clear();
        device::Process& process = device().launch(identifier);
        // Confirms that the guard is installed in this process; without replacements the teardown
        // would succeed and prove nothing.
        process.run([] { ASSERT_FALSE(KestrumProPCM::installedReplacements().empty()); });
        device().terminate(identifier);
        EXPECT_EQ(*heard, (std::vector<std::string> { "presented", "appeared" }));
    }
}

} // namespace
} // namespace guardtest

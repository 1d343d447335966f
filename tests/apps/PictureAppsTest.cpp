/*
 * Runs the camera, Photos, the picker and mail applications and the lock screen by labels and
 * swipes, and watches them as a loaded library would, by replacing methods found by class name.
 * Such a library is registered before the application is opened, looks for its class in each
 * process and leaves a process without it alone; its counters belong to the test and so add up
 * over processes. What is saved goes to one camera roll folder on the device, so a photo taken in
 * one application is there for the next. Code that touches a page's objects runs through inFront
 * or inHomeScreen.
 */
#include "PictureAppsTest.h"

#include "apps/PLCameraImageWellView.h"
#include "apps/PLCameraPageController.h"
#include "apps/PLFetchingAlbum.h"
#include "support/WriteFaults.h"
#include "ui/CameraRoll.h"
#include "ui/Image.h"
#include "ui/ImagePickerController.h"
#include "ui/PhotoGridView.h"

namespace homescreentest {
namespace {

constexpr const char* camera = "com.apple.camera";

// Gives null when the controller is null or of another class, so a test can use the result as its
// check that the camera's page is up.
std::shared_ptr<apps::PLCameraPageController> cameraPage(
    const std::shared_ptr<ui::ViewController>& controller)
{
    return std::dynamic_pointer_cast<apps::PLCameraPageController>(controller);
}

// The picture the camera's image well shows, by device path ("" for none).
std::string thumbnail(apps::PLCameraPageController& page)
{
    auto image = page.imageWell()->thumbnailImage();
    return image ? image->path() : std::string();
}

// --- The camera ---

TEST_F(PictureAppsTest, TakePhotoSavesNumberedPicturesAndTheWellShowsTheNewest)
{
    open(camera);
    auto page = cameraPage(root());
    ASSERT_TRUE(page);
    EXPECT_EQ(inFront([&] { return thumbnail(*page); }), "") << "a new phone has no pictures";

    ASSERT_TRUE(tap("Take Photo"));
    ASSERT_TRUE(tap("Take Photo"));
    // On a new phone the numbers start at 1 and are filled up to four digits.
    const std::string first = std::string(ui::CameraRoll::folder) + "/IMG_0001.PNG";
    const std::string second = std::string(ui::CameraRoll::folder) + "/IMG_0002.PNG";
    EXPECT_TRUE(fs().exists(first));
    EXPECT_TRUE(fs().exists(second));
    // The well follows the second shot at once, without the page appearing again.
    EXPECT_EQ(inFront([&] { return thumbnail(*page); }), second);
    // That the file exists does not say it is a picture; loading it does.
    auto picture = inFront([&] { return ui::Image::withContentsOfFile(second); });
    ASSERT_TRUE(picture) << "the saved picture is a PNG image";

    // A new process of the camera shows the newest picture when its page appears.
    device().terminate(camera);
    open(camera);
    auto again = cameraPage(root());
    // This page has taken no photo of its own, so the picture it shows has to come from the camera
    // roll.
    EXPECT_EQ(inFront([&] { return thumbnail(*again); }), second);
}

// A picture the disk does not take whole leaves nothing behind: no file, nor a part of one, for
// the album to list; the well keeps what it showed, the log says why, and the next shot saves.
TEST_F(PictureAppsTest, APictureIsSavedWholeOrNotAtAll)
{
    open(camera);
    auto page = cameraPage(root());
    ASSERT_TRUE(page);
    const std::string folder = ui::CameraRoll::folder;
    // A missing folder reads as an empty list, so the comparison below also works in the rounds
    // that begin by removing the folder.
    auto names = [&] { return fs().listDirectory(folder).value_or(std::vector<std::string> {}); };
    // Faults in writing the file and faults in making its folder go through the same round, one
    // after the other.
    auto faults = testsupport::fileWriteFaults();
    for (const auto& fault : testsupport::folderFaults())
        faults.push_back(fault);
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        // The folder faults strike only while the folder is missing.
        if (fault.step == device::FileSystemFaults::Step::CreateDirectory) {
            // Takes away the pictures of the earlier rounds too, so numbering and listing start
            // afresh for this fault.
            ASSERT_TRUE(fs().removeTree(folder));
        }
        const auto before = names();
        const std::string shown = inFront([&] { return thumbnail(*page); });
        // Asked before the shot that fails. The same path is expected in the log and from the next
        // good shot, so a failed save must not use up a number.
        const std::string next = ui::CameraRoll::nextPhotoPath(fs());
        // Empties the log, so that it can be compared whole: the failed shot writes this one line
        // and nothing else.
        device().clearLog();
        // Armed last, right before the tap, so that none of the reading above can run into the
        // fault.
        fault.arm(fs().faults());
        // The tap itself succeeds even though the save does not; the failure shows only in the
        // folder, the well and the log.
        ASSERT_TRUE(tap("Take Photo"));
        EXPECT_EQ(names(), before);
        EXPECT_EQ(inFront([&] { return thumbnail(*page); }), shown);
        EXPECT_EQ(device().logLines(), std::vector<std::string> { "Camera: cannot save " + next });

        // Nothing is disarmed in between: the fault strikes one shot, and this one goes through to
        // the path expected before.
        ASSERT_TRUE(tap("Take Photo"));
        EXPECT_TRUE(inFront([&] { return ui::Image::withContentsOfFile(next); }));
        EXPECT_EQ(inFront([&] { return thumbnail(*page); }), next);
    }
}

// The page's class follows the model; the phone's page is a kind of the iPad's.
TEST_F(PictureAppsTest, TheCameraPageClassFollowsTheModel)
{
    struct Case {
        const char* model;
        const char* className;
    };
    for (const Case& c : { Case { "iPhone", "PLPhoneCameraPageController" },
             Case { "iPod touch", "PLPhoneCameraPageController" },
             Case { "iPad", "PLCameraPageController" } }) {
        SCOPED_TRACE(c.model);
        // The page's class is settled when the camera starts, so the camera of the round before
        // has to end before the model changes. In the first round there is none to end.
        device().terminate(camera);
        device().config().model = c.model;
        open(camera);
        auto page = root();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->className(), c.className);
        // Holds for all three models, since the phone's class derives from the iPad's; only
        // className above tells them apart.
        EXPECT_TRUE(page->isKindOfClass("PLCameraPageController"));
    }
}

// The well ("Camera Roll"), a swipe to the left and the album's "Done", and the page's own way
// of taking the album away.
TEST_F(PictureAppsTest, TheWellAndTheSwipePresentTheCameraAlbum)
{
    open(camera);
    ASSERT_TRUE(tap("Take Photo"));
    ASSERT_TRUE(tap("Camera Roll"));
    EXPECT_EQ(presented(), "CameraAlbumController");
    // The album has to be gone before the swipe, or the next check would see the one the button
    // opened.
    ASSERT_TRUE(tap("Done"));
    EXPECT_EQ(presented(), "");

    ASSERT_TRUE(swipe(ui::SwipeDirection::Left));
    EXPECT_EQ(presented(), "CameraAlbumController");
    auto page = cameraPage(root());
    // Takes the album away from code, without its "Done" button.
    inFront([&] { page->dismissCameraAlbum(false, false); });
    EXPECT_EQ(presented(), "");
    // The swipe helper reports failure when the gesture brings nothing about, and here that is the
    // expected result.
    EXPECT_FALSE(swipe(ui::SwipeDirection::Right)) << "only a swipe to the left opens the roll";
}

TEST_F(PictureAppsTest, TheSwipeToTheCameraRollCanBeStoppedAndAllowedAgain)
{
    open(camera);
    auto page = cameraPage(root());
    inFront([&] { page->enableSwipeToCameraRoll(false); });
    // The failed swipe and the empty presentation are both checked, so a swipe that reports
    // failure but still opens the album would be noticed.
    EXPECT_FALSE(swipe(ui::SwipeDirection::Left));
    EXPECT_EQ(presented(), "");
    inFront([&] { page->enableSwipeToCameraRoll(true); });
    EXPECT_TRUE(swipe(ui::SwipeDirection::Left));
    EXPECT_EQ(presented(), "CameraAlbumController");
}

// What a library replacing the page's methods sees: "_setupSwipeGesture" from the page's own
// viewDidAppear:, "applicationDidResume" each time the camera comes back to the front, and the
// swipe stopped from inside them stays stopped.
TEST_F(PictureAppsTest, TheSwipeIsSetUpAtAppearanceAndTheResumeComesAtEachReturn)
{
    int setups = 0;
    int resumes = 0;
    device().registerLibrary("watcher", [&](device::Process& process) {
        runtime::Class* page = process.runtime().getClass("PLCameraPageController");
        // The home screen has this class as well, for the lock screen's camera, so the class alone
        // does not tell the camera application apart.
        if (page == nullptr || process.bundleIdentifier() != camera)
            return;
        // The replacement outlives this callback, so it shares ownership of the place where
        // hookMessage puts the earlier method. A local variable would be gone by the time the page
        // appears.
        auto previousSetup = std::make_shared<runtime::Implementation<void()>>();
        // Replaced on the base class, although an iPhone's page is a PLPhoneCameraPageController:
        // the phone's class inherits the method, so the replacement reaches it.
        runtime::hookMessage<void()>(
            *page, "_setupSwipeGesture",
            [&setups, previousSetup](runtime::Object& self) {
                ++setups;
                // Stops the swipe before the page's own setup runs. The failed swipe further down
                // shows that the setup does not switch it on again.
                runtime::send<void(bool)>(self, "_enableSwipeToCameraRoll:", false);
                (*previousSetup)(self);
            },
            previousSetup.get());
        auto previousResume = std::make_shared<runtime::Implementation<void()>>();
        runtime::hookMessage<void()>(
            *page, "applicationDidResume",
            [&resumes, previousResume](runtime::Object& self) {
                ++resumes;
                (*previousResume)(self);
            },
            previousResume.get());
    });
    open(camera);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(resumes, 0) << "the first launch is no return";
    EXPECT_FALSE(swipe(ui::SwipeDirection::Left)) << "set up, but stopped by the replacement";

    pressHome();
    // The camera is still running in the background, so this brings it back instead of launching
    // it.
    open(camera);
    pressHome();
    open(camera);
    // Three opens, of which the first was the launch: two returns.
    EXPECT_EQ(resumes, 2);
}

// --- Pickers, composers and albums ---

TEST_F(PictureAppsTest, PhotoSharePresentsPickersOfBothSourcesAndAComposer)
{
    // Puts IMG_0001.PNG into the camera roll, which the picker's grid offers at the end of the
    // test.
    open(camera);
    ASSERT_TRUE(tap("Take Photo"));
    open("com.example.photoshare");
    EXPECT_FALSE(loaded("com.example.photoshare", "PLFetchingAlbum"));
    EXPECT_TRUE(loaded("com.example.photoshare", "MFMailComposeViewController"));

    struct Case {
        const char* button;
        const char* className;
        int sourceType; // -1: no picker
    };
    // The numbers are UIKit's source types: 1 is the camera, 0 the photo library.
    for (const Case& c : { Case { "Take Photo", "UIImagePickerController", 1 },
             Case { "Choose Photo", "UIImagePickerController", 0 },
             Case { "Send by Mail", "MFMailComposeViewController", -1 } }) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(tap(c.button));
        EXPECT_EQ(presented(), c.className);
        // The mail composer is no image picker, so the cast below would give null for it; -1 skips
        // that part.
        if (c.sourceType >= 0) {
            auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(
                root()->presentedViewController());
            ASSERT_TRUE(picker);
            EXPECT_EQ(static_cast<int>(picker->sourceType()), c.sourceType);
        }
        // Every round has to end with nothing presented, since the next button lies on the page
        // underneath.
        ASSERT_TRUE(tap("Cancel"));
        EXPECT_EQ(presented(), "");
    }

    // A picture chosen from the library's grid shows on PhotoShare's page.
    ASSERT_TRUE(tap("Choose Photo"));
    // The picture is tapped by its file name, and choosing it closes the picker without "Cancel".
    ASSERT_TRUE(tap("IMG_0001.PNG"));
    EXPECT_EQ(presented(), "");
}

// Every presentation of the stand-ins goes through the runtime, so a replacement on
// UIViewController sees the presenting and the presented controller.
TEST_F(PictureAppsTest, PresentationsGoThroughTheRuntime)
{
    // One list for both applications: the library is loaded into each process and writes here, in
    // the order of the presentations.
    std::vector<std::string> seen;
    device().registerLibrary("watcher", [&](device::Process& process) {
        runtime::Class* controller = process.runtime().getClass("UIViewController");
        if (controller == nullptr)
            return;
        auto previous
            = std::make_shared<runtime::Implementation<ui::ViewController::PresentSignature>>();
        // Replaced on UIViewController, the base, so it also catches presentations by classes
        // derived from it, and className gives the class that really presents.
        runtime::hookMessage<ui::ViewController::PresentSignature>(
            *controller, "presentViewController:animated:completion:",
            [&seen, previous](runtime::Object& self, std::shared_ptr<ui::ViewController> shown,
                bool animated, ui::ViewController::Completion completion) {
                // Has to come before the call below, which moves shown away and leaves it empty. A
                // presentation without a controller is noted as "-".
                seen.push_back(self.className() + " > " + (shown ? shown->className() : "-"));
                (*previous)(self, std::move(shown), animated, std::move(completion));
            },
            previous.get());
    });
    open("com.apple.mobilemail");
    ASSERT_TRUE(tap("Compose"));
    EXPECT_EQ(presented(), "MFMailComposeViewController");
    ASSERT_TRUE(tap("Cancel"));
    open(camera);
    ASSERT_TRUE(tap("Camera Roll"));
    // The list is compared whole, so an unexpected presentation in either application fails the
    // test too.
    EXPECT_EQ(seen,
        (std::vector<std::string> { "MailNavigationController > MFMailComposeViewController",
            "PLPhoneCameraPageController > CameraAlbumController" }));
}

// Opening an album fetches through PLFetchingAlbum, where it is loaded: the Albums application's
// presented album, Photos' pushed one.
TEST_F(PictureAppsTest, OpeningAnAlbumSetsUpItsFetch)
{
    int fetches = 0;
    device().registerLibrary("watcher", [&](device::Process& process) {
        runtime::Class* album = process.runtime().getClass("PLFetchingAlbum");
        // Applications that do not load the class have nothing to replace, and the library leaves
        // them as they are.
        if (album == nullptr)
            return;
        auto previous = std::make_shared<runtime::Implementation<void()>>();
        runtime::hookMessage<void()>(
            *album, "setupFetchRequest",
            [&fetches, previous](runtime::Object& self) {
                ++fetches;
                (*previous)(self);
            },
            previous.get());
    });
    open(camera);
    // The one picture that the album's grid must show below.
    ASSERT_TRUE(tap("Take Photo"));

    open("com.example.albums");
    EXPECT_EQ(fetches, 0) << "nothing is fetched before an album opens";
    ASSERT_TRUE(tap("Open Album"));
    EXPECT_EQ(fetches, 1);
    // The album comes wrapped in a navigation controller, so that is the class seen as presented.
    EXPECT_EQ(presented(), "UINavigationController");
    auto grid = inFront([] {
        std::shared_ptr<ui::PhotoGridView> found;
        // A std::function, because the lambda has to call itself by name to go down the tree of
        // views. It visits the whole tree, so with several grids the last one found would be kept.
        std::function<void(ui::View&)> look = [&](ui::View& view) {
            // shared_from_this hands out a pointer to a base class. The static cast back is right
            // because the dynamic cast has just proved the type.
            if (auto* grid = dynamic_cast<ui::PhotoGridView*>(&view))
                found = std::static_pointer_cast<ui::PhotoGridView>(grid->shared_from_this());
            for (const auto& subview : view.subviews())
                look(*subview);
        };
        look(*ui::Application::shared().topWindow());
        return found;
    });
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->photoPaths().size(), 1u);
    ASSERT_TRUE(tap("Done"));

    open("com.apple.mobileslideshow");
    ASSERT_TRUE(tap("Camera Roll"));
    // Photos runs in a process of its own with its own replacement, but counts into the same
    // variable: one fetch from Albums and one from here.
    EXPECT_EQ(fetches, 2);
}

// --- The home screen ---

TEST_F(PictureAppsTest, TheLockScreenCameraIsPresentedInsideTheHomeScreen)
{
    // Gives the lock an application to cover, and the unlock one to bring back.
    open("com.apple.mobilenotes");
    ASSERT_TRUE(apps::LockScreen::lock(device()));
    EXPECT_EQ(device().frontApplication(), "com.apple.springboard");
    EXPECT_EQ(stateOf("com.apple.mobilenotes"), ui::Application::State::Background);
    // The home screen is in front while the phone is locked, so the label is looked for on the
    // lock screen.
    ASSERT_TRUE(tap("Camera"));
    EXPECT_EQ(presented(), "PLPhoneCameraPageController");
    EXPECT_EQ(device().process(camera), nullptr) << "the camera runs in the home screen";
    ASSERT_TRUE(tap("Take Photo"));
    // The camera inside the home screen saves to the same folder, and numbers from the same start,
    // as the camera application.
    EXPECT_TRUE(fs().exists(std::string(ui::CameraRoll::folder) + "/IMG_0001.PNG"));

    // Unlocked with the camera still presented: this must not keep Notes from coming back.
    ASSERT_TRUE(apps::LockScreen::unlock(device()));
    EXPECT_FALSE(apps::LockScreen::isLocked(device()));
    EXPECT_EQ(device().frontApplication(), "com.apple.mobilenotes");
    EXPECT_EQ(stateOf("com.apple.mobilenotes"), ui::Application::State::Active);
}

// One lock: locking a locked phone or unlocking an unlocked one fails and changes nothing, and
// the lock screen's own "Unlock" unlocks as the sleep button's unlock does.
TEST_F(PictureAppsTest, TheLockScreensUnlockBringsBackTheCoveredApplication)
{
    open("com.apple.mobilenotes");
    // The phone has not been locked yet, so there is nothing to unlock, and Notes has to stay in
    // front.
    EXPECT_FALSE(apps::LockScreen::unlock(device()));
    EXPECT_EQ(device().frontApplication(), "com.apple.mobilenotes");
    ASSERT_TRUE(apps::LockScreen::lock(device()));
    // The result is kept because its message is read after the check that it failed.
    auto again = apps::LockScreen::lock(device());
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, "the screen is locked already");

    ASSERT_TRUE(tap("Unlock"));
    EXPECT_FALSE(apps::LockScreen::isLocked(device()));
    EXPECT_EQ(device().frontApplication(), "com.apple.mobilenotes");
    EXPECT_EQ(stateOf("com.apple.mobilenotes"), ui::Application::State::Active);

    // An application that ended behind the lock screen leaves the home screen in front.
    ASSERT_TRUE(apps::LockScreen::lock(device()));
    // Ends Notes while it is covered, so the unlock finds no application to bring forward.
    device().terminate("com.apple.mobilenotes");
    ASSERT_TRUE(tap("Unlock"));
    EXPECT_FALSE(apps::LockScreen::isLocked(device()));
    EXPECT_EQ(device().frontApplication(), "com.apple.springboard");
}

// The road a library takes to close an application, with nothing but class names and the
// runtime: the switcher's map, its icon model, the application's icon, its view, the close box.
TEST_F(PictureAppsTest, TheCloseBoxReachedThroughTheRuntimeEndsTheApplication)
{
    open(camera);
    // Sends the camera to the background with its process alive, so that there is something for
    // the close box to end.
    pressHome();
    ASSERT_NE(device().process(camera), nullptr);
    inHomeScreen([] {
        auto& runtime = device::Process::current().runtime();
        // switcherMap is a message to the class and not to an instance, so it is sent to an object
        // made from the class itself. sharedInstance below is reached the same way.
        runtime::Object mapClass(*runtime.getClass("SBIconViewMap"));
        runtime::Object& map = runtime::send<runtime::Object&()>(mapClass, "switcherMap");
        runtime::Object& model = runtime::send<runtime::Object&()>(map, "iconModel");
        auto icon = runtime::send<std::shared_ptr<runtime::Object>(const std::string&)>(
            model, "applicationIconForDisplayIdentifier:", std::string(camera));
        // A failing check leaves only the lambda; the process check at the end would then fail as
        // well, since the camera would still run.
        ASSERT_TRUE(icon);
        auto view
            = runtime::send<std::shared_ptr<ui::View>(const std::shared_ptr<runtime::Object>&)>(
                map, "iconViewForIcon:", icon);
        ASSERT_TRUE(view);
        EXPECT_FALSE((runtime::send<std::shared_ptr<runtime::Object>(const std::string&)>(
            model, "applicationIconForDisplayIdentifier:", std::string("com.example.none"))))
            << "no icon for an application that is not installed";
        runtime::Object switcherClass(*runtime.getClass("SBAppSwitcherController"));
        runtime::Object& switcher
            = runtime::send<runtime::Object&()>(switcherClass, "sharedInstance");
        // Sends the message with the icon's view as its argument, as a tap on the close box would,
        // but without any point on the screen.
        runtime::send<void(const std::shared_ptr<ui::View>&)>(
            switcher, "iconCloseBoxTapped:", view);
    });
    // The message was sent directly and not by a tap, so the test collects the ended processes
    // itself before it looks for the camera.
    device().collectTerminated();
    EXPECT_EQ(device().process(camera), nullptr);
}

// The classes each application loads, as a library finds them by name.
TEST_F(PictureAppsTest, EachApplicationLoadsItsFrameworksClasses)
{
    struct Case {
        const char* identifier;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    // The absent names matter as much as the present ones: a library decides by a missing class
    // whether an application concerns it, so a class registered everywhere would mislead it.
    const Case cases[] = {
        { "com.apple.springboard",
            { "PLCameraPageController", "PLCameraImageWellView", "SBIconViewMap" },
            { "MailNavigationController" } },
        { camera, { "PLPhoneCameraPageController", "PLCameraImageWellView" }, { "SBIconViewMap" } },
        { "com.apple.mobileslideshow", { "PLFetchingAlbum" }, { "PLCameraPageController" } },
        { "com.apple.mobilemail", { "MailNavigationController", "MFMailComposeViewController" },
            { "PLFetchingAlbum" } },
        { "com.example.photoshare", { "UIImagePickerController", "MFMailComposeViewController" },
            { "PLFetchingAlbum", "MailNavigationController" } },
        { "com.example.albums", { "PLFetchingAlbum" }, { "MFMailComposeViewController" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        // Earlier applications are left running. Each process answers from its own runtime, so
        // what one has loaded does not show up in the next.
        device::Process& process = device().launch(c.identifier);
        for (const char* name : c.present)
            EXPECT_NE(process.runtime().getClass(name), nullptr) << name;
        for (const char* name : c.absent)
            EXPECT_EQ(process.runtime().getClass(name), nullptr) << name;
    }
}

} // namespace
} // namespace homescreentest

#pragma once

// A fresh device with the guard library registered, and small stand-ins of the classes the
// guard replaces methods of, for testing the guard on its own: a camera page controller, the
// camera's image well, a fetching album and a mail
// composer, each registered in a test process by the phone's class name and answering the
// selectors the guard sends.
//
//     writeSettings({ { "Identifiers", lockEntries({ "com.apple.camera" }) } });
//     enable();                                        // the enable flag file
//     auto& process = launch(GuardTest::plainApp);     // the guard starts in it
//     auto root = showRoot();                          // a window with a root controller
//     root->presentViewController(picker(1), false);   // through the guard's replacement

#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/Process.h"
#include "foundation/Value.h"
#include "guard/KestrumProPCM.h"
#include "runtime/Message.h"
#include "runtime/Runtime.h"
#include "store/SettingsFile.h"
#include "store/SettingsFormat.h"
#include "store/SettingsPassphrase.h"
#include "support/DeviceFixture.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Classes.h"
#include "ui/Image.h"
#include "ui/ImagePickerController.h"
#include "ui/ModalPanel.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace guardtest {

using foundation::Value;

// Registers a class of the stand-ins below under its superclass, unless it is loaded.
inline runtime::Class& testClass(const char* name, const char* superclass)
{
    runtime::Runtime& runtime = device::Process::current().runtime();
    ui::registerClasses(runtime);
    if (runtime::Class* loaded = runtime.getClass(name))
        return *loaded;
    return runtime.registerClass(name, superclass);
}

// A camera page controller: answers the swipe and album selectors the guard sends, and
// records what it was told.
class TestCameraPage : public ui::ViewController {
public:
    explicit TestCameraPage(const char* className = "PLPhoneCameraPageController")
    {
        setObjectClass(testClass(className, "UIViewController"));
    }

    static void registerClasses()
    {
        runtime::Class& page = testClass("PLCameraPageController", "UIViewController");
        testClass("PLPhoneCameraPageController", "PLCameraPageController");
        runtime::defineMethod<void()>(page, "applicationDidResume",
            [](runtime::Object& self) { ++static_cast<TestCameraPage&>(self).resumes; });
        runtime::defineMethod<void()>(page, "_setupSwipeGesture",
            [](runtime::Object& self) { ++static_cast<TestCameraPage&>(self).swipeSetUps; });
        runtime::defineMethod<void(bool)>(page, "_enableSwipeToCameraRoll:",
            [](runtime::Object& self, bool on) { static_cast<TestCameraPage&>(self).swipe = on; });
        runtime::defineMethod<void(bool, bool)>(page, "dismissCameraAlbumAnimated:forSuspension:",
            [](runtime::Object& self, bool animated, bool) {
                auto& page = static_cast<TestCameraPage&>(self);
                ++page.albumDismissals;
                page.dismissViewControllerAnimated(animated);
            });
    }

    int resumes { 0 };
    int swipeSetUps { 0 };
    int albumDismissals { 0 };
    std::optional<bool> swipe;

protected:
    // The page sets its swipe up when it appears, as the camera does.
    void viewDidAppear(bool) override { runtime::send<void>(*this, "_setupSwipeGesture"); }
};

// The camera's thumbnail: keeps the picture it was last given.
class TestImageWell : public ui::View {
public:
    TestImageWell() { setObjectClass(testClass("PLCameraImageWellView", "UIView")); }

    static void registerClasses()
    {
        runtime::defineMethod<void(std::shared_ptr<ui::Image>)>(
            testClass("PLCameraImageWellView", "UIView"),
            "setThumbnailImage:", [](runtime::Object& self, std::shared_ptr<ui::Image> image) {
                static_cast<TestImageWell&>(self).thumbnail = std::move(image);
            });
    }

    void setThumbnailImage(std::shared_ptr<ui::Image> image)
    {
        runtime::send<void(std::shared_ptr<ui::Image>)>(
            *this, "setThumbnailImage:", std::move(image));
    }

    std::shared_ptr<ui::Image> thumbnail;
};

// An image picker of one source: 1 the camera, 0 the photo library.
inline std::shared_ptr<ui::ImagePickerController> picker(int source)
{
    return ui::ImagePickerController::create(ui::ImagePickerController::SourceType(source));
}

// A plain controller of a named class (a mail composer, say).
class TestController : public ui::ViewController {
public:
    explicit TestController(
        const char* className = "UIViewController", const char* superclass = "UIViewController")
    {
        setObjectClass(testClass(className, superclass));
    }
};

// The photo library's album: counts its fetch set-ups.
class TestFetchingAlbum : public runtime::Object {
public:
    TestFetchingAlbum()
        : runtime::Object(testClass("PLFetchingAlbum", "NSObject"))
    {
    }

    static void registerClasses()
    {
        runtime::defineMethod<void()>(testClass("PLFetchingAlbum", "NSObject"), "setupFetchRequest",
            [](runtime::Object& self) { ++static_cast<TestFetchingAlbum&>(self).fetches; });
    }

    void setupFetchRequest() { runtime::send<void>(*this, "setupFetchRequest"); }

    int fetches { 0 };
};

class GuardTest : public testsupport::DeviceTest {
protected:
    // Test processes: which classes each loads before the guard.
    static constexpr const char* plainApp = "com.example.plain";
    static constexpr const char* fetchingApp = "com.example.fetching";
    static constexpr const char* springBoard = "com.apple.springboard";
    static constexpr const char* camera = "com.apple.camera";
    static constexpr const char* mail = "com.apple.mobilemail";
    static constexpr const char* photos = "com.apple.mobileslideshow";

    void SetUp() override
    {
        testsupport::DeviceTest::SetUp();
        auto cameraClasses = [](device::Process&) {
            TestCameraPage::registerClasses();
            TestImageWell::registerClasses();
        };
        auto plainClasses
            = [](device::Process& process) { ui::registerClasses(process.runtime()); };
        auto fetchingClasses = [](device::Process&) { TestFetchingAlbum::registerClasses(); };
        device().registerApplication(springBoard, { cameraClasses, {} });
        device().registerApplication(camera, { cameraClasses, {} });
        device().registerApplication(plainApp, { plainClasses, {} });
        device().registerApplication(mail, { plainClasses, {} });
        device().registerApplication(photos, { fetchingClasses, {} });
        device().registerApplication(fetchingApp, { fetchingClasses, {} });
        device().registerLibrary(kestrum::KestrumProPCM::libraryName,
            [](device::Process&) { kestrum::KestrumProPCM_initializer(); });
    }

    void TearDown() override
    {
        m_scope.reset();
        testsupport::DeviceTest::TearDown();
    }

    // --- Settings and files ---
    void writeSettings(const foundation::Dictionary& changes)
    {
        kestrum::SettingsFile file(fs(), std::string(kestrum::paths::settingsFile),
            kestrum::SettingsCodec(
                kestrum::SettingsFormat::EncryptedArchive, kestrum::settingsPassphrase(device())));
        ASSERT_EQ(file.merge(changes), kestrum::SettingsWrite::Written);
    }
    std::optional<Value> setting(const std::string& key)
    {
        kestrum::SettingsFile file(fs(), std::string(kestrum::paths::settingsFile),
            kestrum::SettingsCodec(
                kestrum::SettingsFormat::EncryptedArchive, kestrum::settingsPassphrase(device())));
        return file.valueForKey(key);
    }
    // Lock entries for the bundle identifiers, each with the password given (or "1234").
    static Value lockEntries(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        foundation::Array array;
        for (const auto& [identifier, password] : entries)
            array.push_back(foundation::Dictionary {
                { "BundleID", identifier }, { "Password", password }, { "IsFolder", false } });
        return array;
    }
    // A record with the main password "1234" and these applications locked with it.
    void lock(const std::vector<std::string>& identifiers, foundation::Dictionary extra = {})
    {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& identifier : identifiers)
            entries.emplace_back(identifier, "1234");
        extra["UniversalPassword"] = "1234";
        extra["Identifiers"] = lockEntries(entries);
        writeSettings(extra);
    }
    void enable() { ASSERT_TRUE(fs().createEmptyFile(kestrum::paths::enableFlagFile)); }

    // --- Processes ---
    // Launches the process (the guard starts in it) and makes it current for the test's code.
    device::Process& launch(const std::string& identifier)
    {
        m_scope.reset();
        device::Process& process = device().launch(identifier);
        m_scope.emplace(process);
        return process;
    }
    // Makes a running process current.
    void enter(const std::string& identifier)
    {
        m_scope.reset();
        m_scope.emplace(*device().process(identifier));
    }

    // A visible window whose root controller is returned.
    template <class Controller = TestController> std::shared_ptr<Controller> showRoot()
    {
        auto root = std::make_shared<Controller>();
        m_window = ui::Window::create();
        m_window->setRootViewController(root);
        m_window->makeKeyAndVisible();
        return root;
    }

    // The alert on top in the current process, or null.
    static std::shared_ptr<ui::AlertView> topAlert()
    {
        return std::dynamic_pointer_cast<ui::AlertView>(ui::Application::shared().topPanel());
    }

    std::shared_ptr<ui::Window> m_window;

private:
    std::optional<device::Process::Scope> m_scope;
};

} // namespace guardtest

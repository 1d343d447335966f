#pragma once

// A new phone with its home screen and every stand-in, and the owner's hands on the application
// in front: taps on controls by title or label, swipes, the home button, the lock screen.

#include "HomeScreenTest.h"
#include "apps/LockScreen.h"
#include "apps/SBUIController.h"
#include "runtime/Message.h"
#include "runtime/Runtime.h"
#include "ui/Application.h"
#include "ui/Driver.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace homescreentest {

class PictureAppsTest : public HomeScreenTest {
protected:
    void SetUp() override
    {
        HomeScreenTest::SetUp();
        boot();
    }

    // Brings the application forward from the home screen, as a tap on its icon does.
    device::Process& open(const std::string& identifier)
    {
        inHomeScreen([&] { apps::SBUIController::shared().activateApplication(identifier); });
        device().runUntilIdle();
        return *device().process(identifier);
    }

    // Runs fn as code of the application in front.
    template <class F> auto inFront(F fn)
    {
        device::Process* process = device().frontProcess();
        EXPECT_NE(process, nullptr) << "an application is in front";
        device::Process::Scope scope(*process);
        return fn();
    }

    ::testing::AssertionResult tap(const std::string& titleOrLabel)
    {
        auto result = inFront([&] { return ui::Driver().tapControl(titleOrLabel); });
        device().runUntilIdle();
        if (!result)
            return ::testing::AssertionFailure() << result.message;
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult swipe(ui::SwipeDirection direction)
    {
        auto result = inFront([&] { return ui::Driver().swipe(direction); });
        device().runUntilIdle();
        if (!result)
            return ::testing::AssertionFailure() << result.message;
        return ::testing::AssertionSuccess();
    }

    // The root controller of the front application's top window.
    std::shared_ptr<ui::ViewController> root()
    {
        return inFront([] {
            auto window = ui::Application::shared().topWindow();
            return window ? window->rootViewController() : nullptr;
        });
    }

    // The class name of what the front window's root controller presents, or empty.
    std::string presented()
    {
        auto controller = root();
        auto shown = controller ? controller->presentedViewController() : nullptr;
        return shown ? shown->className() : std::string();
    }

    bool loaded(const std::string& identifier, const char* className)
    {
        return device().process(identifier)->runtime().getClass(className) != nullptr;
    }
};

} // namespace homescreentest

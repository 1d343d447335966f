#pragma once

// A fresh phone with the built-in home screen, its applications and its wallpaper, the home
// screen running and in front. The owner's hands: taps at points of the home screen, the home
// button, a double press for the app switcher.

#include "apps/HomeButton.h"
#include "apps/HomeScreenApp.h"
#include "apps/HomeScreenView.h"
#include "apps/NewPhone.h"
#include "apps/SBAppSwitcherController.h"
#include "apps/SBIconController.h"
#include "apps/SBIconView.h"
#include "device/Device.h"
#include "device/Process.h"
#include "support/DeviceFixture.h"
#include "ui/Application.h"
#include "ui/Driver.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace homescreentest {

class HomeScreenTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        testsupport::DeviceTest::SetUp();
        auto prepared = apps::NewPhone::prepare(device());
        ASSERT_TRUE(prepared) << prepared.error().message;
        apps::HomeScreenApp::install(device());
    }

    // Starts the home screen as the phone does when it boots.
    void boot() { device().launch(apps::HomeScreenApp::bundleIdentifier); }

    device::Process& homeScreen()
    {
        device::Process* process = device().process(apps::HomeScreenApp::bundleIdentifier);
        EXPECT_NE(process, nullptr) << "the home screen runs";
        return *process;
    }

    // Runs fn as code of the home screen.
    template <class F> auto inHomeScreen(F fn)
    {
        device::Process& process = homeScreen();
        device::Process::Scope scope(process);
        return fn();
    }

    std::shared_ptr<apps::HomeScreenView> view()
    {
        return inHomeScreen([] { return apps::SBIconController::shared().view(); });
    }

    // Labels of the icons the owner can tap now (the open folder's, the switcher's, or the
    // page shown and the dock).
    std::vector<std::string> labelsInSight()
    {
        std::vector<std::string> labels;
        for (const auto& icon : view()->iconViewsInSight())
            labels.push_back(icon->label());
        return labels;
    }

    // Taps the icon with that label where the owner sees it (turning to its page first).
    ::testing::AssertionResult tapIcon(const std::string& label)
    {
        return inHomeScreen([&]() -> ::testing::AssertionResult {
            auto icon = apps::SBIconController::shared().view()->revealIcon(label);
            if (!icon)
                return ::testing::AssertionFailure() << "no icon '" << label << "' in sight";
            gfx::Rect frame = icon->convertRectToView(icon->bounds(), nullptr);
            return tapAt({ frame.midX(), frame.minY() + 20 });
        });
    }

    // A tap at a point of the screen, on the home screen's window.
    ::testing::AssertionResult tapAt(gfx::Point point)
    {
        return inHomeScreen([&]() -> ::testing::AssertionResult {
            auto result = ui::Driver(ui::Application::shared()).tapPoint(point);
            if (!result)
                return ::testing::AssertionFailure() << result.message;
            return ::testing::AssertionSuccess();
        });
    }

    void pressHome() { apps::HomeButton::press(device()); }
    void doublePressHome() { apps::HomeButton::doublePress(device()); }

    ui::Application::State stateOf(const std::string& identifier)
    {
        device::Process* process = device().process(identifier);
        EXPECT_NE(process, nullptr) << identifier << " runs";
        return process->local<ui::Application>().state();
    }
};

} // namespace homescreentest

#include "UiTest.h"
#include "device/Device.h"
#include "ui/Animation.h"
#include "ui/DeviceInfo.h"

#include <gtest/gtest.h>

namespace {

using ApplicationTest = uitest::UiTest;

TEST_F(ApplicationTest, HomeButtonPostsThePhonesNoticesInOrder)
{
    std::vector<std::string> notices;
    const void* sender = nullptr;
    auto observe = [&](const char* name) {
        return process().notificationCenter().addObserver(
            name, [&](const device::Notification& notice) {
                notices.push_back(notice.name);
                sender = notice.sender;
            });
    };
    auto resign = observe("UIApplicationWillResignActiveNotification");
    auto background = observe("UIApplicationDidEnterBackgroundNotification");
    auto foreground = observe("UIApplicationWillEnterForegroundNotification");
    auto active = observe("UIApplicationDidBecomeActiveNotification");

    EXPECT_TRUE(driver().pressHome());
    EXPECT_EQ(notices,
        (std::vector<std::string> { "UIApplicationWillResignActiveNotification",
            "UIApplicationDidEnterBackgroundNotification" }));
    EXPECT_EQ(sender, &application());
    EXPECT_EQ(application().state(), ui::Application::State::Background);

    driver().pressHome();
    EXPECT_EQ(notices.size(), 2u) << "an application in the background leaves it no further";

    notices.clear();
    application().becomeActive();
    EXPECT_EQ(notices,
        (std::vector<std::string> { "UIApplicationWillEnterForegroundNotification",
            "UIApplicationDidBecomeActiveNotification" }));
}

TEST_F(ApplicationTest, EachProcessHasItsOwnApplication)
{
    auto& here = application();
    auto& other = device().launch("com.kestrum.other");
    ui::Application* there = nullptr;
    other.run([&] { there = &ui::Application::shared(); });
    EXPECT_NE(there, &here);
    EXPECT_EQ(&ui::Application::shared(), &here);
}

TEST_F(ApplicationTest, DeviceInfoComesFromTheConfiguration)
{
    device().config().model = "iPod touch";
    device().config().systemVersion = "5.1.1";
    auto info = ui::DeviceInfo::currentDevice();
    EXPECT_EQ(info->model(), "iPod touch");
    EXPECT_EQ(info->systemVersion(), "5.1.1");
    EXPECT_EQ(info->className(), "UIDevice");
}

TEST_F(ApplicationTest, AnimationAppliesTheEndAtOnceAndCompletesWhenTheClockPassesIt)
{
    auto splash = ui::View::create({ 0, 0, 320, 505 });
    bool completed = false;
    {
        // The completion keeps what it captures alive.
        auto kept = splash;
        ui::Animation::begin("ShrinkAndDisappearKRM");
        ui::Animation::setDuration(0.4);
        ui::Animation::setCurve(ui::AnimationCurve::EaseOut);
        ui::Animation::setCompletion(
            [kept, &completed](bool finished) { completed = finished && kept; });
        splash->setFrame({ splash->center(), {} });
        splash->setAlpha(0);
        ui::Animation::commit();
    }
    EXPECT_EQ(splash->alpha(), 0.0);
    ASSERT_EQ(application().animations().size(), 1u);
    const auto& animation = *application().animations().front();
    EXPECT_EQ(animation.name(), "ShrinkAndDisappearKRM");
    EXPECT_EQ(animation.duration(), 0.4);
    EXPECT_EQ(animation.curve(), ui::AnimationCurve::EaseOut);
    ASSERT_EQ(animation.changes().size(), 1u);
    const auto& change = animation.changes().front();
    EXPECT_EQ(change.fromFrame, (gfx::Rect { 0, 0, 320, 505 }));
    EXPECT_EQ(change.toFrame, (gfx::Rect { 160, 252.5, 0, 0 }));
    EXPECT_EQ(change.fromAlpha, 1.0);
    EXPECT_EQ(change.toAlpha, 0.0);

    device().advance(0.39);
    EXPECT_FALSE(completed);
    device().advance(0.02);
    EXPECT_TRUE(completed);
}

TEST_F(ApplicationTest, ChangesOutsideAnAnimationAreNotRecorded)
{
    auto tile = ui::View::create({ 0, 0, 60, 80 });
    tile->setAlpha(0);
    ui::Animation::animate(0.5, [&] { tile->setAlpha(1); });
    ASSERT_EQ(application().animations().size(), 1u);
    EXPECT_EQ(application().animations().front()->changes().front().fromAlpha, 0.0);
    EXPECT_EQ(tile->alpha(), 1.0);
}

} // namespace

#include "support/DeviceFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using device::Notification;
using device::PostRecord;
using device::Process;
using device::Subscription;

class NotificationCenterTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        settings = &device().launch("com.apple.Preferences");
    }

    device::NotificationCenter& center() { return settings->notificationCenter(); }

    Process* settings = nullptr;
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, DeliversAtOnceInRegistrationOrderFilteredBySender)
{
    const int pageA = 0;
    const int pageB = 0;
    std::vector<Subscription> subscriptions;
    auto observe = [&](std::string label, std::string name, const void* sender) {
        subscriptions.push_back(center().addObserver(
            std::move(name),
            [this, label](const Notification& notification) {
                calls.push_back(label + ":" + notification.userInfo.description() + " in "
                    + Process::current().bundleIdentifier());
            },
            sender));
    };
    observe("any", "ReloadAppLockedOrNot", nullptr);
    observe("from A", "ReloadAppLockedOrNot", &pageA);
    observe("other name", "KestrumKillAlerts", nullptr);
    observe("any again", "ReloadAppLockedOrNot", nullptr);

    struct Case {
        const void* sender;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { nullptr, { "any:x in com.apple.Preferences", "any again:x in com.apple.Preferences" } },
        { &pageA,
            { "any:x in com.apple.Preferences", "from A:x in com.apple.Preferences",
                "any again:x in com.apple.Preferences" } },
        { &pageB, { "any:x in com.apple.Preferences", "any again:x in com.apple.Preferences" } },
    };
    for (const Case& c : cases) {
        calls.clear();
        // Posted from outside any process: observers still run as code of the centre's process.
        center().post("ReloadAppLockedOrNot", c.sender, foundation::Value("x"));
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(NotificationCenterTest, RegistrationsChangedDuringADeliveryApplyFromTheNextPost)
{
    std::optional<Subscription> second;
    std::vector<Subscription> added;
    Subscription first = center().addObserver("KestrumKillAlerts", [&](const Notification&) {
        calls.push_back("first");
        second.reset(); // removed before its turn in this very post
        added.push_back(center().addObserver(
            "KestrumKillAlerts", [&](const Notification&) { calls.push_back("added"); }));
    });
    second = center().addObserver(
        "KestrumKillAlerts", [&](const Notification&) { calls.push_back("second"); });

    center().post("KestrumKillAlerts");
    EXPECT_EQ(calls, std::vector<std::string> { "first" });

    calls.clear();
    first.cancel();
    center().post("KestrumKillAlerts");
    EXPECT_EQ(calls, std::vector<std::string> { "added" });

    // A released registration outlives its handle; a moved-from handle ends nothing.
    calls.clear();
    added.clear();
    {
        Subscription kept = center().addObserver(
            "KestrumKillAlerts", [&](const Notification&) { calls.push_back("kept"); });
        Subscription moved = std::move(kept);
        moved.release();
    }
    center().post("KestrumKillAlerts");
    EXPECT_EQ(calls, std::vector<std::string> { "kept" });
}

TEST_F(NotificationCenterTest, KeepsALogOfPostsWithProcessAndTime)
{
    device().advance(0.5);
    settings->run([&] { center().post("KestrumKillAlerts"); });
    device().advance(0.25);
    center().post("CheckOnAppLoading");
    EXPECT_EQ(center().posts(),
        (std::vector<PostRecord> { { "KestrumKillAlerts", "com.apple.Preferences", 0.5 },
            { "CheckOnAppLoading", "com.apple.Preferences", 0.75 } }));
    center().clearPosts();
    EXPECT_TRUE(center().posts().empty());
}

class DarwinNotificationCenterTest : public testsupport::DeviceTest {
protected:
    device::DarwinNotificationCenter& darwin() { return device().darwinCenter(); }
    std::vector<std::string> calls;

    // Observes the name in the process, recording "process:label" with the current process.
    Subscription observe(Process& process, const std::string& name, const std::string& label)
    {
        return darwin().addObserver(process, name, [this, label] {
            calls.push_back(Process::current().bundleIdentifier() + ":" + label);
        });
    }
};

TEST_F(DarwinNotificationCenterTest, CallbacksArriveLaterOnEachObservingProcess)
{
    Process& springboard = device().launch("com.apple.springboard");
    Process& settings = device().launch("com.apple.Preferences");
    Process& camera = device().launch("com.apple.camera");
    Subscription a = observe(springboard, "tovu.krm.reload.photo.camera", "reload");
    Subscription b = observe(settings, "tovu.krm.reload.photo.camera", "reload");
    Subscription c = observe(springboard, "tovu.krm.kill.camera", "kill");

    device().advance(1);
    camera.run([&] { darwin().post("tovu.krm.reload.photo.camera"); });
    EXPECT_TRUE(calls.empty()) << "delivered inside the post";

    device().runUntilIdle();
    EXPECT_EQ(calls,
        (std::vector<std::string> {
            "com.apple.springboard:reload", "com.apple.Preferences:reload" }));

    darwin().post("tovu.krm.kill.camera");
    EXPECT_EQ(darwin().posts(),
        (std::vector<PostRecord> { { "tovu.krm.reload.photo.camera", "com.apple.camera", 1.0 },
            { "tovu.krm.kill.camera", "", 1.0 } }));
}

TEST_F(DarwinNotificationCenterTest, EndedRegistrationsAndTerminatedProcessesGetNothing)
{
    Process& springboard = device().launch("com.apple.springboard");
    Process& settings = device().launch("com.apple.Preferences");
    Subscription kept = observe(springboard, "tovu.invt.reloadinfo", "kept");
    Subscription ended = observe(springboard, "tovu.invt.reloadinfo", "ended");
    observe(settings, "tovu.invt.reloadinfo", "settings").release();

    darwin().post("tovu.invt.reloadinfo");
    ended.cancel();
    device().terminate("com.apple.Preferences");
    device().runUntilIdle();
    EXPECT_EQ(calls, std::vector<std::string> { "com.apple.springboard:kept" });

    calls.clear();
    device().launch("com.apple.Preferences");
    darwin().post("tovu.invt.reloadinfo");
    device().runUntilIdle();
    EXPECT_EQ(calls, std::vector<std::string> { "com.apple.springboard:kept" });
}

} // namespace

namespace {

class NotificationNameTest : public testsupport::DeviceTest { };

TEST_F(NotificationNameTest, OneNameServesBothCentresHoweverItIsSpelled)
{
    Process& settings = device().launch("com.apple.Preferences");
    const device::NotificationName name = std::string("tovu.krm.reload.photo.camera");
    std::vector<std::string> delivered;
    int darwinCalls = 0;
    Subscription inProcess = settings.notificationCenter().addObserver(
        name, [&](const Notification& notification) { delivered.push_back(notification.name); });
    Subscription darwin
        = device().darwinCenter().addObserver(settings, name, [&] { ++darwinCalls; });

    const std::string text = "tovu.krm.reload.photo.camera";
    settings.notificationCenter().post("tovu.krm.reload.photo.camera");
    settings.notificationCenter().post(std::string_view(text));
    settings.notificationCenter().post(text);
    settings.notificationCenter().post("tovu.krm.reload.photo.camera ");
    device().darwinCenter().post(name);
    device().darwinCenter().post("TOVU.KRM.RELOAD.PHOTO.CAMERA");
    device().runUntilIdle();
    EXPECT_EQ(delivered, std::vector<std::string>(3, text));
    EXPECT_EQ(darwinCalls, 1);

    // Names compare exactly, with any spelling on either side.
    struct Case {
        const char* left;
        const char* right;
        bool equal;
    };
    const Case cases[] = {
        { "KestrumKillAlerts", "KestrumKillAlerts", true },
        { "KestrumKillAlerts", "kestrumkillalerts", false },
        { "KestrumKillAlerts", "KestrumKillAlerts ", false },
        { "", "", true },
    };
    for (const Case& c : cases) {
        const device::NotificationName left = c.left;
        EXPECT_EQ(left == device::NotificationName(c.right), c.equal) << c.left << "|" << c.right;
        EXPECT_EQ(left == c.right, c.equal) << c.left << "|" << c.right;
        EXPECT_EQ(std::string_view(c.right) == left, c.equal) << c.left << "|" << c.right;
        EXPECT_EQ(std::string(c.right) != left, !c.equal) << c.left << "|" << c.right;
    }
}

} // namespace

#include "device/Log.h"
#include "support/DeviceFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using device::Process;

class ProcessTest : public testsupport::DeviceTest { };

// A per-process object that records its life in a shared journal.
struct Journal {
    std::vector<std::string> entries;
};

template <int N> struct Tracked {
    explicit Tracked(Process& process)
        : owner(process.bundleIdentifier())
    {
    }
    ~Tracked()
    {
        if (journal)
            journal->entries.push_back(
                "drop " + std::to_string(N) + " in " + Process::current().bundleIdentifier());
    }
    std::string owner;
    std::shared_ptr<Journal> journal;
};

TEST_F(ProcessTest, LaunchLoadsClassesThenLibrariesThenTheApplication)
{
    std::vector<std::string> steps;
    device().registerApplication("com.apple.camera",
        device::Device::Application {
            [&](Process& process) {
                process.runtime().registerClass("PLCameraPageController");
                steps.push_back("classes");
            },
            [&](Process&) {
                steps.push_back("launch in " + Process::current().bundleIdentifier());
            },
        });
    device().registerLibrary("Guard", [&](Process& process) {
        steps.push_back(std::string("library sees class: ")
            + (process.runtime().getClass("PLCameraPageController") ? "yes" : "no"));
    });

    Process& camera = device().launch("com.apple.camera");
    EXPECT_EQ(steps,
        (std::vector<std::string> {
            "classes", "library sees class: yes", "launch in com.apple.camera" }));
    EXPECT_EQ(camera.loadedLibraries(), std::vector<std::string> { "Guard" });
    EXPECT_EQ(Process::currentOrNull(), nullptr);

    // Launching a running process changes nothing; an unregistered one starts bare.
    steps.clear();
    EXPECT_EQ(&device().launch("com.apple.camera"), &camera);
    Process& other = device().launch("com.example.app");
    EXPECT_EQ(steps, std::vector<std::string> { "library sees class: no" });
    EXPECT_EQ(device().processes(), (std::vector<Process*> { &camera, &other }));
    EXPECT_EQ(device().process("com.example.app"), &other);
    EXPECT_EQ(device().process("com.apple.mobilemail"), nullptr);
}

TEST_F(ProcessTest, CurrentIsSetAroundDeliveriesAndIsAClearErrorOutside)
{
    Process& springboard = device().launch("com.apple.springboard");
    Process& settings = device().launch("com.apple.Preferences");

    try {
        Process::current();
        FAIL() << "expected an error outside any process";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("outside any process"), std::string::npos);
    }

    std::vector<std::string> seen;
    springboard.run([&] {
        seen.push_back(Process::current().bundleIdentifier());
        {
            Process::Scope nested(settings);
            seen.push_back(Process::current().bundleIdentifier());
        }
        seen.push_back(Process::current().bundleIdentifier());
    });
    EXPECT_EQ(seen,
        (std::vector<std::string> {
            "com.apple.springboard", "com.apple.Preferences", "com.apple.springboard" }));
    EXPECT_EQ(Process::currentOrNull(), nullptr);
}

TEST_F(ProcessTest, TerminationDropsEverythingOfTheProcessAndALaunchStartsAfresh)
{
    auto journal = std::make_shared<Journal>();
    int launches = 0;
    int timerRuns = 0;
    int darwinCalls = 0;
    int localCalls = 0;
    std::vector<device::Subscription> subscriptions;
    device().registerApplication("com.apple.Preferences", [&](Process& process) {
        ++launches;
        process.runtime().registerClass("PSListController");
        process.local<Tracked<1>>().journal = journal;
        process.local<Tracked<2>>().journal = journal;
        device::performAfter(1, [&] { ++timerRuns; });
        subscriptions.push_back(process.notificationCenter().addObserver(
            "KestrumKillAlerts", [&](const device::Notification&) { ++localCalls; }));
        device()
            .darwinCenter()
            .addObserver(process, "tovu.krm.reload.photo.camera", [&] { ++darwinCalls; })
            .release();
    });

    Process& first = device().launch("com.apple.Preferences");
    EXPECT_EQ(&first.local<Tracked<1>>(), &first.local<Tracked<1>>());
    EXPECT_EQ(first.local<Tracked<1>>().owner, "com.apple.Preferences");
    device().darwinCenter().post("tovu.krm.reload.photo.camera");

    device().terminate("com.apple.Preferences");
    // Objects go last made first, each with its own process current.
    EXPECT_EQ(journal->entries,
        (std::vector<std::string> {
            "drop 2 in com.apple.Preferences", "drop 1 in com.apple.Preferences" }));
    EXPECT_EQ(device().process("com.apple.Preferences"), nullptr);
    device().advance(2);
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(darwinCalls, 0);
    subscriptions.clear(); // handles outliving their centre end quietly

    Process& second = device().launch("com.apple.Preferences");
    EXPECT_EQ(launches, 2);
    EXPECT_NE(second.runtime().getClass("PSListController"), nullptr);
    EXPECT_EQ(device().launch("com.apple.camera").runtime().getClass("PSListController"), nullptr);
    device().darwinCenter().post("tovu.krm.reload.photo.camera");
    device().advance(1);
    EXPECT_EQ(timerRuns, 1);
    EXPECT_EQ(darwinCalls, 1);
}

TEST_F(ProcessTest, AProcessTerminatedByItsOwnCodeGoesWhenThatCodeReturns)
{
    auto journal = std::make_shared<Journal>();
    bool laterWorkRan = false;
    Process& settings = device().launch("com.apple.Preferences");
    settings.run([&] {
        settings.local<Tracked<1>>().journal = journal;
        device::performAfter(0, [&] {
            device::performAfter(0, [&] { laterWorkRan = true; });
            device().terminate("com.apple.Preferences");
            // Still running: the process and its objects are alive until this returns.
            EXPECT_EQ(Process::current().local<Tracked<1>>().owner, "com.apple.Preferences");
            EXPECT_TRUE(journal->entries.empty());
            EXPECT_FALSE(device::performAfter(0, [&] { laterWorkRan = true; }).isValid());
        });
    });
    device().runUntilIdle();
    EXPECT_FALSE(laterWorkRan);
    EXPECT_EQ(journal->entries, std::vector<std::string> { "drop 1 in com.apple.Preferences" });
}

TEST_F(ProcessTest, LogFormatsLinesForTheCurrentDevice)
{
    device().launch("com.apple.Preferences").run([] {
        device::log("Kestrum Pro Settings %@ Loaded", { foundation::Value("3.1.7") });
        device::log("Kestrum Pro :-)");
    });
    EXPECT_EQ(device().logLines(),
        (std::vector<std::string> { "Kestrum Pro Settings 3.1.7 Loaded", "Kestrum Pro :-)" }));
    device().clearLog();
    EXPECT_TRUE(device().logLines().empty());
    EXPECT_THROW(device::log("outside"), std::logic_error);
}

} // namespace

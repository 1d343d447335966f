// The guard in processes that were already running when the owner changed something in the pane:
// PhotoShare's pickers and composer, and the lock screen's camera inside the home screen. A
// change of password reaches each of them with the pane's reload notice.

#include "GuardRoadTest.h"
#include "apps/LockScreen.h"
#include "apps/PhotoShareApp.h"
#include "contracts/Notifications.h"
#include "ui/Window.h"

namespace guardtest {
namespace {

constexpr const char* springBoard = "com.apple.springboard";

class RunningGuardTest : public GuardRoadTest {
protected:
    void TearDown() override
    {
        m_app.reset();
        GuardRoadTest::TearDown();
    }

    // Makes the application the one in front and the test's code its code.
    void enter(const std::string& bundleIdentifier)
    {
        m_app.reset();
        device::Process* process = device().process(bundleIdentifier);
        if (process == nullptr)
            process = &device().launch(bundleIdentifier);
        if (bundleIdentifier != springBoard)
            device().bringToFront(bundleIdentifier);
        runUntilIdle();
        m_app.emplace(*device().process(bundleIdentifier));
    }

    // Back in Settings, the test writes what a save of the pane writes and posts its notice.
    void saveInThePane(const foundation::Dictionary& changes)
    {
        m_app.reset();
        writeSettings(changes);
        testsupport::postDarwin(device(), kestrum::darwin::reloadPhotoCamera);
        runUntilIdle();
    }

    std::shared_ptr<ui::ViewController> frontPresented()
    {
        auto window = application().topWindow();
        return window && window->rootViewController()
            ? window->rootViewController()->presentedViewController()
            : nullptr;
    }

    std::optional<device::Process::Scope> m_app;
};

// Where a guard runs for days, and how the owner reaches what it guards there.
struct Road {
    const char* name;
    const char* tile; // locked in the pane
    const char* bundleIdentifier; // the process the guard runs in
    const char* open; // the control that brings the guarded view up
};

const Road roads[] = {
    { "PhotoShare's library picker", "Photos", apps::PhotoShareApp::bundleIdentifier,
        "Choose Photo" },
    { "PhotoShare's camera picker", "Camera", apps::PhotoShareApp::bundleIdentifier, "Take Photo" },
    { "PhotoShare's composer", "Mail", apps::PhotoShareApp::bundleIdentifier, "Send by Mail" },
    { "the lock screen's camera", "Photos", springBoard, "Camera" },
};

TEST_F(RunningGuardTest, AChangedPasswordHoldsInRunningProcessesAtOnce)
{
    // The entry either carries the password (as the change page rewrites every entry of the old
    // password) or has none of its own and opens with the main password.
    struct Change {
        const char* name;
        bool entryKeepsItsPassword;
    };
    const Change changes[] = { { "entry's password", true }, { "main password", false } };
    for (const Road& road : roads) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(road.name) + ", " + change.name);
            toggleOnThePage({ road.tile });
            leavePane();
            const bool lockScreen = road.bundleIdentifier == std::string(springBoard);
            if (lockScreen) {
                ASSERT_TRUE(apps::LockScreen::lock(device()));
            }
            enter(road.bundleIdentifier);

            // Today's password opens it, so the guard has its cache from before the change.
            ASSERT_TRUE(driver().tapControl(road.open));
            advance(kestrum::KestrumProPCDeleteAlert::showDelay);
            ASSERT_TRUE(guardPrompt());
            ASSERT_TRUE(driver().typeText("1234"));
            ASSERT_FALSE(guardPrompt());
            application().topWindow()->rootViewController()->dismissViewControllerAnimated(false);

            m_app.reset();
            foundation::Array entries;
            for (const auto& stored : lockEntries()) {
                foundation::Dictionary entry = *stored.asDictionary();
                if (change.entryKeepsItsPassword)
                    entry["Password"] = "5678";
                else
                    entry.erase("Password");
                entries.emplace_back(entry);
            }
            saveInThePane({ { "UniversalPassword", "5678" }, { "Identifiers", entries },
                { "CustomPasswords", foundation::Array { "5678" } } });
            enter(road.bundleIdentifier);

            ASSERT_TRUE(driver().tapControl(road.open));
            advance(kestrum::KestrumProPCDeleteAlert::showDelay);
            ASSERT_TRUE(guardPrompt());
            ASSERT_TRUE(driver().typeText("1234"));
            EXPECT_TRUE(guardPrompt()) << "the old password is refused";
            ASSERT_TRUE(driver().tapControl("Cancel"));
            EXPECT_FALSE(frontPresented());

            ASSERT_TRUE(driver().tapControl(road.open));
            advance(kestrum::KestrumProPCDeleteAlert::showDelay);
            ASSERT_TRUE(guardPrompt());
            ASSERT_TRUE(driver().typeText("5678"));
            EXPECT_FALSE(guardPrompt()) << "the new password is accepted";
            EXPECT_TRUE(frontPresented());

            m_app.reset();
            if (lockScreen) {
                ASSERT_TRUE(apps::LockScreen::unlock(device()));
            }
            if (device().process(apps::PhotoShareApp::bundleIdentifier))
                device().terminate(apps::PhotoShareApp::bundleIdentifier);
            writeSettings({ { "UniversalPassword", "1234" } });
            launchSettings();
            toggleOnThePage({ road.tile }, "Unlock");
            leavePane();
        }
    }
}

// The password type switch rewrites the password and its type together: the running guard
// offers the keyboard the new password is typed on.
TEST_F(RunningGuardTest, APasswordTypeChangeReachesTheRunningGuardsKeyboard)
{
    toggleOnThePage({ "Mail" });
    writeSettings({ { "ShowNumbers", true } });
    leavePane();
    enter(apps::PhotoShareApp::bundleIdentifier);
    ASSERT_TRUE(driver().tapControl("Send by Mail"));
    ASSERT_TRUE(guardPrompt());
    EXPECT_EQ(guardPrompt()->passField()->keyboardType(), ui::KeyboardType::NumberPad);
    ASSERT_TRUE(driver().tapControl("Cancel"));

    saveInThePane({ { "UniversalPassword", "Falcon" }, { "ShowNumbers", false },
        { "Identifiers",
            foundation::Array { testsupport::lockEntry("com.apple.mobilemail", "Falcon") } } });
    enter(apps::PhotoShareApp::bundleIdentifier);
    ASSERT_TRUE(driver().tapControl("Send by Mail"));
    auto prompt = guardPrompt();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->passField()->keyboardType(), ui::KeyboardType::Default);
    ASSERT_TRUE(driver().typeText("Falcon"));
    EXPECT_FALSE(guardPrompt());
}

// A lock entry without a password of its own, or with one that is not text, asks for the main
// password; the word such a value would print as opens nothing.
TEST_F(RunningGuardTest, AnEntryWithoutATextPasswordAsksForTheMainPassword)
{
    struct Case {
        const char* name;
        std::optional<foundation::Value> password;
        const char* printed; // what "%@" makes of it
    };
    const Case cases[] = {
        { "no password", std::nullopt, "(null)" },
        { "a number", foundation::Value(5678), "5678" },
        { "a boolean", foundation::Value(true), "1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launchSettings();
        foundation::Dictionary entry { { "BundleID", "com.apple.mobilemail" },
            { "IsFolder", false } };
        if (c.password)
            entry["Password"] = *c.password;
        writeSettings({ { "UniversalPassword", "1234" },
            { "Identifiers", foundation::Array { foundation::Value(entry) } } });
        enter(apps::PhotoShareApp::bundleIdentifier);

        ASSERT_TRUE(driver().tapControl("Send by Mail"));
        ASSERT_TRUE(guardPrompt());
        ASSERT_TRUE(driver().typeText(c.printed));
        EXPECT_TRUE(guardPrompt()) << c.printed << " opens nothing";
        ASSERT_TRUE(driver().tapControl("Cancel"));
        EXPECT_FALSE(frontPresented());

        ASSERT_TRUE(driver().tapControl("Send by Mail"));
        ASSERT_TRUE(driver().typeText("1234"));
        EXPECT_FALSE(guardPrompt());
        EXPECT_TRUE(frontPresented()) << "the main password opens the composer";

        m_app.reset();
        device().terminate(apps::PhotoShareApp::bundleIdentifier);
    }
}

} // namespace
} // namespace guardtest

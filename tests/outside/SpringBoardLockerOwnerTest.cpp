// The locker as the owner meets it on the built-in home screen: taps on icons, folders and the
// app switcher, and answers to its prompt.

#include "apps/HomeScreenTest.h"
#include "contracts/OutsideComponents.h"
#include "contracts/Paths.h"
#include "outside/InventorianCompanion.h"
#include "outside/SpringBoardLocker.h"
#include "outside/SpringBoardLockerPrompt.h"
#include "store/SettingsFile.h"
#include "store/SettingsKeys.h"
#include "store/SettingsPassphrase.h"
#include "ui/AlertView.h"
#include "ui/TextField.h"

namespace {

using foundation::Value;

class SpringBoardLockerOwnerTest : public homescreentest::HomeScreenTest {
protected:
    void SetUp() override
    {
        HomeScreenTest::SetUp();
        kestrum::OutsideComponents::prepareNewDevice(device());
        ASSERT_TRUE(fs().createEmptyFile(kestrum::paths::enableFlagFile));
        outside::InventorianCompanion::registerLibrary(device());
        outside::SpringBoardLocker::registerLibrary(device());

        // Camera with the main password, the Utilities folder with a custom one.
        kestrum::SettingsFile settings(fs(), std::string(kestrum::SettingsFilePath),
            kestrum::SettingsCodec(
                kestrum::SettingsFormat::EncryptedArchive, kestrum::settingsPassphrase(device())));
        auto lock = [](const char* identifier, const char* password, bool isFolder) {
            return Value::dict(
                { { "BundleID", identifier }, { "Password", password }, { "IsFolder", isFolder } });
        };
        ASSERT_EQ(settings.merge({ { "UniversalPassword", "1234" }, { "FastLock", true },
                      { "Identifiers",
                          Value::array({ lock("com.apple.camera", "1234", false),
                              lock("Utilities", "2468", true) }) } }),
            kestrum::SettingsWrite::Written);
        boot();
    }

    // The alert on top of the home screen, or null.
    std::shared_ptr<ui::AlertView> topAlert()
    {
        return inHomeScreen([] {
            return std::dynamic_pointer_cast<ui::AlertView>(ui::Application::shared().topPanel());
        });
    }

    void answer(const std::string& typed)
    {
        auto alert = topAlert();
        ASSERT_TRUE(alert);
        inHomeScreen([&] {
            alert->textFieldAtIndex(0)->typeText(typed);
            alert->clickButton(outside::SpringBoardLockerPrompt::openIndex);
        });
    }

    std::string front() { return device().frontApplication(); }
};

TEST_F(SpringBoardLockerOwnerTest, AnIconAndTheAppSwitcherAskAlike)
{
    ASSERT_TRUE(tapIcon("Camera"));
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->className(), "SpringBoardLockerAlertView");
    EXPECT_EQ(alert->title(), "Camera");
    EXPECT_EQ(front(), apps::HomeScreenApp::bundleIdentifier);
    answer("1234");
    EXPECT_EQ(front(), "com.apple.camera");

    pressHome();
    ASSERT_TRUE(tapIcon("Mail")); // not locked
    EXPECT_EQ(front(), "com.apple.mobilemail");

    doublePressHome();
    ASSERT_TRUE(tapIcon("Camera"));
    alert = topAlert();
    ASSERT_TRUE(alert) << "the switcher is no way around the lock";
    EXPECT_EQ(alert->title(), "Camera");
    EXPECT_EQ(front(), apps::HomeScreenApp::bundleIdentifier);
    answer("1234");
    EXPECT_EQ(front(), "com.apple.camera");
}

TEST_F(SpringBoardLockerOwnerTest, ALockedFolderOpensWithItsOwnPasswordOnly)
{
    ASSERT_TRUE(tapIcon("Utilities"));
    ASSERT_TRUE(topAlert());
    answer("1234");
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Wrong password, try again:");
    EXPECT_EQ(inHomeScreen([] { return apps::SBIconController::shared().openFolderName(); }), "");

    answer("2468");
    EXPECT_FALSE(topAlert());
    ASSERT_TRUE(tapIcon("Calculator")) << "the folder is open";
    EXPECT_EQ(front(), "com.apple.calculator");
}

} // namespace

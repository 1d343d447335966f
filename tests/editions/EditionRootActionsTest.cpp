#include "EditionTest.h"
#include "apps/HomeScreenApp.h"
#include "contracts/Notifications.h"
#include "contracts/Paths.h"
#include "device/FileSystem.h"
#include "pane/PaneEdition.h"
#include "ui/ActionSheet.h"

namespace editionstest {

namespace {

using foundation::Array;

class EditionRootActionsTest : public EditionTest {
protected:
    // The home list of an iOS 5 (or iOS 4) phone whose locker already gathered two
    // applications and a folder.
    void openHome(const std::string& version = "5.1")
    {
        prepare(version);
        writeSettings({ { "UniversalPassword", "1234" }, { "FirstOpened", "Found" },
            { "NewVersion2", "2.2" }, { "NewLock", "NewMethod" }, { "LockSelf", false },
            { "ApplicationData",
                Array { Value::dict({ { "AppName", "Camera" }, { "BundleID", "com.apple.camera" },
                            { "IsFolder", false } }),
                    Value::dict({ { "AppName", "Games" }, { "BundleID", "Games" },
                        { "BundleIDs", Array { "com.example.chess" } },
                        { "IsFolder", true } }) } } });
        openPane();
        ASSERT_TRUE(hasRow("LockAllID"));
    }

    std::shared_ptr<ui::ActionSheet> topSheet()
    {
        return std::dynamic_pointer_cast<ui::ActionSheet>(ui::Application::shared().topPanel());
    }

    // Runs the sheet's answer the way a tap on its first button does.
    void answerSheet(int tag, int index)
    {
        auto sheet = topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->tag(), tag);
        rootPage()->actionSheetClickedButtonAtIndex(*sheet, index);
        sheet->dismissWithClickedButtonIndex(index, false);
    }
};

TEST_F(EditionRootActionsTest, LockAllGivesEveryGatheredApplicationTheMainPassword)
{
    openHome();
    writeSettings({ { "Identifiers",
        Array { Value::dict({ { "BundleID", "com.apple.camera" }, { "Password", "77" },
            { "IsFolder", false } }) } } });
    rootPage()->lockAllApps();
    answerSheet(kestrum::KestrumProSettingsAppDelegate::lockAllTag, 0);
    EXPECT_FALSE(rootPage()->table()->isUserInteractionEnabled());
    advance(0.5);
    EXPECT_EQ(setting("Identifiers"),
        Value(Array { Value::dict({ { "BundleID", "com.apple.camera" }, { "Password", "1234" },
                          { "IsFolder", false } }),
            Value::dict(
                { { "BundleID", "Games" }, { "Password", "1234" }, { "IsFolder", true } }) }));
    EXPECT_EQ(setting("TempAppCheck"), Value(Array { "com.apple.camera", "Games" }));
    EXPECT_EQ(setting("TempUnlock"), Value(false));
    EXPECT_TRUE(rootPage()->table()->isUserInteractionEnabled());
    EXPECT_EQ(rootPage()->lockPanel().hud(), nullptr);
}

TEST_F(EditionRootActionsTest, UnlockAllLeavesTheMainPasswordAsTheOnlyCustomOne)
{
    openHome();
    writeSettings({ { "CustomPasswords", Array { "1234", "55", "66" } },
        { "Identifiers", Array { Value::dict({ { "BundleID", "com.apple.camera" } }) } } });
    rootPage()->unlockAllApps();
    answerSheet(kestrum::KestrumProSettingsAppDelegate::unlockAllTag, 0);
    advance(0.5);
    EXPECT_EQ(setting("Identifiers"), Value(Array {}));
    EXPECT_EQ(setting("CustomPasswords"), Value(Array { "1234" }));
    EXPECT_EQ(setting("TempAppCheck"), Value(Array { "com.apple.camera", "Games" }));
    EXPECT_EQ(setting("TempUnlock"), Value(true));
}

TEST_F(EditionRootActionsTest, CancelOnEitherSheetChangesNothing)
{
    openHome();
    for (int tag : { kestrum::KestrumProSettingsAppDelegate::lockAllTag,
             kestrum::KestrumProSettingsAppDelegate::unlockAllTag }) {
        if (tag == kestrum::KestrumProSettingsAppDelegate::lockAllTag)
            rootPage()->lockAllApps();
        else
            rootPage()->unlockAllApps();
        answerSheet(tag, 1);
        advance(1);
        EXPECT_FALSE(setting("Identifiers"));
        EXPECT_FALSE(setting("TempAppCheck"));
    }
}

TEST_F(EditionRootActionsTest, NevermindKeepsFastLockAndRespringInvertsTheStoredValue)
{
    openHome();
    auto page = rootPage();
    auto fast = page->specifierForID("FastLockSetting");
    ASSERT_TRUE(fast);
    page->kestrumFast(Value(false), *fast);
    auto question = topAlert();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->tag(), kestrum::KestrumProSettingsAppDelegate::respringTag);
    EXPECT_EQ(question->title(), "Warning!");
    EXPECT_FALSE(setting("FastLock")) << "the switch writes nothing itself";
    page->alertViewClickedButtonAtIndex(*question, 1);
    EXPECT_FALSE(setting("FastLock"));

    writeSettings({ { "FastLock", true } });
    page->kestrumFast(Value(true), *fast);
    page->alertViewClickedButtonAtIndex(*topAlert(), 0);
    // The home screen restarted (and Settings with it); the stored value was inverted.
    EXPECT_EQ(kestrum::PlainSettingsStore::getObjectWithKey("FastLock", false), Value(false));
}

TEST_F(EditionRootActionsTest, TheToggleNoticeComesOnTheFirstFlipOnlyAndOnlyOnIOS4)
{
    for (const char* version : { "4.3", "5.1" }) {
        SCOPED_TRACE(version);
        TearDown();
        SetUp();
        openHome(version);
        bool iOS4 = std::string(version) == "4.3";
        auto page = rootPage();
        auto enable = page->specifierForID("EnableID");
        ASSERT_TRUE(enable);
        page->kestrumDylib(Value(false), *enable);
        auto notice = topAlert();
        EXPECT_EQ(notice != nullptr, iOS4);
        if (notice) {
            EXPECT_EQ(notice->title(), "Kestrum Pro SBSettings Toggle");
            notice->dismissWithClickedButtonIndex(0, false);
        }
        EXPECT_FALSE(fs().exists(kestrum::paths::enableFlagFile)) << "the flip took effect";
        page->kestrumDylib(Value(true), *enable);
        EXPECT_EQ(topAlert(), nullptr);
        EXPECT_TRUE(fs().exists(kestrum::paths::enableFlagFile));
        EXPECT_EQ(setting("KRMSBS").has_value(), iOS4);
    }
}

TEST_F(EditionRootActionsTest, TheIconAndDeletionSwitchesReadAndWriteTheirKeysOnly)
{
    openHome();
    auto page = rootPage();
    struct Case {
        const char* id;
        const char* key;
    };
    for (const Case c :
        { Case { "LockIcon", "LockWiggle" }, Case { "LockDeletion", "LockAppDelete" } }) {
        SCOPED_TRACE(c.id);
        auto row = page->specifierForID(c.id);
        ASSERT_TRUE(row);
        EXPECT_EQ(page->getSettingsStatus(*row), Value(false));
        page->willSetSettings(Value(true), *row);
        EXPECT_EQ(setting(c.key), Value(true));
        EXPECT_EQ(page->getSettingsStatus(*row), Value(true));
    }
    auto other = page->specifierForID("FastLockSetting");
    EXPECT_EQ(page->getSettingsStatus(*other), Value("0"));
    page->willSetSettings(Value(false), *other);
    EXPECT_FALSE(setting("FastLock"));
}

TEST_F(EditionRootActionsTest, FinishingSetupShowsTheEnableSwitchNotice)
{
    prepare("5.1");
    writeSettings({ { "NewLock", "NewMethod" } });
    openPane();
    ASSERT_TRUE(hasRow("Setup"));
    writeSettings({ { "UniversalPassword", "1234" } });
    // Coming back from the setup: the root page appears again.
    auto navigation = apps::SettingsApp::rootController();
    navigation->pushViewController(ui::ViewController::create(), false);
    navigation->popViewControllerAnimated(false);
    EXPECT_FALSE(hasRow("Setup"));
    EXPECT_TRUE(hasRow("LockAllID"));
    auto notice = topAlert();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), "Enable Kestrum Switch");
}

} // namespace

} // namespace editionstest

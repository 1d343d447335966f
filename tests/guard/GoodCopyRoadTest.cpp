// A damaged settings file on a phone whose record locked the Camera, with and without the last
// good copy beside it, through the real processes: the home screen's locker, the guard in
// PhotoShare and the pane in Settings, each started afresh on the damaged file.

#include "../pane/HomeScreenRoad.h"
#include "GuardRoadTest.h"
#include "apps/PhotoShareApp.h"
#include "outside/SpringBoardLockerNotice.h"
#include "store/SettingsStore.h"
#include "support/SettingsDamage.h"

namespace guardtest {
namespace {

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

class GoodCopyRoadTest : public GuardRoadTest {
protected:
    void SetUp() override
    {
        GuardRoadTest::SetUp();
        road.start();
    }

    const Dictionary cameraLocked { { "FirstOpened", "Found" }, { "UniversalPassword", "1234" },
        { "SafetyWord", "Secret" },
        { "Identifiers",
            Array { Value::dict({ { "BundleID", "com.apple.camera" }, { "Password", "1234" },
                { "IsFolder", false } }) } } };

    // Every application ends; the home screen starts again in front, reading the file.
    void restartPhone()
    {
        settings.end();
        device().terminateAll();
        device().launch(panetest::HomeScreenRoad::springboard);
        device().bringToFront(panetest::HomeScreenRoad::springboard);
        runUntilIdle();
    }

    // PhotoShare's "Take Photo" in a new process; the guard's prompt title, or nothing.
    std::optional<std::string> photoShareAsks()
    {
        device::Process& process = device().launch(apps::PhotoShareApp::bundleIdentifier);
        device().bringToFront(apps::PhotoShareApp::bundleIdentifier);
        runUntilIdle();
        device::Process::Scope scope(process);
        EXPECT_TRUE(driver().tapControl("Take Photo"));
        advance(kestrum::KestrumProPCDeleteAlert::showDelay);
        std::optional<std::string> title;
        if (auto prompt = guardPrompt())
            title = prompt->title();
        return title;
    }

    panetest::HomeScreenRoad road { [this]() -> device::Device& { return device(); } };
};

TEST_F(GoodCopyRoadTest, ADamagedFileLocksWhatItsGoodCopyLocked)
{
    launchSettings();
    writeSettings(cameraLocked); // the pane's own write keeps the copy
    const foundation::Data goodBytes = fs().readFile(kestrum::paths::settingsFile).bytes;
    const foundation::Data goodCopy = fs().readFile(kestrum::paths::settingsGoodCopy).bytes;
    ASSERT_FALSE(goodCopy.empty());

    for (const auto& damage : testsupport::settingsDamages(cameraLocked)) {
        for (bool withCopy : { true, false }) {
            SCOPED_TRACE(damage.name + (withCopy ? ", with a good copy" : ", without a copy"));
            settings.end();
            fs().removeFile(kestrum::paths::settingsGoodCopy);
            if (withCopy) {
                ASSERT_TRUE(fs().writeFileAtomically(kestrum::paths::settingsGoodCopy, goodCopy));
            }
            damage.put(fs(), kestrum::paths::settingsFile, goodBytes);
            restartPhone();

            // The locker: the Camera asks; without a copy nothing is locked and the owner is
            // told, once.
            auto notice = road.prompt();
            if (withCopy) {
                EXPECT_FALSE(notice) << "no notice while the copy is read";
            } else {
                ASSERT_TRUE(notice);
                EXPECT_EQ(notice->title(), outside::SpringBoardLockerNotice::unreadableTitle);
                EXPECT_EQ(notice->message(), outside::SpringBoardLockerNotice::unreadableMessage);
                road.answerPrompt("", "Dismiss");
                darwinPost("tovu.kestrumpro.update.all.settings");
                runUntilIdle();
                EXPECT_FALSE(road.prompt()) << "a later reading does not tell again";
            }
            road.tapIcon("Camera");
            auto asked = road.prompt();
            EXPECT_EQ(asked != nullptr, withCopy);
            if (asked) {
                EXPECT_EQ(asked->title(), "Camera");
                road.answerPrompt("", "Cancel");
            } else {
                EXPECT_EQ(device().frontApplication(), "com.apple.camera");
                road.pressHome();
            }

            // The guard in another maker's application.
            EXPECT_EQ(photoShareAsks(),
                withCopy ? std::optional<std::string>("To Access Camera") : std::nullopt);
            device().terminate(apps::PhotoShareApp::bundleIdentifier);
            runUntilIdle();

            // The pane: the notice, offering the copy back when there is one.
            launchSettings();
            openPane();
            auto prompt = topAlert();
            ASSERT_TRUE(prompt);
            EXPECT_EQ(prompt->title(), "Settings Not Readable");
            EXPECT_EQ(prompt->buttonTitles(),
                withCopy ? (std::vector<std::string> { "Restore", "Dismiss" })
                         : (std::vector<std::string> { "Dismiss" }));
            EXPECT_TRUE(rootPage()->specifiers().empty());
            ASSERT_TRUE(driver().tapControl("Dismiss"));
            EXPECT_EQ(fs().readFile(kestrum::paths::settingsGoodCopy).bytes,
                withCopy ? goodCopy : foundation::Data {})
                << "nobody wrote over the copy";
        }
    }
}

// "Restore" puts the copy back: the pane starts from it (the gate's record, the same lock), and
// the file is this edition's encrypted one again, also on a phone moved from iOS 5.
TEST_F(GoodCopyRoadTest, RestorePutsTheCopyBackAndThePaneStartsFromIt)
{
    launchSettings();
    writeSettings(cameraLocked);
    const foundation::Data goodBytes = fs().readFile(kestrum::paths::settingsFile).bytes;
    for (const auto& damage : testsupport::settingsDamages(cameraLocked)) {
        if (damage.name == "a folder")
            continue; // a folder is not written over; see the next test
        SCOPED_TRACE(damage.name);
        settings.end();
        damage.put(fs(), kestrum::paths::settingsFile, goodBytes);
        launchSettings();
        openPane();
        ASSERT_TRUE(topAlert());
        ASSERT_TRUE(driver().tapControl("Restore"));
        runUntilIdle();
        EXPECT_FALSE(topAlert()) << "no notice: the home list shows";
        EXPECT_TRUE(hasRow("LockAppsID"));
        auto contents = kestrum::SettingsStore::file().read();
        ASSERT_TRUE(contents.present()) << contents.problem;
        EXPECT_EQ(contents.record.at("Identifiers"), cameraLocked.at("Identifiers"));
        settingsNavigation()->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

// A folder in the file's place cannot be replaced by a file: Restore reports that nothing was
// saved, and the folder and the copy stay as they were.
TEST_F(GoodCopyRoadTest, RestoreOverAFolderIsReportedAndChangesNothing)
{
    launchSettings();
    writeSettings(cameraLocked);
    const foundation::Data goodCopy = fs().readFile(kestrum::paths::settingsGoodCopy).bytes;
    settings.end();
    fs().removeFile(kestrum::paths::settingsFile);
    ASSERT_TRUE(fs().createDirectories(kestrum::paths::settingsFile));
    launchSettings();
    openPane();
    ASSERT_TRUE(driver().tapControl("Restore"));
    auto prompt = topAlert();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title(), "Save Error");
    EXPECT_TRUE(fs().isDirectory(kestrum::paths::settingsFile));
    EXPECT_EQ(fs().readFile(kestrum::paths::settingsGoodCopy).bytes, goodCopy);
}

} // namespace
} // namespace guardtest

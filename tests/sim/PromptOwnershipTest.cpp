#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "pane/widgets/PromptSlots.h"
#include "sim/DeviceSession.h"
#include "sim/ScenarioRunner.h"
#include "sim/ScriptedPhoneTest.h"
#include "ui/Application.h"
#include "ui/ModalPanel.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Every prompt a page of the pane opens, in all three editions, and the guard's prompt: opened
// as an owner opens it, then the owner leaves (Home; for the guard, unlocking or the
// application ending) and comes back. No prompt of the page that closed is on screen anymore,
// nothing it scheduled shows up later, and the settings file is byte for byte what it was
// when the prompt was up. Every alert and sheet on the pane's screen while the prompt is up is
// one a page opened through its prompt slots, so a prompt added without them fails here.

namespace sim {
namespace {

constexpr const char* settingsApp = "com.apple.Preferences";
constexpr const char* springBoard = "com.apple.springboard";

// The owner's record behind an iOS 6 pane that opens without the gate, every one-time notice
// already seen, so each case shows only the prompt it asks for.
constexpr const char* paneRecord = R"(launch com.apple.Preferences
open "Kestrum Pro"
home
set-setting UniversalPassword "1234"
set-setting SafetyWord "secret"
set-setting LockSelf false
set-setting CustomPasswords ["1234"]
set-setting CustomApps "Yes"
set-setting FastModeApps "Touched"
set-setting FirstOpenHideApps "Initiated"
)";

// The same for the earlier editions (the version step comes first).
constexpr const char* earlierRecord = R"(set-setting UniversalPassword "1234"
set-setting SafetyWord "secret"
set-setting FirstOpened "Found"
set-setting NewVersion2 "2.2"
set-setting NewLock "NewMethod"
set-setting LockSelf false
set-setting CustomPasswords ["1234"]
set-setting OpenApps "FirstPen"
set-setting FastModeApps "FirstView"
set-setting FastLock true
touch /var/mobile/Library/Preferences/KestrumDylibEnabled
)";

constexpr const char* openPane = "launch com.apple.Preferences\nopen \"Kestrum Pro\"\n";
constexpr const char* home = "home\n";
// Settings' own list, then the pane again.
constexpr const char* reopenSettings = "launch com.apple.Preferences\nwait 1\n";
constexpr const char* reopenPane = "open \"Kestrum Pro\"\nwait 1\n";

enum class Leave { Home, Unlock, EndApplication };

struct PromptCase {
    const char* name;
    std::string prepare; // the device and the record, before the pane opens
    std::string open; // the steps that leave the prompt on screen
    const char* app { settingsApp }; // the process whose screen shows the prompt
    Leave leave { Leave::Home };
    bool pagePrompt { true }; // a pane page's prompt (the guard's are its own)
    bool onlyDue { false }; // nothing is up yet: the page's prompt is due later
};

void PrintTo(const PromptCase& c, std::ostream* out)
{
    *out << c.name;
}

// The record without the line that sets the key, so its notice has not been seen.
std::string without(std::string record, const std::string& key)
{
    const std::string line = "set-setting " + key + " ";
    auto start = record.find(line);
    if (start != std::string::npos)
        record.erase(start, record.find('\n', start) + 1 - start);
    return record;
}

std::string ios6(const std::string& extra = {}, const std::string& unseen = {})
{
    return without(paneRecord, unseen) + extra;
}

std::string earlier(
    const char* version, const std::string& extra = {}, const std::string& unseen = {})
{
    return std::string("device version ") + version + "\n" + without(earlierRecord, unseen) + extra;
}

constexpr const char* someLocked = "set-setting Identifiers [{\"BundleID\": \"com.apple.weather\", "
                                   "\"Password\": \"1234\", \"IsFolder\": false}]\n";
constexpr const char* photosLocked
    = "set-setting UniversalPassword \"1234\"\n"
      "set-setting Identifiers [{\"BundleID\": \"com.apple.mobileslideshow\", \"Password\": "
      "\"1234\", \"IsFolder\": false}]\n"
      "touch /var/mobile/Library/Preferences/KestrumDylibEnabled\n";

std::vector<PromptCase> promptCases()
{
    const std::string lockPage = std::string(openPane) + "open \"Lock Applications\"\nwait 1.5\n";
    const std::string hidePage = std::string(openPane) + "open \"Hide Applications\"\nwait 1.5\n";
    const std::string changePassword
        = std::string(openPane) + "tap-row ChangePasswordID\ntype 1234\ntap Enter\n";
    const std::string changeSafety
        = std::string(openPane) + "tap-row ChangeSafetyID\ntype 1234\ntap Enter\n";
    const std::string typeChange = std::string(openPane) + "switch NumberPassword on\n";
    const std::string numbersOff = "set-setting ShowNumbers false\n";
    const std::string gate = std::string(openPane);
    const std::string earlierLockPage
        = std::string(openPane) + "open \"Lock Applications\"\nwait 3\n";
    const std::string setup = "launch com.apple.Preferences\nopen \"Kestrum Pro\"\ntap-row Setup\n"
                              "wait 0.5\n";
    const std::string fillSetup = setup
        + "tap-row SafetyWordID\ntype secret\ntap-row PasswordID\ntype 1234\n"
          "tap-row ConfirmPasswordID\ntype 1234\ntap Save\nwait 0.5\n";

    return {
        // --- The iOS 6 root page ---
        { "refusal without the companion", "uninstall companion\n", openPane },
        { "refusal with the lighter edition", "install lite\n", openPane },
        { "settings not readable",
            ios6("write-plist /var/mobile/Library/Preferences/com.tovu.kestrum.pro.plist "
                 "{\"UniversalPassword\": \"1234\"}\n"),
            openPane },
        { "the gate", ios6("set-setting LockSelf true\n"), gate },
        { "the gate's safety word", ios6("set-setting LockSelf true\n"),
            gate + "tap \"Forgot Pass\"\n" },
        { "the reset warning", ios6(), std::string(openPane) + "tap Reset\n" },
        { "the reset's password", ios6(), std::string(openPane) + "tap Reset\ntap Continue\n" },
        { "the type change warning", ios6(numbersOff), typeChange },
        { "the type change's password", ios6(numbersOff), typeChange + "tap Continue\n" },
        { "the type change's new password", ios6(numbersOff),
            typeChange + "tap Continue\ntype 1234\ntap Enter\n" },
        { "the current password of a change", ios6(),
            std::string(openPane) + "tap-row ChangePasswordID\n" },
        { "a wrong current password", ios6(),
            std::string(openPane) + "tap-row ChangePasswordID\ntype 9\ntap Enter\n" },
        { "the forgot password row's safety word", ios6(),
            std::string(openPane) + "tap-row ForgotPasswordID\n" },
        { "the revealed password", ios6(),
            std::string(openPane) + "tap-row ForgotPasswordID\ntype secret\ntap Enter\n" },
        { "the new features notice", "", fillSetup },
        // --- First-time setup, the change pages ---
        { "a setup form error", "", setup + "tap Save\nwait 0.1\n" },
        { "the change page's error", ios6(), changeSafety + "type x\nreturn\n" },
        { "the change page's success", ios6(), changeSafety + "type xyz\nreturn\n" },
        { "the password change's error", ios6(), changePassword + "type 5\nreturn\nwait 0.1\n" },
        // --- The lock page ---
        { "the lock question", ios6(), lockPage + "tap-tile Mail\n" },
        { "the unlock question", ios6(someLocked), lockPage + "tap-tile Weather\n" },
        { "the lock page's warning", ios6(), lockPage + "tap-tile Settings\n" },
        { "the question due after the warning", ios6(),
            lockPage + "tap-tile Settings\ntap Dismiss\n", settingsApp, Leave::Home, true, true },
        { "the fast lock notice", ios6({}, "FastModeApps"), lockPage + "tap Fast\n" },
        { "the custom passwords notice",
            ios6("set-setting CustomPasswords [\"1234\", \"5678\"]\n", "CustomApps"), lockPage },
        { "the loading error", ios6("companion silent\n"),
            std::string(openPane)
                + "open \"Lock Applications\"\npost tovu.inventorian.apps.loaded\nwait 0.1\n" },
        // --- The hide page ---
        { "the hide question", ios6(), hidePage + "tap-tile Weather\n" },
        { "the unhide all question",
            ios6("set-setting HiddenApplications [{\"AppName\": \"Weather\", \"BundleID\": "
                 "\"com.apple.weather\", \"IsFolder\": false}]\n"),
            hidePage + "tap \"Unhide All\"\n" },
        { "the hide page's first notice", ios6({}, "FirstOpenHideApps"), hidePage },
        // --- The locked page and the custom passwords page ---
        { "unlock all's question", ios6(someLocked),
            lockPage + "tap \"Kestrum Pro\"\nopen \"Locked Applications\"\ntap \"Unlock All\"\n" },
        { "nothing locked", ios6(), std::string(openPane) + "open \"Locked Applications\"\n" },
        { "the custom passwords page's password", ios6(),
            std::string(openPane) + "tap-row CustomPasswordsID\n" },
        { "no locked apps", ios6(),
            std::string(openPane) + "tap-row CustomPasswordsID\ntype 1234\ntap Enter\nwait 0.2\n" },
        // --- The earlier editions' root page, lock page and notices ---
        { "iOS 5 lock all", earlier("5.1"), std::string(openPane) + "tap-row LockAllID\n" },
        { "iOS 5 unlock all", earlier("5.1"), std::string(openPane) + "tap-row UnlockAllID\n" },
        { "iOS 5 fast lock warning", earlier("5.1"),
            std::string(openPane) + "switch FastLockSetting off\n" },
        { "iOS 5 gate", earlier("5.1", "set-setting LockSelf true\n"), openPane },
        { "iOS 5 enable switch notice",
            "device version 5.1\nlaunch com.apple.Preferences\nopen \"Kestrum Pro\"\nwait "
            "3.5\nhome\n",
            fillSetup + "wait 3\n" },
        { "iOS 5 custom passwords notice", earlier("5.1", {}, "OpenApps"),
            std::string(openPane) + "open \"Lock Applications\"\nwait 3\n" },
        { "iOS 5 lock page question", earlier("5.1"), earlierLockPage + "tap-index M\ntap Mail\n" },
        { "iOS 5 fast lock notice", earlier("5.1", {}, "FastModeApps"),
            earlierLockPage + "tap Fast\n" },
        { "iOS 4 lock all", earlier("4"), std::string(openPane) + "tap-row LockAllID\n" },
        { "iOS 4 unlock all", earlier("4"), std::string(openPane) + "tap-row UnlockAllID\n" },
        { "iOS 4 fast lock warning", earlier("4"),
            std::string(openPane) + "switch FastLockSetting off\n" },
        { "iOS 4 toggle notice", earlier("4"), std::string(openPane) + "switch EnableID off\n" },
        { "iOS 4 custom passwords notice", earlier("4", {}, "OpenApps"),
            std::string(openPane) + "open \"Lock Applications\"\nwait 3\n" },
        // --- The guard ---
        { "the guard over the lock screen's camera", photosLocked,
            "launch com.apple.mobilenotes\nhome\nlock-screen\ntap Camera\n", springBoard,
            Leave::Unlock, false },
        { "the guard over the camera roll", photosLocked,
            "launch com.apple.camera\ntap \"Camera Roll\"\n", "com.apple.camera",
            Leave::EndApplication, false },
    };
}

class PromptOwnershipTest : public ScriptedPhoneTest<PromptCase> {
protected:
    void play(const std::string& text)
    {
        ASSERT_EQ(playLines(text), ScenarioRunner::Outcome::Passed) << text << m_err.str();
    }

    // The alerts and sheets on the screen of the application.
    std::vector<std::shared_ptr<ui::ModalPanel>> panels(const char* app)
    {
        device::Process* process = device().process(app);
        if (!process)
            return {};
        std::vector<std::shared_ptr<ui::ModalPanel>> shown;
        process->run([&] {
            for (const auto& panel : process->local<ui::Application>().panels()) {
                if (panel->isVisible())
                    shown.push_back(panel);
            }
        });
        return shown;
    }

    bool isPagePrompt(const char* app, const ui::ModalPanel& panel)
    {
        bool owned = false;
        device().process(app)->run([&] { owned = kestrum::PromptSlots::isPagePrompt(panel); });
        return owned;
    }

    std::optional<std::string> settingsBytes()
    {
        auto read = device().fileSystem().readFile(kestrum::paths::settingsFile);
        if (!read.ok())
            return std::nullopt;
        return std::string(read.bytes.begin(), read.bytes.end());
    }
};

TEST_P(PromptOwnershipTest, NothingOfTheClosedPageStaysOrComesLater)
{
    const PromptCase& test = GetParam();
    play(test.prepare + test.open);

    auto opened = panels(test.app);
    ASSERT_NE(opened.empty(), !test.onlyDue) << "the case opens no prompt, or one too early";
    if (test.pagePrompt) {
        for (const auto& panel : opened)
            EXPECT_TRUE(isPagePrompt(test.app, *panel))
                << panel->className() << " was not opened through the page's prompt slots";
    }
    std::vector<std::weak_ptr<ui::ModalPanel>> left(opened.begin(), opened.end());
    opened.clear();
    auto before = settingsBytes();

    switch (test.leave) {
    case Leave::Home:
        play(std::string(home) + reopenSettings);
        break;
    case Leave::Unlock:
        play("unlock-screen\nwait 1\n");
        break;
    case Leave::EndApplication:
        device().terminate(test.app);
        device().collectTerminated();
        play(std::string("launch ") + test.app + "\nwait 1\n");
        break;
    }

    for (const auto& weak : left) {
        auto panel = weak.lock();
        EXPECT_FALSE(panel && panel->isVisible()) << "a prompt of the closed page is still up";
    }
    for (const auto& panel : panels(test.app)) {
        EXPECT_TRUE(std::none_of(
            left.begin(), left.end(), [&](const auto& weak) { return weak.lock() == panel; }));
    }
    EXPECT_TRUE(settingsBytes() == before) << "the settings file changed";
    if (test.leave != Leave::Home)
        return;
    EXPECT_TRUE(panels(test.app).empty()) << "a prompt is up over Settings' own list";

    // The pane opened again shows only what a new opening shows, nothing of the page before.
    play(reopenPane);
    for (const auto& weak : left) {
        auto panel = weak.lock();
        EXPECT_FALSE(panel && panel->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPrompt, PromptOwnershipTest, ::testing::ValuesIn(promptCases()),
    [](const ::testing::TestParamInfo<PromptCase>& info) {
        std::string name;
        for (char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
} // namespace sim

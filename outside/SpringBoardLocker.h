#pragma once

// The springboard locker stand-in: a library loaded into the home screen
// ("com.apple.springboard") while its library file exists. It puts itself in
// the home screen's roads by replacing four methods and calling the
// implementations it replaced:
//
//   SBUIController  activateApplication:  a locked application, or a member of a locked folder,
//                                         asks for its password first (an icon, the dock, a
//                                         folder, the app switcher, the unlocked screen bringing
//                                         back what it covered, a start asked by another
//                                         component);
//   SBIconController openFolder:          a locked folder asks first;
//   SBIconModel     isIconVisible:        hidden applications (and a hidden Newsstand folder)
//                                         have no icon;
//   SBIconController relayout             after each layout the wallpaper is saved again when
//                                         it changed.
//
// It reads the settings record when it starts and again when told (the pane's
// update notice and its notice after each lock or unlock; below system version 6
// the earlier editions' plain file and their notices), keeps no secret anywhere
// but in that reading, and answers the pane's relayout, launch and delay
// notices, the earlier editions' request to gather the applications into the
// settings file, and saves the home screen's wallpaper for the tile pages. The
// shared delay it ends when the screen locks and a while after it began. One
// locker per home screen process.

#include "device/Subscription.h"
#include "device/Timer.h"
#include "outside/InventorianProgress.h"
#include "outside/SpringBoardLockerRules.h"
#include "runtime/Method.h"
#include "store/SettingsFormat.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace device {
class Device;
class Process;
} // namespace device

namespace ui {
class AlertView;
}

namespace outside {

class SpringBoardLockerPrompt;

class SpringBoardLocker {
public:
    static constexpr const char* libraryName = "KestrumProLocker";
    // Seconds of device time a delay lasts from the right password that began it.
    static constexpr double delaySeconds = 5 * 60;

    // Registers the library on the device: loaded into every home screen launched from now on
    // while the locker's library file exists.
    static void registerLibrary(device::Device& device);

    explicit SpringBoardLocker(device::Process& process);
    SpringBoardLocker(const SpringBoardLocker&) = delete;
    SpringBoardLocker& operator=(const SpringBoardLocker&) = delete;

    // The locker of the current process, when one was started there.
    static SpringBoardLocker* current();

    // Reads the settings, saves the wallpaper, observes the notices and installs the
    // replacements. Runs once, at the library's load.
    void start();

    const SpringBoardLockerRules& rules() const { return m_rules; }
    // The question on screen, if any.
    std::shared_ptr<SpringBoardLockerPrompt> prompt() const { return m_prompt; }

    // Below system version 6 the earlier editions' plain file and notices are used.
    bool followsEarlierEditions() const;

private:
    void observe(std::string_view name, void (SpringBoardLocker::*handler)());
    void installReplacements();

    // The settings record, read again; an unreadable file reads as its last good copy, and
    // without one keeps the last reading and shows the owner a notice once.
    void reloadSettings();
    // The pane wrote a lock or an unlock: the record is read again, and the items that write
    // locked ask again even when they were opened before, however often the same list comes.
    void lockListWritten();
    void relayoutScreen();
    void launchHiddenApplication();
    void turnOffDelay();
    // Someone changed the delay flag: a delay that began elsewhere ends on time here too.
    void delayFlagChanged();
    void screenLocked();
    // Ends the delay delaySeconds from now, unless something ends it first.
    void scheduleDelayEnd();
    void grabApplications();
    void saveWallpaper();

    bool isEnabled() const;
    // The shared delay flag, read from the file at each use as every component does.
    bool delayFlag() const;
    void setDelayFlag(bool on);

    // The replacements.
    bool isIconVisible(runtime::Object& model, const std::string& identifier);
    void openFolder(runtime::Object& controller, const std::string& folderName);
    void activateApplication(runtime::Object& controller, const std::string& bundleIdentifier);

    // Opens the item at once when no question is due, else asks for its lock's password first.
    // admitted: the owner has just given that password for it (a member tapped inside the
    // folder opened with it).
    void guard(const std::string& title, const std::optional<SpringBoardLockerRules::Lock>& lock,
        bool admitted, std::function<void()> open);

    device::Process& m_process;
    kestrum::SettingsFormat m_format;
    SpringBoardLockerRules m_rules;
    // With fast lock off: items opened with their password (by the identifier whose lock entry
    // applied, so a folder stands for its members), and the password they opened with; they
    // open without a question until the home screen restarts or their lock changes.
    std::map<std::string, std::string> m_opened;
    // The locked folder last opened through its lock, and the password it opened with: its
    // members open without a second question while it stays open.
    struct OpenedFolder {
        std::string name;
        std::optional<std::string> password;
    };
    std::optional<OpenedFolder> m_openedFolder;
    device::Timer m_delayEnd;
    std::vector<std::string> m_lastJustLocked;
    std::shared_ptr<SpringBoardLockerPrompt> m_prompt;
    // The notice of a settings file that neither it nor its good copy could be read, once shown.
    std::shared_ptr<ui::AlertView> m_unreadableNotice;
    InventorianProgress m_gathering;
    std::vector<device::Subscription> m_observers;
    runtime::Implementation<bool(const std::string&)> m_isIconVisible;
    runtime::Implementation<void(const std::string&)> m_openFolder;
    runtime::Implementation<void()> m_relayout;
    runtime::Implementation<void(const std::string&)> m_activateApplication;
};

} // namespace outside

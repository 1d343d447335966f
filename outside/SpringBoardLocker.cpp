/*
 * Puts password questions, hidden icons and wallpaper saving into the home screen by replacing its
 * methods, and follows the pane's notices. Settings are read into one set of rules, which the
 * replacements consult on every call. Opening an application or a folder ends in one shared guard,
 * which either runs the opening step at once or hands it to a prompt to run after the right
 * password. The delay flag lives in the settings file, while the timer that ends it and the memory
 * of opened items live only in this object.
 */
#include "outside/SpringBoardLocker.h"

#include "apps/HomeScreenArtwork.h"
#include "apps/HomeScreenData.h"
#include "apps/LockScreen.h"
#include "apps/SBIconController.h"
#include "apps/SBIconModel.h"
#include "apps/SBUIController.h"
#include "contracts/EditionRule.h"
#include "contracts/Notifications.h"
#include "contracts/OutsideComponents.h"
#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/Process.h"
#include "device/RunLoop.h"
#include "outside/InventorianBehaviour.h"
#include "outside/InventorianRecords.h"
#include "outside/SpringBoardLockerNotice.h"
#include "outside/SpringBoardLockerPrompt.h"
#include "outside/StandInLibrary.h"
#include "runtime/Message.h"
#include "store/SettingsFile.h"
#include "store/SettingsKeys.h"
#include "ui/Application.h"
#include "ui/Driver.h"

#include <algorithm>

namespace outside {

namespace darwin = kestrum::darwin;
namespace paths = kestrum::paths;
namespace Key = kestrum::SettingsKey;
using kestrum::EditionRule;
using kestrum::OutsideComponents;
using kestrum::SettingsFile;
using kestrum::SettingsFormat;
using Lock = SpringBoardLockerRules::Lock;

void SpringBoardLocker::registerLibrary(device::Device& device)
{
    StandInLibrary<SpringBoardLocker>::registerWith(device, OutsideComponents::Component::Locker);
}

SpringBoardLocker* SpringBoardLocker::current()
{
    return StandInLibrary<SpringBoardLocker>::current();
}

// The settings format is chosen once from the system version and then also tells which set of
// notices to follow.
SpringBoardLocker::SpringBoardLocker(device::Process& process)
    : m_process(process)
    , m_format(EditionRule::keepsPlainSettings(
                   EditionRule::editionFor(process.device().config().systemVersion))
              ? SettingsFormat::PlainPropertyList
              : SettingsFormat::EncryptedArchive)
{
}

bool SpringBoardLocker::followsEarlierEditions() const
{
    return m_format == SettingsFormat::PlainPropertyList;
}

void SpringBoardLocker::start()
{
    // Comes first: it ends a delay flag left on while the delay option is off, so the check below
    // does not start a timer for it, and it fills the rules before a replacement can consult them.
    reloadSettings();
    // A delay found running has no known beginning: it ends a full delay from now.
    if (delayFlag())
        scheduleDelayEnd();
    saveWallpaper();
    // The two editions use different notice names, and only one set is observed. The three notices
    // after this choice are common to both.
    if (followsEarlierEditions()) {
        observe(darwin::earlier::reloadLockedIcons, &SpringBoardLocker::lockListWritten);
        observe(darwin::earlier::reloadPasswords, &SpringBoardLocker::reloadSettings);
        observe(darwin::earlier::grabApps, &SpringBoardLocker::grabApplications);
    } else {
        observe(darwin::updateAllSettings, &SpringBoardLocker::reloadSettings);
        observe(darwin::reloadPhotoCamera, &SpringBoardLocker::lockListWritten);
        observe(darwin::relayoutScreen, &SpringBoardLocker::relayoutScreen);
        observe(darwin::launchHiddenApp, &SpringBoardLocker::launchHiddenApplication);
    }
    observe(darwin::turnOffDelay, &SpringBoardLocker::turnOffDelay);
    observe(darwin::killCamera, &SpringBoardLocker::delayFlagChanged);
    observe(apps::LockScreen::lockCompleteNotification, &SpringBoardLocker::screenLocked);
    installReplacements();
}

void SpringBoardLocker::observe(std::string_view name, void (SpringBoardLocker::*handler)())
{
    // The subscriptions are kept for the life of the locker. The handler is a member function, so
    // the callback carries this object's address.
    m_observers.push_back(m_process.device().darwinCenter().addObserver(
        m_process, std::string(name), [this, handler] { (this->*handler)(); }));
}

// Each hook stores the implementation it replaced in the matching member, which the replacement
// calls to get the original effect. A class missing from the runtime is skipped, and its member
// stays empty, which is why the replacements test it before the call.
void SpringBoardLocker::installReplacements()
{
    runtime::Runtime& classes = m_process.runtime();
    using Identifier = const std::string&;
    if (runtime::Class* model = classes.getClass("SBIconModel")) {
        runtime::hookMessage<bool(Identifier)>(
            *model, "isIconVisible:",
            [this](runtime::Object& self, Identifier identifier) {
                return isIconVisible(self, identifier);
            },
            &m_isIconVisible);
    }
    if (runtime::Class* icons = classes.getClass("SBIconController")) {
        runtime::hookMessage<void(Identifier)>(
            *icons, "openFolder:",
            [this](runtime::Object& self, Identifier name) { openFolder(self, name); },
            &m_openFolder);
        // Every new layout may show a new wallpaper.
        runtime::hookMessage<void()>(
            *icons, "relayout",
            [this](runtime::Object& self) {
                // The layout runs first, so the wallpaper is compared after whatever the layout
                // changed.
                if (m_relayout)
                    m_relayout(self);
                saveWallpaper();
            },
            &m_relayout);
    }
    if (runtime::Class* interface = classes.getClass("SBUIController")) {
        runtime::hookMessage<void(Identifier)>(
            *interface, "activateApplication:",
            [this](runtime::Object& self, Identifier identifier) {
                activateApplication(self, identifier);
            },
            &m_activateApplication);
    }
}

// --- Settings ---

void SpringBoardLocker::reloadSettings()
{
    // A damaged file reads as its last good copy. When neither can be read, the last reading
    // stays (nothing locked at start-up) and the owner is told, once a run.
    SettingsFile::Contents contents = SettingsFile::current(m_format).read();
    // Returning here leaves the rules as they were, so locks already known stay in force. Holding
    // the notice in a member is what limits it to one showing.
    if (contents.state == SettingsFile::Contents::State::Unreadable && !contents.fromGoodCopy) {
        if (!m_unreadableNotice)
            m_unreadableNotice = SpringBoardLockerNotice::showUnreadableSettings();
        return;
    }
    m_rules = SpringBoardLockerRules(std::move(contents.record));

    // What is no longer locked forgets it was opened: locked again, it asks.
    std::erase_if(m_opened, [this](const auto& opened) { return !m_rules.isLocked(opened.first); });
    // Items the latest lock change locked ask again, whatever was opened before.
    std::vector<std::string> justLocked = m_rules.justLocked();
    // Compared with the list of the last reading so that an unrelated settings change asks nothing
    // again. If Mail was just locked and then opened with its password, a later update still
    // carrying the same list leaves Mail open.
    if (justLocked != m_lastJustLocked) {
        for (const std::string& identifier : justLocked)
            m_opened.erase(identifier);
        m_lastJustLocked = std::move(justLocked);
    }
    // One delay for the whole product: with the delay switched off, a flag left on ends.
    if (!m_rules.delayLock() && m_rules.delayFlag())
        setDelayFlag(false);
}

// Unlike a plain reload, this forgets the listed items even if the list is the same as last time,
// since the notice itself says that a lock was written.
void SpringBoardLocker::lockListWritten()
{
    reloadSettings();
    // The same list written twice is two lock changes: each one counts.
    for (const std::string& identifier : m_rules.justLocked())
        m_opened.erase(identifier);
}

bool SpringBoardLocker::isEnabled() const
{
    // The switch is the existence of a file, looked up for each question, so a change takes effect
    // without a reload of the settings.
    return m_process.device().fileSystem().exists(paths::enableFlagFile);
}

bool SpringBoardLocker::delayFlag() const
{
    // A missing value counts as off.
    auto flag = SettingsFile::current(m_format).valueForKey(Key::DontShowPasswordDelayBool);
    return flag && flag->boolValue();
}

void SpringBoardLocker::setDelayFlag(bool on)
{
    if (delayFlag() != on)
        m_process.device().darwinCenter().post(darwin::killCamera);
    SettingsFile::current(m_format).merge({ { Key::DontShowPasswordDelayBool, on } });
}

void SpringBoardLocker::turnOffDelay()
{
    // Stopped even when the flag is already off, so an old timer cannot cut short a delay that
    // begins later.
    m_delayEnd.invalidate();
    if (delayFlag())
        setDelayFlag(false);
}

void SpringBoardLocker::delayFlagChanged()
{
    // The timer follows the flag. When the flag is on and a timer is already running, its end
    // stays where it is, so repeated notices do not prolong the delay.
    if (!delayFlag())
        m_delayEnd.invalidate();
    else if (!m_delayEnd.isValid())
        scheduleDelayEnd();
}

void SpringBoardLocker::screenLocked()
{
    // Whoever wakes the phone next is asked again.
    turnOffDelay();
}

void SpringBoardLocker::scheduleDelayEnd()
{
    // Keeps a single end pending: the new one comes the full 300 seconds from now.
    m_delayEnd.invalidate();
    m_delayEnd = device::performAfter(delaySeconds, [this] { turnOffDelay(); });
}

// --- The home screen's roads ---

bool SpringBoardLocker::isIconVisible(runtime::Object& model, const std::string& identifier)
{
    // The model is asked only for names on a hidden list; other icons go straight to the replaced
    // method. A name the model does not know is treated as an application.
    if (m_rules.isHiddenApplication(identifier) || m_rules.isHiddenFolder(identifier)) {
        // A folder and an application could share a name; ask the model which this one is.
        auto item = apps::SBIconModel::shared().item(identifier);
        bool folder = item && item->isFolder();
        if (folder ? m_rules.isHiddenFolder(identifier) : m_rules.isHiddenApplication(identifier))
            return false;
    }
    return m_isIconVisible ? m_isIconVisible(model, identifier) : true;
}

// The opening step records the folder and its password just before the folder opens, which later
// lets its members through. Opening a folder without a lock clears that record, so an earlier
// locked folder no longer vouches for anything.
void SpringBoardLocker::openFolder(runtime::Object& controller, const std::string& folderName)
{
    // A pointer is captured because the step may run long after this call returns, once the prompt
    // is answered. The controller must still exist then.
    auto* self = &controller;
    std::optional<Lock> lock = m_rules.lockFor(folderName);
    guard(folderName, lock, false, [this, self, folderName, lock] {
        m_openedFolder.reset();
        if (lock)
            m_openedFolder = OpenedFolder { folderName, lock->password };
        if (m_openFolder)
            m_openFolder(*self, folderName);
    });
}

// A member skips the question only if the lock that applies is the folder's, the folder was opened
// with the password the lock has now, and it is still the open folder. For a member of "Games", a
// changed password or a closed folder brings the question back, and so does a lock whose owner is
// not "Games".
void SpringBoardLocker::activateApplication(
    runtime::Object& controller, const std::string& bundleIdentifier)
{
    auto item = apps::SBIconModel::shared().item(bundleIdentifier);
    // The prompt shows the name from the icon; an application without an icon is shown by its
    // identifier.
    std::string title = item ? item->name : bundleIdentifier;
    // A member of a locked folder is locked with it, whichever road brings it forward.
    std::string folder = item && !item->isFolder() ? item->folder : std::string();
    std::optional<Lock> lock = m_rules.lockFor(bundleIdentifier, folder);
    // Tapped inside the folder the owner has just opened with that same password.
    bool admitted = lock && !folder.empty() && lock->owner == folder && m_openedFolder
        && m_openedFolder->name == folder && m_openedFolder->password == lock->password
        && apps::SBIconController::shared().openFolderName() == folder;
    auto* self = &controller;
    guard(title, lock, admitted, [this, self, bundleIdentifier] {
        if (m_activateApplication)
            m_activateApplication(*self, bundleIdentifier);
    });
}

// Decides whether to ask and keeps the opening step until the answer. With fast lock on, earlier
// openings are not considered, so the question comes each time unless the delay or an admission
// covers it.
void SpringBoardLocker::guard(const std::string& title, const std::optional<Lock>& lock,
    bool admitted, std::function<void()> open)
{
    // A question needs a lock, no admission, the locker enabled and no delay running; one missing
    // condition opens the item directly.
    bool ask = lock && !admitted && isEnabled() && !delayFlag();
    if (ask && !m_rules.fastLock()) {
        auto opened = m_opened.find(lock->owner);
        // The remembered password is compared, not just the name: an item opened with "1111" asks
        // again once its lock says "2222". A lock without a password never matches a remembered
        // one.
        ask = opened == m_opened.end() || opened->second != lock->password;
    }
    if (!ask) {
        open();
        return;
    }
    // A new question takes the place of the one still held, so two do not compete for the screen.
    if (m_prompt)
        m_prompt->dismiss();
    // Copied because the lock belongs to the caller and the callbacks run after it has returned.
    const std::string owner = lock->owner;
    // The typed text is checked against the rules as they are at that moment, so a reload while
    // the prompt is up counts.
    m_prompt = SpringBoardLockerPrompt::show(
        title, m_rules.showNumbers(),
        [this, owner](const std::string& typed) { return m_rules.opens(owner, typed); },
        [this, owner, open = std::move(open)] {
            // The lock is looked up again because settings may have been reloaded during the
            // prompt. If it is gone, nothing is remembered. Entries are kept by owner, so a
            // folder's password covers its members.
            if (!m_rules.fastLock()) {
                if (auto now = m_rules.lockFor(owner); now && now->password)
                    m_opened[owner] = *now->password;
            }
            // The delay begins with the right password, before the item opens, and applies to
            // every locked item, not just this one.
            if (m_rules.delayLock()) {
                setDelayFlag(true);
                scheduleDelayEnd();
            }
            // This step calls the replaced method directly, so it does not come back to this
            // guard.
            open();
        });
}

// --- The pane's requests ---

void SpringBoardLocker::relayoutScreen()
{
    reloadSettings();
    // Sent as a message so that it passes through the replacement, which also saves the wallpaper
    // after the layout.
    runtime::send<void()>(apps::SBIconController::shared(), "relayout");
}

void SpringBoardLocker::launchHiddenApplication()
{
    reloadSettings();
    // Without a stored identifier there is nothing to open, and the application in front stays
    // where it is.
    std::optional<std::string> identifier = m_rules.launchThenDeleteAppID();
    if (!identifier)
        return;
    // The request comes from the application in front (Settings): it leaves as with the home
    // button first, so that the password prompt of a locked application shows on the home
    // screen, in front, and the application opens over it once the password is right.
    device::Device& device = m_process.device();
    // Skipped when no application is in front or the home screen itself is.
    if (device::Process* front = device.frontProcess(); front && front != &m_process) {
        // Runs inside the front process, because the application object used here is local to that
        // process.
        front->run([&] { ui::Driver(front->local<ui::Application>()).pressHome(); });
        device.bringToFront(m_process.bundleIdentifier());
    }
    // Goes through the replaced method, so a hidden application that is also locked still asks for
    // its password.
    runtime::send<void(const std::string&)>(
        apps::SBUIController::shared(), "activateApplication:", *identifier);
}

// Works as the companion does and is steered by the same stored behaviour, but the result goes
// into the settings file and no icons are copied: the records keep the home screen's own icon
// paths.
void SpringBoardLocker::grabApplications()
{
    InventorianBehaviour behaviour = InventorianBehaviour::read(m_process.device().fileSystem());
    if (behaviour.answer == InventorianBehaviour::Answer::Silent)
        return;
    std::function<void()> finish;
    // When the behaviour does not complete, the function stays empty and the run ends after its
    // step notices.
    if (behaviour.completes()) {
        finish = [this] {
            foundation::Array records
                = InventorianRecords::make(InventorianRecords::homeScreenItems());
            // Runs just before the completion notice, so a reader woken by that notice finds the
            // new records. Only this one key is handed to the merge.
            SettingsFile::current(m_format).merge(
                { { "ApplicationData", foundation::Value::array(std::move(records)) } });
        };
    }
    m_gathering.start(
        { std::string(darwin::earlier::checkOnApps), std::string(darwin::earlier::appsLoaded) },
        behaviour.steps(), behaviour.pace, std::move(finish));
}

// Called at start-up and after each layout, so it must be cheap to repeat and must not stop the
// home screen: a failure is logged or simply ends the call.
void SpringBoardLocker::saveWallpaper()
{
    device::FileSystem& files = m_process.device().fileSystem();
    if (!files.createDirectories(paths::lockerDataFolder))
        return;
    // The default picture comes with the package; a device installed without it gets it now.
    if (!files.exists(paths::savedWallpaperDefault)) {
        const device::DeviceConfig& config = m_process.device().config();
        auto png = apps::HomeScreenArtwork::wallpaper(
            { double(config.screenWidth), double(config.screenHeight) })
                       .pngBytes();
        // A picture that cannot be encoded and one that cannot be written are logged alike, and
        // the current wallpaper is still saved below.
        if (!png || !files.writeFileAtomically(paths::savedWallpaperDefault, *png))
            m_process.device().log(
                "KestrumProLocker: cannot write " + std::string(paths::savedWallpaperDefault));
    }
    auto wallpaper = files.readFile(apps::HomeScreenData::builtIn().wallpaperPath);
    // With no readable wallpaper, the copy saved earlier stays.
    if (!wallpaper.ok())
        return;
    auto saved = files.readFile(paths::savedWallpaper);
    // Comparing the bytes avoids a write after every layout that left the wallpaper as it was.
    if (saved.ok() && saved.bytes == wallpaper.bytes)
        return;
    if (!files.writeFileAtomically(paths::savedWallpaper, wallpaper.bytes))
        m_process.device().log("KestrumProLocker: cannot save the wallpaper");
}

} // namespace outside

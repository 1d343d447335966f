/*
 * Drives the root page of the settings pane: it loads the start or the home list according to the
 * stored record, holds the page behind a password gate, and turns switches and buttons into writes
 * to that record. Start-up begins in initForContentSize and ends early on a missing requirement or
 * an unreadable record. Questions are told apart by tag; their buttons come back to
 * alertViewClickedButtonAtIndex, which judges the typed text and opens the next prompt or page.
 * m_prompts keeps prompts and delayed calls, m_behindGate says that the gate still awaits its
 * answer, and m_earlier, set only for the earlier editions, takes over start-up and several
 * actions.
 */
#include "pane/pages/KestrumProSettingsAppDelegate.h"

#include "contracts/Notifications.h"
#include "contracts/Paths.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "foundation/Format.h"
#include "foundation/SecretText.h"
#include "pane/model/PaneEdition.h"
#include "pane/model/PaneNotifications.h"
#include "pane/model/PasswordLength.h"
#include "pane/pages/EarlierEditionRoot.h"
#include "pane/pages/PasswordSettingsView.h"
#include "pane/widgets/InformationPrompt.h"
#include "pane/widgets/MNESliderValuePopupView.h"
#include "pane/widgets/PageClosers.h"
#include "pane/widgets/PanePrompt.h"
#include "pane/widgets/PlatformButtons.h"
#include "pane/widgets/QuestionSheet.h"
#include "pane/widgets/SaveOutcome.h"
#include "prefs/SettingsNavigation.h"
#include "prefs/Specifier.h"
#include "prefs/TableCell.h"
#include "store/SettingsKeys.h"
#include "store/SettingsSeed.h"
#include "store/SettingsStore.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Animation.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/DeviceInfo.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

namespace kestrum {

namespace {

using foundation::Value;

// Shown while no main password is stored. viewWillAppear replaces it with the home list once there
// is one.
constexpr const char* startList = "KRStartView";
constexpr const char* homeList = "KRHomeView";

// Seconds the start-up and the gate wait before their next step.
constexpr double splashDelay = 0.1;
// Longer than splashDelay, so on a page that locks itself the splash is up at 0.1 s, before the
// home list is loaded at 0.9 s.
constexpr double homeListDelay = 0.9;
// Counted from the loading of the home list. Badges go only into cells that are already cached; a
// row without one is skipped until the next pass.
constexpr double cellLabelDelay = 0.1;
// Runs between a right answer given with the gate's "Enter" button and the shrinking of the
// splash. The gate without that button starts the shrinking at once.
constexpr double openDelay = 0.1;
constexpr double splashAnimationDuration = 0.4;

constexpr gfx::Rect splashFrame { 0, 0, 320, 505 };
// Measured inside the gate's prompt, to which the button is added, not on the page.
constexpr gfx::Rect backButtonFrame { 10, 3, 35, 35 };
constexpr gfx::Rect countBadgeFrame { 245, 11, 35, 30 };

constexpr const char* newFeaturesMessage
    = "There are a couple new features of Kestrum Pro which are only available through the use "
      "of Activator. These features are: Turn Kestrum Pro on/off and Show view to launch hidden "
      "apps (both these can be activated from anywhere on your device). Activator is not a "
      "requirement, but it is highly recommended to get the most out of Kestrum Pro.";

// Rows of the home list that carry a count, with the key counted and the badge's tag.
struct CountedRow {
    const char* specifierID;
    const char* key;
    // Finds the badge again in its cell, so that a later pass updates it instead of adding a
    // second one. It must differ from the tags of the cell's other subviews.
    int tag;
};

constexpr CountedRow countedRows[] = {
    { "LockAppsID", SettingsKey::Identifiers, KestrumProSettingsAppDelegate::lockedCountTag },
    { "HideAppsID", SettingsKey::HiddenApplications,
        KestrumProSettingsAppDelegate::hiddenCountTag },
};

// The password-type switch of the home list.
constexpr const char* passwordTypeSpecifierID = "NumberPassword";

// The size the change page is made for.
constexpr gfx::Size changePageSize { 320, 416 };

constexpr const char* passwordErrorTitle = "Password Error";
constexpr const char* incorrectPasswordMessage = "Your password is incorrect.";

// The texts of the root page's prompts where the earlier editions word them otherwise.
struct PromptTexts {
    const char* gateTitle;
    const char* gateMessage;
    const char* passwordToContinue; // before a change of password, safety word or type
    const char* safetyWordToContinue; // "Forgot Password" on the home list
    const char* safetyWordForGate; // "Forgot Pass" on the gate
    const char* passwordShownTitle;
    // Goes through formatObjC with the stored password as its one argument, so an edited text must
    // keep exactly one "%@".
    const char* passwordShownFormat; // the answer to the home list's safety word
    const char* typeWarningTitle;
    const char* typeWarningMessage;
    const char* newPassword;
    const char* lengthTitle;
    const char* lengthMessage;
};

// Both tables are static constants, so the reference stays valid. The edition is asked on each
// call.
const PromptTexts& promptTexts()
{
    static constexpr PromptTexts pane {
        .gateTitle = "Kestrum Pro",
        .gateMessage = "Please enter your password:",
        .passwordToContinue = "Please enter your password to continue:",
        .safetyWordToContinue = "Please enter your safety word to continue:",
        .safetyWordForGate = "Please enter your safety word to view your password:",
        .passwordShownTitle = "Correct",
        .passwordShownFormat = "Your password is: %@",
        .typeWarningTitle = "Warning",
        .typeWarningMessage
        = "If you change your password type all of your custom passwords will be removed.",
        .newPassword = "Please enter your new password:",
        .lengthTitle = passwordErrorTitle,
        .lengthMessage = "Your password must be between 2 and 15 characters.",
    };
    static constexpr PromptTexts earlierEditions {
        .gateTitle = "Enter Your Password",
        .gateMessage = "Please enter your password to access Kestrum Pro.",
        .passwordToContinue = "Please enter your password to continue.",
        .safetyWordToContinue = "Please enter your safety word to continue.",
        .safetyWordForGate = "Please enter your safety word to view your password.",
        .passwordShownTitle = "Correct!",
        .passwordShownFormat = "Your password is:%@",
        .typeWarningTitle = "Warning!",
        .typeWarningMessage
        = "If you change your password type all of your custom passwords will be "
          "removed, so you will have to set new ones.",
        .newPassword = "Please enter your new password.",
        .lengthTitle = "Password Error!",
        .lengthMessage = "Your password must be between 2 and 15 characters",
    };
    return PaneEdition::isEarlier() ? earlierEditions : pane;
}

// The earlier editions put "Cancel" first on the gate's safety-word question.
int gateSafetyWordEnterIndex()
{
    // makeSafetyWordPrompt orders the buttons by this index and the click handler reads them by
    // it, with "Cancel" at 1 minus it: an index of 1 puts "Cancel" at 0, an index of 0 puts it at
    // 1. Both places must keep using it.
    return PaneEdition::isEarlier() ? 1 : 0;
}

// A settings file the pane cannot read is never written over, so a setup could not be saved;
// the owner is told how to bring the record over instead. On a phone updated from an earlier
// system it is that edition's plain file, which the settings tool turns into this one's.
constexpr const char* unreadableSettingsTitle = "Settings Not Readable";
constexpr const char* unreadableSettingsMessage
    = "Kestrum Pro cannot read its settings file, so nothing can be saved. If this device was "
      "updated from iOS 4 or iOS 5, run \"kestrum-settings upgrade\" to bring your settings "
      "over, then open Kestrum Pro again.";
// With a good copy of the record beside the file, the owner may put it back instead.
constexpr const char* unreadableSettingsRestoreMessage
    = "Kestrum Pro cannot read its settings file, so nothing can be saved. Your settings as they "
      "were last saved are kept beside it: tap Restore to put them back. If this device was "
      "updated from iOS 4 or iOS 5, you may instead run \"kestrum-settings upgrade\" to bring "
      "your settings over, then open Kestrum Pro again.";
// The earlier editions read a plain file: there is nothing to upgrade from, but a readable
// record can be put in its place.
constexpr const char* earlierUnreadableSettingsMessage
    = "Kestrum Pro cannot read its settings file, so nothing can be saved. Put a readable record "
      "in its place with \"kestrum-settings --plain import FILE\", then open Kestrum Pro again.";
constexpr const char* earlierUnreadableSettingsRestoreMessage
    = "Kestrum Pro cannot read its settings file, so nothing can be saved. Your settings as they "
      "were last saved are kept beside it: tap Restore to put them back. You may instead put a "
      "readable record in its place with \"kestrum-settings --plain import FILE\", then open "
      "Kestrum Pro again.";

constexpr const char* resetWarningMessage
    = "If you continue, ALL of your settings will be deleted and reset to the defaults. After "
      "you enter your password on the next screen your device will respring. Then just open up "
      "Kestrum Pro and set everything up again.";

// A missing key, or a value that is not an array, counts as 0, which hides the badge.
std::size_t countOf(const char* key)
{
    // Kept in a local because the array pointer taken from it below is used until the return.
    auto stored = KestrumProSettingsAppDelegate::getObjectWithKey(key, false);
    const auto* items = stored ? stored->asArray() : nullptr;
    return items ? items->size() : 0;
}

// A plain alert of the system with one button and no answer.
std::shared_ptr<ui::AlertView> plainAlert(
    std::string title, std::string message, std::string button)
{
    return ui::AlertView::create(std::move(title), std::move(message), {}, std::move(button));
}

} // namespace

KestrumProSettingsAppDelegate::KestrumProSettingsAppDelegate()
    : prefs::ListController(className)
{
}

KestrumProSettingsAppDelegate::~KestrumProSettingsAppDelegate() = default;

// Tests only that a value is there, not what it holds. It decides between the start and the home
// list and whether a gate can be shown at all.
bool KestrumProSettingsAppDelegate::hasMainPassword()
{
    return getObjectWithKey(SettingsKey::UniversalPassword, false).has_value();
}

// A key for which nothing comes back reads as false.
bool KestrumProSettingsAppDelegate::readBool(const char* key)
{
    auto value = getObjectWithKey(key, true);
    return value && value->boolValue();
}

bool KestrumProSettingsAppDelegate::matchesStored(const std::string& typed, const char* key)
{
    return PaneSettings::matchesStored(typed, key);
}

// The comparison goes in as a callable, so judge() itself decides whether it runs and how the
// outcome is counted. The lambda refers to both arguments and must not outlive this call.
WrongAnswerFile::Verdict KestrumProSettingsAppDelegate::judgeAnswer(
    const std::string& typed, const char* key)
{
    return WrongAnswerFile::ofCurrentProcess().judge([&] { return matchesStored(typed, key); });
}

// The text is settled when the prompt is made: a wait that ends while the prompt is up does not
// bring the usual message back into it.
std::string KestrumProSettingsAppDelegate::askingMessage(const std::string& usual)
{
    return WrongAnswerFile::ofCurrentProcess().messageOr(usual);
}

// Gives null when there is no root controller, so callers must test the answer before they style
// the bar.
std::shared_ptr<ui::NavigationBar> KestrumProSettingsAppDelegate::settingsNavigationBar()
{
    auto root = prefs::SettingsNavigation::rootController();
    return root ? root->navigationBar() : nullptr;
}

// --- Class operations ---

void KestrumProSettingsAppDelegate::popAllControllers()
{
    auto& process = device::Process::current();
    // The earlier editions neither darken the bar nor tell the locker to re-read the record.
    if (!PaneEdition::isEarlier()) {
        if (auto bar = settingsNavigationBar())
            bar->setBarStyle(ui::BarStyle::Default);
        process.device().darwinCenter().post(darwin::updateAllSettings);
    }
    // Posted before the pages are closed, so that those observing it can take their prompts down
    // first.
    process.notificationCenter().post(notifications::killAlerts);
    PageClosers::closeAllPages();
}

// --- Start-up ---

void KestrumProSettingsAppDelegate::initForContentSize(gfx::Size size)
{
    prefs::ListController::initForContentSize(size);
    // Done before the editions part ways and before a list is loaded, so both kinds of start find
    // the selectors bound.
    bindSelectors();
    if (PaneEdition::isEarlier()) {
        m_earlier = std::make_unique<EarlierEditionRoot>(weakSelf());
        m_earlier->start();
        return;
    }

    // Both library checks come before the record is touched: a start refused here has seeded
    // nothing and made no flag file, and the page stays without a list.
    auto& fileSystem = device::Process::current().device().fileSystem();
    if (!fileSystem.exists(paths::companionLibrary)) {
        m_prompts.show(plainAlert("Missing Requirement!",
            "You must have Inventorian installed via Cydia to use Kestrum Pro! If you have "
            "uninstalled it, please reinstall then setup Kestrum Pro again.",
            "I Understand"));
        return;
    }
    if (fileSystem.exists(paths::liteEditionLibrary)) {
        m_prompts.show(plainAlert("Error!",
            "You must uninstall Kestrum Lite before you can safely setup and run Kestrum Pro. "
            "Please go into Cydia now and uninstall Kestrum Lite.",
            "Close"));
        return;
    }

    m_prompts.observeKillAlerts(weakSelf());

    // Must be asked before startFromRecord, which takes a record without FirstOpened for a first
    // start and seeds it. After a successful restore the start goes on from there.
    if (settingsUnreadable()) {
        showUnreadableSettings();
        return;
    }
    startFromRecord();
}

void KestrumProSettingsAppDelegate::startFromRecord()
{
    // Also entered from restoreGoodCopy, once the record is back. The order matters: seeding and
    // migration come first, so the switches and the password read below are those of the finished
    // record.
    auto& fileSystem = device::Process::current().device().fileSystem();
    if (!getObjectWithKey(SettingsKey::FirstOpened, false)) {
        // The enable flag file turns locking on; a failure to make it is not reported.
        fileSystem.createEmptyFile(paths::enableFlagFile);
        auto phone = ui::DeviceInfo::currentDevice();
        writeDictToSave(SettingsSeed::seedRecord(phone->name(), phone->systemVersion()));
    }
    // Runs on every start, not only the first.
    SettingsSeed::migrateCustomPasswords();

    bool locksItself = readBool(SettingsKey::LockSelf);
    bool passwordSet = hasMainPassword();
    // Both are needed. With LockSelf on but no password the gate would have no right answer, so
    // the page goes on to the start list instead.
    if (locksItself && passwordSet) {
        showLockScreen();
        m_prompts.later(splashDelay, weakSelf(), &KestrumProSettingsAppDelegate::setupDefaultImage);
    }

    // No password means that set-up is still to be done. The return keeps the reset button and the
    // home list away until viewWillAppear finds a password stored.
    if (!passwordSet) {
        loadList(startList);
        writeDictToSave(SettingsSeed::noPasswordMerge());
        return;
    }

    // Reached only with a password stored, since a reset has to be confirmed with it.
    addResetButtonWhereNeeded();
    if (locksItself)
        m_prompts.later(homeListDelay, weakSelf(), &KestrumProSettingsAppDelegate::delayLoading);
    else
        delayLoading();
}

// Only the Unreadable state stops a start; in any other state it goes on, and startFromRecord
// seeds what is not there yet.
bool KestrumProSettingsAppDelegate::settingsUnreadable()
{
    return PaneSettings::file().read().state == SettingsFile::Contents::State::Unreadable;
}

void KestrumProSettingsAppDelegate::showUnreadableSettings()
{
    const bool earlier = PaneEdition::isEarlier();
    // "Restore" is offered only while there is a copy to put back; otherwise the owner just gets
    // the information.
    if (!PaneSettings::file().goodCopy()) {
        InformationPrompt::show(m_prompts,
            earlier ? earlierUnreadableSettingsMessage : unreadableSettingsMessage,
            unreadableSettingsTitle);
        return;
    }
    // "Restore" must stay first: the click handler acts on index 0 alone, and "Dismiss" leaves the
    // page as it is.
    auto notice = PanePrompt::create(unreadableSettingsTitle,
        earlier ? earlierUnreadableSettingsRestoreMessage : unreadableSettingsRestoreMessage,
        self(), { "Restore", "Dismiss" });
    notice->setTag(unreadableSettingsTag);
    m_prompts.show(notice);
}

// Resumes the start that the unreadable record had stopped, through m_earlier or this page's own
// startFromRecord. A copy that can no longer be read brings the notice back, and another outcome
// is reported to the owner; in those cases no start follows.
void KestrumProSettingsAppDelegate::restoreGoodCopy()
{
    SettingsWrite written = PaneSettings::file().restoreGoodCopy();
    if (written == SettingsWrite::Written && m_earlier)
        m_earlier->startFromRecord();
    else if (written == SettingsWrite::Written)
        startFromRecord();
    else if (written == SettingsWrite::NothingToWrite)
        showUnreadableSettings(); // the copy went unreadable meanwhile
    else
        SaveOutcome::changeSaved(m_prompts, written);
}

// --- The earlier editions' loading display, Lock All and Unlock All, and fast lock ---

void KestrumProSettingsAppDelegate::showWaitingScreen()
{
    // m_earlier is null outside the earlier editions, so this and the forwarding methods after it
    // do nothing there.
    if (m_earlier)
        m_earlier->showWaitingScreen();
}

void KestrumProSettingsAppDelegate::updateAppLoading()
{
    if (m_earlier)
        m_earlier->updateAppLoading();
}

void KestrumProSettingsAppDelegate::doneWaiting()
{
    if (m_earlier)
        m_earlier->doneWaiting();
}

// Reached from the list through the selector of the same name, which bindSelectors binds in both
// kinds of edition.
void KestrumProSettingsAppDelegate::lockAllApps()
{
    if (m_earlier)
        m_earlier->lockAllApps();
}

void KestrumProSettingsAppDelegate::unlockAllApps()
{
    if (m_earlier)
        m_earlier->unlockAllApps();
}

void KestrumProSettingsAppDelegate::actionSheetClickedButtonAtIndex(
    ui::ActionSheet& sheet, int buttonIndex)
{
    if (m_earlier)
        m_earlier->actionSheetClickedButtonAtIndex(sheet, buttonIndex);
}

void KestrumProSettingsAppDelegate::initLockAll()
{
    if (m_earlier)
        m_earlier->initLockAll();
}

void KestrumProSettingsAppDelegate::initUnlockAll()
{
    if (m_earlier)
        m_earlier->initUnlockAll();
}

void KestrumProSettingsAppDelegate::lockAll()
{
    if (m_earlier)
        m_earlier->lockAll();
}

void KestrumProSettingsAppDelegate::unlockAll()
{
    if (m_earlier)
        m_earlier->unlockAll();
}

void KestrumProSettingsAppDelegate::respringWarningAlert()
{
    // kestrumFast calls this in place of saving the switch. The handler answers respringTag with
    // prepToRespring for button 0 and cancelRespring for button 1.
    if (m_earlier)
        m_earlier->respringWarningAlert();
}

void KestrumProSettingsAppDelegate::prepToRespring()
{
    if (m_earlier)
        m_earlier->prepToRespring();
}

void KestrumProSettingsAppDelegate::cancelRespring()
{
    if (m_earlier)
        m_earlier->cancelRespring();
}

void KestrumProSettingsAppDelegate::bindSelectors()
{
    using Getter = Value (KestrumProSettingsAppDelegate::*)(prefs::Specifier&);
    using Setter = void (KestrumProSettingsAppDelegate::*)(const Value&, prefs::Specifier&);
    // Pairs the names of a switch's two selectors with the members that serve them. A name has one
    // colon for each argument: "getLockSettings:" takes the specifier, "lockSettings:specifier:"
    // the value and the specifier.
    struct Switch {
        const char* getter;
        Getter get;
        const char* setter;
        Setter set;
    };
    // A new switch needs an entry here with both names and both members. The names are plain
    // strings, so the compiler does not notice a misspelt one.
    static constexpr Switch switches[] = {
        { "getDylibSettings:", &KestrumProSettingsAppDelegate::getDylibSettings,
            "kestrumDylib:specifier:", &KestrumProSettingsAppDelegate::kestrumDylib },
        { "getLockSettings:", &KestrumProSettingsAppDelegate::getLockSettings,
            "lockSettings:specifier:", &KestrumProSettingsAppDelegate::lockSettings },
        { "getFastSettings:", &KestrumProSettingsAppDelegate::getFastSettings,
            "kestrumFast:specifier:", &KestrumProSettingsAppDelegate::kestrumFast },
        { "getPhoneStatus:", &KestrumProSettingsAppDelegate::getPhoneStatus,
            "phoneStatus:specifier:", &KestrumProSettingsAppDelegate::phoneStatus },
        { "getPasswordType:", &KestrumProSettingsAppDelegate::getPasswordType,
            "setPasswordType:specifier:", &KestrumProSettingsAppDelegate::setPasswordType },
        { "getSettingsStatus:", &KestrumProSettingsAppDelegate::getSettingsStatus,
            "willSetSettings:specifier:", &KestrumProSettingsAppDelegate::willSetSettings },
    };
    // The bindings live in the page, so they may hold it plainly.
    for (const Switch& entry : switches) {
        // The member pointer is copied into the lambda, which therefore does not depend on the
        // loop variable after the loop has ended.
        bind(entry.getter, [this, get = entry.get](prefs::Specifier& specifier) {
            return (this->*get)(specifier);
        });
        bind(
            entry.setter, [this, set = entry.set](const Value& value, prefs::Specifier& specifier) {
                (this->*set)(value, specifier);
            });
    }
    // Rows that are tapped rather than switched: their selectors take no argument. The password
    // and safety-word actions here start with a question, not with a change.
    bind("changePassword", [this] { changePassword(); });
    bind("lockAllApps", [this] { lockAllApps(); });
    bind("unlockAllApps", [this] { unlockAllApps(); });
    bind("changeSafetyWord", [this] { changeSafetyWord(); });
    bind("forgotPassword", [this] { forgotPassword(); });
}

// Answers false when there is no list of that name; the rows shown before then stay, because
// setSpecifiers is not reached.
bool KestrumProSettingsAppDelegate::loadList(const char* name)
{
    auto list = loadSpecifiersFromPlistName(name);
    if (!list)
        return false;
    setSpecifiers(std::move(*list));
    return true;
}

void KestrumProSettingsAppDelegate::addResetButtonWhereNeeded()
{
    // Where the class already answers this selector, the right bar button is left alone.
    if (objectClass().lookup(platformButtonsSelector) != nullptr)
        return;
    // The page owns its navigation item and so this button. The handler therefore holds the page
    // weakly; a strong hold would be a cycle that keeps the page alive.
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::create(
        "Reset", ui::BarButtonItemStyle::Bordered, [weakPage = weakSelf()] {
            if (auto page = weakPage.lock())
                page->showResetToDefaultsAlert();
        }));
}

// Runs at once, or after homeListDelay when the page locks itself. The list has to be loaded
// first, because removing the phone row and filling the badges work on its rows.
void KestrumProSettingsAppDelegate::delayLoading()
{
    loadList(homeList);
    removePhoneCell();
    prepareToReloadCellLabels();
    navigationItem()->setTitle(navigationTitle());
}

void KestrumProSettingsAppDelegate::removePhoneCell()
{
    // The model must read exactly "iPhone". On an "iPad", for example, the row is taken out; a
    // list without the row is left as it is.
    if (specifierForID("PhoneCall") && ui::DeviceInfo::currentDevice()->model() != "iPhone")
        removeSpecifierID("PhoneCall");
}

std::string KestrumProSettingsAppDelegate::navigationTitle() const
{
    return pageTitle;
}

// --- The splash image ---

void KestrumProSettingsAppDelegate::setupDefaultImage()
{
    // Covers the page while the gate is up. It is kept in no member: animateToRemoveDefault finds
    // it by its tag.
    auto splash = ui::ImageView::create(splashFrame);
    splash->setImage(
        ui::Image::withContentsOfFile(std::string(paths::paneBundle) + "/KestrumProMainImage.png"));
    splash->setTag(splashTag);
    view()->addSubview(splash);
}

void KestrumProSettingsAppDelegate::animateToRemoveDefault()
{
    // The gate can be answered when no splash is in the view, and then there is nothing to
    // animate.
    auto splash = view()->viewWithTag(splashTag);
    if (!splash)
        return;
    // Read before the frame changes. For the splash frame of 320 by 505 at the origin the centre
    // is (160, 252.5), so the image shrinks to a frame of no size at that point, not towards a
    // corner.
    gfx::Point center = splash->center();
    // The frame and the alpha are set between begin and commit, so they change over the duration
    // given here and not at once.
    ui::Animation::begin("ShrinkAndDisappearKRM");
    ui::Animation::setDuration(splashAnimationDuration);
    ui::Animation::setCurve(ui::AnimationCurve::EaseOut);
    splash->setFrame({ center.x, center.y, 0, 0 });
    splash->setAlpha(0);
    ui::Animation::commit();
}

// --- Count badges ---

void KestrumProSettingsAppDelegate::prepareToReloadCellLabels()
{
    m_prompts.later(
        cellLabelDelay, weakSelf(), &KestrumProSettingsAppDelegate::reloadAllCellLabels);
}

// Brings the badges in line with the record and may be called as often as needed: it makes a badge
// on the first pass over a cell and reuses it afterwards.
void KestrumProSettingsAppDelegate::reloadAllCellLabels()
{
    for (const CountedRow& row : countedRows) {
        auto cell = cachedCellForSpecifierID(row.specifierID);
        // The list has no such row, or its cell has not been made yet; a later pass picks it up.
        if (!cell)
            continue;
        std::size_t count = countOf(row.key);
        std::string text
            = foundation::formatObjC("%i", { Value(static_cast<std::int64_t>(count)) });
        if (auto shown = cell->viewWithTag(row.tag)) {
            // With three locked applications the badge reads "3". At zero it is hidden and keeps
            // its old text, which is replaced before it is shown again.
            if (count > 0) {
                if (auto* badge = dynamic_cast<MNESliderValuePopupView*>(shown.get()))
                    badge->setTextToDraw(text);
                shown->setHidden(false);
            } else {
                shown->setHidden(true);
            }
            continue;
        }
        // Made even when the count is 0, but hidden, so later passes only have to set the text and
        // show it.
        auto badge = std::make_shared<MNESliderValuePopupView>(countBadgeFrame);
        badge->setBackgroundColor(gfx::Color::clear());
        badge->setTextToDraw(text);
        badge->setTag(row.tag);
        badge->setHidden(count == 0);
        cell->addSubview(badge);
    }
}

// --- Appearance ---

void KestrumProSettingsAppDelegate::viewWillAppear(bool animated)
{
    prefs::ListController::viewWillAppear(animated);
    // Read afresh on each appearance, because the password may have been set on a page pushed over
    // this one.
    bool passwordSet = hasMainPassword();
    if (m_earlier) {
        m_earlier->viewWillAppear();
        return;
    }
    // The "Setup" row marks the start list. Together with a stored password it means that set-up
    // has ended since the list was loaded; once the row is gone this branch is not taken again.
    if (specifierForID("Setup") && passwordSet) {
        // First-time setup has just been finished: the start list gives way to the home list.
        for (const char* identifier : { "Setup", "Title", "Email" })
            removeSpecifierID(identifier);
        // Should the home list fail to load, the start list stays, by now without its three set-up
        // rows.
        loadList(homeList);
        removePhoneCell();
        addResetButtonWhereNeeded();
        navigationItem()->setTitle(navigationTitle());
        errorAlert(newFeaturesMessage, "New Features");
    }
    // The owner may come back from a page that changed the counts, so they are read again here
    // without the delay used after loading.
    reloadAllCellLabels();
    // The bar belongs to the root controller of Settings, not to this page. Whatever darkens it
    // needs a way back: viewWillDisappear, the two ways out of the gate and popAllControllers
    // restore the default style.
    if (passwordSet) {
        if (auto bar = settingsNavigationBar())
            bar->setBarStyle(ui::BarStyle::Black);
    }
}

void KestrumProSettingsAppDelegate::viewWillDisappear(bool animated)
{
    prefs::ListController::viewWillDisappear(animated);
    auto root = prefs::SettingsNavigation::rootController();
    auto top = root ? root->topViewController() : nullptr;
    // The Settings application's own list is looked up by name: the pane does not link it.
    bool listLoaded = device::Process::current().runtime().getClass("PrefsListController");
    // The default style returns only when the Settings list itself is on top. With one of the
    // pane's own pages pushed over this one, the bar stays dark.
    if (top && listLoaded && top->isKindOfClass("PrefsListController")) {
        if (auto bar = settingsNavigationBar())
            bar->setBarStyle(ui::BarStyle::Default);
    }
}

void KestrumProSettingsAppDelegate::viewDidDisappear(bool animated)
{
    prefs::ListController::viewDidDisappear(animated);
    // A page also disappears when another is pushed over it. closeIfLeft is given the page so that
    // prompts and delayed calls end only when it has left for good.
    m_prompts.closeIfLeft(*this);
    if (m_earlier)
        m_earlier->closeIfLeft(*this);
}

// --- The switches of the home list ---

Value KestrumProSettingsAppDelegate::getDylibSettings(prefs::Specifier&)
{
    // The state of this switch is the flag file, not a key of the record, and it is answered as
    // the text "1" or "0" where the other switches answer a truth value.
    return device::Process::current().device().fileSystem().exists(paths::enableFlagFile) ? "1"
                                                                                          : "0";
}

void KestrumProSettingsAppDelegate::kestrumDylib(const Value& value, prefs::Specifier& specifier)
{
    // The earlier editions' part is told before the file changes, whichever way the switch went
    // and whether or not the change succeeds.
    if (m_earlier)
        m_earlier->enableSwitchFlipped();
    auto& fileSystem = device::Process::current().device().fileSystem();
    // The result is checked against the file afterwards. Switched on with the file not made,
    // exists() gives false, which differs from true: the failure is reported and the row reloaded.
    bool on = value.boolValue();
    if (on)
        fileSystem.createEmptyFile(paths::enableFlagFile);
    else
        fileSystem.removeFile(paths::enableFlagFile);
    // The switch shows whether the flag file is there, not where the owner moved it.
    if (!SaveOutcome::changeSaved(m_prompts, fileSystem.exists(paths::enableFlagFile) == on))
        reloadSpecifier(specifier);
}

Value KestrumProSettingsAppDelegate::getSettingsStatus(prefs::Specifier& specifier)
{
    return EarlierEditionRoot::getSettingsStatus(specifier);
}

void KestrumProSettingsAppDelegate::willSetSettings(const Value& value, prefs::Specifier& specifier)
{
    // A row for which rootSwitchKey has no key gives null, and nothing is saved for it.
    if (const char* key = EarlierEditionRoot::rootSwitchKey(specifier.identifier()))
        saveSwitch(key, value, specifier);
}

Value KestrumProSettingsAppDelegate::getLockSettings(prefs::Specifier&)
{
    return readBool(SettingsKey::LockSelf);
}

void KestrumProSettingsAppDelegate::lockSettings(const Value& value, prefs::Specifier& specifier)
{
    saveSwitch(SettingsKey::LockSelf, value, specifier);
}

Value KestrumProSettingsAppDelegate::getFastSettings(prefs::Specifier&)
{
    return readBool(SettingsKey::FastLock);
}

void KestrumProSettingsAppDelegate::kestrumFast(const Value& value, prefs::Specifier& specifier)
{
    // Nothing is stored at this point in the earlier editions: the owner is asked about the
    // respring first.
    if (m_earlier) {
        respringWarningAlert();
        return;
    }
    saveSwitch(SettingsKey::FastLock, value, specifier);
}

Value KestrumProSettingsAppDelegate::getPhoneStatus(prefs::Specifier&)
{
    return readBool(SettingsKey::EnableOnPhone);
}

void KestrumProSettingsAppDelegate::phoneStatus(const Value& value, prefs::Specifier& specifier)
{
    saveSwitch(SettingsKey::EnableOnPhone, value, specifier);
}

// Hands over a dictionary with just the changed key. The value is turned into a plain truth value
// first, so the record does not depend on the form in which the row sent it.
void KestrumProSettingsAppDelegate::saveSwitch(
    const char* key, const Value& value, prefs::Specifier& specifier)
{
    // A value the store did not keep is not shown as if it were: the switch reads it again.
    if (!SaveOutcome::changeSaved(
            m_prompts, writeDictToSave(foundation::Dictionary { { key, value.boolValue() } })))
        reloadSpecifier(specifier);
}

Value KestrumProSettingsAppDelegate::getPasswordType(prefs::Specifier&)
{
    return readBool(SettingsKey::ShowNumbers);
}

// The value is ignored and nothing is saved yet, although the switch has already moved. Three
// questions follow: this warning, the present password, the new password. Only then does
// changeToOppositeType write. A path that ends the chain early must call setPreferenceBack, or the
// switch would show a type that is not stored.
void KestrumProSettingsAppDelegate::setPasswordType(const Value&, prefs::Specifier&)
{
    auto warning = PanePrompt::create(promptTexts().typeWarningTitle,
        promptTexts().typeWarningMessage, self(), { "Continue", "Cancel" });
    warning->setTag(pasTag);
    m_prompts.show(pasSlot, warning);
}

// --- The guarded actions ---

std::shared_ptr<ui::AlertView> KestrumProSettingsAppDelegate::makePasswordPrompt(
    std::string title, std::string message, std::string placeholder, bool numberPad, int tag)
{
    // "Enter" is button 0 and "Cancel" button 1, and the click handler counts on that order for
    // each prompt made here. The tag decides what a right answer leads to.
    auto prompt = PanePrompt::create(
        std::move(title), askingMessage(message), self(), { "Enter", "Cancel" });
    PanePrompt::addSecureField(*prompt, std::move(placeholder),
        numberPad ? ui::KeyboardType::NumberPad : ui::KeyboardType::Default);
    prompt->setTag(tag);
    return prompt;
}

void KestrumProSettingsAppDelegate::showChangePasswordType()
{
    // The password typed here is the present one, so the keyboard follows the type still stored.
    m_prompts.show(passwordSheetNumSlot,
        makePasswordPrompt("Enter Your Password", typeChangeMessage(), "Enter Password",
            readBool(SettingsKey::ShowNumbers), passwordSheetNumTag));
}

std::string KestrumProSettingsAppDelegate::typeChangeMessage()
{
    if (m_earlier)
        return EarlierEditionRoot::typeChangeMessage();
    return "Please enter your password to change your password type:";
}

void KestrumProSettingsAppDelegate::changePasswordToOpposite()
{
    // The new password is typed on the keyboard of the type it will have.
    m_prompts.show(passwordNumSlot,
        makePasswordPrompt("Enter New Password", promptTexts().newPassword, "Enter New Password",
            !readBool(SettingsKey::ShowNumbers), passwordNumTag));
}

// Puts the row back to what the record holds. It reads the record instead of flipping the shown
// value, so it is right however far the change had got.
void KestrumProSettingsAppDelegate::setPreferenceBack()
{
    auto specifier = specifierForID(passwordTypeSpecifierID);
    if (!specifier)
        return;
    // The property has to be set before the reload, which shows the row again with the value it
    // holds.
    specifier->setProperty(prefs::Specifier::valueKey, readBool(SettingsKey::ShowNumbers));
    reloadSpecifier(*specifier);
}

// Only builds the changes; the caller writes them. With entries locked by "12" and "34" and the
// new password "56", both entries get "56" and CustomPasswords becomes the one-element list "56".
// With no stored entries, an empty list is handed back.
foundation::Dictionary KestrumProSettingsAppDelegate::deleteOldPasswordAddNew(
    const std::string& newPassword)
{
    foundation::Array identifiers;
    if (auto stored = getObjectWithKey(SettingsKey::Identifiers, false)) {
        if (const auto* entries = stored->asArray())
            identifiers = *entries;
    }
    for (Value& entry : identifiers) {
        // An entry that is not a dictionary has no password field and is passed on unchanged.
        if (auto* fields = entry.asMutableDictionary())
            (*fields)[LockEntryKey::Password] = newPassword;
    }
    return foundation::Dictionary {
        { SettingsKey::Identifiers, Value(std::move(identifiers)) },
        { SettingsKey::CustomPasswords, Value::array({ Value(newPassword) }) },
    };
}

void KestrumProSettingsAppDelegate::changeToOppositeType(const std::string& newPassword)
{
    // Read before the write, since the new type is its opposite. Entries, custom passwords, main
    // password and type go into one write, so the new type is not sent to the store apart from the
    // passwords that belong to it. passwordsChanged follows only when that write was kept.
    bool showNumbers = readBool(SettingsKey::ShowNumbers);
    auto changes = deleteOldPasswordAddNew(newPassword);
    changes[SettingsKey::UniversalPassword] = newPassword;
    changes[SettingsKey::ShowNumbers] = !showNumbers;
    // The switch already shows the new type; when nothing was stored it must show the old one
    // again rather than claim a change that did not happen.
    if (SaveOutcome::passwordSaved(m_prompts, writeDictToSave(changes)))
        PaneSettings::passwordsChanged();
    else
        setPreferenceBack();
}

void KestrumProSettingsAppDelegate::changePassword()
{
    enterPassword(enterPassPasswordTag);
}

void KestrumProSettingsAppDelegate::changeSafetyWord()
{
    enterPassword(enterPassSafetyWordTag);
}

// Changing the password, changing the safety word and the reset share this question and its slot.
// The tag is all that tells the handler what to do after the right answer.
void KestrumProSettingsAppDelegate::enterPassword(int tag)
{
    m_prompts.show(enterPassSlot,
        makePasswordPrompt("Enter Your Password", promptTexts().passwordToContinue,
            "Enter Password", readBool(SettingsKey::ShowNumbers), tag));
}

// Asks for nothing itself, so it may be called only after the password has been judged right. The
// name selects what the page changes.
void KestrumProSettingsAppDelegate::pushNextController(const std::string& name)
{
    auto page = PasswordSettingsView::create(changePageSize, name);
    page->setRootController(rootController());
    pushController(page, true);
}

void KestrumProSettingsAppDelegate::showResetToDefaultsAlert()
{
    // "Continue" deletes nothing yet. It opens the password question with enterPassResetTag, and
    // only a right answer there leads to passwordCorrectResetDefaults.
    auto warning
        = PanePrompt::create("Warning", resetWarningMessage, self(), { "Continue", "Cancel" });
    warning->setTag(resetWarningTag);
    m_prompts.show(warning);
}

void KestrumProSettingsAppDelegate::passwordCorrectResetDefaults()
{
    // Missing files are no error, and nothing here is reported: the restart follows anyway.
    auto& device = device::Process::current().device();
    auto& fileSystem = device.fileSystem();
    // Without the record the next start finds no FirstOpened, so it seeds the defaults and makes
    // the flag file again. The removals must all come before the restart, which ends this process.
    SettingsStore::file().remove();
    fileSystem.removeFile(paths::enableFlagFile);
    fileSystem.removeTree(paths::companionDataFolder);
    // Ends every application, this one too; every process starts again from what is on disk.
    device.restart(device::Device::homeScreenIdentifier);
}

// --- Prompts ---

void KestrumProSettingsAppDelegate::killAlerts()
{
    m_prompts.closeAll();
    // The gate is gone without its right answer: nothing of the pane stays behind it.
    if (m_behindGate)
        leaveFromGate();
}

void KestrumProSettingsAppDelegate::leaveFromGate()
{
    // Cleared before the pages are popped, so that a killAlerts arriving meanwhile does not leave
    // a second time.
    m_behindGate = false;
    if (auto bar = settingsNavigationBar())
        bar->setBarStyle(ui::BarStyle::Default);
    PageClosers::popPushedPages(className);
}

// Shown at start-up and again after a wrong answer or a detour through the safety word. With
// NoEnterButton the prompt has the one button "Forgot Password", and shouldChangeCharactersInRange
// checks the text at each key; otherwise the text is judged when "Enter" is tapped.
void KestrumProSettingsAppDelegate::showLockScreen()
{
    bool noEnterButton = readBool(SettingsKey::NoEnterButton);
    std::vector<std::string> buttons = noEnterButton
        ? std::vector<std::string> { "Forgot Password" }
        : std::vector<std::string> { "Enter", "Forgot Pass" };
    // Set before the prompt is up. From here until a right answer or a way out, killAlerts closes
    // the pane's pages along with the prompts.
    m_behindGate = true;
    auto gate = PanePrompt::create(promptTexts().gateTitle,
        askingMessage(promptTexts().gateMessage), self(), std::move(buttons));
    auto field = PanePrompt::addSecureField(*gate, "Enter Password",
        readBool(SettingsKey::ShowNumbers) ? ui::KeyboardType::NumberPad
                                           : ui::KeyboardType::Default);
    // Only this form of the gate follows the keys. With an "Enter" button the page is not made the
    // field's delegate here, so typing alone opens nothing and counts as no answer.
    if (noEnterButton)
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self()));
    gate->setTag(passwordSheetTag);
    // The earlier editions' gate has no way back but the Settings list.
    if (PaneEdition::isEarlier()) {
        m_prompts.show(passwordSheetSlot, gate);
        return;
    }

    auto back = ui::Button::create(ui::ButtonType::Custom, backButtonFrame);
    back->setImage(
        ui::Image::withContentsOfFile(std::string(paths::paneBundle) + "/BackImage.png"));
    back->setShowsTouchWhenHighlighted(true);
    back->setAccessibilityLabel("Back");
    // The page keeps the gate in its prompts and the gate keeps this button, so a strong hold on
    // the page would close a circle.
    back->addAction(ui::ControlEvent::TouchUpInside, [weakPage = weakSelf()] {
        if (auto page = weakPage.lock())
            page->popThisController();
    });
    gate->addSubview(back);
    m_prompts.show(passwordSheetSlot, gate);
}

// Each path returns true, so the field takes the key whatever the comparison says; the method only
// watches what is typed.
bool KestrumProSettingsAppDelegate::shouldChangeCharactersInRange(
    ui::TextField& field, ui::TextRange, const std::string& replacement)
{
    // The range is not applied: a deletion compares the text as it was before it. While answers
    // are refused nothing is compared; a key that makes a wrong text of the password's length
    // or longer is a wrong answer.
    const auto& gate = m_prompts[passwordSheetSlot];
    if (!gate)
        return true;
    auto answers = WrongAnswerFile::ofCurrentProcess();
    // Comes before the comparison, so during a wait even the right password does not open the
    // gate.
    if (answers.waitLeft())
        return true;
    // The answer as it would read after the key, wiped when this returns.
    foundation::SecretText answer(field.text());
    // With "123" in the field and the key "4" the text compared is "1234", the field itself not
    // having changed yet.
    answer.append(replacement);
    if (matchesStored(answer.text(), SettingsKey::UniversalPassword)) {
        // The right answer is recorded and the flag cleared before the prompt goes, so its closing
        // is not taken for leaving the gate unanswered.
        answers.recordRightAnswer();
        m_behindGate = false;
        PanePrompt::dismissWithoutAnswer(*gate, true);
        animateToRemoveDefault();
        return true;
    }
    auto password = getObjectWithKey(SettingsKey::UniversalPassword, false);
    // Typing towards the password is not held against the owner. With "1234" stored, "123" is too
    // short to count, while "1235" is recorded as one wrong answer.
    if (password
        && WrongAnswerLimit::isTypedAnswer(
            field.text(), replacement, foundation::formatObjC("%@", { *password }))) {
        answers.recordWrongAnswer();
        // Asked again because the answer just recorded may have started a wait. The gate stays up,
        // so its message is changed in place.
        if (auto wait = answers.waitLeft())
            gate->setMessage(WrongAnswerLimit::waitText(*wait));
    }
    return true;
}

// The gate's own back button: it leaves without an answer. The flag goes first, so that closing
// the prompt and popping the pages cannot set off leaveFromGate as well.
void KestrumProSettingsAppDelegate::popThisController()
{
    m_behindGate = false;
    if (auto bar = settingsNavigationBar())
        bar->setBarStyle(ui::BarStyle::Default);
    if (const auto& gate = m_prompts[passwordSheetSlot])
        PanePrompt::dismissWithoutAnswer(*gate, true);
    PageClosers::popPushedPages(className);
}

std::shared_ptr<ui::AlertView> KestrumProSettingsAppDelegate::makeSafetyWordPrompt(
    const std::string& message, int tag)
{
    std::vector<std::string> buttons { "Enter", "Cancel" };
    // Only the gate's question is turned round, and only in the earlier editions. The home list's
    // question keeps "Enter" first, and its handler relies on index 0.
    if (tag == forgotSheetTag && gateSafetyWordEnterIndex() != 0)
        buttons = { "Cancel", "Enter" };
    auto prompt = PanePrompt::create(
        "Enter Your Safety Word", askingMessage(message), self(), std::move(buttons));
    PanePrompt::addSecureField(*prompt, "Enter Safety Word", ui::KeyboardType::Default);
    prompt->setTag(tag);
    return prompt;
}

// Asked from the gate, which is still unanswered: m_behindGate stays set, and both "Cancel" and
// the shown password lead back to showLockScreen.
void KestrumProSettingsAppDelegate::forgotPass()
{
    m_prompts.show(
        forgotSheetSlot, makeSafetyWordPrompt(promptTexts().safetyWordForGate, forgotSheetTag));
}

// Asked from the home list, where the page is already open, so no gate follows and the answer is
// an information prompt.
void KestrumProSettingsAppDelegate::forgotPassword()
{
    m_prompts.show(
        enterPassqSlot, makeSafetyWordPrompt(promptTexts().safetyWordToContinue, enterPassqTag));
}

// Showing the password does not open the gate. Dismissing this prompt puts the gate up again, and
// the password still has to be typed there.
void KestrumProSettingsAppDelegate::showPassword()
{
    auto password = getObjectWithKey(SettingsKey::UniversalPassword, false).value_or(Value());
    auto revealed = PanePrompt::create(promptTexts().passwordShownTitle,
        foundation::formatObjC("Your password is:%@", { password }), self(), { "Dismiss" });
    revealed->setTag(showPasswordSheetTag);
    m_prompts.show(showPasswordSheetSlot, revealed);
}

void KestrumProSettingsAppDelegate::errorAlert(
    const std::string& message, const std::string& withTitle)
{
    InformationPrompt::show(m_prompts, message, withTitle);
}

// The time is read afresh here, so it is the wait left now, not the one at the moment of the
// verdict. When none is left, no prompt is shown.
void KestrumProSettingsAppDelegate::refusedAlert(const std::string& title)
{
    if (auto wait = WrongAnswerFile::ofCurrentProcess().waitLeft())
        errorAlert(WrongAnswerLimit::waitText(*wait), title);
}

// Meant for verdicts other than Right: whatever is not Refused is reported as an incorrect
// password, so callers must have dealt with a right answer before.
void KestrumProSettingsAppDelegate::passwordRefusedAlert(WrongAnswerFile::Verdict verdict)
{
    if (verdict == WrongAnswerFile::Verdict::Refused)
        refusedAlert(passwordErrorTitle);
    else
        errorAlert(incorrectPasswordMessage, passwordErrorTitle);
}

void KestrumProSettingsAppDelegate::alertViewClickedButtonAtIndex(
    ui::AlertView& alertView, int buttonIndex)
{
    // Dealt with before a text field is looked at. Both calls act only in the earlier editions.
    if (alertView.tag() == respringTag) {
        if (buttonIndex == 0)
            prepToRespring();
        else if (buttonIndex == 1)
            cancelRespring();
        return;
    }
    // The typed answer (a field's text prints as itself with "%@"), wiped when this returns.
    const foundation::SecretText answer(alertView.alertViewStyle() != ui::AlertViewStyle::Default
            ? std::string_view(alertView.textFieldAtIndex(0)->text())
            : std::string_view());
    // Refers to the text held by the answer above, so it is good only within this call. For a
    // prompt without a field it is empty.
    const std::string& typed = answer.text();

    switch (alertView.tag()) {
    case passwordSheetTag:
        // One button means the gate without "Enter": index 0 is then "Forgot Password", while with
        // two buttons it is "Enter".
        if (alertView.numberOfButtons() == 1) {
            if (buttonIndex == 0)
                forgotPass();
        } else if (buttonIndex == 0) {
            if (judgeAnswer(typed, SettingsKey::UniversalPassword)
                == WrongAnswerFile::Verdict::Right) {
                // Cleared at once, not in the delayed call, so a killAlerts during that short wait
                // does not throw the owner out after a right answer.
                m_behindGate = false;
                m_prompts.later(
                    openDelay, weakSelf(), &KestrumProSettingsAppDelegate::animateToRemoveDefault);
            } else {
                // The tapped prompt closes with its button, so a new gate has to go up or the page
                // would lie open after a wrong answer.
                showLockScreen(); // says how long to wait while answers are refused
            }
        } else if (buttonIndex == 1) {
            forgotPass();
        }
        break;
    case forgotSheetTag:
        if (buttonIndex == gateSafetyWordEnterIndex()) {
            if (judgeAnswer(typed, SettingsKey::SafetyWord) == WrongAnswerFile::Verdict::Right)
                showPassword();
            else
                forgotPass(); // says how long to wait while answers are refused
        } else if (buttonIndex == 1 - gateSafetyWordEnterIndex()) {
            showLockScreen();
        }
        break;
    case showPasswordSheetTag:
        showLockScreen();
        break;
    case enterPassqTag:
        if (buttonIndex != 0)
            break;
        // Only a right safety word shows the password. A wrong one and a refused one get different
        // messages, since a refused one says nothing about the word typed.
        switch (judgeAnswer(typed, SettingsKey::SafetyWord)) {
        case WrongAnswerFile::Verdict::Right:
            errorAlert(
                foundation::formatObjC(promptTexts().passwordShownFormat,
                    { getObjectWithKey(SettingsKey::UniversalPassword, false).value_or(Value()) }),
                promptTexts().passwordShownTitle);
            break;
        case WrongAnswerFile::Verdict::Wrong:
            errorAlert("Your safety word is incorrect.", "Safety Word Error");
            break;
        case WrongAnswerFile::Verdict::Refused:
            refusedAlert("Safety Word Error");
            break;
        }
        break;
    case pasTag:
        // Anything but "Continue" ends the change, so the switch that has already moved is put
        // back.
        if (buttonIndex == 0)
            showChangePasswordType();
        else
            setPreferenceBack();
        break;
    case passwordSheetNumTag:
        if (buttonIndex == 0) {
            if (auto verdict = judgeAnswer(typed, SettingsKey::UniversalPassword);
                verdict == WrongAnswerFile::Verdict::Right) {
                // Still nothing is written: the right password only opens the question for the new
                // one, and the switch stays moved meanwhile.
                changePasswordToOpposite();
            } else {
                passwordRefusedAlert(verdict);
                setPreferenceBack();
            }
        } else if (buttonIndex == 1) {
            setPreferenceBack();
        }
        break;
    case passwordNumTag:
        if (buttonIndex == 0) {
            // The length is checked before anything is built or written. An unsuitable password
            // ends the change instead of asking again, and the owner has to start over at the
            // switch.
            if (PasswordLength::isAcceptable(typed)) {
                changeToOppositeType(typed);
            } else {
                errorAlert(promptTexts().lengthMessage, promptTexts().lengthTitle);
                setPreferenceBack();
            }
        } else if (buttonIndex == 1) {
            setPreferenceBack();
        }
        break;
    case enterPassSafetyWordTag:
    case enterPassPasswordTag:
        if (buttonIndex != 0)
            break;
        // The two tags share the question and part only here: the prompt's tag picks the page that
        // is pushed.
        if (auto verdict = judgeAnswer(typed, SettingsKey::UniversalPassword);
            verdict == WrongAnswerFile::Verdict::Right)
            pushNextController(alertView.tag() == enterPassSafetyWordTag
                    ? PasswordSettingsView::safetyWordName
                    : PasswordSettingsView::passwordName);
        else
            passwordRefusedAlert(verdict);
        break;
    case resetWarningTag:
        if (buttonIndex == 0)
            enterPassword(enterPassResetTag);
        break;
    case unreadableSettingsTag:
        if (buttonIndex == 0)
            restoreGoodCopy();
        break;
    case enterPassResetTag:
        if (buttonIndex != 0)
            break;
        // The password is asked for again although the page is open, because nothing can be taken
        // back afterwards.
        if (auto verdict = judgeAnswer(typed, SettingsKey::UniversalPassword);
            verdict == WrongAnswerFile::Verdict::Right)
            passwordCorrectResetDefaults(); // ends this process: nothing of the page after it
        else
            passwordRefusedAlert(verdict);
        break;
    default:
        break;
    }
}

} // namespace kestrum

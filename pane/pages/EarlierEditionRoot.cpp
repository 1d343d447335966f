/*
 * Carries out a page's start-up, loading display, bulk locking and unlocking, and a few switches
 * on that page's behalf. Notices and delayed calls are bound to the page's own methods through a
 * weak pointer, so they do not keep the page alive. Start-up works in steps that read back the
 * stored record, so seeding and migration come before the password check that picks the list. A
 * bulk change runs from question to answer, then shows a panel and blocks the table, and writes
 * after a short delay; closing the panel gives the table back.
 */
#include "pane/pages/EarlierEditionRoot.h"

#include "contracts/Notifications.h"
#include "contracts/Paths.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "foundation/Format.h"
#include "pane/model/PaneEdition.h"
#include "pane/model/PaneNotifications.h"
#include "pane/model/PaneSettings.h"
#include "pane/pages/KestrumProSettingsAppDelegate.h"
#include "pane/widgets/QuestionSheet.h"
#include "pane/widgets/SaveOutcome.h"
#include "prefs/Specifier.h"
#include "store/EarlierEditionSeed.h"
#include "store/SettingsKeys.h"
#include "store/SettingsSeed.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <cassert>

namespace kestrum {

namespace {

using foundation::Value;

// Seconds the loading display and Lock All / Unlock All wait before they start.
constexpr double earlierWaitingScreenDelay = 0.5;
constexpr double earlierLockAllDelay = 0.5;

constexpr const char* earlierStartList = "KRStartView";
constexpr const char* earlierHomeList = "KRHomeView";

constexpr const char* enableSwitchMessage
    = "If you turn off the enable kestrum switch then even if you open a locked application the "
      "password screen will not come up. The advantage of this is that when you have all your "
      "apps locked that you want locked, just turn off kestrum when you are using the device "
      "yourself. But when others want to use it also, just enable kestrum and have all your apps "
      "locked.";

// The gathered applications' entries, as the locker wrote them.
foundation::Array gatheredApplications()
{
    // A missing key or a value that is not an array reads as no applications. The array is
    // returned as a copy because the pointer is taken from a local.
    auto stored = PaneSettings::getObjectWithKey(SettingsKey::ApplicationData, false);
    const auto* entries = stored ? stored->asArray() : nullptr;
    return entries ? *entries : foundation::Array {};
}

Value gatheredEntryField(const Value& entry, const char* field)
{
    const auto* fields = entry.asDictionary();
    // For a value that is not a dictionary the iterator is only a placeholder. The test of fields
    // must therefore stay first in the return, so that the placeholder is neither compared nor
    // followed.
    auto found = fields ? fields->find(field) : foundation::Dictionary::const_iterator {};
    return fields && found != fields->end() ? found->second : Value();
}

} // namespace

EarlierEditionRoot::EarlierEditionRoot(std::weak_ptr<KestrumProSettingsAppDelegate> page)
    : m_page(std::move(page))
{
}

void EarlierEditionRoot::showPlainAlert(std::string title, std::string message, std::string button)
{
    m_prompts.show(
        ui::AlertView::create(std::move(title), std::move(message), {}, std::move(button)));
}

// --- Start-up ---

void EarlierEditionRoot::start()
{
    // The page must still be alive and owned by a shared pointer here, which is why this asserts
    // where the other methods return quietly.
    auto page = m_page.lock();
    assert(page && "the root page owns its earlier editions' module");
    page->m_prompts.observeKillAlerts(m_page);
    auto& centre = device::Process::current().notificationCenter();
    auto observe = [&](const device::NotificationName& name,
                       void (KestrumProSettingsAppDelegate::*method)()) {
        // The callback holds the page weakly and calls the given method on it, so a notice that
        // arrives after the page is gone does nothing. Keeping the subscription in the member
        // makes the observation last beyond this call.
        m_loadingObservers.push_back(
            centre.addObserver(name, [weakPage = m_page, method](const device::Notification&) {
                if (auto page = weakPage.lock())
                    (page.get()->*method)();
            }));
    };
    observe(notifications::doneWaiting, &KestrumProSettingsAppDelegate::doneWaiting);
    observe(notifications::checkOnAppLoading, &KestrumProSettingsAppDelegate::updateAppLoading);

    // A file there but unreadable is never written over: first-time setup could save nothing.
    if (KestrumProSettingsAppDelegate::settingsUnreadable()) {
        page->showUnreadableSettings();
        return;
    }
    startFromRecord();
}

void EarlierEditionRoot::startFromRecord()
{
    auto page = m_page.lock();
    if (!page)
        return;
    bool iOS5 = PaneEdition::current() == PaneEdition::Kind::iOS5;
    // A record without FirstOpened takes the seed and skips the upgrade below, which is only for a
    // record that has FirstOpened but no NewVersion2, and not in the iOS 5 edition.
    if (!PaneSettings::getObjectWithKey(SettingsKey::FirstOpened, false)) {
        device::Process::current().device().fileSystem().createEmptyFile(paths::enableFlagFile);
        PaneSettings::writeDictToSave(EarlierEditionSeed::firstOpenRecord(iOS5));
    } else if (!iOS5 && !PaneSettings::getObjectWithKey(SettingsKey::NewVersion2, false)) {
        // A record an older build wrote: the iOS 4 edition brings it up to date.
        PaneSettings::writeDictToSave(EarlierEditionSeed::upgradeStep());
    }
    // Both values are read again here, after the seed or upgrade was written, so the migration
    // works on the record as it now stands. No result means there is nothing to write.
    if (auto merge = SettingsSeed::customPasswordsMigration(
            PaneSettings::getObjectWithKey(SettingsKey::CustomPasswords, false),
            PaneSettings::getObjectWithKey(SettingsKey::UniversalPassword, false)))
        PaneSettings::writeDictToSave(*merge);

    // Read once after the writes above; the gate and the choice of list below both rely on this
    // one answer.
    bool passwordSet = KestrumProSettingsAppDelegate::hasMainPassword();
    // LockSelf alone does not bring up the gate: without a main password there would be nothing to
    // check an answer against.
    if (KestrumProSettingsAppDelegate::readBool(SettingsKey::LockSelf) && passwordSet)
        page->showLockScreen();
    if (passwordSet) {
        page->loadList(earlierHomeList);
        page->navigationItem()->setTitle(page->navigationTitle());
    } else {
        page->loadList(earlierStartList);
        PaneSettings::writeDictToSave(SettingsSeed::noPasswordMerge());
    }

    // The marker is written now, not when the display comes up half a second later, so it does not
    // depend on the delayed call being reached.
    if (!PaneSettings::getObjectWithKey(SettingsKey::NewLock, false)) {
        PaneSettings::writeDictToSave(EarlierEditionSeed::newLockMarker());
        m_prompts.later(
            earlierWaitingScreenDelay, m_page, &KestrumProSettingsAppDelegate::showWaitingScreen);
    }
}

void EarlierEditionRoot::viewWillAppear()
{
    auto page = m_page.lock();
    if (!page)
        return;
    // The presence of the Setup specifier tells that the start list is still showing, so no
    // separate flag is kept. Until a main password exists, the start list stays as it is.
    if (page->specifierForID("Setup") && KestrumProSettingsAppDelegate::hasMainPassword()) {
        for (const char* identifier : { "Setup", "Title", "Email" })
            page->removeSpecifierID(identifier);
        page->loadList(earlierHomeList);
        page->navigationItem()->setTitle(page->navigationTitle());
        showPlainAlert("Enable Kestrum Switch", enableSwitchMessage, "Dismiss");
    }
}

// --- The loading display ---

void EarlierEditionRoot::showWaitingScreen()
{
    auto page = m_page.lock();
    if (!page)
        return;
    m_waiting.show(*page->view(), PaneEdition::current() == PaneEdition::Kind::iOS5);
    // The table takes no touches from here until doneWaiting() turns it on again. The gathering is
    // requested last, when the display is already up.
    if (auto list = page->table())
        list->setUserInteractionEnabled(false);
    PaneSettings::delayLoad();
}

void EarlierEditionRoot::updateAppLoading()
{
    m_waiting.update();
}

void EarlierEditionRoot::doneWaiting()
{
    // The display is ended before the page is looked up, so it ends even if the page is gone.
    m_waiting.done();
    auto page = m_page.lock();
    if (!page)
        return;
    if (auto list = page->table())
        list->setUserInteractionEnabled(true);
}

// --- Lock All and Unlock All ---

void EarlierEditionRoot::lockAllApps()
{
    auto page = m_page.lock();
    if (!page)
        return;
    // The tag is what tells the two questions apart when the answer reaches
    // actionSheetClickedButtonAtIndex().
    QuestionSheet::show(m_prompts, "Lock All Applications?", "Lock All",
        KestrumProSettingsAppDelegate::lockAllTag, m_page, *page->view());
}

void EarlierEditionRoot::unlockAllApps()
{
    auto page = m_page.lock();
    if (!page)
        return;
    QuestionSheet::show(m_prompts, "Unlock All Applications?", "Unlock All",
        KestrumProSettingsAppDelegate::unlockAllTag, m_page, *page->view());
}

void EarlierEditionRoot::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex)
{
    auto page = m_page.lock();
    // Button 0 is the confirming one; another index leaves everything unchanged. Below, a tag
    // other than lockAllTag is taken as Unlock All.
    if (!page || buttonIndex != 0)
        return;
    if (sheet.tag() == KestrumProSettingsAppDelegate::lockAllTag)
        page->initLockAll();
    else
        page->initUnlockAll();
}

void EarlierEditionRoot::initLockAll()
{
    auto page = m_page.lock();
    if (!page)
        return;
    m_lockHud.show(*page->view(), "Locking All Applications...");
    if (auto list = page->table())
        list->setUserInteractionEnabled(false);
    // The delay returns control to the run loop, so the panel can be drawn before lockAll() does
    // its reading and writing in one go.
    m_prompts.later(earlierLockAllDelay, m_page, &KestrumProSettingsAppDelegate::lockAll);
}

void EarlierEditionRoot::initUnlockAll()
{
    auto page = m_page.lock();
    if (!page)
        return;
    m_lockHud.show(*page->view(), "Unlocking All Applications...");
    if (auto list = page->table())
        list->setUserInteractionEnabled(false);
    // As with locking, the call goes through the page and is held by the prompts, so it can be
    // cancelled when the page is left.
    m_prompts.later(earlierLockAllDelay, m_page, &KestrumProSettingsAppDelegate::unlockAll);
}

void EarlierEditionRoot::lockAll()
{
    // Without a stored main password the entries below get a null password.
    auto password = PaneSettings::getObjectWithKey(SettingsKey::UniversalPassword, false);
    foundation::Array changed;
    foundation::Array locked;
    // Two lists grow side by side: changed holds only the identifiers, locked the full entries.
    // With A and B gathered, changed is [A, B] and locked has an entry for each with the main
    // password. The entries are built afresh, so a custom password an application had before is
    // not carried over.
    for (const Value& entry : gatheredApplications()) {
        Value bundleID = gatheredEntryField(entry, LockEntryKey::BundleID);
        changed.push_back(bundleID);
        locked.push_back(Value::dict({ { LockEntryKey::BundleID, bundleID },
            { LockEntryKey::Password, password.value_or(Value()) },
            { LockEntryKey::IsFolder,
                gatheredEntryField(entry, LockEntryKey::IsFolder).boolValue() } }));
    }
    // Nothing changed when the entries were not written; when only the changed identifiers
    // were not, the locker may let an application it saw opened before open again unasked.
    if (SaveOutcome::changeSaved(m_prompts,
            PaneSettings::writeDictToSave(
                foundation::Dictionary { { SettingsKey::Identifiers, std::move(locked) } }))) {
        // A failure here is reported but does not hold back the reload notice, because the entries
        // themselves are already stored.
        SaveOutcome::changeSaved(m_prompts, PaneSettings::writeTempLockApps(changed, false));
        device::Process::current().device().darwinCenter().post(darwin::earlier::reloadLockedIcons);
    }
    // Reached on both outcomes, so a failed save does not leave the panel up and the table
    // blocked.
    closeLockHud();
}

void EarlierEditionRoot::unlockAll()
{
    // With the entries unwritten nothing is unlocked, and the rest is not done either.
    if (!SaveOutcome::changeSaved(m_prompts,
            PaneSettings::writeDictToSave(
                foundation::Dictionary { { SettingsKey::Identifiers, Value::array() } }))) {
        closeLockHud();
        return;
    }
    // Gathered only after the entries were emptied; the list is needed just to name the
    // identifiers that changed.
    auto applications = gatheredApplications();
    auto password = PaneSettings::getObjectWithKey(SettingsKey::UniversalPassword, false);
    // With no entries left, no custom password is in use, so the known passwords shrink to the
    // main one: "1111" and "22" with main password "1111" become just "1111". The change is
    // announced only if it was stored, and a failure does not stop the steps below.
    if (SaveOutcome::changeSaved(m_prompts,
            PaneSettings::writeDictToSave(foundation::Dictionary { { SettingsKey::CustomPasswords,
                foundation::Array { password.value_or(Value()) } } })))
        PaneSettings::passwordsChanged();
    foundation::Array changed;
    for (const Value& entry : applications)
        changed.push_back(gatheredEntryField(entry, LockEntryKey::BundleID));
    // Unwritten, the locker keeps the previous change's identifiers; the entries are gone, so
    // nothing asks that should not.
    PaneSettings::writeTempLockApps(changed, true);
    device::Process::current().device().darwinCenter().post(darwin::earlier::reloadLockedIcons);
    closeLockHud();
}

void EarlierEditionRoot::closeLockHud()
{
    // The common end of both bulk changes. The panel goes first, without needing the page; only
    // the table does.
    m_lockHud.remove(true);
    auto page = m_page.lock();
    if (!page)
        return;
    if (auto list = page->table())
        list->setUserInteractionEnabled(true);
}

// --- Fast lock ---

void EarlierEditionRoot::respringWarningAlert()
{
    // Asking writes nothing. The setting changes in prepToRespring(), so declining needs only the
    // switch put back by cancelRespring().
    auto question = ui::AlertView::create("Warning!",
        "To turn fast lock on or off you will have to respring your device first for it to take "
        "effect.",
        m_page, std::nullopt, { "Respring!", "Nevermind" });
    question->setTag(KestrumProSettingsAppDelegate::respringTag);
    m_prompts.show(question);
}

void EarlierEditionRoot::prepToRespring()
{
    // Restarting for a change that was not stored would only lose the report of it.
    if (!SaveOutcome::changeSaved(m_prompts,
            PaneSettings::writeDictToSave(foundation::Dictionary { { SettingsKey::FastLock,
                !KestrumProSettingsAppDelegate::readBool(SettingsKey::FastLock) } }))) {
        cancelRespring();
        return;
    }
    // "killall SpringBoard": the home screen restarts, which ends this process too.
    device::Process::current().device().restart(device::Device::homeScreenIdentifier);
}

void EarlierEditionRoot::cancelRespring()
{
    auto page = m_page.lock();
    if (!page)
        return;
    auto specifier = page->specifierForID("FastLockSetting");
    if (!specifier)
        return;
    // The record decides what the switch shows, and reloading the specifier brings that value to
    // the screen.
    specifier->setProperty(
        prefs::Specifier::valueKey, KestrumProSettingsAppDelegate::readBool(SettingsKey::FastLock));
    page->reloadSpecifier(*specifier);
}

// --- The switches ---

void EarlierEditionRoot::enableSwitchFlipped()
{
    // Any stored KRMSBS value means the notice has been shown; its text is not looked at. The key
    // is written right after the alert, so later flips return here.
    if (PaneEdition::current() != PaneEdition::Kind::iOS4
        || PaneSettings::getObjectWithKey(SettingsKey::KRMSBS, false))
        return;
    showPlainAlert("Kestrum Pro SBSettings Toggle",
        "There is an SBSettings toggle available for Kestrum Pro so you can enable/disable "
        "it from anywhere. Available now in Cydia!",
        "Awesome");
    PaneSettings::writeDictToSave(foundation::Dictionary { { SettingsKey::KRMSBS, "Encouraged" } });
}

const char* EarlierEditionRoot::rootSwitchKey(std::string_view identifier)
{
    if (identifier == "LockIcon")
        return SettingsKey::LockWiggle;
    if (identifier == "LockDeletion")
        return SettingsKey::LockAppDelete;
    return nullptr;
}

Value EarlierEditionRoot::getSettingsStatus(prefs::Specifier& specifier)
{
    const char* key = rootSwitchKey(specifier.identifier());
    // The string "0" is returned for an unknown id, while known ones give a boolean, so callers
    // may meet either type.
    if (!key)
        return "0";
    return KestrumProSettingsAppDelegate::readBool(key);
}

// --- Prompts ---

std::string EarlierEditionRoot::typeChangeMessage()
{
    // The wording names the type being changed to, not the present one: with ShowNumbers true the
    // message ends "change your password to alphabetic."
    return foundation::formatObjC("Please enter your password to change your password %@.",
        { Value(KestrumProSettingsAppDelegate::readBool(SettingsKey::ShowNumbers)
                ? "to alphabetic"
                : "to numbers") });
}

} // namespace kestrum

/*
 * Runs the sectioned lock page: it loads the gathered applications, draws a row for each, and
 * turns taps into changes of the lock entries. A completion notice leads to checkApps, which fills
 * m_applicationsArray and m_sections; the table callbacks read rows from those sections and lock
 * marks from m_identifiersArray. A tap passes through an optional warning and a question, or skips
 * the question in fast mode, and ends in willLockApplication. What was tapped is kept in
 * m_saveDict and m_target between these steps, because the answers arrive in later callbacks.
 */
#include "editions/KestrumAllAppsController.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/NotificationCenter.h"
#include "device/Process.h"
#include "device/RunLoop.h"
#include "foundation/Format.h"
#include "pane/model/AppListBuilders.h"
#include "pane/model/LockEntrySaver.h"
#include "pane/model/LockQuestions.h"
#include "pane/model/PaneEdition.h"
#include "pane/model/PaneNotifications.h"
#include "pane/model/PaneSettings.h"
#include "pane/widgets/AppCell.h"
#include "pane/widgets/InformationPrompt.h"
#include "pane/widgets/PlatformButtons.h"
#include "pane/widgets/QuestionSheet.h"
#include "pane/widgets/SaveOutcome.h"
#include "runtime/Message.h"
#include "store/SettingsKeys.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <algorithm>

namespace kestrum::earlier {

namespace {

using Builders = AppListBuilders;

// Leaves a marker that a one-time notice was shown. Callers in this page test just whether the key
// exists, so the value written has no effect on them.
void writeSetting(const char* key, const char* value)
{
    PaneSettings::writeDictToSave(foundation::Dictionary { { key, value } });
}

} // namespace

KestrumAllAppsController::KestrumAllAppsController()
    : prefs::ViewController(className)
{
}

KestrumAllAppsController::~KestrumAllAppsController() = default;

void KestrumAllAppsController::initForContentSize(gfx::Size size)
{
    prefs::ViewController::initForContentSize(size);
    m_applicationsArray.clear();
    m_sections.clear();

    // The registrations hold the page weakly and end with it.
    auto& centre = device::Process::current().notificationCenter();
    auto observe = [&](const device::NotificationName& name,
                       void (KestrumAllAppsController::*method)()) {
        m_observers.push_back(
            centre.addObserver(name, [weakPage = weakSelf(), method](const device::Notification&) {
                if (auto page = weakPage.lock())
                    ((*page).*method)();
            }));
    };
    observe(notifications::checkOnApplications, &KestrumAllAppsController::checkApps);
    observe(notifications::checkOnAppLoading, &KestrumAllAppsController::updateAppLoading);

    auto identifiers = PaneSettings::setting(SettingsKey::Identifiers);
    const foundation::Array* entries = identifiers ? identifiers->asArray() : nullptr;
    // A missing or non-array setting gives an empty list, so no row counts as locked.
    m_identifiersArray = entries ? *entries : foundation::Array();
    auto password = PaneSettings::setting(SettingsKey::UniversalPassword);
    // Kept as text because lockStateOf compares it with the text of each entry's password.
    m_uniPass = password ? password->description() : std::string();

    m_appTable = ui::TableView::create({ 0, 0, size.width, size.height });
    auto page = self();
    m_appTable->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(page));
    m_appTable->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(page));
    // Hides the separators of the still empty table; finishTableInit brings them back in light
    // gray.
    m_appTable->setSeparatorColor(gfx::Color::clear());

    // Where the page does respond to this selector no button is made and m_fastButton stays null,
    // which is why setLoading and fastHit test it before use.
    if (!runtime::respondsToSelector(*this, platformButtonsSelector)) {
        m_fastButton = barButton(
            "Fast", ui::BarButtonItemStyle::Bordered, &KestrumAllAppsController::fastHit);
        navigationItem()->setRightBarButtonItem(m_fastButton);
    }
    setTitle(navigationTitle());
    // Comes last because loading uses the table and the button made above, and because the
    // observers must be in place before the locker is asked, or its completion could be missed.
    startRunningTable();
}

void KestrumAllAppsController::loadView()
{
    // The fallback table covers a view that is asked for before initForContentSize has made
    // m_appTable.
    setView(m_appTable ? m_appTable : ui::TableView::create());
}

std::string KestrumAllAppsController::navigationTitle() const
{
    return pageTitle;
}

void KestrumAllAppsController::viewDidDisappear(bool animated)
{
    prefs::ViewController::viewDidDisappear(animated);
    m_prompts.closeIfLeft(*this);
}

// --- Loading ---

void KestrumAllAppsController::startRunningTable()
{
    waitingToLoadApps();
    // Shown once for as long as the key stays in the settings, not once per page. The request to
    // the locker below goes out whether or not the notice appears.
    if (!PaneSettings::setting(SettingsKey::OpenApps)) {
        errorAlert("If you have a custom password set for an application then an icon will "
                   "appear on that application cell. If no custom password is set then that "
                   "application will unlock with the default password you set when you first "
                   "opened these settings.",
            "Custom Passwords");
        writeSetting(SettingsKey::OpenApps, "FirstPen");
    }
    PaneSettings::delayLoad();
}

void KestrumAllAppsController::waitingToLoadApps()
{
    m_waiting.show(*m_appTable, PaneEdition::current() == PaneEdition::Kind::iOS5, panelText);
    setLoading(true);
}

void KestrumAllAppsController::updateAppLoading()
{
    m_waiting.update();
}

void KestrumAllAppsController::setLoading(bool loading)
{
    m_appTable->setScrollEnabled(!loading);
    if (m_fastButton)
        m_fastButton->setEnabled(!loading);
}

// All reads happen within the one notice, without going back to the run loop. If every read is
// empty, m_testApps climbs from 0 to 10 and the eleventh read ends in the error; a later
// completion then gets a single read. If the third read finds entries, m_testApps stays at 2 and
// eight retries remain for later completions.
void KestrumAllAppsController::checkApps()
{
    // The locker may still be writing: read again at once while the list is empty, up to the
    // page's limit, which the retries of earlier completions have used up too.
    while (true) {
        doneLoadingApps();
        if (!m_applicationsArray.empty()) {
            finishTableInit();
            return;
        }
        if (m_testApps >= mostRetries) {
            // Ends the loading state on failure too, so the page does not stay locked behind the
            // waiting display.
            finishTableInit();
            errorAlert("Applications could not be loaded, please try again.", "Loading Error");
            return;
        }
        ++m_testApps;
    }
}

void KestrumAllAppsController::doneLoadingApps()
{
    // A missing or non-array value becomes an empty list, which checkApps takes as not ready yet.
    // The sections are rebuilt in the same step so that they match the array, and pointers
    // obtained from entryAt are invalid afterwards.
    auto data = PaneSettings::setting(SettingsKey::ApplicationData);
    const foundation::Array* applications = data ? data->asArray() : nullptr;
    m_applicationsArray = applications ? *applications : foundation::Array();
    m_sections = AppSections::build(m_applicationsArray);
}

void KestrumAllAppsController::finishTableInit()
{
    m_appTable->setSeparatorColor(gfx::Color::lightGray());
    m_waiting.done();
    setLoading(false);
    // Needs m_sections to be filled already, since the reload asks the data source for its counts
    // and rows.
    m_appTable->reloadData();
}

// --- The table ---

int KestrumAllAppsController::numberOfSectionsInTableView(ui::TableView&)
{
    return static_cast<int>(m_sections.size());
}

int KestrumAllAppsController::tableViewNumberOfRowsInSection(ui::TableView&, int section)
{
    // The range is checked before the cast to an unsigned index, where a negative section would
    // become a huge number.
    if (section < 0 || section >= static_cast<int>(m_sections.size()))
        return 0;
    return static_cast<int>(m_sections[static_cast<std::size_t>(section)].entries.size());
}

std::optional<std::string> KestrumAllAppsController::tableViewTitleForHeaderInSection(
    ui::TableView&, int section)
{
    if (section < 0 || section >= static_cast<int>(m_sections.size()))
        return std::nullopt;
    return m_sections[static_cast<std::size_t>(section)].title;
}

std::vector<std::string> KestrumAllAppsController::sectionIndexTitlesForTableView(ui::TableView&)
{
    return AppSections::indexTitles();
}

int KestrumAllAppsController::tableViewSectionForSectionIndexTitle(
    ui::TableView&, const std::string& title, int)
{
    // Gives -1 when AppSections finds no section for the letter.
    return AppSections::sectionForIndexTitle(m_sections, title).value_or(-1);
}

// Returns a pointer into m_sections, or null for a path outside it. It holds only until the
// sections are next rebuilt, so anything kept longer has to be copied.
const foundation::Value* KestrumAllAppsController::entryAt(ui::IndexPath path) const
{
    if (path.section < 0 || path.section >= static_cast<int>(m_sections.size()))
        return nullptr;
    const auto& entries = m_sections[static_cast<std::size_t>(path.section)].entries;
    if (path.row < 0 || path.row >= static_cast<int>(entries.size()))
        return nullptr;
    return &entries[static_cast<std::size_t>(path.row)];
}

// With a main password of "1234", an entry holding "9999" is locked and custom, while one holding
// "1234" is locked only. An application with no entry is neither.
KestrumAllAppsController::LockState KestrumAllAppsController::lockStateOf(
    const foundation::Value& entry) const
{
    std::string bundleID = Builders::textOf(entry, Builders::bundleIDKey);
    // The first lock entry of the identifier decides.
    auto found = std::find_if(m_identifiersArray.begin(), m_identifiersArray.end(),
        [&](const foundation::Value& lockEntry) {
            return lockEntry.get(LockEntryKey::BundleID).description() == bundleID;
        });
    if (found == m_identifiersArray.end())
        return {};
    return { true, found->get(LockEntryKey::Password).description() != m_uniPass };
}

std::shared_ptr<ui::TableViewCell> KestrumAllAppsController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path)
{
    // The cast gives null both when no cell is waiting for reuse and when the cell is of another
    // type; either way a new one is made.
    auto cell = std::dynamic_pointer_cast<AppCell>(
        table.dequeueReusableCellWithIdentifier(cellIdentifier));
    if (!cell)
        cell = AppCell::create(cellIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    const foundation::Value* entry = entryAt(path);
    if (!entry)
        return cell;

    // A reused cell may still show another row, so name, icon, folder, warning and lock marks are
    // each set again, even when the value is absent.
    foundation::Value name = entry->get(Builders::appNameKey);
    cell->setAppName(name.isNull() ? std::nullopt : std::optional(name.description()));
    cell->setAppID(Builders::textOf(*entry, Builders::bundleIDKey));
    foundation::Value iconPath = entry->get(Builders::iconPathKey);
    // Points into iconPath, so that value has to stay a named local until the image has been
    // loaded.
    const std::string* iconFile = iconPath.asStringPointer();
    cell->setAppIcon(iconFile ? ui::Image::withContentsOfFile(*iconFile) : nullptr);
    // A folder's entry carries the folder's name as its bundle identifier.
    cell->isFolder(PaneEdition::current() == PaneEdition::Kind::iOS5 && !name.isNull()
        && name == entry->get(Builders::bundleIDKey));
    cell->setIsWarning(
        LockQuestions::isEarlierWarningName(Builders::textOf(*entry, Builders::appNameKey)));
    LockState state = lockStateOf(*entry);
    cell->setIsLocked(state.locked);
    cell->setIsCustom(state.custom);
    return cell;
}

void KestrumAllAppsController::tableViewDidSelectRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path)
{
    table.deselectRowAtIndexPath(path, true);
    const foundation::Value* entry = entryAt(path);
    if (!entry)
        return;
    // Copied so that the choice does not depend on m_sections, which a new completion replaces.
    const foundation::Value chosen = *entry;
    // Only locking is warned about; an application that is already locked goes straight on to be
    // unlocked. Testing here, ahead of applicationsAlert, puts the warning before the fast-mode
    // shortcut.
    if (LockQuestions::isEarlierWarningName(Builders::textOf(chosen, Builders::appNameKey))
        && !lockStateOf(chosen).locked) {
        m_saveDict = chosen;
        showError();
        return;
    }
    applicationsAlert(chosen);
}

// --- Locking and unlocking ---

void KestrumAllAppsController::showError()
{
    m_warning = ui::AlertView::create("Warning!",
        "If you lock this application and you lose your password there can be serious "
        "consequences. If you wish to lock this application anyway please don't forget your "
        "password or you may not be able to access that app without help.",
        std::static_pointer_cast<ui::AlertViewDelegate>(self()), "Dismiss");
    m_prompts.show(m_warning);
}

void KestrumAllAppsController::alertViewClickedButtonAtIndex(ui::AlertView&, int)
{
    // The button index is ignored because "Dismiss" is the one button given to the warning, and
    // pressing it continues rather than cancels. In fast mode openAlert then locks the application
    // without a further question.
    m_prompts.later(warningFollowUpDelay, weakSelf(), &KestrumAllAppsController::openAlert);
}

void KestrumAllAppsController::openAlert()
{
    applicationsAlert(m_saveDict);
}

void KestrumAllAppsController::applicationsAlert(const foundation::Value& entry)
{
    // Must be set before either path below, as willLockApplication takes no entry and works on
    // m_target.
    m_target = LockEntryChanges::targetOf(entry);
    bool locked = LockEntryChanges::isLocked(m_identifiersArray, m_target.bundleID);
    // Passes the opposite of the present state: a locked application gives false, which unlocks
    // it.
    if (m_isFastMode) {
        willLockApplication(!locked);
        return;
    }
    std::string title
        = foundation::formatObjC(locked ? "Would you like to unlock this application?\n%@"
                                        : "Would you like to lock this application?\n%@",
            { entry.get(Builders::appNameKey) });
    // The tag records which question was asked, so that the answer can be read as lock or unlock
    // when the sheet reports back.
    m_question = QuestionSheet::show(m_prompts, std::move(title), locked ? "Unlock" : "Lock",
        locked ? LockQuestions::unlockSheetTag : LockQuestions::lockSheetTag,
        std::static_pointer_cast<ui::ActionSheetDelegate>(self()), *m_appTable);
}

void KestrumAllAppsController::actionSheetClickedButtonAtIndex(
    ui::ActionSheet& sheet, int buttonIndex)
{
    // The condition tests whether there is an answer at all, and the value inside gives the
    // direction. An answer of false means unlock and must not be confused with no answer, which
    // changes nothing.
    if (auto lock = QuestionSheet::lockAnswer(
            sheet, buttonIndex, LockQuestions::lockSheetTag, LockQuestions::unlockSheetTag))
        willLockApplication(*lock);
}

void KestrumAllAppsController::willLockApplication(bool lock)
{
    // The locker is told to reload only after the change is saved; posted earlier, the notice
    // could make it read the old entries. A failed save returns here, with no notice and no
    // redraw.
    if (!SaveOutcome::changeSaved(m_prompts,
            LockEntrySaver::willLockApplication(m_identifiersArray, m_target, m_uniPass, lock)))
        return;
    device::Process::current().device().darwinCenter().post(darwin::earlier::reloadLockedIcons);
    m_appTable->reloadData();
}

void KestrumAllAppsController::fastHit()
{
    // Switches before the notice is considered, so the very first press already turns fast mode
    // on.
    m_isFastMode = !m_isFastMode;
    if (!PaneSettings::setting(SettingsKey::FastModeApps)) {
        errorAlert("When enabled, you just touch an application cell to lock or unlock it "
                   "without having a confirmation popup appear.",
            "Fast Lock Mode");
        writeSetting(SettingsKey::FastModeApps, "FirstView");
    }
    if (m_fastButton)
        m_fastButton->setStyle(
            m_isFastMode ? ui::BarButtonItemStyle::Done : ui::BarButtonItemStyle::Bordered);
}

void KestrumAllAppsController::errorAlert(const std::string& message, const std::string& withTitle)
{
    InformationPrompt::show(m_prompts, message, withTitle);
}

} // namespace kestrum::earlier

/*
 * Turns the saved lock entries and the companion's list file into table rows, and writes unlocks
 * back to the store. Creation reads the entries into m_identifiersArray and derives m_lockedApps
 * from them; the table callbacks read the rows, and deleting a row edits both arrays. An unlock is
 * written first, then the changed identifiers go out for the locker, then a Darwin notification is
 * posted, and a failed write of the entries stops the later steps. Unlock All passes from the
 * sheet through a panel to a delayed call, all held by this page.
 */
#include "pane/pages/KestrumCustomLockedSetupController.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Process.h"
#include "device/RunLoop.h"
#include "pane/model/AppListBuilders.h"
#include "pane/model/ApplicationListFile.h"
#include "pane/model/LockEntryChanges.h"
#include "pane/model/PaneEdition.h"
#include "pane/model/PaneSettings.h"
#include "pane/widgets/AppCell.h"
#include "pane/widgets/InformationPrompt.h"
#include "pane/widgets/PageClosers.h"
#include "pane/widgets/SaveOutcome.h"
#include "prompt/PasswordPromptView.h"
#include "store/SettingsKeys.h"
#include "ui/ActionSheet.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <algorithm>
#include <set>

namespace kestrum {

namespace {

using Builders = AppListBuilders;

// The earlier editions tell the locker to redraw its icons; the iOS 6 pane tells the guard.
void postReloadPhotoCamera()
{
    device::Process::current().device().darwinCenter().post(
        PaneEdition::isEarlier() ? darwin::earlier::reloadLockedIcons : darwin::reloadPhotoCamera);
}

// The identifiers in their first order, each once.
foundation::Array withoutRepeats(const foundation::Array& identifiers)
{
    // A linear search per identifier keeps the order of first appearance, which a set would lose:
    // a, b, a becomes a, b.
    foundation::Array once;
    for (const foundation::Value& identifier : identifiers) {
        if (std::find(once.begin(), once.end(), identifier) == once.end())
            once.push_back(identifier);
    }
    return once;
}

} // namespace

KestrumCustomLockedSetupController::KestrumCustomLockedSetupController()
    : prefs::ViewController(className)
{
}

KestrumCustomLockedSetupController::~KestrumCustomLockedSetupController() = default;

void KestrumCustomLockedSetupController::popAllControllers()
{
    PageClosers::closePagesOf(className);
}

// The entries must be read before findLockedApps, which matches the list file against them, and
// the table must exist before the empty-list branch at the end disables it.
void KestrumCustomLockedSetupController::initForContentSize(gfx::Size size)
{
    prefs::ViewController::initForContentSize(size);
    m_lockedApps.clear();
    auto identifiers = PaneSettings::setting(SettingsKey::Identifiers);
    // A missing setting, or one that is not an array, counts as no lock entries, so the page then
    // opens with an empty list.
    const foundation::Array* entries = identifiers ? identifiers->asArray() : nullptr;
    m_identifiersArray = entries ? *entries : foundation::Array();
    findLockedApps();

    m_appTable = ui::TableView::create({ 0, 0, size.width, size.height });
    auto page = self();
    m_appTable->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(page));
    m_appTable->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(page));
    m_appTable->setEditing(true);
    setTitle(navigationTitle());

    // Kept for the life of the page: hasCustomPassword compares each row's entry with it, and
    // unlockAll writes it back as the sole custom password.
    auto password = PaneSettings::setting(SettingsKey::UniversalPassword);
    m_uniPass = password ? password->description() : std::string();

    // The button handlers hold the page weakly, so a button does not keep the page alive and a tap
    // after the page is gone does nothing.
    std::weak_ptr<KestrumCustomLockedSetupController> weakPage = weakSelf();
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::create("Done", ui::BarButtonItemStyle::Done, [weakPage] {
            if (auto alive = weakPage.lock())
                alive->doneWithPage();
        }));
    // The earlier editions' page has neither Unlock All nor a notice when nothing is locked.
    if (PaneEdition::isEarlier())
        return;
    m_unlockAllButton
        = ui::BarButtonItem::create("Unlock All", ui::BarButtonItemStyle::Bordered, [weakPage] {
              if (auto alive = weakPage.lock())
                  alive->unlockAllApps();
          });
    navigationItem()->setRightBarButtonItem(m_unlockAllButton);

    if (m_lockedApps.empty()) {
        m_appTable->setUserInteractionEnabled(false);
        m_unlockAllButton->setEnabled(false);
        noLockedAppsAlert();
    }
}

void KestrumCustomLockedSetupController::loadView()
{
    // Uses the table built at creation, with its delegate and data source; if there is none yet, a
    // bare table stands in so that the view is still set.
    setView(m_appTable ? m_appTable : ui::TableView::create());
}

std::string KestrumCustomLockedSetupController::navigationTitle() const
{
    return PaneEdition::isEarlier() ? earlierEditionPageTitle : pageTitle;
}

void KestrumCustomLockedSetupController::viewWillAppear(bool animated)
{
    prefs::ViewController::viewWillAppear(animated);
    if (auto wrapper = rootController())
        wrapper->navigationBar()->setBarStyle(ui::BarStyle::Black);
}

void KestrumCustomLockedSetupController::viewDidDisappear(bool animated)
{
    prefs::ViewController::viewDidDisappear(animated);
    m_prompts.closeIfLeft(*this);
}

void KestrumCustomLockedSetupController::findLockedApps()
{
    m_lockedApps = Builders::buildLockedList(ApplicationListFile::read(), m_identifiersArray);
}

// --- The table ---

int KestrumCustomLockedSetupController::tableViewNumberOfRowsInSection(ui::TableView&, int)
{
    return static_cast<int>(m_lockedApps.size());
}

// The first lock entry with this identifier decides, even if the application has several. With
// main password 1234, an entry holding 77 gives true and one holding 1234 gives false; a row
// without an entry gives false.
bool KestrumCustomLockedSetupController::hasCustomPassword(const std::string& bundleID) const
{
    auto entry = std::find_if(m_identifiersArray.begin(), m_identifiersArray.end(),
        [&](const foundation::Value& lockEntry) {
            return lockEntry.get(LockEntryKey::BundleID).description() == bundleID;
        });
    return entry != m_identifiersArray.end()
        && entry->get(LockEntryKey::Password).description() != m_uniPass;
}

std::shared_ptr<ui::TableViewCell>
KestrumCustomLockedSetupController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path)
{
    auto cell = std::dynamic_pointer_cast<AppCell>(
        table.dequeueReusableCellWithIdentifier(cellIdentifier));
    // The cast yields null both when no cell waits for reuse and when the waiting one is not an
    // AppCell; a new cell is made in either case.
    if (!cell)
        cell = AppCell::create(cellIdentifier);
    const foundation::Value& record = m_lockedApps.at(static_cast<std::size_t>(path.row));
    std::string appName = Builders::textOf(record, Builders::appNameKey);
    std::string appID = Builders::textOf(record, Builders::bundleIDKey);
    // A reused cell still carries its previous row's state, so every property is set on each pass,
    // including a null icon and a false warning flag. Setting one only when it applies would leave
    // old badges on other rows.
    cell->setAppName(appName);
    cell->setAppID(appID);
    foundation::Value iconPath = record.get(Builders::iconPathKey);
    cell->setAppIcon(iconPath.asStringPointer()
            ? ui::Image::withContentsOfFile(*iconPath.asStringPointer())
            : nullptr);
    // A folder's record carries the folder's name as its bundle identifier.
    cell->isFolder(appName == appID);
    cell->setIsLocked(true);
    cell->setIsCustom(hasCustomPassword(appID));
    cell->setIsWarning(false);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

ui::TableViewCellEditingStyle
KestrumCustomLockedSetupController::tableViewEditingStyleForRowAtIndexPath(
    ui::TableView&, ui::IndexPath)
{
    return ui::TableViewCellEditingStyle::Delete;
}

std::optional<std::string>
KestrumCustomLockedSetupController::tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
    ui::TableView&, ui::IndexPath)
{
    return deleteButtonTitle;
}

// Unlocks one row in three stages: the entries are changed and stored, the others are told, and
// only then do the rows leave the list and the table. A failed write returns before the last two
// stages, so the screen keeps matching the store.
void KestrumCustomLockedSetupController::tableViewCommitEditingStyle(
    ui::TableView& table, ui::TableViewCellEditingStyle style, ui::IndexPath path)
{
    // Anything but a delete on an existing row is ignored; the row number indexes m_lockedApps
    // right below.
    if (style != ui::TableViewCellEditingStyle::Delete || path.row < 0
        || path.row >= static_cast<int>(m_lockedApps.size()))
        return;
    const foundation::Value record = m_lockedApps[static_cast<std::size_t>(path.row)];
    LockEntryChanges::Target target;
    target.bundleID = Builders::textOf(record, Builders::bundleIDKey);
    target.isFolder = record.get(Builders::isFolderKey).boolValue();
    // The value stays in a named variable because asArray gives a pointer, which has to remain
    // usable while the members are copied. A record without a member list leaves the target's
    // members empty.
    foundation::Value members = record.get(Builders::bundleIDsKey);
    if (const foundation::Array* list = members.asArray())
        target.members = *list;

    auto lockAllFolder = PaneSettings::setting(SettingsKey::LockAllFolder, true);
    // The unlock edits m_identifiersArray in place, so this copy is what a failed write restores.
    // Without it the page would hold entries that differ from the stored ones, and the next change
    // would write them out.
    const foundation::Array before = m_identifiersArray;
    bool removedAny = false;
    // The result lists the identifiers whose entries went. Each is kept once, as an application
    // with two entries would otherwise be named twice to the locker.
    foundation::Array changed = withoutRepeats(LockEntryChanges::unlock(
        m_identifiersArray, target, lockAllFolder && lockAllFolder->boolValue(), removedAny));
    if (removedAny) {
        // An unlock the store did not write is reported and the row stays. The changed
        // identifiers follow the entries; unwritten, the locker keeps the previous change's,
        // which asks nothing of an application whose entries are gone.
        if (!SaveOutcome::changeSaved(m_prompts,
                PaneSettings::writeDictToSave(
                    foundation::Dictionary { { SettingsKey::Identifiers, m_identifiersArray } }))) {
            m_identifiersArray = before;
            return;
        }
        PaneSettings::writeTempLockApps(changed, true);
        // Posted after both writes, so that a receiver which reads the settings at once finds the
        // new state.
        postReloadPhotoCamera();
    }

    // The row goes, and every row whose entries went with it: a folder's members while
    // LockAllFolder is on, and the twin rows of an application locked twice.
    std::set<std::string> unlocked;
    for (const foundation::Value& identifier : changed)
        unlocked.insert(identifier.description());
    std::vector<ui::IndexPath> rows;
    for (std::size_t row = 0; row < m_lockedApps.size(); ++row) {
        // The tapped row always goes, even when no entry was removed for it. With rows A, B, A and
        // a tap on the first A, the unlocked set holds A, so rows 0 and 2 are collected and B
        // stays.
        if (static_cast<int>(row) == path.row
            || unlocked.contains(Builders::textOf(m_lockedApps[row], Builders::bundleIDKey)))
            rows.push_back({ 0, static_cast<int>(row) });
    }
    // Rows were collected in ascending order and are erased from the back, so the remaining
    // numbers stay valid. For rows 1 and 3, erasing 1 first would move the old row 3 to 2 and the
    // wrong record would go.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_lockedApps.erase(m_lockedApps.begin() + row->row);
    // The records are erased before this call because the table takes its row count from
    // m_lockedApps, which must already be the shorter list.
    table.deleteRowsAtIndexPaths(rows, ui::TableViewRowAnimation::Right);

    if (m_lockedApps.empty())
        doneWithPage();
}

// --- Unlock All ---

void KestrumCustomLockedSetupController::unlockAllApps()
{
    m_unlockAllSheet = ui::ActionSheet::create("Unlock All Applications?",
        std::static_pointer_cast<ui::ActionSheetDelegate>(self()), std::nullopt, std::nullopt,
        { "Unlock All", "Cancel" });
    m_unlockAllSheet->setActionSheetStyle(ui::ActionSheetStyle::BlackOpaque);
    m_unlockAllSheet->setDestructiveButtonIndex(1);
    m_unlockAllSheet->setTag(unlockAllSheetTag);
    m_prompts.show(m_unlockAllSheet, *view());
}

void KestrumCustomLockedSetupController::actionSheetClickedButtonAtIndex(
    ui::ActionSheet&, int buttonIndex)
{
    // Index 0 is "Unlock All", the first title given to the sheet; any other index leaves
    // everything as it is.
    if (buttonIndex == 0)
        initUnlockAll();
}

void KestrumCustomLockedSetupController::initUnlockAll()
{
    // The panel doubles as the running flag: it is put up here and removed only when unlockAll
    // ends, so a second request in between starts nothing.
    if (m_unlockHud.hud())
        return;
    m_unlockHud.show(*view(), unlockingPanelText);
    m_appTable->setUserInteractionEnabled(false);
    // The call is scheduled with a weak reference and belongs to m_prompts, so it does not keep
    // the page alive.
    m_prompts.later(unlockAllDelay, weakSelf(), &KestrumCustomLockedSetupController::unlockAll);
}

// Clears the lock entries first, since everything after depends on that write. The custom
// passwords and the locker's list follow only if the companion's list file exists, while the
// notification is posted either way. Each way out takes the panel down, and the paths that stay
// open make the table usable again.
void KestrumCustomLockedSetupController::unlockAll()
{
    // Unwritten entries unlock nothing: the owner is told and the page stays as it was.
    if (!SaveOutcome::changeSaved(m_prompts,
            PaneSettings::writeDictToSave(
                foundation::Dictionary { { SettingsKey::Identifiers, foundation::Array() } }))) {
        m_unlockHud.remove(true);
        m_appTable->setUserInteractionEnabled(true);
        return;
    }
    ApplicationListFile file = ApplicationListFile::read();
    bool reported = false;
    if (file.exists()) {
        // A failure here does not stop the run, because the lock entries are already gone and the
        // locker must still hear of it; the flag only decides at the end whether the page stays
        // open.
        reported = !SaveOutcome::changeSaved(m_prompts,
            PaneSettings::writeDictToSave(foundation::Dictionary { { SettingsKey::CustomPasswords,
                foundation::Array { foundation::Value(m_uniPass) } } }));
        // The iOS 6 pane's notice below already tells the guard; the earlier editions' does not.
        if (!reported && PaneEdition::isEarlier())
            PaneSettings::passwordsChanged();
        // Every application the companion lists has changed for the locker, locked or not.
        foundation::Array every;
        if (const foundation::Array* records = file.applicationData()) {
            for (const foundation::Value& record : *records) {
                // Records without a bundle identifier are skipped, as they would give the locker
                // nothing to match.
                foundation::Value bundleID = record.get(Builders::bundleIDKey);
                if (!bundleID.isNull())
                    every.push_back(std::move(bundleID));
            }
        }
        PaneSettings::writeTempLockApps(every, true);
    }
    postReloadPhotoCamera();
    m_unlockHud.remove(true);
    m_appTable->setUserInteractionEnabled(true);
    // The report is the page's and would close with it: the page stays, with nothing left to
    // list, until the owner has read it and taps "Done".
    if (reported) {
        // The rows are cleared before the reload, so the table asks for its count again and gets
        // zero.
        m_lockedApps.clear();
        m_appTable->reloadData();
        return;
    }
    doneWithPage();
}

void KestrumCustomLockedSetupController::noLockedAppsAlert()
{
    InformationPrompt::show(
        m_prompts, "You do not have any applications or folders locked.", "Nothing Locked");
    // The prompt needs no answer for the page to close; the timer runs on its own from the moment
    // the prompt is shown.
    m_prompts.later(
        nothingLockedCloseDelay, weakSelf(), &KestrumCustomLockedSetupController::doneWithPage);
}

// The one way out, shared by "Done", the last row's unlock, a finished Unlock All and the
// nothing-locked timer.
void KestrumCustomLockedSetupController::doneWithPage()
{
    dismissViewControllerAnimated(true);
}

} // namespace kestrum

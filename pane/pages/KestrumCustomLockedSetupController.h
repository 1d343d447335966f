#pragma once

// The locked applications page ("All Locked Apps"), shown modally in its setup wrapper
// (KestrumLockedSetupController): every locked application and folder the companion still
// lists, one AppCell row each, in a plain table that is always editing. Every row carries the
// lock badge, and the custom-password badge when its lock entry's password is not the main
// password.
//
// A row's delete button ("Unlock") unlocks it: its lock entries go, and while LockAllFolder is
// on a folder's members' entries go with the folder's, their rows too, on screen or not. The
// page closes after the last row. "Unlock All" asks first (an action sheet), then shows the
// "Unlocking All Applications..." panel and 0.5 s later drops every lock entry and every custom
// password (CustomPasswords becomes the main password alone), tells the home-screen locker
// that every listed application changed, and closes. Each change posts
// "tovu.krm.reload.photo.camera" for the guard library.
//
// With nothing locked the page says so ("Nothing Locked") and closes 0.6 s later. The lock
// entries are read once, at creation; a lock entry whose application the companion no longer
// lists has no row, and only Unlock All clears it.

#include "foundation/Value.h"
#include "pane/widgets/PageSelf.h"
#include "pane/widgets/ProgressPanel.h"
#include "pane/widgets/PromptSlots.h"
#include "prefs/ViewController.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <memory>
#include <string>

namespace ui {
class ActionSheet;
class BarButtonItem;
class TableView;
} // namespace ui

namespace kestrum {

class KestrumCustomLockedSetupController : public prefs::ViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public ui::ActionSheetDelegate,
                                           public PageSelf<KestrumCustomLockedSetupController> {
public:
    static constexpr const char* className = "KestrumCustomLockedSetupController";
    static constexpr const char* pageTitle = "All Locked Apps";
    static constexpr const char* earlierEditionPageTitle = "All Locked Applications";
    static constexpr const char* cellIdentifier = "LockedAppsCell";
    static constexpr const char* deleteButtonTitle = "Unlock";
    static constexpr int unlockAllSheetTag = 1119994;
    static constexpr const char* unlockingPanelText = "Unlocking All Applications...";
    // Unlock All runs this long after its panel is put up.
    static constexpr double unlockAllDelay = 0.5;
    // The page closes this long after the nothing-locked prompt.
    static constexpr double nothingLockedCloseDelay = 0.6;

    KestrumCustomLockedSetupController();
    ~KestrumCustomLockedSetupController() override;

    // Dismisses, without animation, the locked applications wrapper presented over the
    // Settings application's root controller, for as long as one is shown.
    static void popAllControllers();

    // Creates the page: the lock entries, the list, the table, the title, the main password
    // and the bar buttons; with nothing to list, the nothing-locked prompt.
    void initForContentSize(gfx::Size size) override;
    std::string navigationTitle() const;
    // The wrapper's navigation bar turns black.
    void viewWillAppear(bool animated) override;
    // The Unlock All question, when still open, goes with the page, unanswered.
    void viewDidDisappear(bool animated) override;

    // Builds the rows from the companion's list file and the lock entries.
    void findLockedApps();

    // --- The table ---
    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
        ui::TableView& table, ui::IndexPath path) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(
        ui::TableView&, ui::IndexPath) override;
    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView&, ui::IndexPath) override;
    // The row's "Unlock": removes its lock entries (and, with LockAllFolder on, a folder's
    // members' entries and rows), tells the locker and the guard library, deletes the rows and
    // closes the page after the last one.
    void tableViewCommitEditingStyle(
        ui::TableView& table, ui::TableViewCellEditingStyle style, ui::IndexPath path) override;

    // --- Unlock All ---
    // Asks with the action sheet (tag 1119994).
    void unlockAllApps();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    // Puts the panel up and runs unlockAll 0.5 s later; nothing while the panel is up, so
    // Unlock All runs once however often it is asked for.
    void initUnlockAll();
    void unlockAll();

    // "Nothing Locked", and the page closes 0.6 s later.
    void noLockedAppsAlert();
    // The wrapper goes, animated.
    void doneWithPage();

    // --- For those who look at the page from outside ---
    const foundation::Array& identifiersArray() const { return m_identifiersArray; }
    const foundation::Array& lockedApps() const { return m_lockedApps; }
    const std::shared_ptr<ui::TableView>& appTable() const { return m_appTable; }
    const std::string& uniPass() const { return m_uniPass; }
    const std::shared_ptr<ui::ProgressHUD>& unlockHud() const { return m_unlockHud.hud(); }
    const std::shared_ptr<ui::ActionSheet>& unlockAllSheet() const { return m_unlockAllSheet; }
    const std::shared_ptr<ui::BarButtonItem>& unlockAllButton() const { return m_unlockAllButton; }

protected:
    void loadView() override;

private:
    using PageSelf::self;
    // Whether the lock entries give the row's application another password than the main one.
    bool hasCustomPassword(const std::string& bundleID) const;

    foundation::Array m_identifiersArray;
    foundation::Array m_lockedApps;
    std::shared_ptr<ui::TableView> m_appTable;
    std::string m_uniPass;
    ProgressPanel m_unlockHud;
    // Every prompt and delayed call of the page; they end with it.
    PromptSlots m_prompts;
    std::shared_ptr<ui::ActionSheet> m_unlockAllSheet;
    std::shared_ptr<ui::BarButtonItem> m_unlockAllButton;
};

} // namespace kestrum

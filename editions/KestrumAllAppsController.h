#pragma once

// The earlier editions' lock applications page ("All Applications"), which their bundles bring
// under the class name of the iOS 6 edition's tile page: every application and folder the
// home-screen locker gathered into the settings file, one AppCell row each, in a plain table
// of sections under the capitalised first characters of their names, with the letters "A" to
// "Z" down the side (AppSections says how entries are grouped and where a letter goes).
//
// Loading: at creation the page puts up its loading display (the root page's steps under
// "Please Wait... Loading Applications"), with scrolling and "Fast" off, and asks the locker
// to gather the applications. On each completion relayed by the bundle the page reads
// ApplicationData from the settings file, retrying at once while it is empty, at most eleven
// reads per completion in all (the retry count is never reset); then it closes the display
// (the first time), turns scrolling and "Fast" on and shows the sections, with "Loading Error"
// when nothing was read. Every completion rebuilds the sections from the file as it is then.
//
// A tap asks whether to lock or unlock the row (an action sheet) and then changes the lock
// entries as the iOS 6 page does (LockEntrySaver), posts "tovu.kestrumpro.reload.locked.icons"
// for the locker and redraws the rows; in fast mode the tap toggles at once. "Settings",
// "Rock", "Cydia" and "Phone" are warned about before they are locked, also in fast mode.
//
// The lock entries are read once, at creation; every change writes the page's copy back whole.
// Fast mode lives as long as the page. Questions still open when the page goes go with it.

#include "device/Subscription.h"
#include "editions/AppSections.h"
#include "foundation/Value.h"
#include "pane/model/LockEntryChanges.h"
#include "pane/widgets/PageSelf.h"
#include "pane/widgets/PromptSlots.h"
#include "pane/widgets/WaitingScreen.h"
#include "prefs/ViewController.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/AlertViewDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class ActionSheet;
class AlertView;
class BarButtonItem;
class ProgressBarHUD;
class TableView;
} // namespace ui

namespace kestrum::earlier {

class KestrumAllAppsController : public prefs::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::ActionSheetDelegate,
                                 public ui::AlertViewDelegate,
                                 public PageSelf<KestrumAllAppsController> {
public:
    static constexpr const char* className = "KestrumAllAppsController";
    static constexpr const char* pageTitle = "All Applications";
    static constexpr const char* panelText = "Please Wait... Loading Applications";
    static constexpr const char* cellIdentifier = "AppCell";
    // Further reads after an empty one, per completion, before the loading error: eleven
    // reads in all, over the page's life.
    static constexpr int mostRetries = 10;
    // The delay between the warning's answer and the question.
    static constexpr double warningFollowUpDelay = 0.1;

    KestrumAllAppsController();
    ~KestrumAllAppsController() override;

    // Creates the page: its state, its registrations, the "Fast" button, the table, its title;
    // then starts loading.
    void initForContentSize(gfx::Size size) override;
    std::string navigationTitle() const;
    // Questions and the warning still open go with the page, unanswered.
    void viewDidDisappear(bool animated) override;

    // --- Loading ---
    // The loading display, the custom-password notice the first time, the locker asked.
    void startRunningTable();
    void waitingToLoadApps();
    void updateAppLoading();
    // One completion: reads the list, retrying while it is empty, then shows it.
    void checkApps();
    // Reads ApplicationData and builds the sections from it.
    void doneLoadingApps();
    void finishTableInit();

    // --- The table ---
    int numberOfSectionsInTableView(ui::TableView&) override;
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(
        ui::TableView&, int section) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override;
    int tableViewSectionForSectionIndexTitle(
        ui::TableView&, const std::string& title, int index) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
        ui::TableView& table, ui::IndexPath path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

    // --- Locking and unlocking ---
    // The warning for an unlocked warning application, whose answer leads to the question.
    void showError();
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void openAlert();
    // Asks about the entry, or in fast mode toggles it at once.
    void applicationsAlert(const foundation::Value& entry);
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    // Locks (true) or unlocks (false) the entry asked about last.
    void willLockApplication(bool lock);
    // The "Fast" button.
    void fastHit();
    // The information prompt (a plain alert in these editions): the title, the message and
    // "Dismiss", with no answer.
    void errorAlert(const std::string& message, const std::string& withTitle);

    // --- For those who look at the page from outside ---
    const std::shared_ptr<ui::TableView>& appTable() const { return m_appTable; }
    const foundation::Array& applicationsArray() const { return m_applicationsArray; }
    const std::vector<AppSections::Section>& sections() const { return m_sections; }
    const foundation::Array& identifiersArray() const { return m_identifiersArray; }
    bool isFastMode() const { return m_isFastMode; }
    int testApps() const { return m_testApps; }
    int appLoading() const { return m_waiting.appLoading(); }
    const std::shared_ptr<ui::ProgressBarHUD>& waitHud() const { return m_waiting.hud(); }
    const std::shared_ptr<ui::BarButtonItem>& fastButton() const { return m_fastButton; }
    const std::shared_ptr<ui::ActionSheet>& question() const { return m_question; }
    const std::shared_ptr<ui::AlertView>& warning() const { return m_warning; }

protected:
    void loadView() override;

private:
    using PageSelf::self;
    const foundation::Value* entryAt(ui::IndexPath path) const;
    // Whether the row's application is locked, and with another password than the main one.
    struct LockState {
        bool locked { false };
        bool custom { false };
    };
    LockState lockStateOf(const foundation::Value& entry) const;
    void setLoading(bool loading);

    std::shared_ptr<ui::TableView> m_appTable;
    LockEntryChanges::Target m_target;
    std::string m_uniPass;
    foundation::Value m_saveDict;
    std::vector<AppSections::Section> m_sections;
    foundation::Array m_applicationsArray;
    foundation::Array m_identifiersArray;
    std::shared_ptr<ui::BarButtonItem> m_fastButton;
    WaitingScreen m_waiting;
    bool m_isFastMode { false };
    int m_testApps { 0 };
    std::shared_ptr<ui::ActionSheet> m_question;
    std::shared_ptr<ui::AlertView> m_warning;
    // Every prompt and delayed call of the page; they end with it.
    PromptSlots m_prompts;
    std::vector<device::Subscription> m_observers;
};

} // namespace kestrum::earlier

#pragma once

// The custom passwords page ("Custom Passwords"): one section per known password, its header
// the password, its rows the locked applications that open with it. The owner adds passwords
// and drags applications from one password's section into another's; "Save" writes the lock
// entries with their new passwords and drops the passwords no entry uses any more, "Close"
// leaves without writing the moves. An added password is written at once.
//
// The page asks for the main password every time it is about to appear, before it loads any
// group; only the main password opens it, and "Cancel" closes it. It is the first page of the
// modal wrapper KestrumCustomPassController.
//
// Display order: the known passwords in reverse of their stored order when the page opens; a
// password just added comes first with the others as they were shown. A save stores the main
// password first, so the next opening shows its section last.
//
// Table: section 0 is the one row "Add New Password"; sections 1 to n are the groups of
// customArray(), in order. The table is always in editing mode; a group's rows move only into
// another password's section, never within their own or into section 0.

#include "foundation/Value.h"
#include "pane/widgets/PageSelf.h"
#include "pane/widgets/ProgressPanel.h"
#include "pane/widgets/PromptSlots.h"
#include "prefs/ViewController.h"
#include "ui/AlertViewDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class AlertView;
class ProgressHUD;
class TableView;
class View;
} // namespace ui

namespace kestrum {

class KestrumPasswordCustom : public prefs::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::AlertViewDelegate,
                              public PageSelf<KestrumPasswordCustom> {
public:
    static constexpr const char* className = "KestrumPasswordCustom";
    static constexpr const char* pageTitle = "Custom Passwords";
    static constexpr int enterPassTag = 98;
    static constexpr int newPasswordTag = 1882;
    static constexpr const char* addRowText = "Add New Password";
    static constexpr const char* recordCellIdentifier = "CustomCell";
    static constexpr gfx::Rect loadingFrame { 40, 75, 240, 160 };
    static constexpr double lastFooterHeight = 40;

    KestrumPasswordCustom();
    ~KestrumPasswordCustom() override;

    // Dismisses, without animation, the custom passwords wrapper presented over the Settings
    // application's root controller, for as long as one is shown.
    static void popAllControllers();

    // Makes the table (grouped, always editing), observes "KestrumKillAlerts", and puts "Close"
    // and "Save" in the navigation bar.
    void initForContentSize(gfx::Size size) override;
    std::string navigationTitle() const;

    // The identity prompt (tag 98): the main password, asked again on every appearance.
    void showLockScreen();

    // --- Loading ---
    // Puts up the loading panel, then loads the table workDelay later: after an addition
    // (`marker`) as the passwords are stored, at opening (none) in reverse.
    void loadHud(bool marker);
    // The same elements in reverse order; nothing stays nothing.
    static std::optional<foundation::Array> reverseArray(
        const std::optional<foundation::Array>& array);
    // Builds the passwords in display order and their groups, removes the loading panel, and
    // says "No Locked Apps" when nothing is locked.
    void loadAppsAndPassForTable(bool noReverse);
    // The companion's record of the application, or nothing.
    static std::optional<foundation::Value> getAppDataFromID(
        const std::optional<std::string>& identifier);

    // --- Adding ---
    // The "New Password" prompt (tag 1882).
    void addNewPassword();
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

    // --- Saving and leaving ---
    // "Save": the saving panel (once), then the save workDelay later.
    void saveInformation();
    // Gives every lock entry the password of the group its application is in, writes the
    // entries, keeps only the passwords in use, and closes the page. A write the store refuses
    // is reported and the page stays open with its groups, so the owner may try again.
    void actuallySaveData();
    // Rewrites CustomPasswords from the lock entries: the main password, then the passwords
    // the entries use. Answers whether it was written.
    bool checkForBlanks();
    void killSaveHud();
    // "Close": dismisses the page, animated; moves not saved are gone.
    void doneWithPage();
    // Dismisses the three prompts without animation and without an answer.
    void killAlerts();
    // Its prompts and delayed calls end when the page leaves the screen for good.
    void viewDidDisappear(bool animated) override;
    // An information prompt: the title, the message and "Dismiss", with no answer.
    void errorAlert(const std::string& message, const std::string& withTitle);

    // --- The table ---
    int numberOfSectionsInTableView(ui::TableView& table) override;
    int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(
        ui::TableView& table, ui::IndexPath path) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(
        ui::TableView& table, int section) override;
    std::optional<std::string> tableViewTitleForFooterInSection(
        ui::TableView& table, int section) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    bool tableViewCanMoveRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    // Moves the record between two groups in memory; the table shows the groups again.
    void tableViewMoveRowAtIndexPath(
        ui::TableView& table, ui::IndexPath from, ui::IndexPath to) override;
    std::optional<double> tableViewHeightForFooterInSection(
        ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(
        ui::TableView& table, int section) override;
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(
        ui::TableView& table, ui::IndexPath path) override;
    bool tableViewShouldIndentWhileEditingRowAtIndexPath(
        ui::TableView& table, ui::IndexPath path) override;
    // A row may go only into another password's section; elsewhere it stays where it was.
    ui::IndexPath tableViewTargetIndexPathForMoveFromRowAtIndexPath(
        ui::TableView& table, ui::IndexPath from, ui::IndexPath proposed) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

    // --- For those who look at the page from outside ---
    const std::shared_ptr<ui::TableView>& homeTable() const { return m_homeTable; }
    const foundation::Array& customPassArray() const { return m_customPassArray; }
    const foundation::Array& customArray() const { return m_customArray; }
    const std::shared_ptr<ui::ProgressHUD>& loadingPanel() const { return m_loadHud.hud(); }
    const std::shared_ptr<ui::ProgressHUD>& savingPanel() const { return m_saveHud.hud(); }
    const std::shared_ptr<ui::AlertView>& identityPrompt() const
    {
        return m_prompts[enterPassSlot];
    }

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    using PageSelf::self;
    // The prompt of the tag, with a secure field on the keyboard the password type asks for.
    std::shared_ptr<ui::AlertView> makePasswordPrompt(const std::string& title,
        const std::string& message, std::vector<std::string> buttons, int tag);
    void createPassword(const std::string& typed);
    // The question's message: the usual one, or how long to wait while answers are refused.
    static std::string askingMessage();
    // The records of the section's group; null for section 0 and sections not loaded.
    const foundation::Array* recordsInSection(int section) const;
    bool isLastSection(int section) const;
    void centreOnPage(ui::ProgressHUD& panel);

    enum PromptSlot : std::size_t { newPasswordSlot, enterPassSlot, promptSlotCount };

    std::shared_ptr<ui::TableView> m_homeTable;
    foundation::Array m_customPassArray;
    foundation::Array m_customArray;
    ProgressPanel m_loadHud;
    ProgressPanel m_saveHud;
    PromptSlots m_prompts { promptSlotCount };
    std::shared_ptr<ui::AlertView> m_al;
};

} // namespace kestrum

#pragma once

// The hide applications page ("Hide Apps"): the companion's applications (no folders but the
// Newsstand folder) and the stored hidden ones, as icon tiles over the saved wallpaper; a
// hidden application's tile is half transparent. A tap asks whether to hide or unhide the
// application (an action sheet); the answer rewrites HiddenApplications, refreshes the tile
// of that name and asks the home-screen locker to lay the home screen out again. "Unhide All"
// brings every hidden application back, after its own question.
//
// A hidden application is stored as its whole record. Tiles tell whether they are hidden by
// name, while unhiding removes only the stored records equal to the tile's record: of two
// applications with one name, hiding one fades both tiles, and unhiding the other removes
// nothing (both notices are still posted).
//
// Loading is the lock page's (AppListLoading): the loading display at creation, the
// companion's steps, completion once per page; then the one-time "Warning" notice about where
// unhidden icons come back. The hidden list is read once, at creation; every change writes the
// page's copy back whole.

#include "foundation/Value.h"
#include "pane/widgets/AppListLoading.h"
#include "pane/widgets/AppTilePage.h"
#include "pane/widgets/PageSelf.h"
#include "pane/widgets/PromptSlots.h"
#include "prefs/ViewController.h"
#include "ui/ActionSheetDelegate.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class ActionSheet;
class BarButtonItem;
class ProgressBarHUD;
class ScrollView;
class View;
} // namespace ui

namespace kestrum {

class AppsCustomView;

class KestrumHideAppsController : public prefs::ViewController,
                                  public AppTilePage,
                                  public ui::ActionSheetDelegate,
                                  public PageSelf<KestrumHideAppsController> {
public:
    static constexpr const char* className = "KestrumHideAppsController";
    static constexpr const char* pageTitle = "Hide Apps";
    static constexpr const char* unhideAllTitle = "Unhide All";
    static constexpr int hideSheetTag = 64202;
    static constexpr int unhideSheetTag = 94208;
    static constexpr int unhideAllSheetTag = 999333;

    KestrumHideAppsController();
    ~KestrumHideAppsController() override;

    // Pops the top page of the Settings navigation stack, without animation, for as long as it
    // is a hide applications page.
    static void popAllControllers();

    // Creates the page: its state, its registrations, the disabled "Unhide All" button, the
    // hidden list, its views over the background image, its title; then starts loading.
    void initForContentSize(gfx::Size size) override;
    std::string navigationTitle() const;

    // --- Loading ---
    void startRunningTable();
    void waitingToLoadApps();
    void updateAppLoading();
    void checkApps();
    // Builds the list from the list file and the hidden list, then finishTableInit.
    void doneLoadingApps();
    // Closes the loading display (only the first time) and shows the tiles or the loading
    // error, then the first-open notice.
    void finishTableInit();
    // The tiles; "Unhide All" is enabled when something is hidden.
    void showMiniAppsInScrollView();

    // --- Tiles and questions ---
    Kind tilePageKind() const override { return Kind::HideApplications; }
    // Asks whether to unhide (a hidden tile) or hide the application.
    void buttonWasHitWithHidden(const foundation::Value& record, bool withHidden) override;
    // The "Unhide All" button: asks whether to unhide everything.
    void unhideClicked();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    // Hides (true) or unhides (false) the application asked about last, writes the hidden list
    // and tells the tiles and the home-screen locker.
    void hideApplication(bool hide);
    // An information prompt: the message, the title and "Dismiss", with no answer.
    void errorAlert(const std::string& message, const std::string& withTitle);
    // Dismisses the hide and the unhide question without animation and without an answer;
    // the "Unhide All" question is not the page's to dismiss.
    void killAlerts();
    // Detaches every tile: they let go of the page and observe nothing more.
    void viewDidDisappear(bool animated) override;

    // --- For those who look at the page from outside ---
    const foundation::Array& applicationsArray() const { return m_applicationsArray; }
    const std::vector<std::shared_ptr<AppsCustomView>>& appButtonsArray() const
    {
        return m_appButtonsArray;
    }
    const foundation::Array& identifiersArray() const { return m_identifiersArray; }
    const foundation::Value& appDictionary() const { return m_appDictionary; }
    int appLoading() const { return m_loading.appLoading(); }
    const std::shared_ptr<ui::ProgressBarHUD>& waitHud() const { return m_loading.waitHud(); }
    const std::shared_ptr<ui::ScrollView>& appScrollView() const { return m_appScrollView; }
    const std::shared_ptr<ui::ActionSheet>& lockSheet() const { return m_lockSheet; }
    const std::shared_ptr<ui::ActionSheet>& unlockSheet() const { return m_unlockSheet; }
    const std::shared_ptr<ui::BarButtonItem>& unhideButton() const { return m_unhideButton; }

protected:
    void loadView() override;

private:
    using PageSelf::self;
    void firstOpenNotice();
    void updateUnhideButton();
    // Writes the new hidden list and takes it, then posts "ReloadAppHiddenOrNot" with the
    // object and the home-screen locker's relayout; a list the store did not write is reported
    // and the page keeps the old one.
    void writeHiddenAndTell(foundation::Array hidden, const foundation::Value& reloadObject);

    AppListLoading m_loading;
    foundation::Array m_identifiersArray;
    std::vector<std::shared_ptr<AppsCustomView>> m_appButtonsArray;
    foundation::Array m_applicationsArray;
    std::shared_ptr<ui::ScrollView> m_appScrollView;
    foundation::Value m_appDictionary;
    std::shared_ptr<ui::View> m_mainAppView;
    std::shared_ptr<ui::ActionSheet> m_lockSheet;
    std::shared_ptr<ui::ActionSheet> m_unlockSheet;
    // Every prompt of the page; they end with it.
    PromptSlots m_prompts;
    std::shared_ptr<ui::BarButtonItem> m_unhideButton;
};

} // namespace kestrum

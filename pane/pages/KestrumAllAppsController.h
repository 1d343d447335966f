#pragma once

// The lock applications page ("Applications"): every application and folder the companion
// lists, as icon tiles over the saved wallpaper. A tap asks whether to lock or unlock the tile
// (an action sheet) and then changes the lock entries, tells the home-screen locker which
// identifiers changed and the guard library to reload; in fast mode the tap toggles the lock
// at once. "Settings", "Cydia" and "Phone" are warned about before they are locked, also in
// fast mode.
//
// Loading: at creation the page puts up its loading display and asks the companion to gather
// the applications. The root page relays the companion's progress while this page is on top:
// each step advances the display, completion builds the list from the list file and shows the
// tiles (or "Loading Error"), once per page.
//
// The lock entries are read once, at creation; every change writes the page's copy back whole.
// Fast mode lives as long as the page.

#include "foundation/Value.h"
#include "pane/model/LockEntryChanges.h"
#include "pane/widgets/AppListLoading.h"
#include "pane/widgets/AppTilePage.h"
#include "pane/widgets/PageSelf.h"
#include "pane/widgets/PromptSlots.h"
#include "prefs/ViewController.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/AlertViewDelegate.h"

#include <memory>
#include <string>
#include <string_view>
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
class CustomPassAlertViewSettings;

class KestrumAllAppsController : public prefs::ViewController,
                                 public AppTilePage,
                                 public ui::ActionSheetDelegate,
                                 public ui::AlertViewDelegate,
                                 public PageSelf<KestrumAllAppsController> {
public:
    static constexpr const char* className = "KestrumAllAppsController";
    static constexpr const char* pageTitle = "Applications";
    // The delay between the warning prompt's answer and the question.
    static constexpr double warningFollowUpDelay = 0.1;

    KestrumAllAppsController();
    ~KestrumAllAppsController() override;

    // Pops the top page of the Settings navigation stack, without animation, for as long as it
    // is a lock applications page.
    static void popAllControllers();

    // Creates the page: its state, its registrations, the "Fast" button, its views over the
    // background image, its title; then starts loading.
    void initForContentSize(gfx::Size size) override;
    std::string navigationTitle() const;

    // --- Loading ---
    void startRunningTable();
    void waitingToLoadApps();
    // One step of the companion: the bar and label of the step counted so far; from the
    // seventh on, nothing.
    void updateAppLoading();
    void checkApps();
    void doneLoadingApps();
    // Closes the loading display (only the first time) and shows the tiles or the loading
    // error, then the custom-password notice.
    void finishTableInit();
    void showMiniAppsInScrollView();

    // --- Tiles and questions ---
    Kind tilePageKind() const override { return Kind::LockApplications; }
    void applicationsAlert(const foundation::Value& record) override;
    void showError(const foundation::Value& record) override;
    void openAlert();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    // Locks (true) or unlocks (false) the tile asked about last.
    void willLockApplication(bool lock);
    // The "Fast" button.
    void fastHit();
    // An information prompt: the message, the title and "Dismiss", with no answer.
    void errorAlert(const std::string& message, const std::string& withTitle);
    // Dismisses the questions and the warning prompt without animation and without an answer.
    void killAlerts();
    void viewDidDisappear(bool animated) override;

    // --- For those who look at the page from outside ---
    const foundation::Array& applicationsArray() const { return m_applicationsArray; }
    const std::vector<std::shared_ptr<AppsCustomView>>& appButtonsArray() const
    {
        return m_appButtonsArray;
    }
    const foundation::Array& identifiersArray() const { return m_identifiersArray; }
    bool isFastMode() const { return m_isFastMode; }
    int appLoading() const { return m_loading.appLoading(); }
    const std::shared_ptr<ui::ProgressBarHUD>& waitHud() const { return m_loading.waitHud(); }
    const std::shared_ptr<ui::BarButtonItem>& fastButton() const { return m_fastButton; }
    const std::shared_ptr<ui::ScrollView>& appScrollView() const { return m_appScrollView; }
    const std::shared_ptr<ui::ActionSheet>& lockSheet() const { return m_lockSheet; }
    const std::shared_ptr<ui::ActionSheet>& unlockSheet() const { return m_unlockSheet; }
    const std::shared_ptr<CustomPassAlertViewSettings>& warningPrompt() const
    {
        return m_errorAlert;
    }

protected:
    void loadView() override;

private:
    using PageSelf::self;
    void showQuestion(bool locked);
    void customPasswordNotice();

    LockEntryChanges::Target m_target;
    std::string m_uniPass;
    foundation::Value m_saveDict;
    foundation::Array m_applicationsArray;
    std::vector<std::shared_ptr<AppsCustomView>> m_appButtonsArray;
    foundation::Array m_identifiersArray;
    std::shared_ptr<ui::BarButtonItem> m_fastButton;
    AppListLoading m_loading;
    bool m_isFastMode { false };
    std::shared_ptr<ui::ScrollView> m_appScrollView;
    std::shared_ptr<ui::View> m_mainAppView;
    std::string m_appNameFinal;
    std::shared_ptr<ui::ActionSheet> m_lockSheet;
    std::shared_ptr<ui::ActionSheet> m_unlockSheet;
    std::shared_ptr<CustomPassAlertViewSettings> m_errorAlert;
    // Every prompt and delayed call of the page; they end with it.
    PromptSlots m_prompts;
};

} // namespace kestrum

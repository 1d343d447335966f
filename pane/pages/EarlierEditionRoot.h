#pragma once

// What the root page does only in the earlier editions (the iOS 4 and iOS 5 builds): their
// start-up and first-open seeding, the loading display while the home-screen locker gathers the
// applications, Lock All and Unlock All, the fast lock's respring question, their LockIcon and
// LockDeletion switches, and the smaller differences (the type-change message, the iOS 4
// toggle notice, the alert after first-time setup).
//
// The root page makes one in initForContentSize() when its process loaded an earlier edition,
// and never otherwise; it owns it and hands each difference over in one call. This module points
// back at the page weakly and works through the page's own operations, prompts and table, so
// it is part of the page's implementation (the page lets it reach its private helpers).
//
//     root page                                   EarlierEditionRoot
//     initForContentSize  (earlier edition)   →   start()
//     showWaitingScreen / updateAppLoading /      the loading display (WaitingScreen)
//       doneWaiting
//     lockAllApps … unlockAll                 →   the questions, the panel, the writes
//     kestrumFast, respring answers           →   respringWarningAlert / prepToRespring /
//                                                 cancelRespring
//     kestrumDylib                            →   enableSwitchFlipped()
//     viewWillAppear                          →   viewWillAppear()

#include "device/Subscription.h"
#include "foundation/Value.h"
#include "pane/widgets/ProgressPanel.h"
#include "pane/widgets/PromptSlots.h"
#include "pane/widgets/WaitingScreen.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ActionSheet;
class ViewController;
} // namespace ui

namespace prefs {
class Specifier;
}

namespace kestrum {

class KestrumProSettingsAppDelegate;

class EarlierEditionRoot {
public:
    // The page must be owned by a shared pointer already; this does not keep it alive.
    explicit EarlierEditionRoot(std::weak_ptr<KestrumProSettingsAppDelegate> page);

    // --- Start-up ---
    // Observes the loading notices; then, when the plain file is there but unreadable, tells the
    // owner so (with Restore when a good copy is kept) and goes no further; otherwise
    // startFromRecord().
    void start();
    // Seeds the record at the first opening (or upgrades an older iOS 4 record), migrates the
    // custom passwords, shows the gate and the home or the start list, and puts the loading
    // display up 0.5 s later when the record has no NewLock yet.
    void startFromRecord();
    // The start list gives way to the home list once first-time setup is done.
    void viewWillAppear();

    // --- The loading display ---
    void showWaitingScreen();
    void updateAppLoading();
    void doneWaiting();
    const WaitingScreen& waitingScreen() const { return m_waiting; }

    // --- Lock All and Unlock All ---
    void lockAllApps();
    void unlockAllApps();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex);
    void initLockAll();
    void initUnlockAll();
    void lockAll();
    void unlockAll();
    const ProgressPanel& lockPanel() const { return m_lockHud; }

    // --- Fast lock ---
    void respringWarningAlert();
    void prepToRespring();
    void cancelRespring();

    // --- The switches ---
    // The iOS 4 edition's enable switch shows the SBSettings toggle notice at its first flip.
    void enableSwitchFlipped();
    // The record key of the root page's "LockIcon" and "LockDeletion" switches; null for
    // any other specifier id.
    static const char* rootSwitchKey(std::string_view identifier);
    // The stored boolean of such a switch, false when absent; "0" for any other id.
    static foundation::Value getSettingsStatus(prefs::Specifier& specifier);

    // --- Prompts ---
    // The question before a password-type change names the type it changes to.
    static std::string typeChangeMessage();

    // --- Leaving ---
    // Closes the prompts and cancels the delayed calls of this part when the root page has
    // left the Settings navigation stack.
    void closeIfLeft(const ui::ViewController& page) { m_prompts.closeIfLeft(page); }

private:
    void closeLockHud();
    // A plain alert of the system with one button and no answer, one of the page's prompts.
    void showPlainAlert(std::string title, std::string message, std::string button);

    std::weak_ptr<KestrumProSettingsAppDelegate> m_page;
    WaitingScreen m_waiting;
    ProgressPanel m_lockHud;
    // The observers that drive the loading display; they end with this module.
    std::vector<device::Subscription> m_loadingObservers;
    // The prompts and delayed calls of this part of the root page; they end with it.
    PromptSlots m_prompts;
};

} // namespace kestrum

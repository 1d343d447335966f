/*
 * Shows the applications as tiles and keeps the stored list of hidden ones in step with the
 * owner's answers. Creation reads that list, builds the views and starts m_loading; once loading
 * is done, doneLoadingApps fills m_applicationsArray and finishTableInit has the tiles drawn. A
 * tapped tile leaves its record in m_appDictionary and puts up an action sheet, and the sheet's
 * tag later tells actionSheetClickedButtonAtIndex which change to make. Changes go through
 * writeHiddenAndTell, which stores the new list first and only then updates m_identifiersArray,
 * the button and the observers.
 */
#include "pane/pages/KestrumHideAppsController.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/NotificationCenter.h"
#include "device/Process.h"
#include "foundation/Format.h"
#include "pane/model/AppListBuilders.h"
#include "pane/model/ApplicationListFile.h"
#include "pane/model/PaneNotifications.h"
#include "pane/model/PaneSettings.h"
#include "pane/widgets/AppTileGrid.h"
#include "pane/widgets/AppTilePageViews.h"
#include "pane/widgets/AppsCustomView.h"
#include "pane/widgets/InformationPrompt.h"
#include "pane/widgets/PageClosers.h"
#include "pane/widgets/PlatformButtons.h"
#include "pane/widgets/QuestionSheet.h"
#include "pane/widgets/SaveOutcome.h"
#include "runtime/Message.h"
#include "store/SettingsKeys.h"
#include "ui/ActionSheet.h"
#include "ui/BarButtonItem.h"
#include "ui/DeviceInfo.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"

#include <algorithm>

namespace kestrum {

namespace {

using foundation::Array;
using foundation::Value;

} // namespace

KestrumHideAppsController::KestrumHideAppsController()
    : prefs::ViewController(className)
{
}

KestrumHideAppsController::~KestrumHideAppsController() = default;

void KestrumHideAppsController::popAllControllers()
{
    PageClosers::closePagesOf(className);
}

void KestrumHideAppsController::initForContentSize(gfx::Size size)
{
    prefs::ViewController::initForContentSize(size);
    m_applicationsArray.clear();
    m_appButtonsArray.clear();
    m_appDictionary = Value::dict();

    // The page observes through weak references: the centre never keeps it alive.
    std::weak_ptr<KestrumHideAppsController> weak = weakSelf();
    m_loading.observe(weak);

    // Where the controller answers platformButtonsSelector, no button is made here and
    // m_unhideButton stays null, which is why updateUnhideButton tests it first.
    if (!runtime::respondsToSelector(*this, platformButtonsSelector)) {
        m_unhideButton
            = ui::BarButtonItem::create(unhideAllTitle, ui::BarButtonItemStyle::Bordered, [weak] {
                  if (auto page = weak.lock())
                      page->unhideClicked();
              });
        // Stays disabled until the tiles are shown; updateUnhideButton then decides from the
        // hidden list.
        m_unhideButton->setEnabled(false);
        navigationItem()->setRightBarButtonItem(m_unhideButton);
    }

    auto hidden = PaneSettings::setting(SettingsKey::HiddenApplications);
    const foundation::Array* records = hidden ? hidden->asArray() : nullptr;
    // A missing setting, or one that is not an array, counts as nothing hidden. The array is
    // copied, since later changes are made to the page's own list.
    m_identifiersArray = records ? *records : foundation::Array();

    auto views = AppTilePageViews::make();
    m_mainAppView = views.mainAppView;
    m_appScrollView = views.appScrollView;
    setTitle(navigationTitle());
    // Comes last because loading draws over m_mainAppView, which must exist by then.
    startRunningTable();
}

void KestrumHideAppsController::loadView()
{
    // Falls back to a plain full-screen view when the view is asked for before initForContentSize
    // has made the real one.
    setView(m_mainAppView ? m_mainAppView : ui::View::create(ui::DeviceInfo::screenBounds()));
}

std::string KestrumHideAppsController::navigationTitle() const
{
    return pageTitle;
}

// --- Loading ---

void KestrumHideAppsController::startRunningTable()
{
    m_loading.startRunningTable(*m_mainAppView);
}

void KestrumHideAppsController::waitingToLoadApps()
{
    m_loading.waitingToLoadApps(*m_mainAppView);
}

void KestrumHideAppsController::updateAppLoading()
{
    m_loading.updateAppLoading();
}

void KestrumHideAppsController::checkApps()
{
    doneLoadingApps();
}

void KestrumHideAppsController::doneLoadingApps()
{
    AppListBuilders::buildHideList(
        ApplicationListFile::read(), m_identifiersArray, m_applicationsArray);
    finishTableInit();
}

void KestrumHideAppsController::finishTableInit()
{
    // The page hands over both follow-up steps and whether the list is empty; m_loading decides
    // which of them to run.
    m_loading.finishTableInit(
        m_prompts, m_applicationsArray.empty(), [this] { showMiniAppsInScrollView(); },
        [this] { firstOpenNotice(); });
}

void KestrumHideAppsController::showMiniAppsInScrollView()
{
    auto tiles = AppTileGrid::showMiniAppsInScrollView(
        m_applicationsArray, *m_appScrollView, std::static_pointer_cast<AppTilePage>(self()));
    m_appButtonsArray.insert(m_appButtonsArray.end(), tiles.begin(), tiles.end());
    updateUnhideButton();
}

void KestrumHideAppsController::firstOpenNotice()
{
    // Only the presence of the setting counts, not its value, so the text written below merely
    // marks the notice as given.
    if (PaneSettings::setting(SettingsKey::FirstOpenHideApps))
        return;
    errorAlert("After an application is hidden, when you unhide that app it will not appear in "
               "the same location (on your home page) that it was in prior to you hiding it.",
        "Warning");
    PaneSettings::writeDictToSave(
        foundation::Dictionary { { SettingsKey::FirstOpenHideApps, "Initiated" } });
}

// --- Tiles and questions ---

void KestrumHideAppsController::buttonWasHitWithHidden(const Value& record, bool withHidden)
{
    if (record.isNull())
        return;
    // The sheet carries a tag but no record, so the record is kept here for hideApplication to use
    // when the answer comes.
    m_appDictionary = record;
    Value name = record.get(AppListBuilders::appNameKey);
    // A hidden tile named Clock gives "Would you like to unhide Clock?" with the button "Show"; a
    // visible one gives the hide question with "Hide". Each kind has its own holder.
    auto& held = withHidden ? m_unlockSheet : m_lockSheet;
    held.reset();
    held = QuestionSheet::show(m_prompts,
        foundation::formatObjC(
            withHidden ? "Would you like to unhide %@?" : "Would you like to hide %@?", { name }),
        withHidden ? "Show" : "Hide", withHidden ? unhideSheetTag : hideSheetTag,
        std::static_pointer_cast<ui::ActionSheetDelegate>(self()), *m_mainAppView);
}

void KestrumHideAppsController::unhideClicked()
{
    QuestionSheet::show(m_prompts, "Would you like to unhide all of your applications?", "Show All",
        unhideAllSheetTag, std::static_pointer_cast<ui::ActionSheetDelegate>(self()),
        *m_mainAppView);
}

void KestrumHideAppsController::actionSheetClickedButtonAtIndex(
    ui::ActionSheet& sheet, int buttonIndex)
{
    // Index 0 is the sheet's action button; any other index leaves the list as it was.
    if (buttonIndex != 0)
        return;
    switch (sheet.tag()) {
    case hideSheetTag:
        hideApplication(true);
        break;
    case unhideSheetTag:
        hideApplication(false);
        break;
    case unhideAllSheetTag:
        // An empty list unhides everything, and reloadAll takes the place of the single
        // application name that the tiles are otherwise sent.
        writeHiddenAndTell(Array(), Value(notifications::reloadAll));
        break;
    default:
        break;
    }
}

void KestrumHideAppsController::hideApplication(bool hide)
{
    // Works on a copy, so a failed write leaves m_identifiersArray untouched.
    Array hidden = m_identifiersArray;
    if (hide) {
        hidden.push_back(m_appDictionary);
    } else {
        // Removes every record equal to the one asked about: [A, B, A] without A becomes [B]. With
        // no equal record the list is written back unchanged.
        std::erase(hidden, m_appDictionary);
    }
    writeHiddenAndTell(std::move(hidden), m_appDictionary.get(AppListBuilders::appNameKey));
}

void KestrumHideAppsController::writeHiddenAndTell(Array hidden, const Value& reloadObject)
{
    // A list the store did not write is reported and not taken: the tiles stay as they are.
    if (!SaveOutcome::changeSaved(m_prompts,
            PaneSettings::writeDictToSave(
                foundation::Dictionary { { SettingsKey::HiddenApplications, hidden } })))
        return;
    // The page takes the list before anything is posted, so an observer that looks at the page
    // finds the new state.
    m_identifiersArray = std::move(hidden);
    updateUnhideButton();
    auto& process = device::Process::current();
    process.notificationCenter().post(notifications::reloadAppHiddenOrNot, nullptr, reloadObject);
    // A Darwin notification carries no data, so it goes out only after the store has been written
    // and the new list can be read there.
    process.device().darwinCenter().post(darwin::relayoutScreen);
}

void KestrumHideAppsController::updateUnhideButton()
{
    if (m_unhideButton)
        m_unhideButton->setEnabled(!m_identifiersArray.empty());
}

void KestrumHideAppsController::errorAlert(const std::string& message, const std::string& withTitle)
{
    InformationPrompt::show(m_prompts, message, withTitle);
}

void KestrumHideAppsController::killAlerts()
{
    m_prompts.closeAll();
}

void KestrumHideAppsController::viewDidDisappear(bool animated)
{
    prefs::ViewController::viewDidDisappear(animated);
    m_prompts.closeIfLeft(*this);
    for (const auto& tile : m_appButtonsArray)
        tile->killMe();
}

} // namespace kestrum

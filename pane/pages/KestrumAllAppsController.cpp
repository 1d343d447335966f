/*
 * Shows applications as tiles and locks or unlocks the one that is touched. Set-up reads the main
 * password and lock entries into members, builds the views and starts loading; once the
 * applications are gathered, the list is built and the tiles are laid out. A touch stores its
 * target in members, because the answer to the question arrives later in a separate call that
 * carries only the sheet and button. Both the asked and the fast path end in one method that saves
 * first and sends the notices only on success.
 */
#include "pane/pages/KestrumAllAppsController.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Process.h"
#include "device/RunLoop.h"
#include "pane/model/AppListBuilders.h"
#include "pane/model/ApplicationListFile.h"
#include "pane/model/LockEntrySaver.h"
#include "pane/model/LockQuestions.h"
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
#include "prompt/CustomPassAlertViewSettings.h"
#include "runtime/Message.h"
#include "store/SettingsKeys.h"
#include "ui/ActionSheet.h"
#include "ui/BarButtonItem.h"
#include "ui/DeviceInfo.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"

namespace kestrum {

namespace {

// Each text is named after the present state, so it offers the opposite: a locked application is
// asked about unlocking.
constexpr const char* lockedNotice = "Would you like to unlock %@?";
constexpr const char* unlockedNotice = "Would you like to lock %@?";

std::string withName(std::string_view format, const std::string& name)
{
    std::string text(format);
    // The format must contain "%@": without it find() gives npos and replace() throws. Only the
    // first one is replaced, so "Mail" gives "Would you like to unlock Mail?", and a "%@" inside a
    // name stays as it is.
    text.replace(text.find("%@"), 2, name);
    return text;
}

} // namespace

KestrumAllAppsController::KestrumAllAppsController()
    : prefs::ViewController(className)
{
}

KestrumAllAppsController::~KestrumAllAppsController() = default;

void KestrumAllAppsController::popAllControllers()
{
    PageClosers::closePagesOf(className);
}

void KestrumAllAppsController::initForContentSize(gfx::Size size)
{
    prefs::ViewController::initForContentSize(size);
    // Tiles are appended when they are laid out, so both lists are emptied here to keep a repeated
    // set-up from mixing old ones in.
    m_applicationsArray.clear();
    m_appButtonsArray.clear();
    m_isFastMode = false;

    // The page observes through weak references: the centre never keeps it alive.
    std::weak_ptr<KestrumAllAppsController> weak = weakSelf();
    m_loading.observe(weak);

    auto password = PaneSettings::setting(SettingsKey::UniversalPassword);
    // Kept as text for the lock entries written later; empty when no main password is stored.
    m_uniPass = password ? password->description() : std::string();

    // The button is made only when the page does not answer platformButtonsSelector. Otherwise
    // m_fastButton is not set here, which is why fastHit() tests it.
    if (!runtime::respondsToSelector(*this, platformButtonsSelector)) {
        m_fastButton = ui::BarButtonItem::create("Fast", ui::BarButtonItemStyle::Bordered, [weak] {
            if (auto page = weak.lock())
                page->fastHit();
        });
        navigationItem()->setRightBarButtonItem(m_fastButton);
    }

    auto identifiers = PaneSettings::setting(SettingsKey::Identifiers);
    const foundation::Array* entries = identifiers ? identifiers->asArray() : nullptr;
    // The page's own copy of the entries; whether a touched application is locked is decided from
    // it, not from a new read of the settings.
    m_identifiersArray = entries ? *entries : foundation::Array();

    // The views must exist before startRunningTable(), which dereferences m_mainAppView.
    auto views = AppTilePageViews::make();
    m_mainAppView = views.mainAppView;
    m_appScrollView = views.appScrollView;
    setTitle(navigationTitle());
    startRunningTable();
}

void KestrumAllAppsController::loadView()
{
    // If set-up has not made the main view yet, a plain view of screen size stands in, so the page
    // has a view either way.
    setView(m_mainAppView ? m_mainAppView : ui::View::create(ui::DeviceInfo::screenBounds()));
}

std::string KestrumAllAppsController::navigationTitle() const
{
    return pageTitle;
}

// --- Loading ---

void KestrumAllAppsController::startRunningTable()
{
    m_loading.startRunningTable(*m_mainAppView);
}

void KestrumAllAppsController::waitingToLoadApps()
{
    m_loading.waitingToLoadApps(*m_mainAppView);
}

void KestrumAllAppsController::updateAppLoading()
{
    m_loading.updateAppLoading();
}

void KestrumAllAppsController::checkApps()
{
    doneLoadingApps();
}

void KestrumAllAppsController::doneLoadingApps()
{
    AppListBuilders::buildLockList(ApplicationListFile::read(), m_applicationsArray);
    finishTableInit();
}

void KestrumAllAppsController::finishTableInit()
{
    // Whether the list is empty is worked out before the call, so the list must be built by then.
    // The tiles and the notice are passed as steps for the loading helper to run.
    m_loading.finishTableInit(
        m_prompts, m_applicationsArray.empty(), [this] { showMiniAppsInScrollView(); },
        [this] { customPasswordNotice(); });
}

void KestrumAllAppsController::showMiniAppsInScrollView()
{
    auto tiles = AppTileGrid::showMiniAppsInScrollView(
        m_applicationsArray, *m_appScrollView, std::static_pointer_cast<AppTilePage>(self()));
    // The tiles are kept so that viewDidDisappear() can reach them.
    m_appButtonsArray.insert(m_appButtonsArray.end(), tiles.begin(), tiles.end());
}

void KestrumAllAppsController::customPasswordNotice()
{
    if (PaneSettings::setting(SettingsKey::CustomApps))
        return;
    auto passwords = PaneSettings::setting(SettingsKey::CustomPasswords);
    const foundation::Array* list = passwords ? passwords->asArray() : nullptr;
    // Fewer than two known passwords means no custom one beside the main password: ["1234"] shows
    // nothing, ["1234", "99"] shows the notice. Returning here leaves CustomApps unwritten, so the
    // notice can still come on a later visit.
    if (!list || list->size() < 2)
        return;
    errorAlert("If you have a custom password set for an application then an icon will appear "
               "on that app. If no custom password is set then that application will unlock "
               "with your main password.",
        "Custom Passwords");
    PaneSettings::writeDictToSave(foundation::Dictionary { { SettingsKey::CustomApps, "Yes" } });
}

// --- Tiles and questions ---

void KestrumAllAppsController::applicationsAlert(const foundation::Value& record)
{
    m_target = LockEntryChanges::targetOf(record);
    m_appNameFinal = AppListBuilders::textOf(record, AppListBuilders::appNameKey);

    bool locked = LockEntryChanges::isLocked(m_identifiersArray, m_target.bundleID);
    // Fast mode skips the question and flips the state at once, except for the names LockQuestions
    // marks as needing a warning, which are still asked about.
    if (m_isFastMode && !LockQuestions::isWarningName(m_appNameFinal)) {
        willLockApplication(!locked);
        return;
    }
    showQuestion(locked);
}

void KestrumAllAppsController::showQuestion(bool locked)
{
    // Locking and unlocking hold their sheets separately; the earlier sheet of the same kind is
    // let go before a new one takes its place.
    auto& held = locked ? m_unlockSheet : m_lockSheet;
    held.reset();
    held = QuestionSheet::show(m_prompts,
        withName(locked ? lockedNotice : unlockedNotice, m_appNameFinal),
        locked ? "Unlock" : "Lock",
        locked ? LockQuestions::unlockSheetTag : LockQuestions::lockSheetTag,
        std::static_pointer_cast<ui::ActionSheetDelegate>(self()), *m_mainAppView);
}

void KestrumAllAppsController::showError(const foundation::Value& record)
{
    // The record is kept because the question for it opens only after this warning is answered,
    // through openAlert().
    m_saveDict = record;
    m_errorAlert.reset();
    m_errorAlert = CustomPassAlertViewSettings::create("Warning!",
        "If you lock this application and you lose your password there can be serious "
        "consequences. If you wish to lock this application anyway, please don't forget your "
        "password or you may not be able to access that app without help.",
        std::static_pointer_cast<ui::AlertViewDelegate>(self()), { "Dismiss" });
    m_prompts.show(m_errorAlert);
}

void KestrumAllAppsController::alertViewClickedButtonAtIndex(ui::AlertView&, int)
{
    // The button index is ignored, so any answer leads on to the question. The delay opens it
    // outside the alert's own callback.
    m_prompts.later(warningFollowUpDelay, weakSelf(), &KestrumAllAppsController::openAlert);
}

void KestrumAllAppsController::openAlert()
{
    applicationsAlert(m_saveDict);
}

void KestrumAllAppsController::actionSheetClickedButtonAtIndex(
    ui::ActionSheet& sheet, int buttonIndex)
{
    // The condition tests whether there is an answer, not what it is: a held false still enters
    // and means unlock, while no value changes nothing.
    if (auto lock = QuestionSheet::lockAnswer(
            sheet, buttonIndex, LockQuestions::lockSheetTag, LockQuestions::unlockSheetTag))
        willLockApplication(*lock);
}

void KestrumAllAppsController::willLockApplication(bool lock)
{
    // A failed save returns before the notices, so nobody is told of a change that was not stored.
    if (!SaveOutcome::changeSaved(m_prompts,
            LockEntrySaver::willLockApplication(m_identifiersArray, m_target, m_uniPass, lock)))
        return;

    auto& process = device::Process::current();
    process.device().darwinCenter().post(darwin::reloadPhotoCamera);
    // The notice carries the application's name, not its bundle identifier.
    process.notificationCenter().post(
        notifications::reloadAppLockedOrNot, nullptr, foundation::Value(m_appNameFinal));
}

void KestrumAllAppsController::fastHit()
{
    m_isFastMode = !m_isFastMode;
    // The FastModeApps key records only that the explanation was shown. The mode itself is not
    // stored and starts off at each set-up.
    if (!PaneSettings::setting(SettingsKey::FastModeApps)) {
        errorAlert("When enabled, just touch an application to lock or unlock it without having "
                   "a confirmation alert appear.",
            "Fast Lock Mode");
        PaneSettings::writeDictToSave(
            foundation::Dictionary { { SettingsKey::FastModeApps, "Touched" } });
    }
    if (m_fastButton)
        m_fastButton->setStyle(
            m_isFastMode ? ui::BarButtonItemStyle::Done : ui::BarButtonItemStyle::Bordered);
}

void KestrumAllAppsController::errorAlert(const std::string& message, const std::string& withTitle)
{
    InformationPrompt::show(m_prompts, message, withTitle);
}

void KestrumAllAppsController::killAlerts()
{
    m_prompts.closeAll();
}

void KestrumAllAppsController::viewDidDisappear(bool animated)
{
    prefs::ViewController::viewDidDisappear(animated);
    // Prompts close only if the page has left the navigation stack, but the tiles' killMe() runs
    // at every disappearance.
    m_prompts.closeIfLeft(*this);
    for (const auto& tile : m_appButtonsArray)
        tile->killMe();
}

} // namespace kestrum

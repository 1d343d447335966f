#include "pane/pages/KestrumShowAndLaunchHiddenApps.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Process.h"
#include "pane/model/AppListBuilders.h"
#include "pane/model/PaneSettings.h"
#include "pane/widgets/AppTileGrid.h"
#include "pane/widgets/AppTilePageViews.h"
#include "pane/widgets/PageClosers.h"
#include "store/SettingsKeys.h"
#include "ui/DeviceInfo.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace kestrum {

KestrumShowAndLaunchHiddenApps::KestrumShowAndLaunchHiddenApps()
    : prefs::ViewController(className)
{
}

KestrumShowAndLaunchHiddenApps::~KestrumShowAndLaunchHiddenApps() = default;

void KestrumShowAndLaunchHiddenApps::popAllControllers()
{
    PageClosers::closePagesOf(className);
}

void KestrumShowAndLaunchHiddenApps::initForContentSize(gfx::Size size)
{
    prefs::ViewController::initForContentSize(size);
    auto hidden = PaneSettings::setting(SettingsKey::HiddenApplications);
    const foundation::Array* records = hidden ? hidden->asArray() : nullptr;
    m_applicationsArray = records ? *records : foundation::Array();

    auto views = AppTilePageViews::make();
    m_mainAppView = views.mainAppView;
    m_appScrollView = views.appScrollView;
    doneLoadingApps();
    setTitle(navigationTitle());
}

void KestrumShowAndLaunchHiddenApps::loadView()
{
    setView(m_mainAppView ? m_mainAppView : ui::View::create(ui::DeviceInfo::screenBounds()));
}

std::string KestrumShowAndLaunchHiddenApps::navigationTitle() const
{
    return pageTitle;
}

void KestrumShowAndLaunchHiddenApps::doneLoadingApps()
{
    m_applicationsArray
        = AppListBuilders::buildLaunchHiddenList(foundation::Value(m_applicationsArray));
    showMiniAppsInScrollView();
    if (m_applicationsArray.empty())
        showNoHiddenAppsLabel();
}

void KestrumShowAndLaunchHiddenApps::showMiniAppsInScrollView()
{
    // The page keeps no list of its tiles: they live in the scroll view and hold the page
    // weakly, so nothing keeps the page alive after it is popped.
    AppTileGrid::showMiniAppsInScrollView(
        m_applicationsArray, *m_appScrollView, std::static_pointer_cast<AppTilePage>(self()));
}

void KestrumShowAndLaunchHiddenApps::showNoHiddenAppsLabel()
{
    m_noHiddenAppsLabel = ui::Label::create(noHiddenAppsFrame, noHiddenAppsText);
    m_noHiddenAppsLabel->setFont(gfx::Font::boldSystem(26));
    m_noHiddenAppsLabel->setTextColor(gfx::Color::white());
    m_noHiddenAppsLabel->setTextAlignment(ui::TextAlignment::Center);
    m_noHiddenAppsLabel->setBackgroundColor(gfx::Color::clear());
    m_noHiddenAppsLabel->setShadowColor(gfx::Color::black());
    m_noHiddenAppsLabel->setShadowOffset({ 2, 1 });
    m_mainAppView->addSubview(m_noHiddenAppsLabel);
}

void KestrumShowAndLaunchHiddenApps::buttonWasHit(const foundation::Value& record)
{
    const foundation::Value* bundleID = record.find(AppListBuilders::bundleIDKey);
    if (bundleID == nullptr || bundleID->isNull())
        return;
    // The locker starts whatever the key names when it hears the notice; when the key could
    // not be written, an older key would start another application, so the notice waits for
    // a write that took.
    SettingsWrite written = PaneSettings::writeDictToSave(
        foundation::Dictionary { { SettingsKey::LaunchThenDeleteAppID, *bundleID } });
    if (written != SettingsWrite::Written)
        return;
    device::Process::current().device().darwinCenter().post(darwin::launchHiddenApp);
}

} // namespace kestrum

/*
 * Connects the switches of a preferences list to boolean values in the settings store.
 * initForContentSize binds one getter and one setter under selector-style names and then loads the
 * list; both turn a switch's specifier id into a settings key through keyForSpecifierID. A switch
 * whose id yields no key reads as off and writes nothing, and a change that was not saved makes
 * its row reload.
 */
#include "pane/pages/KestrumSettingsController.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Process.h"
#include "pane/model/PaneEdition.h"
#include "pane/model/PaneSettings.h"
#include "pane/widgets/PageClosers.h"
#include "pane/widgets/SaveOutcome.h"
#include "prefs/Specifier.h"
#include "store/SettingsKeys.h"

#include <span>
#include <string>

namespace kestrum {

namespace {

constexpr const char* settingsList = "KRSettingsView";
constexpr std::string_view delayLockID = "DelayLock";

// Neither view owns its text. The table is constexpr, so the text has static storage and the view
// that keyForSpecifierID hands out stays valid after the call.
struct SwitchKey {
    std::string_view specifierID;
    std::string_view key;
};

// Looked up in this order. The earlier editions' page handles the first four alone.
constexpr std::size_t earlierEditionSwitchCount = 4;
// Position matters: an entry inserted among the first four pushes "LockAllFolder" out of the set
// the earlier editions handle. In those editions "LockIcon", the fifth entry, yields no key;
// otherwise it yields LockWiggle.
constexpr SwitchKey switchKeys[] = {
    { delayLockID, SettingsKey::DelayLock },
    { "EnterButton", SettingsKey::NoEnterButton },
    { "LaunchButton", SettingsKey::LaunchButton },
    { "LockAllFolder", SettingsKey::LockAllFolder },
    { "LockIcon", SettingsKey::LockWiggle },
    { "LockDeletion", SettingsKey::LockAppDelete },
    { "HideNotifsID", SettingsKey::HideNotifs },
};

} // namespace

KestrumSettingsController::KestrumSettingsController()
    : prefs::ListController(className)
{
}

KestrumSettingsController::~KestrumSettingsController() = default;

void KestrumSettingsController::popAllControllers()
{
    PageClosers::closePagesOf(className);
}

std::optional<std::string_view> KestrumSettingsController::keyForSpecifierID(
    std::string_view identifier)
{
    std::span<const SwitchKey> handled(switchKeys);
    if (PaneEdition::isEarlier())
        handled = handled.first(earlierEditionSwitchCount);
    for (const SwitchKey& entry : handled) {
        if (entry.specifierID == identifier)
            return entry.key;
    }
    return std::nullopt;
}

void KestrumSettingsController::initForContentSize(gfx::Size size)
{
    prefs::ListController::initForContentSize(size);
    // Both lambdas capture the bare page pointer, so they may run only while the page exists.
    bind("getSettingsStatus:",
        [this](prefs::Specifier& specifier) { return getSettingsStatus(specifier); });
    bind("willSetSettings:specifier:",
        [this](const foundation::Value& value, prefs::Specifier& specifier) {
            willSetSettings(value, specifier);
        });
    // A list that fails to load skips only this step; the title is set either way.
    if (auto list = loadSpecifiersFromPlistName(settingsList))
        setSpecifiers(std::move(*list));
    setTitle(navigationTitle());
}

std::string KestrumSettingsController::navigationTitle() const
{
    return pageTitle;
}

foundation::Value KestrumSettingsController::getSettingsStatus(prefs::Specifier& specifier)
{
    auto key = keyForSpecifierID(specifier.identifier());
    if (!key)
        return false;
    // Through PaneSettings, which reads the edition's own file.
    auto stored = PaneSettings::getObjectWithKey(std::string(*key), true);
    // A missing value gives off through the short circuit, so an empty result is never
    // dereferenced.
    return stored && stored->boolValue();
}

void KestrumSettingsController::viewDidDisappear(bool animated)
{
    prefs::ListController::viewDidDisappear(animated);
    m_prompts.closeIfLeft(*this);
}

void KestrumSettingsController::willSetSettings(
    const foundation::Value& value, prefs::Specifier& specifier)
{
    auto key = keyForSpecifierID(specifier.identifier());
    if (!key)
        return;
    bool on = value.boolValue();
    // Turning this switch on, or changing another one, posts nothing.
    if (specifier.identifier() == delayLockID && !on)
        device::Process::current().device().darwinCenter().post(darwin::turnOffDelay);
    // A value the store did not keep is reported, and the switch shows the stored one again.
    if (!SaveOutcome::changeSaved(m_prompts,
            PaneSettings::writeDictToSave(foundation::Dictionary { { std::string(*key), on } })))
        reloadSpecifier(specifier);
}

} // namespace kestrum

#include "pane/LockEntrySaver.h"

#include "pane/KestrumProSettingsAppDelegate.h"
#include "store/SettingsKeys.h"

namespace kestrum {

void LockEntrySaver::willLockApplication(foundation::Array& identifiers,
    const LockEntryChanges::Target& target, const std::string& password, bool lock)
{
    using Delegate = KestrumProSettingsAppDelegate;
    auto stored = Delegate::getObjectWithKey(std::string(SettingsKey::LockAllFolder), true);
    bool lockAllFolder = stored && stored->boolValue();
    auto writeIdentifiers = [&] {
        Delegate::writeDictToSave(
            foundation::Dictionary { { SettingsKey::Identifiers, identifiers } });
    };
    if (lock) {
        auto changed = LockEntryChanges::lock(identifiers, target, password, lockAllFolder);
        Delegate::writeTempLockApps(changed, false);
        writeIdentifiers();
        return;
    }
    bool removedAny = false;
    auto changed = LockEntryChanges::unlock(identifiers, target, lockAllFolder, removedAny);
    if (removedAny)
        writeIdentifiers();
    Delegate::writeTempLockApps(changed, true);
}

} // namespace kestrum

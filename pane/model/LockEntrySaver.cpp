/*
 * Applies one lock or unlock to the caller's entries and saves it as two writes, the entries and
 * the changed identifiers. LockEntryChanges edits the array, PaneSettings stores it, and a failed
 * result puts the old array back.
 */
#include "pane/model/LockEntrySaver.h"

#include "pane/model/PaneSettings.h"
#include "store/SettingsKeys.h"

namespace kestrum {

SettingsWrite LockEntrySaver::willLockApplication(foundation::Array& identifiers,
    const LockEntryChanges::Target& target, const std::string& password, bool lock)
{
    auto stored = PaneSettings::setting(SettingsKey::LockAllFolder, true);
    bool lockAllFolder = stored && stored->boolValue();
    // Must be copied before LockEntryChanges edits the array in place.
    const foundation::Array before = identifiers;
    auto writeIdentifiers = [&] {
        return PaneSettings::writeDictToSave(
            foundation::Dictionary { { SettingsKey::Identifiers, identifiers } });
    };

    SettingsWrite written = SettingsWrite::Written;
    if (lock) {
        auto changed = LockEntryChanges::lock(identifiers, target, password, lockAllFolder);
        written = PaneSettings::writeTempLockApps(changed, false);
        if (written == SettingsWrite::Written)
            written = writeIdentifiers();
    } else {
        bool removedAny = false;
        auto changed = LockEntryChanges::unlock(identifiers, target, lockAllFolder, removedAny);
        if (removedAny)
            written = writeIdentifiers();
        // This result is not kept: the entries are already settled, so restoring the old array
        // would put it out of step with the store.
        if (written == SettingsWrite::Written)
            PaneSettings::writeTempLockApps(changed, true);
    }
    if (written != SettingsWrite::Written)
        identifiers = before;
    return written;
}

} // namespace kestrum

#include "store/EarlierEditionSeed.h"

#include "store/SettingsKeys.h"

namespace kestrum {

using foundation::Dictionary;

Dictionary EarlierEditionSeed::firstOpenRecord(bool iOS5)
{
    Dictionary record {
        { SettingsKey::LaunchButton, false },
        { SettingsKey::NoEnterButton, false },
        { SettingsKey::LockWiggle, false },
        { SettingsKey::LockAppDelete, false },
        { SettingsKey::DelayLock, false },
        { SettingsKey::LockSelf, true },
        { SettingsKey::ShowNumbers, true },
        { SettingsKey::FastLock, true },
        { SettingsKey::LockAllFolder, false },
        { SettingsKey::EnableOnPhone, false },
        { SettingsKey::NewVersion2, iOS5 ? iOS5Version : iOS4Version },
        { SettingsKey::FirstOpened, "Found" },
    };
    record[iOS5 ? SettingsKey::NewVersionFor5 : SettingsKey::OutWithTheOld] = complete;
    return record;
}

Dictionary EarlierEditionSeed::upgradeStep()
{
    return Dictionary {
        { SettingsKey::FastLock, true },
        { SettingsKey::LockAllFolder, false },
        { SettingsKey::EnableOnPhone, false },
        { SettingsKey::OutWithTheOld, complete },
        { SettingsKey::NewVersion2, iOS4Version },
    };
}

Dictionary EarlierEditionSeed::newLockMarker()
{
    return Dictionary { { SettingsKey::NewLock, newMethod } };
}

} // namespace kestrum

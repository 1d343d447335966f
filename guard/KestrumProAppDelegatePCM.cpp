/*
 * Keeps the current process's GuardCache in step with the settings file and answers the guard's
 * questions from it. A full load fills the cache from a single read of the file, while the two
 * partial reloads fetch single keys and overwrite only what they find. Most getters return cached
 * values without touching the disk, so they are as fresh as the last load; the delay flag and the
 * enable flag are looked up at each call. Writes go through the store and leave the cache as it
 * was. The lock flags derived from the identifiers are not recomputed here, so they keep their old
 * values after a reload until something derives them again.
 */
#include "guard/KestrumProAppDelegatePCM.h"

#include "contracts/Notifications.h"
#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/Process.h"
#include "guard/GuardCache.h"
#include "guard/SpringBoardSwitcher.h"
#include "store/GuardSettingsStore.h"
#include "store/SettingsKeys.h"

namespace kestrum {

using foundation::Value;

std::optional<Value> KestrumProAppDelegatePCM::getObjectWithKey(
    const std::optional<std::string>& key, bool isBool)
{
    return GuardSettingsStore::getObjectWithKey(key, isBool);
}

SettingsWrite KestrumProAppDelegatePCM::writeDictToSave(
    const std::optional<foundation::Dictionary>& changes)
{
    return GuardSettingsStore::writeDictToSave(changes);
}

void KestrumProAppDelegatePCM::updateAllSettings()
{
    GuardCache& cache = GuardCache::current();
    // Cleared first, so a switch whose key is missing from the record ends up off instead of
    // keeping its value from an earlier load.
    cache.delayLock = false;
    cache.showNumbers = false;
    cache.launchButton = false;

    SettingsFile::Contents contents = GuardSettingsStore::file().read();
    // With no file the list becomes empty but set, which marks the cache as loaded, and the delay
    // flag step below is skipped.
    if (contents.state == SettingsFile::Contents::State::Absent) {
        cache.identifiers = foundation::Array {};
        cache.universalPassword.clear();
        return;
    }
    // A file that cannot be read gives its last good copy's record, so a damaged file never
    // unguards what the owner locked; without a readable copy the record is empty and nothing is
    // guarded.
    const foundation::Dictionary& record = contents.record;
    // The pointer returned points into contents.record, so it holds only while contents is in
    // scope; what the cache keeps is copied out.
    auto find = [&record](const char* key) -> const Value* {
        auto found = record.find(key);
        return found == record.end() ? nullptr : &found->second;
    };
    const Value* identifiers = find(SettingsKey::Identifiers);
    // A missing key and a value that is not an array both give an empty list, unlike
    // reloadAllIdentifiers, which keeps the old list in both cases.
    cache.identifiers
        = identifiers && identifiers->asArray() ? *identifiers->asArray() : foundation::Array {};
    const Value* universal = find(SettingsKey::UniversalPassword);
    cache.universalPassword = universal ? universal->description() : std::string();
    if (const Value* value = find(SettingsKey::ShowNumbers))
        cache.showNumbers = value->boolValue();
    if (const Value* value = find(SettingsKey::LaunchButton))
        cache.launchButton = value->boolValue();
    if (const Value* value = find(SettingsKey::DelayLock))
        cache.delayLock = value->boolValue();

    // Has to come after DelayLock is loaded, since it tests the fresh value. As the flag was set,
    // a successful clearing counts as a change and also posts the camera notice.
    const Value* delayFlag = find(SettingsKey::DontShowPasswordDelayBool);
    if (delayFlag && delayFlag->boolValue() && !cache.delayLock)
        setDontShowPass(false);
}

void KestrumProAppDelegatePCM::reloadAllIdentifiers()
{
    GuardCache& cache = GuardCache::current();
    if (doesKRMPlistFileExist()) {
        std::optional<Value> identifiers = getObjectWithKey(SettingsKey::Identifiers, false);
        if (identifiers && identifiers->asArray())
            cache.identifiers = *identifiers->asArray();
    }
    // Reached with nothing cached when no load came before and the file gave no array; the list is
    // then set to empty.
    if (!cache.identifiers)
        cache.identifiers = foundation::Array {};
}

void KestrumProAppDelegatePCM::reloadPasswords()
{
    // A change of password rewrites UniversalPassword; a change of password type rewrites it
    // together with ShowNumbers. Both are taken, or a running guard would go on asking for the
    // old password, on the old keyboard.
    if (!doesKRMPlistFileExist())
        return;
    GuardCache& cache = GuardCache::current();
    if (std::optional<Value> universal = getObjectWithKey(SettingsKey::UniversalPassword, false))
        cache.universalPassword = universal->description();
    if (std::optional<Value> showNumbers = getObjectWithKey(SettingsKey::ShowNumbers, false))
        cache.showNumbers = showNumbers->boolValue();
}

const std::string& KestrumProAppDelegatePCM::getUniversalPassword()
{
    return GuardCache::current().universalPassword;
}

// The reference is to the cache's own list, which a reload overwrites in place, so a caller must
// not reload while looping over it.
const foundation::Array& KestrumProAppDelegatePCM::getAllIDS()
{
    GuardCache& cache = GuardCache::current();
    if (!cache.identifiers)
        cache.identifiers = foundation::Array {};
    return *cache.identifiers;
}

bool KestrumProAppDelegatePCM::getDelayLock()
{
    return GuardCache::current().delayLock;
}

bool KestrumProAppDelegatePCM::getShowNumbers()
{
    return GuardCache::current().showNumbers;
}

bool KestrumProAppDelegatePCM::getLaunchButton()
{
    return GuardCache::current().launchButton;
}

bool KestrumProAppDelegatePCM::getDontShowPass()
{
    std::optional<Value> flag = getObjectWithKey(SettingsKey::DontShowPasswordDelayBool, true);
    return flag && flag->boolValue();
}

SettingsWrite KestrumProAppDelegatePCM::setDontShowPass(bool value)
{
    // Compared before the write, because afterwards the file would already hold the new value.
    // With the flag off, setting true posts the notice; setting true again still writes but posts
    // nothing.
    bool changes = getDontShowPass() != value;
    SettingsWrite written = writeDictToSave(
        foundation::Dictionary { { SettingsKey::DontShowPasswordDelayBool, value } });
    // Only a flag that did change closes the camera. The notice reaches its observers at the
    // next turn of their run loops, after the write either way.
    if (changes && written == SettingsWrite::Written)
        device::Process::current().device().darwinCenter().post(darwin::killCamera);
    return written;
}

bool KestrumProAppDelegatePCM::doesKRMPlistFileExist()
{
    return GuardSettingsStore::doesKRMPlistFileExist();
}

bool KestrumProAppDelegatePCM::isKestrumProEnabled()
{
    return device::Process::current().device().fileSystem().exists(paths::enableFlagFile);
}

void KestrumProAppDelegatePCM::killThisApplication(const std::string& bundleIdentifier)
{
    SpringBoardSwitcher::closeApplication(bundleIdentifier);
}

std::shared_ptr<ui::ViewController> KestrumProAppDelegatePCM::getPCLastViewController()
{
    return GuardCache::current().lastViewController;
}

void KestrumProAppDelegatePCM::setPCLastViewController(
    std::shared_ptr<ui::ViewController> controller)
{
    if (!controller)
        return;
    // The cache shares ownership, so the controller stays alive until another replaces it or the
    // process's slot is destroyed.
    GuardCache::current().lastViewController = std::move(controller);
}

} // namespace kestrum

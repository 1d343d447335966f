/*
 * Gathers into one GuardFacts value the state a way meets. The settings record gives the locks and
 * the delay, the file system tells which flag and library files exist, and the running process
 * tells what was loaded into it. The result is a snapshot, so the caller has to read at the moment
 * it wants described.
 */
#include "sim/guardreport/GuardReportFacts.h"

#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/Process.h"
#include "sim/guardreport/GuardReportWays.h"
#include "sim/steps/DeviceSettingsFile.h"
#include "store/SettingsKeys.h"

#include <algorithm>
#include <filesystem>

namespace sim {

namespace {

bool lockedIn(const foundation::Value& identifiers, GuardTarget target)
{
    // A value that is not an array counts as nothing locked: the target gets false and no error is
    // raised.
    const foundation::Array* entries = identifiers.asArray();
    if (!entries)
        return false;
    const std::string_view wanted = GuardReportWays::target(target).bundleIdentifier;
    for (const foundation::Value& entry : *entries) {
        if (entry.get(kestrum::LockEntryKey::BundleID).description() == wanted)
            return true;
    }
    return false;
}

} // namespace

GuardFacts GuardReportFacts::read(device::Device& device, const std::string& process)
{
    namespace Key = kestrum::SettingsKey;
    GuardFacts facts;
    device::FileSystem& files = device.fileSystem();
    kestrum::SettingsFile::Contents contents = DeviceSettingsFile::of(device).read();
    // An unreadable file with a readable good copy is read as the copy, as the guard reads it.
    facts.settingsReadable = contents.state != kestrum::SettingsFile::Contents::State::Unreadable
        || contents.fromGoodCopy;
    const foundation::Value record(contents.record);
    const foundation::Value identifiers = record.get(Key::Identifiers);
    facts.photosLocked = lockedIn(identifiers, GuardTarget::Photos);
    facts.cameraLocked = lockedIn(identifiers, GuardTarget::Camera);
    facts.mailLocked = lockedIn(identifiers, GuardTarget::Mail);
    facts.enabled = files.exists(kestrum::paths::enableFlagFile);
    // The owner's setting that allows a delay; delayActive below is the flag of a delay that is
    // set now.
    facts.delayLock = record.get(Key::DelayLock).boolValue();
    facts.delayActive = record.get(Key::DontShowPasswordDelayBool).boolValue();
    facts.fastLock = record.get(Key::FastLock).boolValue();
    facts.systemVersion = device.config().systemVersion;
    facts.guardInstalled = files.exists(kestrum::paths::guardLibrary);
    facts.lockerInstalled = files.exists(kestrum::paths::lockerLibrary);
    // With no such process running, guardLoaded stays empty, which is not the same as false.
    if (device::Process* running = device.process(process)) {
        facts.processLoadsAlbums = running->runtime().getClass("PLFetchingAlbum") != nullptr;
        // The loaded libraries are compared by bare file name, so the folder is cut from the path
        // first.
        const std::string guardFile
            = std::filesystem::path(kestrum::paths::guardLibrary).filename().string();
        const std::vector<std::string>& loaded = running->loadedLibraries();
        facts.guardLoaded = std::find(loaded.begin(), loaded.end(), guardFile) != loaded.end();
    }
    return facts;
}

} // namespace sim

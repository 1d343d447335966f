#include "sim/DeviceSession.h"

#include "apps/HomeScreenApp.h"
#include "apps/NewPhone.h"
#include "apps/SettingsApp.h"
#include "contracts/OutsideComponents.h"
#include "device/Device.h"
#include "editions/EditionInstaller.h"
#include "guard/KestrumProPCMInstaller.h"
#include "outside/InventorianCompanion.h"
#include "outside/SpringBoardLocker.h"
#include "prefs/BundleRegistry.h"
#include "sim/TemporaryFolder.h"
#include "store/SettingsPassphrase.h"

#include <system_error>

namespace sim {

DeviceSession::DeviceSession(
    std::shared_ptr<device::Device> device, std::shared_ptr<TemporaryFolder> folder, bool isNew)
    : m_folder(std::move(folder))
    , m_device(std::move(device))
    , m_isNew(isNew)
{
}

DeviceSession::~DeviceSession()
{
    m_device.reset();
}

foundation::Result<std::shared_ptr<DeviceSession>> DeviceSession::open(const Options& options)
{
    std::shared_ptr<TemporaryFolder> folder;
    std::filesystem::path root;
    bool isNew = false;
    if (options.root) {
        std::error_code error;
        root = std::filesystem::absolute(*options.root, error);
        if (error)
            return foundation::Error { "cannot use " + options.root->string() + ": "
                + error.message() };
        if (std::filesystem::exists(root, error)) {
            if (!std::filesystem::is_directory(root, error))
                return foundation::Error { root.string() + " is not a folder" };
            // An empty folder becomes a new phone; a folder that holds something else is not
            // made into one: the phone's folders would be mixed into it (think of a home folder,
            // or "/").
            isNew = std::filesystem::is_empty(root, error);
            if (!isNew && !device::Device::isDeviceFolder(root))
                return foundation::Error { root.string()
                    + " is not a device folder (it has no "
                      "System/Library/CoreServices/SystemVersion.plist); name a new or empty "
                      "folder to make a phone there" };
        } else {
            if (!std::filesystem::create_directories(root, error) || error)
                return foundation::Error { "cannot make " + root.string() + ": "
                    + error.message() };
            isNew = true;
        }
    } else {
        auto made = TemporaryFolder::make("kestrum-sim");
        if (!made)
            return made.error();
        folder = *made;
        root = folder->path();
        isNew = true;
    }

    std::shared_ptr<device::Device> device;
    try {
        // A phone in a temporary folder is thrown away with it: its writes need no flush.
        device = device::Device::create(root, {},
            folder ? device::FileSystem::Durability::Unflushed
                   : device::FileSystem::Durability::Flushed);
    } catch (const std::filesystem::filesystem_error& error) {
        return foundation::Error { "cannot make a device in " + root.string() + ": "
            + error.what() };
    }
    device->setEchoLogToStderr(options.echoLog);
    kestrum::setSettingsPassphrase(*device, options.passphrase);

    // A new phone gets its applications and home screen, the companion and the product's package
    // of its system version (a script that changes the version before the first launch gets that
    // version's package instead); a device folder that exists already keeps whatever is installed
    // on it. Its Settings application is offered every edition's bundle, and loads the one whose
    // entry is on the device.
    prefs::BundleRegistry bundles;
    if (isNew) {
        if (auto prepared = apps::NewPhone::prepare(*device); !prepared)
            return foundation::Error { "cannot prepare a new phone: " + prepared.error().message };
        // The folder keeps the version it was made for (a script's `device version` records its
        // own), so every later command on it runs that version.
        if (auto recorded = device->recordSystemVersion(); !recorded)
            return foundation::Error { "cannot prepare a new phone: " + recorded.error().message };
        kestrum::OutsideComponents::prepareNewDevice(*device);
        if (auto installed = kestrum::EditionInstaller::install(*device, bundles); !installed)
            return foundation::Error { "cannot install the product: " + installed.error().message };
    }
    kestrum::EditionInstaller::addAllBundles(bundles);
    apps::HomeScreenApp::install(*device);
    // The companion and the locker load into the home screen while their library files exist.
    outside::InventorianCompanion::registerLibrary(*device);
    outside::SpringBoardLocker::registerLibrary(*device);
    // The guard loads where its filter says.
    kestrum::KestrumProPCMInstaller::registerLibrary(*device);
    apps::SettingsApp::install(*device, std::move(bundles));
    return std::make_shared<DeviceSession>(std::move(device), std::move(folder), isNew);
}

} // namespace sim

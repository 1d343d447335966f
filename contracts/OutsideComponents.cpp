/*
 * Tracks each component purely by whether its one library file exists on the device, so
 * installing, uninstalling and checking all go through the same path lookup.
 */
#include "contracts/OutsideComponents.h"

#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/FileSystem.h"

namespace kestrum {

std::string_view OutsideComponents::libraryPath(Component component)
{
    switch (component) {
    case Component::Companion:
        return paths::companionLibrary;
    case Component::Locker:
        return paths::lockerLibrary;
    case Component::LiteEdition:
        return paths::liteEditionLibrary;
    }
    // Every enumerator returns above, so only a value cast from outside the enumeration gets here.
    return {};
}

void OutsideComponents::prepareNewDevice(device::Device& device)
{
    install(device.fileSystem(), Component::Companion);
    install(device.fileSystem(), Component::Locker);
}

bool OutsideComponents::install(device::FileSystem& fileSystem, Component component)
{
    // A library already there keeps its contents instead of being replaced by an empty file.
    if (isInstalled(fileSystem, component))
        return true;
    return fileSystem.createEmptyFile(libraryPath(component));
}

bool OutsideComponents::uninstall(device::FileSystem& fileSystem, Component component)
{
    // Removing an absent component succeeds without touching the file system.
    if (!isInstalled(fileSystem, component))
        return true;
    return fileSystem.removeFile(libraryPath(component));
}

bool OutsideComponents::isInstalled(const device::FileSystem& fileSystem, Component component)
{
    // Contents are not examined, so the empty file install() creates is enough.
    return fileSystem.exists(libraryPath(component));
}

} // namespace kestrum

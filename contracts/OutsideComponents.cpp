#include "contracts/OutsideComponents.h"

#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/FileSystem.h"

namespace kestrum {

namespace {

std::string_view libraryPath(OutsideComponents::Component component)
{
    switch (component) {
    case OutsideComponents::Component::Companion:
        return paths::companionLibrary;
    case OutsideComponents::Component::LiteEdition:
        return paths::liteEditionLibrary;
    }
    return {};
}

} // namespace

void OutsideComponents::prepareNewDevice(device::Device& device)
{
    install(device.fileSystem(), Component::Companion);
}

bool OutsideComponents::install(device::FileSystem& fileSystem, Component component)
{
    if (isInstalled(fileSystem, component))
        return true;
    return fileSystem.createEmptyFile(libraryPath(component));
}

bool OutsideComponents::uninstall(device::FileSystem& fileSystem, Component component)
{
    if (!isInstalled(fileSystem, component))
        return true;
    return fileSystem.removeFile(libraryPath(component));
}

bool OutsideComponents::isInstalled(const device::FileSystem& fileSystem, Component component)
{
    return fileSystem.exists(libraryPath(component));
}

} // namespace kestrum

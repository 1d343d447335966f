/*
 * Writes the two files that mark the guard library as installed and say which processes it belongs
 * in, and registers the function a device runs on loading it. Both steps are needed, since the
 * files hold no code and the registration writes nothing.
 */
#include "guard/KestrumProPCMInstaller.h"

#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "foundation/PropertyList.h"
#include "guard/KestrumProPCM.h"

#include <string>

namespace kestrum {

namespace {

// Turns a failed write into an error that carries the path.
foundation::Result<void> writeFile(
    device::FileSystem& fileSystem, std::string_view path, const foundation::Data& bytes)
{
    if (!fileSystem.writeFileAtomically(path, bytes))
        return foundation::Error { "cannot write " + std::string(path) };
    return {};
}

} // namespace

foundation::Result<void> KestrumProPCMInstaller::installFiles(device::FileSystem& fileSystem)
{
    std::string_view library = paths::guardLibrary;
    // Cuts the path at its last slash, so "/a/b.dylib" gives the folder "/a".
    if (!fileSystem.createDirectories(library.substr(0, library.rfind('/'))))
        return foundation::Error { "cannot make the folder of " + std::string(library) };

    // The library's code is compiled into the programs; the file marks it as installed.
    const std::string marker = std::string(KestrumProPCM::libraryName) + "\n";
    if (auto written
        = writeFile(fileSystem, library, foundation::Data(marker.begin(), marker.end()));
        !written)
        return written;

    // Builds a Filter dictionary holding a Bundles array with the four names.
    foundation::Array bundles;
    for (const char* bundle : filterBundles)
        bundles.emplace_back(bundle);
    foundation::Value filter = foundation::Dictionary { { "Filter",
        foundation::Dictionary { { "Bundles", std::move(bundles) } } } };
    auto bytes = foundation::writePropertyList(filter, foundation::Format::Xml);
    if (!bytes)
        return bytes.error();
    return writeFile(fileSystem, paths::guardLibraryFilter, *bytes);
}

void KestrumProPCMInstaller::registerLibrary(device::Device& device)
{
    // The process argument goes unused because the start function asks for the current process
    // itself.
    device.registerFilteredLibrary(
        KestrumProPCM::libraryName, [](device::Process&) { KestrumProPCM_initializer(); });
}

} // namespace kestrum

#include "prefs/BundleInstaller.h"

#include "device/FileSystem.h"
#include "foundation/PropertyList.h"
#include "prefs/Bundle.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace prefs {

namespace {

using foundation::Error;

std::optional<foundation::Data> readHostFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    foundation::Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

foundation::Result<void> writeDeviceFile(
    device::FileSystem& fileSystem, const std::string& path, const foundation::Data& bytes)
{
    std::string folder = path.substr(0, path.rfind('/'));
    if (!fileSystem.createDirectories(folder) || !fileSystem.writeFileAtomically(path, bytes))
        return Error { "cannot write " + path };
    return {};
}

} // namespace

foundation::Result<void> BundleInstaller::installResources(
    device::FileSystem& fileSystem, const Bundle& bundle, const std::filesystem::path& hostFolder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(hostFolder, error))
        return Error { "the resources of " + bundle.name()
            + " are not a folder: " + hostFolder.string() };
    if (!fileSystem.createDirectories(bundle.path()))
        return Error { "cannot make " + bundle.path() };
    std::filesystem::recursive_directory_iterator walk(hostFolder, error), end;
    for (; !error && walk != end; walk.increment(error)) {
        auto type = walk->symlink_status(error).type();
        if (error)
            break;
        if (type != std::filesystem::file_type::regular)
            continue;
        auto bytes = readHostFile(walk->path());
        if (!bytes)
            return Error { "cannot read " + walk->path().string() };
        std::string target
            = bundle.path() + "/" + walk->path().lexically_relative(hostFolder).generic_string();
        if (auto written = writeDeviceFile(fileSystem, target, *bytes); !written)
            return written;
    }
    if (error)
        return Error { "cannot list " + hostFolder.string() + ": " + error.message() };
    return {};
}

foundation::Result<void> BundleInstaller::installFiles(device::FileSystem& fileSystem,
    const Bundle& bundle, const std::map<std::string, foundation::Data>& files)
{
    for (const auto& [name, bytes] : files) {
        std::filesystem::path relative(name);
        bool climbs = std::any_of(relative.begin(), relative.end(),
            [](const std::filesystem::path& part) { return part == ".."; });
        if (name.empty() || relative.is_absolute() || climbs)
            return Error { "the file name \"" + name + "\" leads out of the folder of "
                + bundle.name() };
    }
    if (!fileSystem.createDirectories(bundle.path()))
        return Error { "cannot make " + bundle.path() };
    for (const auto& [name, bytes] : files) {
        if (auto written = writeDeviceFile(fileSystem, bundle.path() + "/" + name, bytes); !written)
            return written;
    }
    return {};
}

foundation::Result<void> BundleInstaller::installEntry(
    device::FileSystem& fileSystem, const PreferenceEntry& entry)
{
    auto bytes = foundation::writePropertyList(entry.toPropertyList(), foundation::Format::Xml);
    if (!bytes)
        return bytes.error();
    return writeDeviceFile(fileSystem, entry.filePath(), *bytes);
}

foundation::Result<void> BundleInstaller::install(device::FileSystem& fileSystem,
    const Bundle& bundle, const std::filesystem::path& hostFolder, const PreferenceEntry& entry)
{
    if (auto copied = installResources(fileSystem, bundle, hostFolder); !copied)
        return copied;
    return installEntry(fileSystem, entry);
}

} // namespace prefs

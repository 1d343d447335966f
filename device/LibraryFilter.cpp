#include "device/LibraryFilter.h"

#include "device/FileSystem.h"
#include "foundation/PropertyList.h"

#include <algorithm>

namespace device {

std::string LibraryFilter::libraryPath(std::string_view libraryFileName)
{
    return std::string(libraryFolder) + "/" + std::string(libraryFileName);
}

std::string LibraryFilter::filterPath(std::string_view libraryFileName)
{
    std::string_view base = libraryFileName.substr(0, libraryFileName.rfind('.'));
    return std::string(libraryFolder) + "/" + std::string(base) + ".plist";
}

foundation::Result<LibraryFilter> LibraryFilter::read(
    const FileSystem& fileSystem, std::string_view libraryFileName)
{
    // A name that leaves the folder names no library of it.
    if (libraryFileName.empty() || libraryFileName.find('/') != std::string_view::npos
        || libraryFileName == "." || libraryFileName == "..")
        return foundation::Error { "no library file is named " + std::string(libraryFileName) };
    const std::string library = libraryPath(libraryFileName);
    if (!fileSystem.exists(library))
        return foundation::Error { library + " is not installed" };
    const std::string filter = filterPath(libraryFileName);
    FileSystem::ReadResult read = fileSystem.readFile(filter);
    if (!read.ok())
        return foundation::Error { filter + ": " + read.problem };
    auto value = foundation::readPropertyList(read.bytes, foundation::Value::Type::Dictionary);
    if (!value)
        return foundation::Error { filter + ": " + value.error().message };
    std::vector<std::string> bundles;
    if (const foundation::Value* names = value->find("Filter"); names != nullptr) {
        if (const foundation::Value* list = names->find("Bundles");
            list != nullptr && list->isArray()) {
            for (const foundation::Value& name : *list->asArray()) {
                if (const std::string* text = name.asStringPointer())
                    bundles.push_back(*text);
            }
        }
    }
    return LibraryFilter(std::move(bundles));
}

LibraryFilter::LibraryFilter(std::vector<std::string> bundles)
    : m_bundles(std::move(bundles))
{
}

bool LibraryFilter::admits(
    std::string_view bundleIdentifier, std::span<const std::string> frameworks) const
{
    return std::any_of(m_bundles.begin(), m_bundles.end(), [&](const std::string& name) {
        return name == bundleIdentifier
            || std::find(frameworks.begin(), frameworks.end(), name) != frameworks.end();
    });
}

} // namespace device

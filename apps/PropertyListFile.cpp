/*
 * Reads and writes whole property list files, turning each failure into an error.
 */
#include "apps/PropertyListFile.h"

#include "device/FileSystem.h"
#include "foundation/PropertyList.h"

namespace apps {

foundation::Result<std::optional<foundation::Value>> PropertyListFile::readDictionary(
    const device::FileSystem& fileSystem, const std::string& path)
{
    auto file = fileSystem.readFile(path);
    // Checked before the general failure, so a file that does not exist yet gives an empty
    // optional and not an error.
    if (file.missing())
        return std::optional<foundation::Value>();
    if (!file.ok())
        return foundation::Error { "cannot read " + path };
    auto value = foundation::readPropertyList(file.bytes, foundation::Value::Type::Dictionary);
    // The parser's message does not come with the path, so it is put in front here.
    if (!value)
        return foundation::Error { path + ": " + value.error().message };
    return std::optional<foundation::Value>(std::move(*value));
}

foundation::Result<void> PropertyListFile::write(
    device::FileSystem& fileSystem, const std::string& path, const foundation::Value& value)
{
    // Converted before the disk is touched, so a value that cannot be written leaves the old file
    // as it was.
    auto bytes = foundation::writePropertyList(value, foundation::Format::Xml);
    if (!bytes)
        return bytes.error();
    // For "/a/b.plist" the folder is "/a"; for "/b.plist" it is empty and nothing needs making.
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!folder.empty() && !fileSystem.createDirectories(folder))
        return foundation::Error { "cannot make the folder " + folder };
    if (!fileSystem.writeFileAtomically(path, *bytes))
        return foundation::Error { "cannot write " + path };
    return {};
}

} // namespace apps

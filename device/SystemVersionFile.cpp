#include "device/SystemVersionFile.h"

#include "device/FileSystem.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"

#include <filesystem>

namespace device {

foundation::Result<std::optional<std::string>> SystemVersionFile::read(const FileSystem& files)
{
    FileSystem::ReadResult file = files.readFile(path);
    if (file.missing())
        return std::optional<std::string>();
    if (!file.ok())
        return foundation::Error { std::string(path) + " cannot be read: " + file.problem };
    auto record = foundation::readPropertyList(file.bytes, foundation::Value::Type::Dictionary);
    if (!record)
        return foundation::Error { std::string(path) + " " + record.error().message };
    const foundation::Value* version = record->find(versionKey);
    const std::string* text = version ? version->asStringPointer() : nullptr;
    if (!text || text->empty())
        return foundation::Error { std::string(path) + " holds no " + versionKey + " text" };
    return std::optional<std::string>(*text);
}

foundation::Result<void> SystemVersionFile::write(FileSystem& files, const std::string& version)
{
    foundation::Dictionary record;
    if (FileSystem::ReadResult file = files.readFile(path); file.ok()) {
        auto old = foundation::readPropertyList(file.bytes, foundation::Value::Type::Dictionary);
        if (old)
            record = *old->asDictionary();
    }
    record[versionKey] = foundation::Value(version);
    auto bytes = foundation::writePropertyList(
        foundation::Value(std::move(record)), foundation::Format::Xml);
    if (!bytes)
        return bytes.error();
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!files.createDirectories(folder) || !files.writeFileAtomically(path, *bytes))
        return foundation::Error { std::string("cannot write ") + path };
    return {};
}

} // namespace device

#pragma once

// A property list kept in one file of the device, read and written whole: the home screen's
// installation list and icon state are such files.

#include "foundation/Result.h"
#include "foundation/Value.h"

#include <optional>
#include <string>

namespace device {
class FileSystem;
}

namespace apps {

class PropertyListFile {
public:
    // The dictionary at the path; nothing when there is no file; an error naming the path when
    // it cannot be read or holds no dictionary.
    static foundation::Result<std::optional<foundation::Value>> readDictionary(
        const device::FileSystem& fileSystem, const std::string& path);
    // Writes the value as an XML property list, replacing the file whole; its folder is made
    // when missing.
    static foundation::Result<void> write(
        device::FileSystem& fileSystem, const std::string& path, const foundation::Value& value);
};

} // namespace apps

#pragma once

// The system version a device folder records, where a phone keeps it: the property list
// /System/Library/CoreServices/SystemVersion.plist, a dictionary whose ProductVersion is the
// version. A folder made before folders recorded their version has no such file.

#include "foundation/Result.h"

#include <optional>
#include <string>

namespace device {

class FileSystem;

class SystemVersionFile {
public:
    static constexpr const char* path = "/System/Library/CoreServices/SystemVersion.plist";
    static constexpr const char* versionKey = "ProductVersion";

    // The recorded version; nothing when there is no file. A file that is there but holds no
    // text ProductVersion in a dictionary is an Error saying what is wrong with it.
    static foundation::Result<std::optional<std::string>> read(const FileSystem&);
    // Records the version (an XML property list), keeping the other keys of a readable file.
    static foundation::Result<void> write(FileSystem&, const std::string& version);
};

} // namespace device

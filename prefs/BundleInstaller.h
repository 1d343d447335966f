#pragma once

// Puts a preference bundle on a device as its package would: the bundle's
// resources (specifier lists, images) copied from a folder of the host into
// the bundle's folder on the device, and its entry file in the Settings
// application's entry folder.

#include "foundation/Result.h"
#include "prefs/Forward.h"
#include "prefs/PreferenceEntry.h"

#include <filesystem>
#include <map>
#include <string>

namespace device {
class FileSystem;
}

namespace prefs {

class Bundle;

class BundleInstaller {
public:
    // Copies every regular file under the host folder, subfolders included,
    // to the same place under the bundle's folder, replacing what is there.
    // Symbolic links are not followed. The first file that cannot be read or
    // written ends the copy with an error naming it.
    static foundation::Result<void> installResources(device::FileSystem& fileSystem,
        const Bundle& bundle, const std::filesystem::path& hostFolder);

    // Writes each file, named by its path inside the bundle's folder ("Icon.png",
    // "images/Back.png"), replacing what is there: for programs that carry their bundle's
    // resources compiled in. A name that is empty, absolute or climbs with ".." is refused
    // before anything is written; the first file that cannot be written ends the install with
    // an error naming it.
    static foundation::Result<void> installFiles(device::FileSystem& fileSystem,
        const Bundle& bundle, const std::map<std::string, foundation::Data>& files);

    // Writes the entry's file (an XML property list).
    static foundation::Result<void> installEntry(
        device::FileSystem& fileSystem, const PreferenceEntry& entry);

    // Both, resources first.
    static foundation::Result<void> install(device::FileSystem& fileSystem, const Bundle& bundle,
        const std::filesystem::path& hostFolder, const PreferenceEntry& entry);
};

} // namespace prefs

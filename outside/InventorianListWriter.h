#pragma once

// The companion's rebuild of the application list file: every icon picture is
// copied into the companion's own folder, then the list file
// (`ApplicationData`: the records of InventorianRecords, icon paths pointing at
// the copies) is written atomically as an XML property list. The folders are
// made when missing, so a rebuild after the reset deleted them makes them again.

#include "foundation/Result.h"
#include "outside/InventorianRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace device {
class FileSystem;
}

namespace outside {

class InventorianListWriter {
public:
    // The folder of the copied icons, inside the companion's folder.
    static std::string iconFolder();

    // Refers to the file system, which must outlive the writer.
    explicit InventorianListWriter(device::FileSystem& fileSystem);

    // Copies the icons, writes the list file and then removes the copies no record names any
    // more. An icon that cannot be read or copied leaves its record without `IconPath`; a list
    // file that cannot be written is an error, and the old file stays in place.
    foundation::Result<void> write(const std::vector<InventorianRecords::Item>& items);

    // The name an icon copy gets in the icon folder: the item's name with every character other
    // than a letter, digit, '.', '-' or '_' turned into '_', so no name can reach outside the
    // folder, and never a name of dots alone.
    static std::string iconFileName(std::string_view item);

private:
    std::string copyIcon(const InventorianRecords::Item& item);

    device::FileSystem& m_fileSystem;
    std::vector<std::string> m_written; // icon file names of the rebuild under way
};

} // namespace outside

#pragma once

// The device's list of installed applications, kept in the installation list file. The home
// screen reads it at every layout; installing and uninstalling rewrite it.

#include "apps/InstalledApplication.h"
#include "foundation/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace device {
class FileSystem;
}

namespace apps {

class InstalledApplications {
public:
    static constexpr const char* path
        = "/var/mobile/Library/Caches/com.apple.mobile.installation.plist";

    // The list on the device; a missing file is an empty list, a damaged one an error.
    static foundation::Result<InstalledApplications> read(const device::FileSystem&);
    // Replaces the file whole.
    foundation::Result<void> write(device::FileSystem&) const;

    const std::vector<InstalledApplication>& all() const { return m_applications; }
    const InstalledApplication* find(std::string_view bundleIdentifier) const;
    // Adds the application, or replaces the record of the same bundle identifier.
    void add(InstalledApplication);
    // False when it was not installed.
    bool remove(std::string_view bundleIdentifier);

private:
    std::vector<InstalledApplication> m_applications; // in installation order
};

} // namespace apps

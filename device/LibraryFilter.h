#pragma once

// Which processes a library of the substrate folder is loaded into. A library is a file in
// /Library/MobileSubstrate/DynamicLibraries/; beside it a property list with the same base name
// (KestrumProPCM.dylib, KestrumProPCM.plist) says where it belongs:
//
//     { Filter = { Bundles = ( "com.apple.springboard", "com.apple.UIKit" ); }; }
//
// A process admits the library when the library file exists and the filter's Bundles name the
// process's bundle identifier or a framework the process links (every application links UIKit,
// "com.apple.UIKit"). Without its file, without a filter, or with a filter that cannot be read
// or names nothing, the library is loaded nowhere.

#include "foundation/Result.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace device {

class FileSystem;

class LibraryFilter {
public:
    static constexpr std::string_view libraryFolder = "/Library/MobileSubstrate/DynamicLibraries";

    // The filter of the library with that file name ("KestrumProPCM.dylib"): an Error saying
    // why when the library file or its filter is missing or the filter cannot be read.
    static foundation::Result<LibraryFilter> read(
        const FileSystem& fileSystem, std::string_view libraryFileName);

    // The device paths of the library file and of its filter.
    static std::string libraryPath(std::string_view libraryFileName);
    static std::string filterPath(std::string_view libraryFileName);

    explicit LibraryFilter(std::vector<std::string> bundles);

    const std::vector<std::string>& bundles() const { return m_bundles; }
    bool admits(std::string_view bundleIdentifier, std::span<const std::string> frameworks) const;

private:
    std::vector<std::string> m_bundles;
};

} // namespace device

#pragma once

// The files the earlier editions' bundles hold instead of the pane's (their specifier lists),
// compiled into the library from editions/resources/.

#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace kestrum {

class EditionResources {
public:
    struct File {
        std::string_view name;
        std::span<const std::uint8_t> bytes;
    };

    // Every file, sorted by name.
    static std::span<const File> files();

    // The files of an earlier edition's bundle folder: the pane's files without the artwork of
    // what the editions lack (the splash image, the gate's back button), with these files over
    // them.
    static std::map<std::string, foundation::Data> bundleFiles();
};

} // namespace kestrum

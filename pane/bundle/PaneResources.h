#pragma once

// The files of the pane bundle's folder (specifier lists and artwork), compiled into the
// library from pane/resources/ so they can be put on any device without reading the host.

#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrum {

class PaneResources {
public:
    struct File {
        std::string_view name;
        std::span<const std::uint8_t> bytes;
    };

    // Every file, sorted by name.
    static std::span<const File> files();

    // The bytes of the named file, or nothing.
    static std::optional<foundation::Data> file(std::string_view name);

    // Every file as name → bytes, the form the bundle installer takes.
    static std::map<std::string, foundation::Data> all();
};

} // namespace kestrum

#pragma once

// The served page's files (sim/serve/web/: the page, its script and its style sheet), compiled into
// the program as text by sim/EmbedText.cmake, so serving them needs no folder on the host.

#include <optional>
#include <span>
#include <string_view>

namespace sim {

class WebAssets {
public:
    struct File {
        std::string_view name; // "index.html"
        std::string_view bytes;
    };

    // Every file, by name (generated).
    static std::span<const File> all();
    // The file of that name, or nothing.
    static std::optional<File> find(std::string_view name);
    // Its media type, from the name's extension.
    static std::string_view mediaType(std::string_view name);
};

} // namespace sim

#pragma once

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.

#include "foundation/Result.h"

#include <filesystem>
#include <memory>
#include <string>

namespace sim {

class TemporaryFolder {
public:
    // A new, empty folder whose name starts with the prefix; an error when none can be made.
    static foundation::Result<std::shared_ptr<TemporaryFolder>> make(const std::string& prefix);

    // Takes charge of an existing folder: it is removed when this object goes.
    explicit TemporaryFolder(std::filesystem::path path)
        : m_path(std::move(path))
    {
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace sim

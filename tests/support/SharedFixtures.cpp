#include "support/SharedFixtures.h"

// The two folders come from the build as compile definitions of this file alone, so the other
// test sources compile the same in every checkout.
#ifndef KESTRUM_SOURCE_DIR
#error "KESTRUM_SOURCE_DIR must name the repository's source folder (set by tests/CMakeLists.txt)"
#endif
#ifndef KESTRUM_SHARED_DIR
#error "KESTRUM_SHARED_DIR must name the shared folder (set by tests/CMakeLists.txt)"
#endif

namespace testsupport {

std::filesystem::path sourceDir()
{
    return std::filesystem::path(KESTRUM_SOURCE_DIR);
}

std::filesystem::path sharedFixturesDir()
{
    return std::filesystem::path(KESTRUM_SHARED_DIR) / "fixtures";
}

std::optional<std::filesystem::path> sharedFixtures()
{
    std::filesystem::path fixtures = sharedFixturesDir();
    std::error_code error;
    if (!std::filesystem::is_directory(fixtures, error))
        return std::nullopt;
    return fixtures;
}

} // namespace testsupport

#pragma once

// Access to the data files kept beside the repository (../shared/fixtures).
// A plain clone has no such folder; tests that need it skip with a message.

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace testsupport {

// The repository's own source folder (for goldens and resources under tests/).
inline std::filesystem::path sourceDir()
{
    const char* source = std::getenv("KESTRUM_SOURCE_DIR");
    return source != nullptr ? std::filesystem::path(source) : std::filesystem::current_path();
}

// The shared fixtures folder, or nothing when this checkout has none. It lies
// beside the repository (../shared/fixtures); KESTRUM_SHARED_DIR names another.
inline std::optional<std::filesystem::path> sharedFixtures()
{
    const char* shared = std::getenv("KESTRUM_SHARED_DIR");
    std::filesystem::path sharedDir
        = shared != nullptr ? std::filesystem::path(shared) : sourceDir() / ".." / "shared";
    std::filesystem::path fixtures = sharedDir / "fixtures";
    if (!std::filesystem::is_directory(fixtures))
        return std::nullopt;
    return fixtures;
}

} // namespace testsupport

// Binds NAME to the fixtures folder, or skips the current test when it is absent.
#define KESTRUM_FIXTURES_OR_SKIP(NAME)                                                            \
    const auto NAME##Optional = ::testsupport::sharedFixtures();                                  \
    if (!NAME##Optional)                                                                          \
        GTEST_SKIP() << "shared fixtures not found (../shared/fixtures beside the repository)";  \
    const std::filesystem::path NAME = *NAME##Optional

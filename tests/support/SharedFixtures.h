#pragma once

// Where the tests find the repository and the data files kept beside it. Both folders are fixed
// when the tests are built (tests/CMakeLists.txt), so a test program finds them however and
// wherever it is run: by CTest, by hand, from any folder.
//
// The shared fixtures live beside the repository (../shared/fixtures). A plain clone has no such
// folder; tests that need it skip with a message naming the folder they looked for.

#include <filesystem>
#include <optional>

namespace testsupport {

// The repository's own source folder (for goldens, resources and data under tests/).
std::filesystem::path sourceDir();

// Where the shared fixtures are looked for: <shared folder>/fixtures, by default
// ../shared/fixtures beside the source folder.
std::filesystem::path sharedFixturesDir();

// The shared fixtures folder, or nothing when this checkout has none.
std::optional<std::filesystem::path> sharedFixtures();

} // namespace testsupport

// Binds NAME to the fixtures folder, or skips the current test when it is absent.
#define KESTRUM_FIXTURES_OR_SKIP(NAME)                                                             \
    const auto NAME##Optional = ::testsupport::sharedFixtures();                                   \
    if (!NAME##Optional)                                                                           \
        GTEST_SKIP() << "shared fixtures not found: no folder "                                    \
                     << ::testsupport::sharedFixturesDir().string();                               \
    const std::filesystem::path NAME = *NAME##Optional

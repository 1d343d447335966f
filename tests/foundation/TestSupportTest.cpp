// The test helpers find the repository however a test program is started: by CTest, or by
// hand from another folder with nothing in the environment.

#include "support/SharedFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace stdfs = std::filesystem;

// Runs with the current folder moved to a fresh temporary folder and the given variables unset;
// puts both back afterwards.
class ElsewhereTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : { "KESTRUM_SOURCE_DIR", "KESTRUM_SHARED_DIR" }) {
            if (const char* value = std::getenv(name))
                m_saved.emplace_back(name, value);
            ::unsetenv(name);
        }
        std::string folder = (stdfs::temp_directory_path() / "kestrum-elsewhere-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        m_folder = folder;
        m_previous = stdfs::current_path();
        stdfs::current_path(m_folder);
    }
    void TearDown() override
    {
        stdfs::current_path(m_previous);
        std::error_code ignored;
        stdfs::remove_all(m_folder, ignored);
        for (const auto& [name, value] : m_saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
    stdfs::path m_folder;
    stdfs::path m_previous;
};

TEST_F(ElsewhereTest, TheRepositoryAndTheSharedFixturesAreFoundFromAnyFolder)
{
    EXPECT_TRUE(stdfs::is_regular_file(testsupport::sourceDir() / "tests/support/SharedFixtures.h"))
        << testsupport::sourceDir();
    EXPECT_TRUE(stdfs::is_directory(testsupport::sourceDir() / "tests/foundation/data"));
    EXPECT_EQ(testsupport::sharedFixturesDir().filename(), "fixtures");
    const std::optional<stdfs::path> fixtures = testsupport::sharedFixtures();
    EXPECT_EQ(fixtures.has_value(), stdfs::is_directory(testsupport::sharedFixturesDir()));
}

} // namespace

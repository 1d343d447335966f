#include "support/Snapshot.h"

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs in a fresh temporary folder (where mismatches are written), with recording off
// whatever the environment says.
class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string folder = (fs::temp_directory_path() / "kestrum-snapshot-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        m_folder = folder;
        m_previousFolder = fs::current_path();
        fs::current_path(m_folder);
        if (const char* record = std::getenv("KESTRUM_RECORD_GOLDENS"))
            m_record = record;
        ::unsetenv("KESTRUM_RECORD_GOLDENS");
    }

    void TearDown() override
    {
        if (m_record)
            ::setenv("KESTRUM_RECORD_GOLDENS", m_record->c_str(), 1);
        else
            ::unsetenv("KESTRUM_RECORD_GOLDENS");
        fs::current_path(m_previousFolder);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    const fs::path& folder() const { return m_folder; }

private:
    fs::path m_folder;
    fs::path m_previousFolder;
    std::optional<std::string> m_record;
};

// 100 × 100 points: a grey field with a blue square, then the change.
gfx::Surface picture(
    const std::function<void(gfx::Context&)>& change = {}, gfx::Size size = { 100, 100 })
{
    gfx::Surface surface(size);
    auto context = surface.context();
    context.setFillColor(gfx::Color::white(0.6));
    context.fillRect({ { 0, 0 }, size });
    context.setFillColor(gfx::Color::blue());
    context.fillRect({ 20, 20, 30, 30 });
    if (change)
        change(context);
    return surface;
}

// Paints `count` single pixels of the first row(s) red.
std::function<void(gfx::Context&)> redPixels(int count)
{
    return [count](gfx::Context& context) {
        context.setFillColor(gfx::Color::red());
        for (int index = 0; index < count; ++index)
            context.fillRect(
                { static_cast<double>(index % 100), static_cast<double>(index / 100), 1, 1 });
    };
}

TEST_F(SnapshotTest, ComparesWithinToleranceAndReportsMismatches)
{
    struct Case {
        const char* name;
        gfx::Surface actual;
        bool matches;
    };
    Case cases[] = {
        { "the same picture", picture(), true },
        { "every pixel a little off", picture([](gfx::Context& context) {
             context.setFillColor(gfx::Color::white(1, 6.0 / 255));
             context.fillRect({ 0, 0, 100, 100 });
         }),
            true },
        { "a few pixels far off (0.4 %)", picture(redPixels(40)), true },
        { "too many pixels far off (1 %)", picture(redPixels(100)), false },
        { "another size", picture({}, { 100, 90 }), false },
    };
    fs::path golden = folder() / "goldens" / "sample.png";
    fs::create_directories(golden.parent_path());
    ASSERT_TRUE(picture().writePng(golden));

    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove(folder() / "sample.actual.png");
        fs::remove(folder() / "sample.diff.png");
        auto result = testsupport::matchesGolden(test.actual, golden);
        EXPECT_EQ(static_cast<bool>(result), test.matches) << result.message();
        EXPECT_EQ(fs::exists(folder() / "sample.actual.png"), !test.matches);
        if (!test.matches) {
            EXPECT_NE(std::string(result.message()).find("sample.actual.png"), std::string::npos);
        }
    }
}

TEST_F(SnapshotTest, DifferenceMarksTheDifferingPixelsRed)
{
    fs::path golden = folder() / "marked.png";
    ASSERT_TRUE(picture().writePng(golden));
    gfx::Surface actual = picture([](gfx::Context& context) {
        context.setFillColor(gfx::Color::green());
        context.fillRect({ 60, 60, 20, 20 });
    });
    ASSERT_FALSE(testsupport::matchesGolden(actual, golden));

    auto diff = gfx::Image::loadPng(folder() / "marked.diff.png");
    ASSERT_TRUE(diff);
    gfx::Surface copy(diff->size());
    copy.context().drawImageAtPoint(*diff, { 0, 0 });
    EXPECT_EQ(copy.pixel(70, 70), (gfx::Pixel { 255, 0, 0, 255 }));
    EXPECT_NE(copy.pixel(10, 10), (gfx::Pixel { 255, 0, 0, 255 }));
}

TEST_F(SnapshotTest, MissingGoldenFailsUnlessRecording)
{
    fs::path golden = folder() / "new" / "fresh.png";
    auto missing = testsupport::matchesGolden(picture(), golden);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(fs::exists(folder() / "fresh.actual.png"));
    EXPECT_FALSE(fs::exists(golden));

    ::setenv("KESTRUM_RECORD_GOLDENS", "1", 1);
    EXPECT_TRUE(testsupport::matchesGolden(picture(redPixels(500)), golden));
    ::unsetenv("KESTRUM_RECORD_GOLDENS");
    EXPECT_TRUE(testsupport::matchesGolden(picture(redPixels(500)), golden));
    EXPECT_FALSE(testsupport::matchesGolden(picture(), golden));
}

} // namespace

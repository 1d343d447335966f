#include "sim/demo/Demo.h"

#include "sim/CommandLine.h"
#include "sim/DeviceSession.h"
#include "sim/TemporaryFolder.h"
#include "sim/demo/TourScripts.h"
#include "support/SharedFixtures.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>

namespace sim {
namespace {

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto folder = TemporaryFolder::make("kestrum-sim-demo");
        ASSERT_TRUE(folder.ok());
        m_folder = *folder;
    }

    std::filesystem::path shots() const { return m_folder->path() / "shots"; }

    // Plays the tour or one chapter on a new device; answers the exit status and keeps the
    // pictures the output lists, as paths under the shots folder.
    int play(std::optional<std::string_view> chapter, double pictureScale = 2)
    {
        auto session = DeviceSession::open({ std::nullopt, std::nullopt, false });
        EXPECT_TRUE(session.ok()) << session.error().message;
        if (!session.ok())
            return -1;
        std::ostringstream out;
        Demo::Options options;
        options.shotsFolder = shots();
        options.pictureScale = pictureScale;
        if (chapter)
            options.chapter = std::string(*chapter);
        int status = Demo::play((*session)->device(), options, out, m_err);

        std::istringstream lines(out.str());
        std::string line;
        bool listed = false;
        while (std::getline(lines, line)) {
            if (line == "The demonstration's pictures are in " + shots().string())
                listed = true;
            else if (listed && line.starts_with("  "))
                m_pictures.insert(line.substr(2));
        }
        EXPECT_TRUE(listed) << out.str();
        return status;
    }

    // Every picture in the shots folder, as paths under it.
    static std::string readBytes(const std::filesystem::path& path)
    {
        std::ifstream stream(path, std::ios::binary);
        return std::string(
            std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    std::set<std::string> picturesOnDisk() const
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(shots())) {
            if (entry.is_regular_file())
                found.insert(entry.path().lexically_relative(shots()).generic_string());
        }
        return found;
    }

    std::ostringstream m_err;
    std::set<std::string> m_pictures;

private:
    std::shared_ptr<TemporaryFolder> m_folder;
};

TEST_F(DemoTest, TheWholeTourPicturesEveryChapterInItsOwnFolder)
{
    ASSERT_EQ(play(std::nullopt), 0) << m_err.str();

    EXPECT_EQ(m_pictures, picturesOnDisk());
    for (const Demo::Chapter& chapter : Demo::chapters()) {
        std::string folder = std::string(chapter.name) + "/";
        EXPECT_TRUE(std::any_of(m_pictures.begin(), m_pictures.end(),
            [&](const std::string& picture) { return picture.starts_with(folder); }))
            << chapter.name << " has no picture";
    }
}

// The README's gallery is what the tour draws now: a change to the tour's pictures fails here
// until scripts/make-gallery makes them again.
TEST_F(DemoTest, TheGalleryIsWhatTheTourDraws)
{
    ASSERT_EQ(play(std::nullopt, 1), 0) << m_err.str();

    const std::filesystem::path gallery = testsupport::sourceDir() / "docs/pictures";
    std::ifstream list(gallery / "gallery.list");
    ASSERT_TRUE(list) << "no " << (gallery / "gallery.list").string();
    std::set<std::string> listed;
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line.starts_with('#'))
            continue;
        std::istringstream fields(line);
        std::string drawn;
        std::string kept;
        ASSERT_TRUE(fields >> drawn >> kept) << line;
        listed.insert(kept);
        EXPECT_TRUE(m_pictures.contains(drawn)) << "the tour draws no " << drawn;
        EXPECT_TRUE(readBytes(shots() / drawn) == readBytes(gallery / kept))
            << "docs/pictures/" << kept << " differs from the tour's " << drawn
            << ": look at it, then run scripts/make-gallery";
    }
    EXPECT_FALSE(listed.empty());
    for (const auto& entry : std::filesystem::directory_iterator(gallery)) {
        if (entry.path().extension() == ".png") {
            EXPECT_TRUE(listed.contains(entry.path().filename().string()))
                << "docs/pictures/" << entry.path().filename().string() << " is in no list";
        }
    }
}

TEST_F(DemoTest, OneChapterStartsWhereTheTourBringsItAndKeepsOnlyItsPictures)
{
    const Demo::Chapter& last = Demo::chapters().back();
    ASSERT_EQ(play(last.name), 0) << m_err.str();

    EXPECT_FALSE(m_pictures.empty());
    EXPECT_EQ(m_pictures, picturesOnDisk());
    for (const std::string& picture : m_pictures)
        EXPECT_TRUE(picture.starts_with(std::string(last.name) + "/")) << picture;
}

TEST(DemoChapters, EachHasOneScriptAndEachScriptIsAChapter)
{
    std::set<std::string_view> named;
    for (const Demo::Chapter& chapter : Demo::chapters()) {
        EXPECT_TRUE(named.insert(chapter.name).second) << chapter.name << " is listed twice";
        EXPECT_TRUE(TourScripts::find(chapter.script)) << chapter.script << " is not compiled in";
    }
    for (const TourScripts::Script& script : TourScripts::all()) {
        EXPECT_TRUE(std::any_of(Demo::chapters().begin(), Demo::chapters().end(),
            [&](const Demo::Chapter& chapter) { return chapter.script == script.file; }))
            << script.file << " is in no chapter";
    }
}

TEST(DemoCommand, ListsTheChaptersAndRefusesAnUnknownOne)
{
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(CommandLine::run({ "demo", "--list" }, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line;
    for (const Demo::Chapter& chapter : Demo::chapters()) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_TRUE(line.starts_with(std::string(chapter.name) + "  ")) << line;
        EXPECT_NE(line.find(chapter.summary), std::string::npos) << line;
    }
    EXPECT_FALSE(std::getline(lines, line)) << "more lines than chapters: " << line;

    out.str({});
    EXPECT_EQ(CommandLine::run({ "demo", "nowhere" }, out, err), 2);
    EXPECT_NE(err.str().find("the tour has no chapter 'nowhere'"), std::string::npos) << err.str();
}

} // namespace
} // namespace sim

#include "sim/Demo.h"

#include "sim/DeviceSession.h"
#include "sim/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace sim {
namespace {

TEST(Demo, PlaysOnANewDeviceAndSaysWhereEveryPictureIs)
{
    auto session = DeviceSession::open({ std::nullopt, std::nullopt, false });
    ASSERT_TRUE(session.ok()) << session.error().message;
    auto folder = TemporaryFolder::make("kestrum-sim-demo");
    ASSERT_TRUE(folder.ok());
    std::filesystem::path shots = (*folder)->path() / "shots";

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(Demo::play((*session)->device(), shots, out, err), 0) << err.str();

    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> pictures;
    bool listed = false;
    while (std::getline(lines, line)) {
        if (line == "The demonstration's pictures are in " + shots.string())
            listed = true;
        else if (listed && line.starts_with("  "))
            pictures.push_back(line.substr(2));
    }
    ASSERT_TRUE(listed) << out.str();
    EXPECT_FALSE(pictures.empty());
    for (const std::string& picture : pictures)
        EXPECT_TRUE(std::filesystem::is_regular_file(shots / picture)) << picture;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shots), {}),
        static_cast<std::ptrdiff_t>(pictures.size()));
}

} // namespace
} // namespace sim

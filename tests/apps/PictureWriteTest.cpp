// The pictures the phone keeps on its disk (icons, the wallpaper) are written whole or not at
// all: a write the disk refuses leaves the old picture and no temporary file, and says so.

#include "apps/ApplicationInstaller.h"
#include "apps/HomeScreenArtwork.h"
#include "apps/HomeScreenData.h"
#include "apps/NewPhone.h"
#include "device/Device.h"
#include "support/DeviceFixture.h"
#include "support/WriteFaults.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::DeviceTest;

class PictureWriteTest : public DeviceTest { };

TEST_F(PictureWriteTest, APictureTheDiskRefusesLeavesTheOldOneWhole)
{
    ASSERT_TRUE(apps::NewPhone::prepare(device()));
    const apps::HomeScreenData& data = apps::HomeScreenData::builtIn();
    const apps::InstalledApplication& first = data.applications.front().installed;

    struct Writer {
        const char* name;
        std::string path;
        std::size_t writesBefore; // whole-file writes the writer makes before the picture
        std::function<foundation::Result<void>()> write;
    };
    const Writer writers[] = {
        { "application icon", first.iconPath(), 0,
            [&] {
                return apps::ApplicationInstaller::writeBundle(
                    device(), first, { gfx::Color::red(), "text:Ab" });
            } },
        { "wallpaper", data.wallpaperPath, data.applications.size() + 2,
            [&] { return apps::NewPhone::prepare(device()); } },
    };
    // A picture of its own, so that what is on the disk tells the old from the new.
    const auto old = apps::HomeScreenArtwork::folderIcon({}).pngBytes();
    ASSERT_TRUE(old);

    for (const Writer& writer : writers) {
        const std::string folder = writer.path.substr(0, writer.path.rfind('/'));
        for (const auto& fault : testsupport::fileWriteFaults()) {
            SCOPED_TRACE(std::string(writer.name) + ", " + fault.name);
            ASSERT_TRUE(fs().writeFileAtomically(writer.path, *old));
            auto before = fs().listDirectory(folder);
            fault.arm(fs().faults(), writer.writesBefore);

            auto written = writer.write();
            ASSERT_FALSE(written);
            EXPECT_NE(written.error().message.find(writer.path), std::string::npos);
            EXPECT_EQ(fs().readFile(writer.path).bytes, *old);
            EXPECT_EQ(fs().listDirectory(folder), before);

            ASSERT_TRUE(writer.write());
            EXPECT_NE(fs().readFile(writer.path).bytes, *old);
        }
    }
}

} // namespace

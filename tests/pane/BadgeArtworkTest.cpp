#include "pane/widgets/BadgeArtwork.h"

#include "support/Snapshot.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using kestrum::BadgeArtwork;

// The bundle ships the badge PNG files under pane/resources/; they must be what the artwork
// paints. KESTRUM_RECORD_GOLDENS=1 writes them again from the paintings (look at them before
// committing).
TEST(BadgeArtworkTest, ShippedBadgesAreTheirPaintings)
{
    for (const auto& picture : BadgeArtwork::pictures()) {
        SCOPED_TRACE(picture.fileName);
        EXPECT_TRUE(testsupport::matchesGolden(kestrum::PaneArtwork::render(picture),
            testsupport::sourceDir() / "pane" / "resources" / picture.fileName));
    }
}

// The rows draw the badges at their own size where the tiles give them frames; both must
// show the same picture, so each image is painted at the size of its frame on a tile.
TEST(BadgeArtworkTest, BadgesHaveTheSizeOfTheirTileFrames)
{
    const std::pair<std::string, gfx::Size> expected[] = {
        { BadgeArtwork::lockBadgeFile, { 29, 29 } },
        { BadgeArtwork::customBadgeFile, { 18, 18 } },
        { BadgeArtwork::warningBadgeFile, { 30, 30 } },
        { BadgeArtwork::plusFile, { 29, 29 } },
    };
    ASSERT_EQ(BadgeArtwork::pictures().size(), std::size(expected));
    for (const auto& [file, size] : expected) {
        SCOPED_TRACE(file);
        bool found = false;
        for (const auto& picture : BadgeArtwork::pictures()) {
            if (picture.fileName != file)
                continue;
            found = true;
            EXPECT_EQ(picture.size.width, size.width);
            EXPECT_EQ(picture.size.height, size.height);
            // Something is painted in the middle of the picture.
            auto surface = kestrum::PaneArtwork::render(picture);
            EXPECT_GT(surface.pixelAt({ size.width / 2, size.height / 2 + 3 }).a, 0);
        }
        EXPECT_TRUE(found);
    }
}

} // namespace

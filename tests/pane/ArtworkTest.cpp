#include "pane/widgets/PaneArtwork.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The bundle ships the PNG files under pane/resources/; they must be what the artwork paints.
// KESTRUM_RECORD_GOLDENS=1 writes them again from the paintings (look at them before
// committing).
TEST(ArtworkTest, ShippedImagesAreTheirPaintings)
{
    for (const auto& picture : kestrum::PaneArtwork::pictures()) {
        SCOPED_TRACE(picture.fileName);
        EXPECT_TRUE(testsupport::matchesGolden(kestrum::PaneArtwork::render(picture),
            testsupport::sourceDir() / "pane" / "resources" / picture.fileName));
    }
}

} // namespace

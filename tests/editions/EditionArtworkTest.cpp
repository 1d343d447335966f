#include "editions/EditionArtwork.h"

#include "support/Snapshot.h"

#include <gtest/gtest.h>

namespace {

// The earlier editions' bundles ship the PNG files under editions/resources/; they must be
// what the artwork paints. KESTRUM_RECORD_GOLDENS=1 writes them again from the paintings (look
// at them before committing).
TEST(EditionArtworkTest, ShippedPicturesAreTheirPaintings)
{
    for (const auto& picture : kestrum::EditionArtwork::pictures()) {
        SCOPED_TRACE(picture.fileName);
        EXPECT_TRUE(testsupport::matchesGolden(kestrum::PaneArtwork::render(picture),
            testsupport::sourceDir() / "editions" / "resources" / picture.fileName));
    }
}

} // namespace

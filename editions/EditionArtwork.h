#pragma once

// The artwork only the earlier editions' bundles hold, painted with the drawing context like
// the pane's (PaneArtwork, BadgeArtwork): the background an iOS 5 folder row draws its icon on.
// The PNG files under editions/resources/ are made from these paintings (the editions'
// artwork test compares them and, with KESTRUM_RECORD_GOLDENS=1, writes them again).

#include "pane/widgets/PaneArtwork.h"

#include <span>

namespace kestrum {

class EditionArtwork {
public:
    static std::span<const PaneArtwork::Picture> pictures();

    // A dark, glassy rounded square with a light rim, the home screen's folder behind a row's
    // icon.
    static void paintFolderBackground(gfx::Context& context, gfx::Size size);
};

} // namespace kestrum

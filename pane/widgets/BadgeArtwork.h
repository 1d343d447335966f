#pragma once

// The badge artwork of the pane bundle, painted with the drawing context: the lock, the
// custom-password key and the warning sign that the application tiles and rows carry, and the
// plus of the custom-password page's "Add New Password" row. The PNG files under
// pane/resources/ are made from these paintings, as the other pane images are from
// PaneArtwork (the badge artwork test compares them and, with KESTRUM_RECORD_GOLDENS=1, writes
// them again).

#include "pane/widgets/PaneArtwork.h"

#include <span>
#include <string>

namespace kestrum {

class BadgeArtwork {
public:
    static constexpr const char* lockBadgeFile = "KestrumLock2.png";
    static constexpr const char* customBadgeFile = "KestrumPassword.png";
    static constexpr const char* warningBadgeFile = "KestrumWarning.png";
    static constexpr const char* plusFile = "KestrumPlus.png";

    // Where the file of that name lies in the bundle folder of the current process's edition.
    static std::string devicePath(const char* fileName);

    // Drawn with PaneArtwork::render, like the other pictures of the bundle.
    static std::span<const PaneArtwork::Picture> pictures();

    // A gold padlock with a dark outline, readable over any icon.
    static void paintLockBadge(gfx::Context& context, gfx::Size size);
    // A white key on a blue disc.
    static void paintCustomBadge(gfx::Context& context, gfx::Size size);
    // A yellow warning triangle with an exclamation mark.
    static void paintWarningBadge(gfx::Context& context, gfx::Size size);
    // A white plus on a green disc.
    static void paintPlus(gfx::Context& context, gfx::Size size);
};

} // namespace kestrum

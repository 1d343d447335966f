#pragma once

// The pictures the camera stand-in takes and its viewfinder: a small landscape (sky, sun, hills)
// painted with the drawing context. The number of the picture moves the sun and tints the sky,
// so each picture differs from the one before and the same number paints the same pixels on
// every machine.

#include "foundation/Value.h"
#include "gfx/Geometry.h"
#include "gfx/Surface.h"

#include <optional>

namespace apps {

class CameraArtwork {
public:
    static gfx::Surface photo(gfx::Size size, int number);
    // The same picture as the bytes of a PNG file, for a whole-file write; nothing when it
    // cannot be encoded.
    static std::optional<foundation::Data> photoPng(gfx::Size size, int number);
};

} // namespace apps

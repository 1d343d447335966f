#pragma once

// What the tiles made in one page load share (AppTileGrid makes it for each lay-out): the
// settings they ask about, read once when the first tile asks, and the badge pictures, decoded
// once. A tile answers its first questions from it while it is made; asked again later, it reads
// the file itself.

#include "pane/model/TileSettings.h"
#include "pane/widgets/TileBadges.h"

#include <optional>

namespace kestrum {

class TilePageLoad {
public:
    const TileSettings& settings()
    {
        if (!m_settings)
            m_settings = TileSettings::read();
        return *m_settings;
    }
    TileBadges& badges() { return m_badges; }

private:
    std::optional<TileSettings> m_settings;
    TileBadges m_badges;
};

} // namespace kestrum

#include "ui/render/ProgressViewPainter.h"

#include "ui/ProgressView.h"
#include "ui/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace ui::render {

void ProgressViewPainter::paint(gfx::Context& context, View& view, gfx::Rect bounds) const
{
    auto& bar = static_cast<ProgressView&>(view);
    bool barStyle = bar.style() == ProgressViewStyle::Bar;
    double height = std::min(9.0, bounds.height());
    gfx::Rect track { bounds.minX() + 0.5,
        bounds.minY() + std::round((bounds.height() - height) / 2) + 0.5, bounds.width() - 1,
        height - 1 };
    if (track.isEmpty())
        return;
    Shapes::Corners round = Shapes::Corners::all(track.height() / 2);

    context.beginPath();
    Shapes::addRoundedRect(context, track, round);
    if (barStyle)
        Shapes::fillVertical(context, track, { gfx::Color::white(0.45), gfx::Color::white(0.60) });
    else
        Shapes::fillVertical(context, track, { gfx::Color::white(0.80), gfx::Color::white(0.97) });

    double filled = track.width() * std::clamp(bar.progress(), 0.0, 1.0);
    if (filled > 0) {
        // The fill keeps the round end of a full bar even when it is short.
        gfx::Rect fill { track.minX(), track.minY(), std::max(filled, track.height()),
            track.height() };
        auto clip = context.saveState();
        context.beginPath();
        Shapes::addRoundedRect(context, track, round);
        context.clip();
        context.beginPath();
        Shapes::addRoundedRect(context, fill, round);
        if (barStyle)
            Shapes::fillVertical(context, fill, { gfx::Color::white(), gfx::Color::white(0.85) });
        else
            Shapes::fillVertical(context, fill,
                { gfx::Color::rgb(0.38, 0.62, 0.97), gfx::Color::rgb(0.10, 0.38, 0.86) });
    }

    auto scope = context.saveState();
    context.setStrokeColor(barStyle ? gfx::Color::white(0.25) : gfx::Color::white(0.50));
    context.beginPath();
    Shapes::addRoundedRect(context, track, round);
    context.strokePath();
}

} // namespace ui::render

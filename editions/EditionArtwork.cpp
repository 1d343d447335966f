#include "editions/EditionArtwork.h"

#include "gfx/Context.h"
#include "pane/widgets/AppCell.h"

namespace kestrum {

std::span<const PaneArtwork::Picture> EditionArtwork::pictures()
{
    static constexpr PaneArtwork::Picture all[] = {
        { AppCell::folderBackgroundFile, { AppCell::iconSide, AppCell::iconSide },
            &EditionArtwork::paintFolderBackground },
    };
    return all;
}

void EditionArtwork::paintFolderBackground(gfx::Context& context, gfx::Size size)
{
    using gfx::Color;
    gfx::Rect square { 0.5, 0.5, size.width - 1, size.height - 1 };
    double radius = size.width * 0.22;

    // The square's glass: dark grey, lighter at the top.
    {
        auto scope = context.saveState();
        context.beginPath();
        context.addRoundedRect(square, radius);
        context.clip();
        context.drawLinearGradient({ { { Color::rgb(0.42, 0.44, 0.48, 0.95), 0 },
                                       { Color::rgb(0.16, 0.17, 0.2, 0.95), 1 } } },
            { 0, square.minY() }, { 0, square.maxY() },
            gfx::GradientDrawingOptions::DrawsBeforeStart
                | gfx::GradientDrawingOptions::DrawsAfterEnd);
        // The inner shadow along the top edge, where the icon sinks into the folder.
        context.setFillColor(Color::white(0, 0.35));
        context.fillRect({ square.minX(), square.minY(), square.width(), 2 });
    }

    // A thin light rim all round.
    context.setLineWidth(1);
    context.setStrokeColor(Color::white(1, 0.55));
    context.beginPath();
    context.addRoundedRect(square, radius);
    context.strokePath();
}

} // namespace kestrum

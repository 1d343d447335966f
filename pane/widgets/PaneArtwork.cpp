/*
 * Paints the pane's images from shapes, gradients and text. The picture table ties each file name
 * to a size and a painter, and render runs that painter on a new surface of the same size. The
 * splash and the settings icon share two helpers, one that fills a path with a vertical gradient
 * and one that builds the padlock. Shapes are painted from back to front, so the order of the
 * calls decides what covers what.
 */
#include "pane/widgets/PaneArtwork.h"

#include "gfx/Context.h"

namespace kestrum {

namespace {

using gfx::Color;

// Carries the end colours on past both end points, so a shape that reaches beyond the gradient's
// span is still filled.
constexpr gfx::GradientDrawingOptions extended
    = gfx::GradientDrawingOptions::DrawsBeforeStart | gfx::GradientDrawingOptions::DrawsAfterEnd;

// Fills the current path with a vertical gradient from top to bottom colour over the span.
void fillVertical(
    gfx::Context& context, double top, double bottom, Color topColor, Color bottomColor)
{
    // The clip to the caller's path ends with this scope; otherwise it would confine everything
    // drawn afterwards.
    auto scope = context.saveState();
    context.clip();
    context.drawLinearGradient(
        { { { topColor, 0 }, { bottomColor, 1 } } }, { 0, top }, { 0, bottom }, extended);
}

// A padlock centred on centreX whose body spans the rectangle; the shackle rises above it.
void paintPadlock(gfx::Context& context, double centreX, gfx::Rect body, double shackleWidth,
    double shackleThickness, double cornerRadius, Color bodyTop, Color bodyBottom, Color keyhole)
{
    double shackleLeft = centreX - shackleWidth / 2;
    double shackleRight = centreX + shackleWidth / 2;
    // For the splash, a body top of 200 and a shackle width of 74 give 200 - 70.3 = 129.7.
    double shackleTop = body.minY() - shackleWidth * 0.95;
    {
        auto scope = context.saveState();
        context.setLineWidth(shackleThickness);
        context.setStrokeColor(Color::white(0.82));
        context.beginPath();
        // The legs end 2 points inside the body, which is painted afterwards and covers their
        // ends.
        context.moveTo(shackleLeft, body.minY() + 2);
        // Each arc rounds one upper corner with a radius of half the shackle width, so the two
        // meet at centreX and form a half circle.
        context.addArcToPoint(shackleLeft, shackleTop, centreX, shackleTop, shackleWidth / 2);
        context.addArcToPoint(
            shackleRight, shackleTop, shackleRight, body.minY(), shackleWidth / 2);
        context.addLineTo(shackleRight, body.minY() + 2);
        context.strokePath();
    }

    context.beginPath();
    context.addRoundedRect(body, cornerRadius);
    fillVertical(context, body.minY(), body.maxY(), bodyTop, bodyBottom);

    // The keyhole is a disc with a slot hanging from its centre. In the splash body, 116 by 92,
    // the disc has a radius of about 10.4 and the slot ends 72% of the way down.
    double hole = body.width() * 0.09;
    double holeY = body.minY() + body.height() * 0.42;
    context.setFillColor(keyhole);
    context.fillEllipseInRect({ centreX - hole, holeY - hole, 2 * hole, 2 * hole });
    context.fillRect({ centreX - hole * 0.45, holeY, hole * 0.9, body.height() * 0.3 });
}

} // namespace

std::span<const PaneArtwork::Picture> PaneArtwork::pictures()
{
    // Static, because the span handed out only points at this array.
    static constexpr Picture all[] = {
        { "BackImage.png", { 35, 35 }, &PaneArtwork::paintBackButton },
        { "KestrumProMainImage.png", { 320, 505 }, &PaneArtwork::paintSplash },
        { "KestrumProSettingsIcon.png", { 29, 29 }, &PaneArtwork::paintSettingsIcon },
    };
    return all;
}

gfx::Surface PaneArtwork::render(const Picture& picture)
{
    gfx::Surface surface(picture.size);
    gfx::Context context = surface.context();
    picture.paint(context, picture.size);
    return surface;
}

void PaneArtwork::paintSplash(gfx::Context& context, gfx::Size size)
{
    // The field and the horizontal centring follow the size, but the heights of the glow, lock and
    // texts are fixed for the 505-point picture.
    double width = size.width;
    double height = size.height;
    double centreX = width / 2;

    // A night-blue field, lighter towards the top.
    context.beginPath();
    context.addRect({ 0, 0, width, height });
    fillVertical(context, 0, height, Color::rgb(0.09, 0.16, 0.34), Color::rgb(0.01, 0.02, 0.06));

    // A soft glow behind the padlock, in rings of light.
    for (int ring = 0; ring < 6; ++ring) {
        // The radii shrink from 150 to 40 in steps of 22. The faint discs overlap, so the glow is
        // strongest in the middle.
        double radius = 150 - ring * 22;
        context.setFillColor(Color::rgb(0.45, 0.6, 1.0, 0.045));
        context.fillEllipseInRect({ centreX - radius, 215 - radius, 2 * radius, 2 * radius });
    }

    paintPadlock(context, centreX, { centreX - 58, 200, 116, 92 }, 74, 15, 14,
        Color::rgb(0.62, 0.76, 1.0), Color::rgb(0.18, 0.32, 0.72), Color::rgb(0.03, 0.06, 0.16));

    // A thin line under the lock, then the name.
    context.setFillColor(Color::white(1, 0.25));
    context.fillRect({ centreX - 90, 322, 180, 1 });

    context.setFillColor(Color::white(1));
    context.drawText("Kestrum Pro", { 0, 338, width, 44 }, gfx::Font::boldSystem(36),
        gfx::TextAlignment::Center);
    context.setFillColor(Color::white(0.72));
    context.drawText("Your applications, under lock", { 0, 386, width, 24 }, gfx::Font::system(16),
        gfx::TextAlignment::Center);
}

void PaneArtwork::paintBackButton(gfx::Context& context, gfx::Size size)
{
    // Inset by 2 points, because half of the 2-point outline falls outside the disc's edge.
    gfx::Rect disc { 2, 2, size.width - 4, size.height - 4 };
    context.setFillColor(Color::white(0, 0.55));
    context.fillEllipseInRect(disc);
    context.setLineWidth(2);
    context.setStrokeColor(Color::white(0.9));
    context.strokeEllipseInRect(disc);

    // A chevron pointing left.
    double midY = size.height / 2;
    context.setLineWidth(3.5);
    context.beginPath();
    // At 35 by 35 the strokes run from (20.3, 10) to the tip at (13.3, 17.5) and back to (20.3,
    // 25).
    context.moveTo(size.width * 0.58, midY - 7.5);
    context.addLineTo(size.width * 0.38, midY);
    context.addLineTo(size.width * 0.58, midY + 7.5);
    context.strokePath();
}

void PaneArtwork::paintSettingsIcon(gfx::Context& context, gfx::Size size)
{
    double width = size.width;
    double height = size.height;
    {
        auto scope = context.saveState();
        context.beginPath();
        context.addRoundedRect({ 0, 0, width, height }, 6);
        fillVertical(context, 0, height, Color::rgb(0.3, 0.48, 0.9), Color::rgb(0.06, 0.13, 0.42));
    }
    // The shackle's centre line peaks at 13 - 9 * 0.95 = 4.45, so even with its thickness of 2.5
    // it stays inside the tile.
    paintPadlock(context, width / 2, { width / 2 - 7, 13, 14, 11 }, 9, 2.5, 2.5, Color::white(1),
        Color::white(0.82), Color::rgb(0.06, 0.13, 0.42));
}

} // namespace kestrum

/*
 * Paints the small badge pictures in code and gives the path under which a badge file lies in the
 * pane's bundle folder. The picture table ties each file name to a size and a painter, and the
 * tile code loads badges by the same file names. The painters work from back to front: a flat
 * shape that casts the shadow, a gradient clipped to that shape, then the outline or symbol.
 * Shadows and clips are confined to saved states, but colours and line widths stay changed in the
 * context afterwards.
 */
#include "pane/widgets/BadgeArtwork.h"

#include "gfx/Context.h"
#include "pane/model/PaneEdition.h"

namespace kestrum {

namespace {

using gfx::Color;

// Fills the current path with a vertical gradient over the span and consumes the path.
void fillPathVertically(
    gfx::Context& context, double top, double bottom, Color topColor, Color bottomColor)
{
    // Clipping only ever narrows the drawing area, so the saved state is what lets later drawing
    // reach outside this path again.
    auto scope = context.saveState();
    context.clip();
    context.drawLinearGradient({ { { topColor, 0 }, { bottomColor, 1 } } }, { 0, top },
        { 0, bottom },
        gfx::GradientDrawingOptions::DrawsBeforeStart | gfx::GradientDrawingOptions::DrawsAfterEnd);
}

// A disc filling the rectangle with a vertical gradient and a white ring, the ground of the
// round badges.
void paintRingedDisc(gfx::Context& context, gfx::Rect disc, Color top, Color bottom)
{
    {
        // The flat disc is there to cast the shadow: the gradient is clipped to the disc and could
        // not draw one outside it. The scope ends the shadow before the gradient and the ring are
        // drawn.
        auto scope = context.saveState();
        context.setShadow({ 0, 1 }, 1.5, Color::white(0, 0.5));
        context.setFillColor(bottom);
        context.fillEllipseInRect(disc);
    }
    context.beginPath();
    context.addEllipseInRect(disc);
    fillPathVertically(context, disc.minY(), disc.maxY(), top, bottom);
    context.setLineWidth(1.5);
    context.setStrokeColor(Color::white(1));
    // A stroke is centred on its path, so an inset of half the 1.5 line width keeps the ring's
    // outer edge on the disc's edge.
    context.strokeEllipseInRect(disc.inset(0.75, 0.75));
}

} // namespace

std::string BadgeArtwork::devicePath(const char* fileName)
{
    return PaneEdition::currentBundleFolder() + "/" + fileName;
}

std::span<const PaneArtwork::Picture> BadgeArtwork::pictures()
{
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static constexpr PaneArtwork::Picture all[] = {
        { lockBadgeFile, { 29, 29 }, &BadgeArtwork::paintLockBadge },
        { customBadgeFile, { 18, 18 }, &BadgeArtwork::paintCustomBadge },
        { plusFile, { 29, 29 }, &BadgeArtwork::paintPlus },
        { warningBadgeFile, { 30, 30 }, &BadgeArtwork::paintWarningBadge },
    };
    return all;
}

void BadgeArtwork::paintLockBadge(gfx::Context& context, gfx::Size size)
{
    double centreX = size.width / 2;
    // At 29 by 29 the body spans x 5 to 24 and y 12.47 to 26.1, and the shackle rises 8 points
    // above it, to 4.47.
    gfx::Rect body { centreX - 9.5, size.height * 0.43, 19, size.height * 0.47 };
    double shackleHalf = 5.5;
    double shackleTop = body.minY() - 8;
    Color outline = Color::rgb(0.3, 0.18, 0.0);

    // The shackle: a dark stroke under a lighter one, so it shows on light and dark icons.
    auto strokeShackle = [&](double width, Color color) {
        auto scope = context.saveState();
        context.setLineWidth(width);
        context.setStrokeColor(color);
        context.beginPath();
        // The legs reach 1 point into the body, which is painted later and covers their ends, so
        // no gap shows at the joint.
        context.moveTo(centreX - shackleHalf, body.minY() + 1);
        context.addArcToPoint(centreX - shackleHalf, shackleTop, centreX, shackleTop, shackleHalf);
        context.addArcToPoint(
            centreX + shackleHalf, shackleTop, centreX + shackleHalf, body.minY(), shackleHalf);
        context.addLineTo(centreX + shackleHalf, body.minY() + 1);
        context.strokePath();
    };
    {
        auto scope = context.saveState();
        context.setShadow({ 0, 1 }, 1.5, Color::white(0, 0.6));
        strokeShackle(4.5, outline);
    }
    // 2.5 over 4.5 leaves 1 point of the dark stroke showing on each side.
    strokeShackle(2.5, Color::white(0.88));

    {
        auto scope = context.saveState();
        context.setShadow({ 0, 1 }, 1.5, Color::white(0, 0.6));
        context.setFillColor(outline);
        context.beginPath();
        context.addRoundedRect(body, 3);
        context.fillPath();
    }
    context.beginPath();
    // The inset leaves a 1 point rim of the dark body as its outline.
    context.addRoundedRect(body.inset(1, 1), 2.5);
    fillPathVertically(context, body.minY(), body.maxY(), Color::rgb(1.0, 0.88, 0.4),
        Color::rgb(0.86, 0.56, 0.05));

    // The keyhole.
    double holeY = body.minY() + body.height() * 0.42;
    context.setFillColor(outline);
    context.fillEllipseInRect({ centreX - 2, holeY - 2, 4, 4 });
    context.fillRect({ centreX - 0.9, holeY, 1.8, body.height() * 0.32 });
}

void BadgeArtwork::paintCustomBadge(gfx::Context& context, gfx::Size size)
{
    gfx::Rect disc { 1, 1, size.width - 2, size.height - 2 };
    paintRingedDisc(context, disc, Color::rgb(0.4, 0.65, 1.0), Color::rgb(0.04, 0.24, 0.74));

    // A key lying across the disc: a ring, a shaft and two teeth.
    double midY = size.height / 2;
    context.setStrokeColor(Color::white(1));
    context.setLineWidth(1.6);
    // The ring ends at x 3.9 + 4.8 = 8.7, exactly where the shaft starts. These x values are
    // fixed, so the key does not scale with the size as the disc does.
    context.strokeEllipseInRect({ 3.9, midY - 2.4, 4.8, 4.8 });
    context.beginPath();
    context.moveTo(8.7, midY);
    context.addLineTo(14, midY);
    context.moveTo(11.6, midY);
    context.addLineTo(11.6, midY + 2.4);
    context.moveTo(13.6, midY);
    context.addLineTo(13.6, midY + 2);
    context.strokePath();
}

void BadgeArtwork::paintWarningBadge(gfx::Context& context, gfx::Size size)
{
    double centreX = size.width / 2;
    double top = 3;
    double bottom = size.height - 4;
    double left = 2;
    double right = size.width - 2;
    auto addTriangle = [&] {
        context.beginPath();
        // Starts in the middle of the bottom edge, so that all three corners can be rounded as
        // arcs between straight edges.
        context.moveTo(centreX, bottom);
        context.addArcToPoint(left, bottom, centreX, top, 2.5);
        context.addArcToPoint(centreX, top, right, bottom, 2.5);
        context.addArcToPoint(right, bottom, centreX, bottom, 2.5);
        context.closePath();
    };
    {
        auto scope = context.saveState();
        context.setShadow({ 0, 1 }, 1.5, Color::white(0, 0.6));
        context.setFillColor(Color::rgb(0.98, 0.7, 0.05));
        addTriangle();
        context.fillPath();
    }
    // Filling, clipping and stroking each use up the current path, so the triangle is added anew
    // for every pass.
    addTriangle();
    fillPathVertically(
        context, top, bottom, Color::rgb(1.0, 0.93, 0.35), Color::rgb(0.98, 0.68, 0.04));
    context.setLineWidth(1.2);
    context.setStrokeColor(Color::rgb(0.42, 0.26, 0.0));
    addTriangle();
    context.strokePath();

    // The exclamation mark.
    context.setFillColor(Color::white(0.1));
    context.beginPath();
    // At 30 by 30 the bar runs from y 10 to 19.5 and the dot from 20.5 to 24.1, which leaves a 1
    // point gap between them.
    context.addRoundedRect({ centreX - 1.6, top + 7, 3.2, 9.5 }, 1.6);
    context.fillPath();
    context.fillEllipseInRect({ centreX - 1.8, bottom - 5.5, 3.6, 3.6 });
}

void BadgeArtwork::paintPlus(gfx::Context& context, gfx::Size size)
{
    gfx::Rect disc { 1.5, 1.5, size.width - 3, size.height - 3 };
    paintRingedDisc(context, disc, Color::rgb(0.5, 0.88, 0.4), Color::rgb(0.08, 0.52, 0.1));

    gfx::Point centre = disc.center();
    // At 29 by 29 the disc is 26 wide, so an arm is 7.02 and each bar 14.04 long, centred on the
    // disc.
    double arm = disc.width() * 0.27;
    double thickness = 3.4;
    context.setFillColor(Color::white(1));
    context.fillRect({ centre.x - arm, centre.y - thickness / 2, 2 * arm, thickness });
    context.fillRect({ centre.x - thickness / 2, centre.y - arm, thickness, 2 * arm });
}

} // namespace kestrum

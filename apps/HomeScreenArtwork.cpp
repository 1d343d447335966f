/*
 * Draws icons, folder pictures and the wallpaper with vector shapes, and picks a look for
 * applications that bring none. A look is a colour and a glyph, and the glyph is either the name
 * of a shape or a prefixed text; lookFor makes the second kind and paintGlyph tells them apart.
 * Shapes are measured from the centre and half width of their box, so they scale with it. The
 * small helpers draw with the context's current colours, which the caller sets first.
 */
#include "apps/HomeScreenArtwork.h"

#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Gradient.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace apps {

namespace {

using gfx::Color;

// Both options let the end colours run on past the gradient's ends, so no part of the clip stays
// unpainted.
constexpr gfx::GradientDrawingOptions extended
    = gfx::GradientDrawingOptions::DrawsBeforeStart | gfx::GradientDrawingOptions::DrawsAfterEnd;

constexpr std::string_view textPrefix = "text:";

// Each name here has a branch in paintGlyph, and the two must be kept in step: a name without a
// branch paints nothing.
constexpr std::string_view shapes[] = { "gear", "lens", "flower", "envelope", "handset", "bubble",
    "compass", "note", "lines", "pin", "sun", "clock", "needle", "wave" };

Color lighter(Color color, double amount)
{
    // Each channel goes the given part of its way to 1: 0.4 with amount 0.25 becomes 0.55. Alpha
    // is kept.
    return { color.r + (1 - color.r) * amount, color.g + (1 - color.g) * amount,
        color.b + (1 - color.b) * amount, color.a };
}

void fillVertical(gfx::Context& context, gfx::Rect box, Color top, Color bottom)
{
    // The path must be built by the caller, because clip takes the current one; the box only sets
    // where the gradient starts and ends. The saved state ends the clip on return, or later
    // drawing would be cut to it too.
    auto scope = context.saveState();
    context.clip();
    context.drawLinearGradient(
        { { { top, 0 }, { bottom, 1 } } }, { 0, box.minY() }, { 0, box.maxY() }, extended);
}

gfx::Rect inset(gfx::Rect box, double by)
{
    // The margin is taken from both sides, hence twice from the width and height.
    return { box.x() + by, box.y() + by, box.width() - 2 * by, box.height() - 2 * by };
}

gfx::Rect circle(gfx::Point centre, double radius)
{
    return { centre.x - radius, centre.y - radius, 2 * radius, 2 * radius };
}

// A ring: the circle stroked.
void ring(gfx::Context& context, gfx::Point centre, double radius, double width)
{
    context.setLineWidth(width);
    context.strokeEllipseInRect(circle(centre, radius));
}

void line(gfx::Context& context, gfx::Point from, gfx::Point to, double width)
{
    // The width stays set in the context after the call.
    context.setLineWidth(width);
    context.beginPath();
    context.moveTo(from.x, from.y);
    context.addLineTo(to.x, to.y);
    context.strokePath();
}

} // namespace

std::span<const std::string_view> HomeScreenArtwork::shapeGlyphs()
{
    return shapes;
}

// Colours and line widths set here are not restored, so a caller that goes on drawing must set its
// own.
void HomeScreenArtwork::paintGlyph(gfx::Context& context, std::string_view glyph, gfx::Rect box)
{
    const Color ink = Color::white();
    context.setFillColor(ink);
    context.setStrokeColor(ink);
    const gfx::Point c { box.midX(), box.minY() + box.height() / 2 };
    const double r = box.width() / 2;

    if (glyph.starts_with(textPrefix)) {
        std::string_view text = glyph.substr(textPrefix.size());
        // Text longer than one byte gets a smaller font to fit the box.
        double size = text.size() > 1 ? r * 0.95 : r * 1.3;
        gfx::Font font = gfx::Font::boldSystem(size);
        double height = context.measureText(text, font).height;
        // The measured height centres the text vertically; the alignment does so across.
        context.drawText(text, { box.x(), c.y - height / 2, box.width(), height }, font,
            gfx::TextAlignment::Center, gfx::LineBreakMode::Clip);
        return;
    }
    if (glyph == "gear") {
        // Eight thick spokes, 45 degrees apart, reach 0.9 r. The disc of 0.65 r then covers their
        // inner parts, leaving teeth 0.25 r long, and the grey hub goes on top.
        for (int tooth = 0; tooth < 8; ++tooth) {
            double angle = tooth * std::numbers::pi / 4;
            line(context, c, { c.x + std::cos(angle) * r * 0.9, c.y + std::sin(angle) * r * 0.9 },
                r * 0.3);
        }
        context.fillEllipseInRect(circle(c, r * 0.65));
        context.setFillColor(Color::white(0.35));
        context.fillEllipseInRect(circle(c, r * 0.28));
    } else if (glyph == "lens") {
        context.beginPath();
        context.addRoundedRect({ box.x(), c.y - r * 0.6, box.width(), r * 1.3 }, r * 0.2);
        context.fillPath();
        // A dark ring, since the white ink would vanish on the white body.
        context.setStrokeColor(Color::white(0.2));
        ring(context, c, r * 0.42, r * 0.18);
    } else if (glyph == "flower") {
        // Six petals, 60 degrees apart, each a sixth further round the hues. Their centres lie 0.5
        // r apart and their radius is 0.42 r, so neighbours overlap, and the slight transparency
        // lets that show.
        for (int petal = 0; petal < 6; ++petal) {
            double angle = petal * std::numbers::pi / 3;
            context.setFillColor(Color::hsb(petal / 6.0, 0.5, 1.0, 0.9));
            context.fillEllipseInRect(circle(
                { c.x + std::cos(angle) * r * 0.5, c.y + std::sin(angle) * r * 0.5 }, r * 0.42));
        }
        context.setFillColor(ink);
        context.fillEllipseInRect(circle(c, r * 0.25));
    } else if (glyph == "envelope") {
        gfx::Rect body { box.x(), c.y - r * 0.6, box.width(), r * 1.2 };
        context.fillRect(body);
        // The flap is a grey V from the upper corners to just below the middle.
        context.setStrokeColor(Color::white(0.55));
        context.setLineWidth(r * 0.1);
        context.beginPath();
        context.moveTo(body.minX(), body.minY());
        context.addLineTo(c.x, c.y + r * 0.1);
        context.addLineTo(body.maxX(), body.minY());
        context.strokePath();
    } else if (glyph == "handset") {
        context.setLineWidth(r * 0.35);
        context.beginPath();
        context.moveTo(c.x - r * 0.7, c.y - r * 0.5);
        // The arc rounds the lower left corner: with radius 0.6 r the upright ends at c.y + 0.1 r
        // and the curve meets the bottom line at c.x - 0.1 r.
        context.addArcToPoint(c.x - r * 0.7, c.y + r * 0.7, c.x + r * 0.5, c.y + r * 0.7, r * 0.6);
        context.addLineTo(c.x + r * 0.7, c.y + r * 0.7);
        context.strokePath();
    } else if (glyph == "bubble") {
        context.fillEllipseInRect({ box.x(), c.y - r * 0.75, box.width(), r * 1.4 });
        context.beginPath();
        // Two corners of the tail lie inside the ellipse, so no gap shows between them; the third
        // is the tip.
        context.moveTo(c.x - r * 0.5, c.y + r * 0.4);
        context.addLineTo(c.x - r * 0.8, c.y + r * 0.9);
        context.addLineTo(c.x - r * 0.1, c.y + r * 0.6);
        context.closePath();
        context.fillPath();
    } else if (glyph == "compass" || glyph == "needle") {
        // Both names share the ring and the slanted diamond, and only the fill differs. The tips
        // lie about 0.78 r from the centre, just within the ring's inner edge at 0.79 r.
        ring(context, c, r * 0.85, r * 0.12);
        context.beginPath();
        context.moveTo(c.x + r * 0.55, c.y - r * 0.55);
        context.addLineTo(c.x + r * 0.12, c.y + r * 0.12);
        context.addLineTo(c.x - r * 0.55, c.y + r * 0.55);
        context.addLineTo(c.x - r * 0.12, c.y - r * 0.12);
        context.closePath();
        if (glyph == "needle")
            context.setFillColor(Color::rgb(1, 0.3, 0.3));
        context.fillPath();
    } else if (glyph == "note") {
        context.fillEllipseInRect(circle({ c.x - r * 0.35, c.y + r * 0.5 }, r * 0.3));
        // The stem overlaps the right edge of the head, which ends at c.x - 0.05 r, so the two
        // join.
        line(context, { c.x - r * 0.08, c.y + r * 0.5 }, { c.x - r * 0.08, c.y - r * 0.8 },
            r * 0.14);
        line(context, { c.x - r * 0.08, c.y - r * 0.75 }, { c.x + r * 0.55, c.y - r * 0.45 },
            r * 0.2);
    } else if (glyph == "lines") {
        context.setStrokeColor(Color::white(0.35));
        for (int row = 0; row < 4; ++row) {
            // The rows fall at -0.6, -0.2, 0.2 and 0.6 r, even about the centre.
            double y = c.y - r * 0.6 + row * r * 0.4;
            line(context, { box.minX(), y }, { box.maxX(), y }, r * 0.08);
        }
    } else if (glyph == "pin") {
        context.fillEllipseInRect(circle({ c.x, c.y - r * 0.3 }, r * 0.5));
        context.beginPath();
        // The triangle's upper corners lie about 0.49 r from the disc's centre, just inside its
        // radius of 0.5 r, so the outlines meet without a step.
        context.moveTo(c.x - r * 0.45, c.y - r * 0.1);
        context.addLineTo(c.x, c.y + r * 0.9);
        context.addLineTo(c.x + r * 0.45, c.y - r * 0.1);
        context.closePath();
        context.fillPath();
    } else if (glyph == "sun") {
        context.setFillColor(Color::rgb(1, 0.85, 0.2));
        context.setStrokeColor(Color::rgb(1, 0.85, 0.2));
        for (int ray = 0; ray < 12; ++ray) {
            double angle = ray * std::numbers::pi / 6;
            line(context, c, { c.x + std::cos(angle) * r, c.y + std::sin(angle) * r }, r * 0.1);
        }
        // The disc comes last and hides where the twelve rays cross.
        context.fillEllipseInRect(circle(c, r * 0.5));
    } else if (glyph == "clock") {
        context.fillEllipseInRect(circle(c, r * 0.9));
        // The hands are black to show on the white face.
        context.setStrokeColor(Color::black());
        line(context, c, { c.x, c.y - r * 0.6 }, r * 0.1);
        line(context, c, { c.x + r * 0.45, c.y + r * 0.1 }, r * 0.1);
    } else if (glyph == "wave") {
        for (int bar = 0; bar < 7; ++bar) {
            // The half height stays between 0.3 r and r; bar 0 gets about 0.57 r. Each bar stands
            // in the middle of one of seven equal columns, hence the added fourteenth of the
            // width.
            double height = r * (0.3 + 0.7 * std::abs(std::sin(bar * 1.3 + 0.4)));
            double x = box.minX() + bar * box.width() / 7 + box.width() / 14;
            line(context, { x, c.y - height }, { x, c.y + height }, r * 0.14);
        }
    }
}

gfx::Surface HomeScreenArtwork::applicationIcon(const IconLook& look)
{
    gfx::Surface surface({ iconSize, iconSize });
    gfx::Context context = surface.context();
    const gfx::Rect square { 0, 0, iconSize, iconSize };
    // This path is what fillVertical clips to, giving the rounded corners; outside them the
    // surface is left unpainted.
    context.beginPath();
    context.addRoundedRect(square, iconSize * 0.18);
    fillVertical(context, square, lighter(look.color, 0.25), look.color);
    // The gloss across the top half.
    context.beginPath();
    context.addRoundedRect({ 0, 0, iconSize, iconSize / 2 }, iconSize * 0.18);
    context.setFillColor(Color::white(1, 0.12));
    context.fillPath();
    // The glyph comes after the gloss so that it isn't veiled. An inset of 0.2 on each side leaves
    // it 0.6 of the icon's width.
    paintGlyph(context, look.glyph, inset(square, iconSize * 0.2));
    return surface;
}

gfx::Surface HomeScreenArtwork::folderIcon(std::span<const gfx::Image> memberIcons)
{
    gfx::Surface surface({ iconSize, iconSize });
    gfx::Context context = surface.context();
    context.beginPath();
    context.addRoundedRect({ 0, 0, iconSize, iconSize }, iconSize * 0.18);
    context.setFillColor(Color::white(0.85, 0.45));
    context.fillPath();
    // A grid of three by three: index 5 lands in column 2, row 1. A picture takes 0.72 of its cell
    // and is centred by half the rest. Members past the ninth are left out, and an empty folder
    // shows just the plate.
    const double cell = iconSize / 3;
    const double small = cell * 0.72;
    std::size_t count = std::min<std::size_t>(memberIcons.size(), 9);
    for (std::size_t index = 0; index < count; ++index) {
        double x = (index % 3) * cell + (cell - small) / 2;
        double y = (index / 3) * cell + (cell - small) / 2;
        context.drawImage(memberIcons[index], { x, y, small, small });
    }
    return surface;
}

gfx::Surface HomeScreenArtwork::wallpaper(gfx::Size size)
{
    gfx::Surface surface(size);
    gfx::Context context = surface.context();
    const gfx::Rect all { 0, 0, size.width, size.height };
    context.beginPath();
    context.addRect(all);
    fillVertical(context, all, Color::rgb(0.12, 0.2, 0.45), Color::rgb(0.45, 0.2, 0.4));
    // Soft rings of light, placed by a fixed rule so every machine paints the same picture.
    for (int index = 0; index < 9; ++index) {
        // The remainder folds centres back into the picture: at a width of 320, index 3 gives 331
        // and so 11. Radii repeat as 30, 52, 74 and 96, and circles may run over the edge.
        double x = std::fmod(index * 97.0 + 40, size.width);
        double y = std::fmod(index * 151.0 + 60, size.height);
        double radius = 30 + (index % 4) * 22;
        context.setFillColor(Color::hsb(0.55 + index * 0.04, 0.4, 1.0, 0.12));
        context.fillEllipseInRect(circle({ x, y }, radius));
    }
    return surface;
}

IconLook HomeScreenArtwork::lookFor(std::string_view bundleIdentifier, std::string_view name)
{
    // FNV-1a: the same colour for the same identifier on every run and machine.
    std::uint32_t hash = 2166136261u;
    // The product wraps at 32 bits, which is well defined for unsigned numbers and part of the
    // hash.
    for (unsigned char c : bundleIdentifier) {
        hash ^= c;
        hash *= 16777619u;
    }
    // The hash picks one of 360 whole degrees: 725 gives 5, a hue of about 0.014. Two identifiers
    // can share a colour.
    double hue = (hash % 360) / 360.0;
    std::string letter = name.empty() ? std::string("?") : std::string(name.substr(0, 1));
    // A letter that is not plain ASCII may need more than one byte: keep the whole character.
    if (!name.empty() && static_cast<unsigned char>(name[0]) >= 0x80) {
        std::size_t length = 1;
        // In UTF-8 the following bytes of a character have 10 as their top bits, so "É", the bytes
        // C3 89, gives length 2. The size check stops at a name that ends early.
        while (length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            ++length;
        letter = std::string(name.substr(0, length));
    }
    // Saturation and brightness are fixed, so looks differ in hue and letter only. The prefix
    // sends the letter to paintGlyph's text branch; without it the letter would be taken for a
    // shape name.
    return { Color::hsb(hue, 0.65, 0.8), std::string(textPrefix) + letter };
}

} // namespace apps

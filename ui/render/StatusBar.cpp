#include "ui/render/StatusBar.h"

#include "ui/render/Palette.h"
#include "ui/render/Shapes.h"
#include "ui/render/TextDrawing.h"

#include <cmath>

namespace ui::render {

namespace {

constexpr long startMinute = 9 * 60 + 41;
constexpr long minutesPerDay = 24 * 60;

} // namespace

std::string StatusBar::timeText(double deviceSeconds)
{
    long elapsed = std::isfinite(deviceSeconds) && deviceSeconds > 0
        ? static_cast<long>(std::fmod(std::floor(deviceSeconds / 60), minutesPerDay))
        : 0;
    long minuteOfDay = (startMinute + elapsed) % minutesPerDay;
    long hour = minuteOfDay / 60;
    long minute = minuteOfDay % 60;
    long shownHour = hour % 12 == 0 ? 12 : hour % 12;
    std::string text = std::to_string(shownHour) + ":" + (minute < 10 ? "0" : "")
        + std::to_string(minute) + (hour < 12 ? " AM" : " PM");
    return text;
}

void StatusBar::paint(
    gfx::Context& context, const gfx::Rect& bar, Style style, std::string_view time)
{
    bool black = style == Style::Black;
    context.beginPath();
    context.addRect(bar);
    if (black)
        Shapes::fillVertical(context, bar, { gfx::Color::black() });
    else
        Shapes::fillVertical(context, bar, { gfx::Color::white(0.72), gfx::Color::white(0.55) });
    if (!black)
        Shapes::hairline(context, { bar.minX(), bar.maxY() - 0.5 },
            { bar.maxX(), bar.maxY() - 0.5 }, gfx::Color::white(0.35));

    gfx::Color ink = black ? gfx::Color::white(0.92) : gfx::Color::white(0.12);
    TextDrawing::Style text;
    text.color = ink;
    if (!black) {
        text.shadowColor = Palette::engravedLight;
        text.shadowOffset = { 0, 1 };
    }

    // Signal: five bars rising to the right.
    {
        auto scope = context.saveState();
        context.setFillColor(ink);
        for (int step = 0; step < 5; ++step) {
            double height = 4 + 2 * step;
            context.fillRect({ bar.minX() + 5 + step * 4, bar.maxY() - 5 - height, 3, height });
        }
    }
    text.font = gfx::Font::boldSystem(13);
    text.alignment = gfx::TextAlignment::Left;
    TextDrawing::drawLine(
        context, "Carrier", { bar.minX() + 27, bar.minY(), 80, bar.height() }, text);

    text.font = gfx::Font::boldSystem(14);
    text.alignment = gfx::TextAlignment::Center;
    TextDrawing::drawLine(context, time, { bar.midX() - 60, bar.minY(), 120, bar.height() }, text);

    // Battery: an outlined body with a nub, nearly full.
    gfx::Rect body { bar.maxX() - 32, bar.midY() - 5, 24, 10 };
    auto scope = context.saveState();
    context.setStrokeColor(ink);
    context.strokeRect(body.inset(0.5, 0.5));
    context.setFillColor(ink);
    context.fillRect({ body.maxX(), body.midY() - 2, 2, 4 });
    context.fillRect(body.inset(2, 2));
}

} // namespace ui::render

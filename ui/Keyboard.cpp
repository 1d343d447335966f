#include "ui/Keyboard.h"

#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Gradient.h"
#include "ui/Classes.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>

namespace ui {

namespace {

// The 2012 keyboard's figures: four rows 54 points apart, keys 42 points tall with 12 between,
// ten letter keys to a row 32 points apart.
constexpr double rowPitch = 54;
constexpr double keyTop = 6;
constexpr double keyHeight = 42;
constexpr double letterPitch = 32;
constexpr double letterWidth = 26;

const gfx::Gradient backdrop { { { gfx::Color::rgb(0.55, 0.57, 0.62), 0 },
    { gfx::Color::rgb(0.38, 0.40, 0.46), 1 } } };

void drawKey(
    gfx::Context& context, gfx::Rect key, const std::string& title, bool special, double fontSize)
{
    auto scope = context.saveState();
    context.setShadow({ 0, 1 }, 0, gfx::Color::white(0, 0.5));
    context.setFillColor(special ? gfx::Color::rgb(0.54, 0.57, 0.63) : gfx::Color::white(0.98));
    context.beginPath();
    context.addRoundedRect(key, 5);
    context.fillPath();
    context.clearShadow();
    if (title.empty())
        return;
    gfx::Font font = gfx::Font::system(fontSize);
    gfx::Size size = context.measureText(title, font);
    context.setFillColor(special ? gfx::Color::white() : gfx::Color::black());
    context.drawTextAtPoint(
        title, { key.midX() - size.width / 2, key.midY() - size.height / 2 }, font);
}

// The delete key's mark: a white tag pointing left.
void drawDeleteMark(gfx::Context& context, gfx::Rect key)
{
    auto scope = context.saveState();
    const double w = 22;
    const double h = 16;
    const double x = key.midX() - w / 2;
    const double y = key.midY() - h / 2;
    context.setFillColor(gfx::Color::white());
    context.beginPath();
    context.moveTo(x, y + h / 2);
    context.addLineTo(x + 7, y);
    context.addLineTo(x + w, y);
    context.addLineTo(x + w, y + h);
    context.addLineTo(x + 7, y + h);
    context.closePath();
    context.fillPath();
}

// The shift key's mark: a white arrow pointing up.
void drawShiftMark(gfx::Context& context, gfx::Rect key)
{
    auto scope = context.saveState();
    const double x = key.midX();
    const double y = key.midY() - 9;
    context.setFillColor(gfx::Color::white());
    context.beginPath();
    context.moveTo(x, y);
    context.addLineTo(x + 10, y + 10);
    context.addLineTo(x + 5, y + 10);
    context.addLineTo(x + 5, y + 18);
    context.addLineTo(x - 5, y + 18);
    context.addLineTo(x - 5, y + 10);
    context.addLineTo(x - 10, y + 10);
    context.closePath();
    context.fillPath();
}

} // namespace

std::shared_ptr<Keyboard> Keyboard::create(gfx::Rect frame)
{
    return std::make_shared<Keyboard>(frame);
}

Keyboard::Keyboard(gfx::Rect frame)
    : View(frame)
{
    setObjectClass(uiClass("UIKeyboard"));
    setUserInteractionEnabled(false);
}

void Keyboard::setKeyboardType(KeyboardType type)
{
    if (type == m_type)
        return;
    m_type = type;
    setNeedsDisplay();
}

void Keyboard::drawRect(gfx::Context& context, gfx::Rect)
{
    gfx::Rect area = bounds();
    {
        auto scope = context.saveState();
        context.clipToRect(area);
        context.drawLinearGradient(backdrop, { 0, area.minY() }, { 0, area.maxY() });
    }
    if (showsNumberPad())
        drawNumberPad(context);
    else
        drawLetters(context);
}

void Keyboard::drawLetters(gfx::Context& context) const
{
    const double width = bounds().width();
    const std::array<std::string, 3> rows { "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM" };
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const std::string& letters = rows[index];
        const double rowWidth = static_cast<double>(letters.size()) * letterPitch;
        double x = (width - rowWidth) / 2 + (letterPitch - letterWidth) / 2;
        const double y = static_cast<double>(index) * rowPitch + keyTop;
        for (char letter : letters) {
            drawKey(context, { x, y, letterWidth, keyHeight }, std::string(1, letter), false, 22);
            x += letterPitch;
        }
    }
    // Shift and delete beside the third row.
    const double third = 2 * rowPitch + keyTop;
    const gfx::Rect shift { 3, third, 42, keyHeight };
    const gfx::Rect erase { width - 45, third, 42, keyHeight };
    drawKey(context, shift, {}, true, 20);
    drawShiftMark(context, shift);
    drawKey(context, erase, {}, true, 20);
    drawDeleteMark(context, erase);
    // The numbers key, the space bar and return on the last row.
    const double last = 3 * rowPitch + keyTop;
    drawKey(context, { 3, last, 78, keyHeight }, "123", true, 16);
    drawKey(context, { 85, last, width - 85 - 91, keyHeight }, "space", false, 16);
    drawKey(context, { width - 87, last, 84, keyHeight }, "return", true, 16);
}

void Keyboard::drawNumberPad(gfx::Context& context) const
{
    const std::array<std::array<const char*, 3>, 4> keys { {
        { "1", "2  ABC", "3  DEF" },
        { "4  GHI", "5  JKL", "6  MNO" },
        { "7  PQRS", "8  TUV", "9  WXYZ" },
        { "", "0", "" },
    } };
    const double columnWidth = bounds().width() / 3;
    const double rowHeight = Keyboard::height / 4;
    for (std::size_t row = 0; row < keys.size(); ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const bool special = row == 3 && column != 1;
            gfx::Rect key { static_cast<double>(column) * columnWidth + 1,
                static_cast<double>(row) * rowHeight + 1, columnWidth - 2, rowHeight - 2 };
            auto scope = context.saveState();
            context.setFillColor(
                special ? gfx::Color::rgb(0.54, 0.57, 0.63) : gfx::Color::white(0.98));
            context.fillRect(key);
            if (row == 3 && column == 2)
                drawDeleteMark(context, key);
            std::string title = keys[row][column];
            if (title.empty())
                continue;
            gfx::Font font = gfx::Font::boldSystem(22);
            gfx::Size size = context.measureText(title, font);
            context.setFillColor(special ? gfx::Color::white() : gfx::Color::black());
            context.drawTextAtPoint(
                title, { key.midX() - size.width / 2, key.midY() - size.height / 2 }, font);
        }
    }
}

void Keyboard::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["keyboardType"] = static_cast<int>(m_type);
}

} // namespace ui

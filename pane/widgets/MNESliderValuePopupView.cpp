/*
 * Draws a count badge as a translucent panel with centred text. The setters only store their value
 * and ask for a redraw; drawRect reads the stored text and font when it runs.
 */
#include "pane/widgets/MNESliderValuePopupView.h"

#include "device/Process.h"
#include "gfx/Context.h"
#include "runtime/Runtime.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace kestrum {

MNESliderValuePopupView::MNESliderValuePopupView(gfx::Rect frame)
    : ui::View(frame)
{
    auto& runtime = device::Process::current().runtime();
    // Looked up first, so a class that the bundle or an earlier badge registered is used again.
    runtime::Class* own = runtime.getClass(className);
    if (own == nullptr)
        own = &runtime.registerClass(className, "UIView");
    setObjectClass(*own);
}

void MNESliderValuePopupView::setFont(gfx::Font font)
{
    m_font = std::move(font);
    setNeedsDisplay();
}

void MNESliderValuePopupView::setTextToDraw(std::string text)
{
    m_text = std::move(text);
    setNeedsDisplay();
}

void MNESliderValuePopupView::drawRect(gfx::Context& context, gfx::Rect)
{
    gfx::Rect bounds = this->bounds();
    // The lower fifth stays empty: the badge sits in the upper part of its frame.
    double panelHeight = std::floor(bounds.height() * 0.8);

    context.setFillColor(gfx::Color::white(0, 0.3));
    context.beginPath();
    context.addRoundedRect({ bounds.x(), bounds.y(), bounds.width(), panelHeight }, 6);
    context.fillPath();

    // Without a text the badge is an empty panel.
    if (!m_text)
        return;
    context.setFillColor(gfx::Color::black());
    // The measured height centres the line vertically: in a panel 32 high, text 22 high starts at
    // 5.
    double textHeight = context.measureText(*m_text, m_font).height;
    context.drawText(*m_text,
        { bounds.x(), (panelHeight - textHeight) * 0.5, bounds.width(), textHeight }, m_font,
        gfx::TextAlignment::Center);
}

void MNESliderValuePopupView::dumpProperties(nlohmann::ordered_json& entry) const
{
    // An unset text is written as null, which keeps it apart from an empty string.
    entry["text"] = m_text ? nlohmann::ordered_json(*m_text) : nlohmann::ordered_json();
}

} // namespace kestrum

#include "ui/ProgressView.h"

#include "ui/Classes.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ui {

std::shared_ptr<ProgressView> ProgressView::create(ProgressViewStyle style, gfx::Rect frame)
{
    return std::make_shared<ProgressView>(style, frame);
}

ProgressView::ProgressView(ProgressViewStyle style, gfx::Rect frame)
    : View(frame)
    , m_style(style)
{
    setObjectClass(uiClass("UIProgressView"));
}

void ProgressView::setStyle(ProgressViewStyle style)
{
    m_style = style;
    setNeedsDisplay();
}

void ProgressView::setProgress(double progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressView::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["progress"] = m_progress;
}

} // namespace ui

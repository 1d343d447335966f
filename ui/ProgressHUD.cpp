#include "ui/ProgressHUD.h"

#include "ui/Classes.h"

#include <nlohmann/json.hpp>

namespace ui {

std::shared_ptr<ProgressHUD> ProgressHUD::create(gfx::Rect frame)
{
    return std::make_shared<ProgressHUD>(frame);
}

ProgressHUD::ProgressHUD(gfx::Rect frame)
    : View(frame)
{
    setObjectClass(uiClass("UIProgressHUD"));
}

void ProgressHUD::setText(std::string text)
{
    m_text = std::move(text);
    setNeedsDisplay();
}

void ProgressHUD::showInView(View& view)
{
    if (superview().get() != &view)
        view.addSubview(shared_from_this());
    else
        view.bringSubviewToFront(*this);
    m_shown = true;
    setHidden(false);
}

void ProgressHUD::done()
{
    m_done = true;
    setNeedsDisplay();
}

void ProgressHUD::hide()
{
    m_shown = false;
    setHidden(true);
    removeFromSuperview();
}

void ProgressHUD::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["text"] = m_text;
    entry["done"] = m_done;
}

} // namespace ui

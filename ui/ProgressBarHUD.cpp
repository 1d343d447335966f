#include "ui/ProgressBarHUD.h"

#include "ui/Label.h"
#include "ui/ProgressView.h"

namespace ui {

std::shared_ptr<ProgressBarHUD> ProgressBarHUD::create(
    gfx::Rect frame, gfx::Rect labelFrame, gfx::Rect barFrame)
{
    auto panel = std::make_shared<ProgressBarHUD>(frame);
    panel->m_label = Label::create(labelFrame);
    panel->m_label->setTextAlignment(TextAlignment::Center);
    panel->m_label->setTextColor(gfx::Color::white());
    panel->m_label->setBackgroundColor(gfx::Color::clear());
    panel->addSubview(panel->m_label);
    panel->m_progressView = ProgressView::create(ProgressViewStyle::Default, barFrame);
    panel->m_progressView->setProgress(0);
    panel->addSubview(panel->m_progressView);
    return panel;
}

ProgressBarHUD::ProgressBarHUD(gfx::Rect frame)
    : ProgressHUD(frame)
{
}

} // namespace ui

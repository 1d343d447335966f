/*
 * Keeps at most one panel: a second show leaves the first and its text in place, and remove clears
 * the pointer so the next show can put up a new one.
 */
#include "pane/widgets/ProgressPanel.h"

#include "ui/ProgressHUD.h"

namespace kestrum {

void ProgressPanel::show(ui::View& view, std::string text, gfx::Rect frame)
{
    if (m_hud)
        return;
    m_hud = ui::ProgressHUD::create(frame);
    m_hud->setText(std::move(text));
    m_hud->showInView(view);
}

void ProgressPanel::remove(bool markDone)
{
    if (!m_hud)
        return;
    if (markDone)
        m_hud->done();
    m_hud->hide();
    m_hud.reset();
}

} // namespace kestrum

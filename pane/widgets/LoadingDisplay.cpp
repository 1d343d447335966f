/*
 * Takes one progress panel from show through its steps to close, with m_hud set for as long as the
 * panel is up.
 */
#include "pane/widgets/LoadingDisplay.h"

#include "ui/Label.h"
#include "ui/ProgressBarHUD.h"
#include "ui/ProgressView.h"

namespace kestrum {

void LoadingDisplay::show(
    ui::View& view, const std::string& panelText, const std::string& labelText)
{
    m_hud = ui::ProgressBarHUD::create(panelFrame, labelFrame, barFrame);
    m_hud->setText(panelText);
    m_hud->label()->setText(labelText);
    m_hud->progressView()->setProgress(0);
    m_hud->showInView(view);
}

void LoadingDisplay::showStep(double progress, const std::string& labelText)
{
    if (!m_hud)
        return;
    m_hud->progressView()->setProgress(progress);
    m_hud->label()->setText(labelText);
}

bool LoadingDisplay::close()
{
    if (!m_hud)
        return false;
    // The check mark is set before the panel hides, and the pointer is dropped last, so a second
    // close answers false.
    m_hud->done();
    m_hud->hide();
    m_hud.reset();
    return true;
}

} // namespace kestrum

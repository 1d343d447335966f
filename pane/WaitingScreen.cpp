#include "pane/WaitingScreen.h"

#include "ui/Label.h"
#include "ui/ProgressBarHUD.h"
#include "ui/ProgressView.h"

#include <array>

namespace kestrum {

namespace {

struct Step {
    double progress;
    const char* text;
};

// Steps 1 to 6, by the count of notices received.
constexpr std::array<Step, 6> steps { {
    { 0.1, "Gathering Applications..." },
    { 0.25, "Gathering Applications..." },
    { 0.4, "Updating Database..." },
    { 0.6, "Saving Icons..." },
    { 0.8, "Cleaning Up..." },
    { 1.0, "Finished!" },
} };

} // namespace

void WaitingScreen::show(ui::View& view, bool iOS5)
{
    m_iOS5 = iOS5;
    m_hud = ui::ProgressBarHUD::create(panelFrame, labelFrame, barFrame);
    m_hud->setText(panelText);
    m_hud->label()->setText(firstLabelText);
    m_hud->progressView()->setProgress(0);
    m_hud->showInView(view);
}

void WaitingScreen::update()
{
    int step = ++m_appLoading;
    if (step < 1 || step > static_cast<int>(steps.size()) || !m_hud)
        return;
    const Step& shown = steps[static_cast<std::size_t>(step - 1)];
    m_hud->progressView()->setProgress(shown.progress);
    m_hud->label()->setText(step == 1 && m_iOS5 ? firstLabelText : shown.text);
}

void WaitingScreen::done()
{
    if (!m_hud)
        return;
    m_hud->done();
    m_hud->hide();
    m_hud.reset();
}

} // namespace kestrum

#include "pane/widgets/WaitingScreen.h"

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

void WaitingScreen::show(ui::View& view, bool iOS5, const std::string& panel)
{
    m_iOS5 = iOS5;
    m_display.show(view, panel, firstLabelText);
}

void WaitingScreen::update()
{
    int step = ++m_appLoading;
    if (step < 1 || step > static_cast<int>(steps.size()))
        return;
    const Step& shown = steps[static_cast<std::size_t>(step - 1)];
    m_display.showStep(shown.progress, step == 1 && m_iOS5 ? firstLabelText : shown.text);
}

void WaitingScreen::done()
{
    m_display.close();
}

} // namespace kestrum

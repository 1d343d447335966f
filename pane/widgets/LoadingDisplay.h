#pragma once

// The loading panel of the pane: a panel with its text, a step label and a progress bar, put up
// in a page's view while another component gathers the applications, moved on step by step and
// closed with the check mark. The application list pages (AppListLoading) and the earlier
// editions' root page (WaitingScreen) show it with their own texts and steps.

#include "gfx/Geometry.h"

#include <memory>
#include <string>

namespace ui {
class ProgressBarHUD;
class View;
} // namespace ui

namespace kestrum {

class LoadingDisplay {
public:
    static constexpr gfx::Rect panelFrame { 60, 100, 200, 205 };
    static constexpr gfx::Rect labelFrame { 5, 164, 190, 20 };
    static constexpr gfx::Rect barFrame { 5, 185, 190, 25 };

    // Puts the panel up in the view with its text, the first label and the bar at 0.
    void show(ui::View& view, const std::string& panelText, const std::string& labelText);
    // Sets the bar and the label; nothing when the panel is not up.
    void showStep(double progress, const std::string& labelText);
    // Closes the panel with the check mark; false, doing nothing, when it is not up.
    bool close();

    // The panel while it is up, else null.
    const std::shared_ptr<ui::ProgressBarHUD>& hud() const { return m_hud; }

private:
    std::shared_ptr<ui::ProgressBarHUD> m_hud;
};

} // namespace kestrum

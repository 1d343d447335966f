#pragma once

// The earlier editions' loading display while the home-screen locker gathers the applications
// into the settings file: on the root page a panel "Loading Kestrum Pro..." (on the lock page
// its own text) with a step label and a bar. The locker's step notices move it on through six
// steps; its completion closes it.
//
//     m_waiting.show(*view(), PaneEdition::current() == PaneEdition::Kind::iOS5);
//     ... "CheckOnAppLoading"  → m_waiting.update();
//     ... "KestrumDoneWaiting" → m_waiting.done();

#include "pane/widgets/LoadingDisplay.h"

#include <memory>
#include <string>

namespace ui {
class ProgressBarHUD;
class View;
} // namespace ui

namespace kestrum {

class WaitingScreen {
public:
    static constexpr const char* panelText = "Loading Kestrum Pro...";
    static constexpr const char* firstLabelText = "Initializing...";

    // Puts the display up at step 0 with the panel's text; iOS5 gives the first step the iOS 5
    // edition's text. The earlier editions' lock page shows the same steps under its own text.
    void show(ui::View& view, bool iOS5, const std::string& panel = panelText);
    // One step notice: the count goes up, and steps 1 to 6 set the bar and the label; later
    // notices, or notices while the display is not up, change nothing on screen.
    void update();
    // Closes the display; nothing when it is not up.
    void done();

    // Step notices counted so far (AppLoading).
    int appLoading() const { return m_appLoading; }
    const std::shared_ptr<ui::ProgressBarHUD>& hud() const { return m_display.hud(); }

private:
    LoadingDisplay m_display;
    int m_appLoading { 0 };
    bool m_iOS5 { false };
};

} // namespace kestrum

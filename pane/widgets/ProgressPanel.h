#pragma once

// A page's progress panel ("Saving Information...", or a loading text) over its view while
// slow work runs. The work runs workDelay seconds after the panel is put up, so the panel is
// drawn first, and the page removes the panel when the work ends, in every outcome:
//
//     m_loadHud.show(*view(), "Saving Information...");      // nothing when one is up
//     ProgressPanel::runAfterDrawn(m_prompts, weakSelf(), &ExamplePage::actuallySave);
//     ...
//     void ExamplePage::actuallySave() { ...; m_loadHud.remove(); }
//
// A loading display with more in it (a label, a progress bar) adds its views to hud().

#include "gfx/Geometry.h"
#include "pane/widgets/PromptSlots.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ProgressHUD;
class View;
} // namespace ui

namespace kestrum {

class ProgressPanel {
public:
    static constexpr double workDelay = 0.1;
    // The frame of the saving panel of every page.
    static constexpr gfx::Rect savingFrame { 60, 100, 200, 160 };

    // Runs the page's method workDelay seconds from now, as one of the page's delayed calls:
    // not when the page is gone or has closed its prompts first.
    template <class Page>
    static void runAfterDrawn(PromptSlots& calls, std::weak_ptr<Page> page, void (Page::*method)())
    {
        calls.later(workDelay, std::move(page), method);
    }
    // The same for work that holds the page weakly.
    static void runAfterDrawn(PromptSlots& calls, std::function<void()> work)
    {
        calls.later(workDelay, std::move(work));
    }

    // Puts a panel with the text up over the view, unless one is up already.
    void show(ui::View& view, std::string text, gfx::Rect frame = savingFrame);
    // Takes the panel off the screen and forgets it; nothing when none is up. With markDone
    // the spinner turns into a check mark first.
    void remove(bool markDone = false);

    // The panel while it is up, else null.
    const std::shared_ptr<ui::ProgressHUD>& hud() const { return m_hud; }

private:
    std::shared_ptr<ui::ProgressHUD> m_hud;
};

} // namespace kestrum

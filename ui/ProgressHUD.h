#pragma once

// The progress panel: a dark rounded panel with a spinner and a text, shown
// over a view while slow work runs. done() turns the spinner into a check
// mark; hide() takes the panel off the screen.

#include "ui/View.h"

namespace ui {

class ProgressHUD : public View {
public:
    static std::shared_ptr<ProgressHUD> create(gfx::Rect frame = {});

    explicit ProgressHUD(gfx::Rect frame = {});

    const std::string& text() const { return m_text; }
    void setText(std::string text);

    // Adds the panel on top of the view (moving it there when it is elsewhere)
    // and shows it.
    void showInView(View& view);
    bool isShown() const { return m_shown; }
    void done();
    bool isDone() const { return m_done; }
    // Stops showing the panel and removes it from its view.
    void hide();

    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    std::string m_text;
    bool m_shown { false };
    bool m_done { false };
};

} // namespace ui

#pragma once

// The password prompt view: an alert (title, message, buttons counted from 0 and, for password
// questions, one secure text field) drawn as a black rounded panel with a grey border and a
// soft white gloss over its upper part, instead of the standard alert background. Every
// password question of the pane uses it; without a text field and with the single button
// "Dismiss" it is the information prompt.

#include "ui/AlertView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrum {

class CustomPassAlertViewSettings : public ui::AlertView {
public:
    static constexpr const char* className = "CustomPassAlertViewSettings";

    // The index a page dismisses its prompts with; no answer handler treats it as a button.
    static constexpr int noAnswer = 5;

    // Buttons in the order given, the first at index 0.
    static std::shared_ptr<CustomPassAlertViewSettings> create(std::string title,
        std::string message, std::weak_ptr<ui::AlertViewDelegate> delegate,
        std::vector<std::string> buttonTitles);

    // The class is brought by the pane's bundle; made in a process that has not loaded the
    // bundle, it registers itself there under UIAlertView.
    CustomPassAlertViewSettings();

    // Paints the panel over the rectangle.
    void drawRect(gfx::Context& context, gfx::Rect rect) override;

    // Makes the context's path a closed rectangle with corners rounded by tangent arcs of the
    // radius, starting at the middle of the left edge.
    static void drawRoundedRect(gfx::Rect rect, gfx::Context& context, double withRadius);

    // Takes the image out of the standard background view (the first plain image view with
    // tag 0), so the panel drawn here shows.
    void layoutSubviews() override;
};

} // namespace kestrum

#pragma once

// The prompts of the pane's pages in the look of the edition of the process: the password
// prompt view (CustomPassAlertViewSettings) in the iOS 6 pane, the platform's plain alert in the
// earlier editions. Both are alerts with the same buttons, tags, fields and answers, so a page
// makes, fills and reads them alike:
//
//     auto prompt = PanePrompt::create("Enter Your Password", message, self(), { "Enter", "Cancel"
//     }); PanePrompt::addSecureField(*prompt, "Enter Password", ui::KeyboardType::NumberPad);
//     prompt->setTag(tag);
//     prompt->show();

#include <memory>
#include <string>
#include <vector>

namespace ui {
class AlertView;
class AlertViewDelegate;
class TextField;
enum class KeyboardType;
} // namespace ui

namespace kestrum {

class PanePrompt {
public:
    // The index a page closes its prompts with when it closes them without an answer; no answer
    // handler treats it as a button.
    static constexpr int noAnswer = 5;

    // Buttons in the order given, the first at index 0. The delegate is held weakly; none means
    // no answer.
    static std::shared_ptr<ui::AlertView> create(std::string title, std::string message,
        std::weak_ptr<ui::AlertViewDelegate> delegate, std::vector<std::string> buttonTitles);

    // Gives the prompt its one secure text field, with the placeholder and the keyboard, and
    // answers it.
    static std::shared_ptr<ui::TextField> addSecureField(
        ui::AlertView& prompt, std::string placeholder, ui::KeyboardType keyboard);

    // Closes the prompt without an answer (index noAnswer).
    static void dismissWithoutAnswer(ui::AlertView& prompt, bool animated);
};

} // namespace kestrum

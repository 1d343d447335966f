#pragma once

// The password prompt view: an alert (title, message, buttons counted from 0 and, for password
// questions, one secure text field) drawn as a black rounded panel with a grey border and a
// soft white gloss over its upper part, instead of the standard alert background. Without a
// text field and with the single button "Dismiss" it is the information prompt.
//
// The look and behaviour live here, apart from any product component: the settings pane shows
// it as CustomPassAlertViewSettings, the guard library as CustomPassAlertViewPCM, and any other
// component may make it under a runtime class name of its own. The class name is what the
// runtime (kind-of tests, screen dumps) sees; the view is the same under every name.

#include "ui/AlertView.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {
class Class;
class Runtime;
} // namespace runtime

namespace ui {
class TextField;
enum class KeyboardType;
} // namespace ui

namespace kestrum {

class PasswordPromptView : public ui::AlertView {
public:
    // The index a component dismisses its prompts with when it closes them without an answer
    // (on "KestrumKillAlerts", say); no answer handler treats it as a button.
    static constexpr int noAnswer = 5;

    // The class of that name in the runtime, registered under UIAlertView when it is not loaded
    // yet (the interface layer's classes must be). A component registers its name this way
    // when it loads; a prompt made before that registers it itself.
    static runtime::Class& registerClass(runtime::Runtime& runtime, std::string_view className);

    // A prompt of the current process under the runtime class name, with the buttons in the
    // order given, the first at index 0. The delegate is held weakly; none means no answer.
    static std::shared_ptr<PasswordPromptView> create(std::string_view className, std::string title,
        std::string message, std::weak_ptr<ui::AlertViewDelegate> delegate,
        std::vector<std::string> buttonTitles);

    explicit PasswordPromptView(std::string_view className);

    // Gives the prompt its one secure text field, with the placeholder and the keyboard, and
    // answers it.
    std::shared_ptr<ui::TextField> addSecureField(
        std::string placeholder, ui::KeyboardType keyboard);

    // Dismisses the prompt without an answer (index noAnswer).
    void dismissWithoutAnswer(bool animated);

    // Paints the panel over the rectangle.
    void drawRect(gfx::Context& context, gfx::Rect rect) override;

    // Makes the context's path a closed rectangle with corners rounded by tangent arcs of the
    // radius, starting at the middle of the left edge.
    static void drawRoundedRect(gfx::Rect rect, gfx::Context& context, double withRadius);

    // Takes the image out of the standard background view (the first plain image view with
    // tag 0), so the panel drawn here shows.
    void layoutSubviews() override;

protected:
    // A prompt of the named subclass with the texts, the delegate and the buttons.
    template <class Prompt>
    static std::shared_ptr<Prompt> make(std::string title, std::string message,
        std::weak_ptr<ui::AlertViewDelegate> delegate, std::vector<std::string> buttonTitles)
    {
        auto prompt = std::make_shared<Prompt>();
        prompt->fill(
            std::move(title), std::move(message), std::move(delegate), std::move(buttonTitles));
        return prompt;
    }

private:
    void fill(std::string title, std::string message, std::weak_ptr<ui::AlertViewDelegate> delegate,
        std::vector<std::string> buttonTitles);
};

} // namespace kestrum

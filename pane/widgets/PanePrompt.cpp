/*
 * Chooses the kind of prompt by edition once, in create; the other helpers work on the common
 * alert type and need not know which it is.
 */
#include "pane/widgets/PanePrompt.h"

#include "pane/model/PaneEdition.h"
#include "prompt/CustomPassAlertViewSettings.h"
#include "ui/TextField.h"

namespace kestrum {

// Both classes must use the same index for a close without an answer; if they drift apart, the
// build stops here.
static_assert(PanePrompt::noAnswer == PasswordPromptView::noAnswer);

std::shared_ptr<ui::AlertView> PanePrompt::create(std::string title, std::string message,
    std::weak_ptr<ui::AlertViewDelegate> delegate, std::vector<std::string> buttonTitles)
{
    if (PaneEdition::isEarlier())
        return ui::AlertView::create(std::move(title), std::move(message), std::move(delegate),
            std::nullopt, std::move(buttonTitles));
    return CustomPassAlertViewSettings::create(
        std::move(title), std::move(message), std::move(delegate), std::move(buttonTitles));
}

std::shared_ptr<ui::TextField> PanePrompt::addSecureField(
    ui::AlertView& prompt, std::string placeholder, ui::KeyboardType keyboard)
{
    // The style comes first, since it gives the alert the field that index 0 then finds.
    prompt.setAlertViewStyle(ui::AlertViewStyle::SecureTextInput);
    auto field = prompt.textFieldAtIndex(0);
    field->setPlaceholder(std::move(placeholder));
    field->setKeyboardType(keyboard);
    return field;
}

void PanePrompt::dismissWithoutAnswer(ui::AlertView& prompt, bool animated)
{
    prompt.dismissWithClickedButtonIndex(noAnswer, animated);
}

} // namespace kestrum

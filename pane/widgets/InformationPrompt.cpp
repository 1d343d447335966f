/*
 * Wraps the text in a one-button prompt with no delegate and shows it without a slot, so a later
 * notice does not replace it.
 */
#include "pane/widgets/InformationPrompt.h"

#include "pane/widgets/PanePrompt.h"
#include "pane/widgets/PromptSlots.h"
#include "ui/AlertView.h"

namespace kestrum {

void InformationPrompt::show(
    PromptSlots& page, const std::string& message, const std::string& withTitle)
{
    page.show(PanePrompt::create(withTitle, message, {}, { "Dismiss" }));
}

} // namespace kestrum

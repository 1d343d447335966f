#include "pane/widgets/InformationPrompt.h"

#include "pane/widgets/PanePrompt.h"
#include "ui/AlertView.h"

namespace kestrum {

void InformationPrompt::show(const std::string& message, const std::string& withTitle)
{
    PanePrompt::create(withTitle, message, {}, { "Dismiss" })->show();
}

} // namespace kestrum

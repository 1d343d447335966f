#include "pane/InformationPrompt.h"

#include "prompt/CustomPassAlertViewSettings.h"

namespace kestrum {

void InformationPrompt::show(const std::string& message, const std::string& withTitle)
{
    CustomPassAlertViewSettings::create(withTitle, message, {}, { "Dismiss" })->show();
}

} // namespace kestrum

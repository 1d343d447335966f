#include "pane/SaveOutcome.h"

#include "pane/InformationPrompt.h"

namespace kestrum {

namespace {

bool savedOrReported(SettingsWrite write, const char* message, const char* title)
{
    if (write == SettingsWrite::Written)
        return true;
    InformationPrompt::show(message, title);
    return false;
}

} // namespace

bool SaveOutcome::passwordSaved(SettingsWrite write)
{
    return savedOrReported(write, "Your password could not be saved.", "Password Error");
}

bool SaveOutcome::safetyWordSaved(SettingsWrite write)
{
    return savedOrReported(write, "Your safety word could not be saved.", "Safety Word Error");
}

} // namespace kestrum

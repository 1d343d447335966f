#include "pane/widgets/SaveOutcome.h"

#include "pane/widgets/InformationPrompt.h"

namespace kestrum {

namespace {

constexpr const char* changeMessage = "Your change could not be saved.";
constexpr const char* changeTitle = "Save Error";

bool savedOrReported(bool saved, const char* message, const char* title)
{
    if (!saved)
        InformationPrompt::show(message, title);
    return saved;
}

bool savedOrReported(SettingsWrite write, const char* message, const char* title)
{
    return savedOrReported(write == SettingsWrite::Written, message, title);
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

bool SaveOutcome::changeSaved(SettingsWrite write)
{
    return savedOrReported(write, changeMessage, changeTitle);
}

bool SaveOutcome::changeSaved(bool done)
{
    return savedOrReported(done, changeMessage, changeTitle);
}

} // namespace kestrum

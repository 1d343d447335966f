#include "pane/widgets/SaveOutcome.h"

#include "pane/widgets/InformationPrompt.h"

namespace kestrum {

namespace {

constexpr const char* changeMessage = "Your change could not be saved.";
constexpr const char* changeTitle = "Save Error";

bool savedOrReported(PromptSlots& page, bool saved, const char* message, const char* title)
{
    if (!saved)
        InformationPrompt::show(page, message, title);
    return saved;
}

bool savedOrReported(PromptSlots& page, SettingsWrite write, const char* message, const char* title)
{
    return savedOrReported(page, write == SettingsWrite::Written, message, title);
}

} // namespace

bool SaveOutcome::passwordSaved(PromptSlots& page, SettingsWrite write)
{
    return savedOrReported(page, write, "Your password could not be saved.", "Password Error");
}

bool SaveOutcome::safetyWordSaved(PromptSlots& page, SettingsWrite write)
{
    return savedOrReported(
        page, write, "Your safety word could not be saved.", "Safety Word Error");
}

bool SaveOutcome::changeSaved(PromptSlots& page, SettingsWrite write)
{
    return savedOrReported(page, write, changeMessage, changeTitle);
}

bool SaveOutcome::changeSaved(PromptSlots& page, bool done)
{
    return savedOrReported(page, done, changeMessage, changeTitle);
}

} // namespace kestrum

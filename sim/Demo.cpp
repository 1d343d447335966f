#include "sim/Demo.h"

#include "sim/ScenarioRunner.h"

#include <ostream>
#include <system_error>

namespace sim {

std::string_view Demo::script()
{
    return R"(# The demonstration: each step that changes the screen is followed by its picture.

# Settings opens on its own list, with the product's entry among the others.
launch com.apple.Preferences
expect title "Settings"
expect row "Kestrum Pro"
shot 01-settings

# A new owner meets the start list; its Setup row opens the first-time setup.
open "Kestrum Pro"
expect row Setup
shot 02-start-list
tap-row Setup
wait 0.5
expect title "Setup Kestrum"
shot 03-setup

# The owner chooses a safety word and a numeric password, and saves them.
tap-row SafetyWordID
type "blue sky"
tap-row PasswordID
type 1234
tap-row ConfirmPasswordID
type 1234
shot 04-setup-filled
tap Save
shot 05-saving
wait 0.1
expect setting UniversalPassword "1234"
expect setting SafetyWord "blue sky"

# The pane's home list follows, with a notice of the new features.
expect alert "New Features"
shot 06-new-features
tap Dismiss
expect no-alert
shot 07-home-list

# Leaving Settings closes the pane; the next opening stands behind the password gate.
home
launch com.apple.Preferences
open "Kestrum Pro"
expect alert "Kestrum Pro" "Please enter your password:"
expect buttons "Enter" "Forgot Pass"
shot 08-password-gate
type 1234
shot 09-password-typed
tap Enter
wait 0.9
expect no-alert
shot 10-home-list

# The other settings open from the home list; the back button returns to it.
tap-row OtherSettingsID
expect title "Other Settings"
shot 11-other-settings
tap "Kestrum Pro"
expect title "Kestrum Pro"

# Changing the safety word asks for the current password first.
tap-row ChangeSafetyID
expect alert "Enter Your Password" "Please enter your password to continue:"
type 1234
shot 12-current-password
tap Enter
expect title "Change Safety Word"
shot 13-change-safety-word
type "green sea"
return
expect alert "Success" "Safety Word Successfully Changed"
expect setting SafetyWord "green sea"
shot 14-safety-word-changed
tap Dismiss
wait 0.1
expect title "Kestrum Pro"
shot 15-home-list
)";
}

std::filesystem::path Demo::defaultShotsFolder()
{
    return "kestrum-demo-shots";
}

int Demo::play(device::Device& device, const std::filesystem::path& shotsFolder, std::ostream& out,
    std::ostream& err)
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(shotsFolder, error);
    if (!error)
        std::filesystem::create_directories(folder, error);
    if (error) {
        err << "kestrum-sim: cannot make " << shotsFolder.string() << ": " << error.message()
            << '\n';
        return ScenarioRunner::exitStatus(ScenarioRunner::Outcome::ScriptError);
    }

    ScenarioRunner runner(device, { "demo", folder, true }, out, err);
    auto outcome = runner.playText(script());

    out << "The demonstration's pictures are in " << folder.string() << '\n';
    for (const std::filesystem::path& picture : runner.shots())
        out << "  " << picture.filename().string() << '\n';
    return ScenarioRunner::exitStatus(outcome);
}

} // namespace sim

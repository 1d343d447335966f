#include "sim/Demo.h"

#include "sim/ScenarioRunner.h"

#include <ostream>
#include <system_error>

namespace sim {

std::string_view Demo::script()
{
    return R"(# The demonstration: each step that changes the screen is followed by its picture.

# Settings opens on its own list.
launch com.apple.Preferences
expect title "Settings"
expect row Wallpaper
shot 01-settings

# The Wallpaper entry lists the albums; the Camera Roll is one of them.
open "Wallpaper"
expect title "Wallpaper"
shot 02-wallpaper
tap-row "Camera Roll"
expect title "Camera Roll"
shot 03-camera-roll

# The back buttons lead home again through the pages.
tap "Wallpaper"
tap "Settings"
expect title "Settings"

# The home button leaves Settings for the home screen.
home
shot 04-home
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

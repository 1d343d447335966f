#include "sim/Demo.h"

#include "sim/ScenarioRunner.h"

#include <algorithm>
#include <ostream>
#include <system_error>
#include <vector>

namespace sim {

std::string_view Demo::script()
{
    return R"(# The demonstration: every step that changes the screen is followed by its picture.
launch com.apple.Preferences
expect title "Settings"
shot 01-settings
open "Wallpaper"
shot 02-wallpaper
home
shot 03-home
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

    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".png")
            pictures.push_back(entry.path().filename().string());
    }
    std::sort(pictures.begin(), pictures.end());
    out << "The demonstration's pictures are in " << folder.string() << '\n';
    for (const std::string& picture : pictures)
        out << "  " << picture << '\n';
    return ScenarioRunner::exitStatus(outcome);
}

} // namespace sim

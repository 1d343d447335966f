#include "sim/demo/Demo.h"

#include "sim/ScenarioRunner.h"
#include "sim/TemporaryFolder.h"
#include "sim/demo/TourScripts.h"

#include <algorithm>
#include <ostream>
#include <system_error>

namespace sim {

namespace {

// The tour, in order: one entry a chapter.
constexpr Demo::Chapter tour[] = {
    { "setup", "Settings and the product's entry; the first-time setup; the home list",
        "setup.scenario" },
    { "gate", "Leaving Settings, and the password gate at the next opening", "gate.scenario" },
    { "settings", "The other settings; a safety-word change behind the current password",
        "settings.scenario" },
    { "home-screen", "The home screen: its icons, the dock and a folder", "home-screen.scenario" },
    { "locked-app", "A locked application asking for its password on the home screen",
        "locked-app.scenario" },
    { "hidden-app", "A hidden application's icon gone from the home screen",
        "hidden-app.scenario" },
    { "lock-page",
        "The lock page: loading, a folder locked with its applications, fast mode, "
        "the home screen asking",
        "lock-page.scenario" },
    { "custom-passwords",
        "Custom passwords: a new password, an application moved into its group, the home "
        "screen asking for it",
        "custom-passwords.scenario" },
    { "hide-page",
        "The hide page: two icons hidden, one started from the launch page, all brought back",
        "hide-page.scenario" },
    { "locked-page", "The locked applications page: a row unlocked, then Unlock All",
        "locked-page.scenario" },
    { "editions",
        "Earlier phones: the iOS 5 edition from its first opening, then the update to iOS 6 and "
        "the settings tool's upgrade",
        "editions.scenario" },
    { "guard",
        "Photos locked: Settings' Camera Roll asking for the password, the camera's thumbnail "
        "replaced",
        "guard.scenario" },
};

constexpr int scriptError = ScenarioRunner::exitStatus(ScenarioRunner::Outcome::ScriptError);

std::string scriptName(const Demo::Chapter& chapter)
{
    return "sim/demo/tour/" + std::string(chapter.script);
}

ScenarioRunner::Outcome playChapter(ScenarioRunner& runner, const Demo::Chapter& chapter,
    std::optional<std::filesystem::path> shots, std::ostream& err)
{
    std::optional<std::string_view> script = TourScripts::find(chapter.script);
    if (!script) {
        err << "kestrum-sim: the chapter " << chapter.name << " has no script "
            << scriptName(chapter) << '\n';
        return ScenarioRunner::Outcome::ScriptError;
    }
    runner.continueWith(scriptName(chapter), std::move(shots));
    return runner.playText(*script);
}

} // namespace

std::span<const Demo::Chapter> Demo::chapters()
{
    return tour;
}

void Demo::list(std::ostream& out)
{
    std::size_t width = 0;
    for (const Chapter& chapter : tour)
        width = std::max(width, chapter.name.size());
    for (const Chapter& chapter : tour)
        out << chapter.name << std::string(width + 2 - chapter.name.size(), ' ') << chapter.summary
            << '\n';
}

std::filesystem::path Demo::defaultShotsFolder()
{
    return "kestrum-demo-shots";
}

int Demo::play(device::Device& device, const Options& options, std::ostream& out, std::ostream& err)
{
    const std::optional<std::string>& chapter = options.chapter;
    const std::filesystem::path& shotsFolder = options.shotsFolder;
    const Chapter* first = std::begin(tour);
    const Chapter* last = std::end(tour);
    if (chapter) {
        first = std::find_if(std::begin(tour), std::end(tour),
            [&](const Chapter& each) { return each.name == *chapter; });
        if (first == std::end(tour)) {
            err << "kestrum-sim: the tour has no chapter '" << *chapter
                << "'; `kestrum-sim demo --list` lists them\n";
            return scriptError;
        }
        last = first + 1;
    }

    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(shotsFolder, error);
    if (!error)
        std::filesystem::create_directories(folder, error);
    if (error) {
        err << "kestrum-sim: cannot make " << shotsFolder.string() << ": " << error.message()
            << '\n';
        return scriptError;
    }

    ScenarioRunner runner(device, { "demo", std::nullopt, true, options.pictureScale }, out, err);
    auto outcome = ScenarioRunner::Outcome::Passed;
    // The chapters before the one asked for bring the device to where it begins; their
    // pictures go to a folder removed afterwards.
    if (first != std::begin(tour)) {
        auto scratch = TemporaryFolder::make("kestrum-demo");
        if (!scratch) {
            err << "kestrum-sim: " << scratch.error().message << '\n';
            return scriptError;
        }
        for (const Chapter* each = std::begin(tour);
             each != first && outcome == ScenarioRunner::Outcome::Passed; ++each)
            outcome = playChapter(runner, *each, (*scratch)->path(), err);
    }
    std::size_t before = runner.shots().size();
    for (const Chapter* each = first; each != last && outcome == ScenarioRunner::Outcome::Passed;
         ++each)
        outcome = playChapter(runner, *each, folder / each->name, err);

    out << "The demonstration's pictures are in " << folder.string() << '\n';
    for (std::size_t index = before; index < runner.shots().size(); ++index)
        out << "  " << runner.shots()[index].lexically_relative(folder).generic_string() << '\n';
    return ScenarioRunner::exitStatus(outcome);
}

} // namespace sim

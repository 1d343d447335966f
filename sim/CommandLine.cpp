#include "sim/CommandLine.h"

#include "sim/DeviceSession.h"
#include "sim/ScenarioRunner.h"
#include "sim/ScriptParser.h"
#include "sim/demo/Demo.h"
#include "sim/guardreport/GuardReportCommand.h"
#include "sim/serve/ServeCommand.h"
#include "sim/steps/StepRegistry.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

namespace sim {

namespace {

constexpr int exitCannotStart = ScenarioRunner::exitStatus(ScenarioRunner::Outcome::ScriptError);

struct Options {
    std::string script;
    std::optional<std::string> root;
    std::optional<std::string> shots;
    std::optional<std::string> passphrase;
    std::optional<std::string> chapter;
    bool listChapters { false };
    double pictureScale { 2 };
    ServeCommand::Options serve;
    bool json { false };
};

std::shared_ptr<DeviceSession> openSession(const Options& options, std::ostream& err)
{
    DeviceSession::Options sessionOptions;
    if (options.root)
        sessionOptions.root = *options.root;
    sessionOptions.passphrase = options.passphrase;
    auto session = DeviceSession::open(sessionOptions);
    if (!session) {
        err << "kestrum-sim: " << session.error().message << '\n';
        return nullptr;
    }
    return *session;
}

std::optional<std::filesystem::path> shotsFolder(const Options& options)
{
    if (!options.shots)
        return std::nullopt;
    return std::filesystem::path(*options.shots);
}

int runScript(const Options& options, std::ostream& out, std::ostream& err)
{
    // Only a regular file: a named pipe or a device would block the run, or never end it.
    std::error_code error;
    const auto status = std::filesystem::status(options.script, error);
    if (error || !std::filesystem::exists(status)) {
        err << "kestrum-sim: cannot read " << options.script << ": no such file\n";
        return exitCannotStart;
    }
    if (!std::filesystem::is_regular_file(status)) {
        err << "kestrum-sim: cannot read " << options.script << ": not a regular file\n";
        return exitCannotStart;
    }
    std::ifstream file(options.script, std::ios::binary);
    std::stringstream text;
    if (!file || (file.peek() != std::ifstream::traits_type::eof() && !(text << file.rdbuf()))) {
        err << "kestrum-sim: cannot read " << options.script << '\n';
        return exitCannotStart;
    }
    if (const ParsedScript parsed = ScriptParser::parse(text.str());
        parsed.ok() && parsed.steps.empty()) {
        err << "kestrum-sim: " << options.script << ": the script has no steps\n";
        return exitCannotStart;
    }
    auto session = openSession(options, err);
    if (!session)
        return exitCannotStart;
    ScenarioRunner runner(
        session->device(), { options.script, shotsFolder(options), true }, out, err);
    return ScenarioRunner::exitStatus(runner.playText(text.str()));
}

int runDemo(const Options& options, std::ostream& out, std::ostream& err)
{
    if (options.listChapters) {
        Demo::list(out);
        return 0;
    }
    auto session = openSession(options, err);
    if (!session)
        return exitCannotStart;
    Demo::Options demo;
    if (options.shots)
        demo.shotsFolder = *options.shots;
    demo.chapter = options.chapter;
    demo.pictureScale = options.pictureScale;
    return Demo::play(session->device(), demo, out, err);
}

int runDump(const Options& options, std::ostream& out, std::ostream& err)
{
    auto session = openSession(options, err);
    if (!session)
        return exitCannotStart;
    ScenarioRunner runner(session->device(), { "dump", std::nullopt, false }, out, err);
    auto outcome = runner.playText("launch com.apple.Preferences\ndump\n");
    return ScenarioRunner::exitStatus(outcome);
}

int serve(Options& options, std::ostream& out, std::ostream& err)
{
    if (options.root)
        options.serve.root = *options.root;
    options.serve.passphrase = options.passphrase;
    return ServeCommand::run(options.serve, out, err);
}

int guardReport(const Options& options, std::ostream& out, std::ostream& err)
{
    GuardReportCommand::Options report;
    if (options.root)
        report.root = *options.root;
    if (options.shots)
        report.shots = *options.shots;
    report.json = options.json;
    report.passphrase = options.passphrase;
    return GuardReportCommand::run(report, out, err);
}

int listSteps(std::ostream& out)
{
    for (const StepEntry& entry : StepRegistry::entries())
        out << entry.form.usage() << "\n    " << entry.help << '\n';
    return 0;
}

} // namespace

int CommandLine::run(
    const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    Options options;
    CLI::App app { "Runs the simulated phone: scenario scripts, the demonstration, screen dumps.",
        "kestrum-sim" };
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("kestrum-sim ") + KESTRUM_VERSION);

    auto* run = app.add_subcommand("run", "Play a scenario script");
    run->add_option("SCRIPT", options.script, "The script file")->required();
    run->add_option("--root", options.root, "The device folder (default: a fresh temporary one)");
    run->add_option("--shots", options.shots, "Where `shot` writes its pictures");

    auto* demo = app.add_subcommand(
        "demo", "Play the tour of the device and the product, or one chapter of it, with pictures");
    demo->add_option("NAME", options.chapter, "The chapter to play (default: the whole tour)");
    demo->add_flag("--list", options.listChapters, "List the chapters, one a line");
    demo->add_option("--shots", options.shots, "Where the pictures go");
    demo->add_option("--scale", options.pictureScale, "Pixels a point of the pictures (default 2)")
        ->check(CLI::Range(1, 4));

    auto* dump = app.add_subcommand("dump", "Print the screen dump after launching Settings");
    dump->add_option("--root", options.root, "The device folder (default: a fresh temporary one)");

    auto* steps = app.add_subcommand("steps", "List the steps of the scenario language");

    auto* served = app.add_subcommand("serve", "Serve the phone as a web page to use in a browser");
    served->add_option(
        "--root", options.root, "The device folder (default: a fresh temporary one)");
    served->add_option("--port", options.serve.port, "The port (default 8765; 0: any free port)")
        ->check(CLI::Range(0, 65535));
    served->add_option(
        "--host", options.serve.host, "The address to listen on (default 127.0.0.1)");

    auto* guard = app.add_subcommand("guard-report",
        "Take every way to photos, the camera and mail on a copy of the device and report which "
        "ask for the password");
    guard
        ->add_option("--root", options.root,
            "The device folder, only read (default: a new "
            "phone with Photos, Camera and Mail locked)")
        ->check(CLI::ExistingDirectory);
    guard->add_flag("--json", options.json, "Print the report as JSON");
    guard->add_option("--shots", options.shots, "Where a picture of each prompt goes");
    guard->add_option("--passphrase", options.passphrase,
        "Passphrase of the settings file (default: the build's)");

    for (CLI::App* command : { run, demo, dump, served })
        command->add_option("--passphrase", options.passphrase,
            "Passphrase of the settings file (default: the build's)");

    try {
        // CLI11 takes the arguments without the program name, last first.
        app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
    } catch (const CLI::ParseError& error) {
        // Help is a success; any other usage error means nothing could be played.
        return app.exit(error, out, err) == 0 ? 0 : exitCannotStart;
    }

    if (run->parsed())
        return runScript(options, out, err);
    if (demo->parsed())
        return runDemo(options, out, err);
    if (steps->parsed())
        return listSteps(out);
    if (served->parsed())
        return serve(options, out, err);
    if (guard->parsed())
        return guardReport(options, out, err);
    return runDump(options, out, err);
}

} // namespace sim

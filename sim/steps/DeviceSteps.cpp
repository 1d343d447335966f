/*
 * Carries out the script's steps on the device and checks what it holds. entries() ties the words
 * of each step to a handler, which gets the context and the parsed step; a handler shared by
 * several steps is told them apart by an extra argument or by the step's name. Handlers answer
 * scriptError when the script itself is at fault, and failed when the device did not do or hold
 * what was asked. The model and version steps must come before the first launch, while the checks
 * of Darwin posts share one log that a check can empty.
 */
#include "sim/steps/DeviceSteps.h"

#include "apps/HomeScreenApp.h"
#include "contracts/OutsideComponents.h"
#include "device/Device.h"
#include "editions/EditionInstaller.h"
#include "foundation/Json.h"
#include "sim/steps/DeviceSettingsFile.h"
#include "sim/steps/Step.h"
#include "sim/steps/StepContext.h"
#include "store/SettingsFile.h"
#include "store/SettingsPassphrase.h"
#include "store/SettingsSecrets.h"
#include "tools/SettingsTool.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace sim {

namespace {

// Serves the texts of a failed setting check; the check itself compares the JSON values and not
// these strings.
std::string asJson(const foundation::Value& value)
{
    return foundation::toJson(value).dump();
}

// Joins the items for a failure message, or gives the text for an empty list, so that the message
// says "(empty)" or "(nothing)" rather than ending in a blank.
std::string listing(
    const std::vector<std::string>& items, std::string_view empty, std::string_view separator)
{
    if (items.empty())
        return std::string(empty);
    std::string text;
    // The separator goes in front of an item once there is text before it: "a" and "b" with ", "
    // give "a, b", with none at the end.
    for (const std::string& item : items)
        text += (text.empty() ? "" : std::string(separator)) + item;
    return text;
}

// Sets one field of the configuration.
StepResult configure(
    StepContext& context, const Step& step, std::string device::DeviceConfig::*field)
{
    // Applications read the configuration as they start, so it is fixed from the first launch.
    if (!context.device().processes().empty())
        return StepResult::scriptError("'" + step.name + "' must come before any launch");
    // The member pointer chooses the field, so the model step and setVersion share this check and
    // assignment.
    context.device().config().*field = step.argument(0);
    return StepResult::done();
}

// The system version before the first launch: a phone that carries the product carries the
// edition of that version, as a phone bought with it would.
StepResult setVersion(StepContext& context, const Step& step)
{
    // This comes first because it refuses the step after a launch, before anything is recorded or
    // replaced, and because the calls below are handed the device and not the version.
    if (StepResult configured = configure(context, step, &device::DeviceConfig::systemVersion);
        !configured.isDone())
        return configured;
    device::Device& device = context.device();
    if (auto recorded = device.recordSystemVersion(); !recorded)
        return StepResult::failed(recorded.error().message);
    auto installed = kestrum::EditionInstaller::installedEdition(device.fileSystem());
    // A device without the product does not gain it here, and one that already carries the right
    // edition is left untouched.
    if (!installed || *installed == kestrum::EditionInstaller::editionFor(device))
        return StepResult::done();
    // Nothing is rolled back on a failure: the configuration and its record keep the new version.
    if (auto replaced = kestrum::EditionInstaller::replace(device); !replaced)
        return StepResult::failed(
            "cannot install the edition of " + step.argument(0) + ": " + replaced.error().message);
    return StepResult::done();
}

// A system update of a running phone: it restarts on the new version with the edition that
// version gets in place of the old one, and every other file as it was.
StepResult updateSystem(StepContext& context, const Step& step)
{
    device::Device& device = context.device();
    // Asked before terminateAll, since afterwards the process list can no longer tell whether the
    // phone was in use.
    bool running = !device.processes().empty();
    // Applications read the configuration as they start, so those of the old version must be gone
    // before it changes. This is why an update is allowed after a launch, where `device version`
    // is refused.
    device.terminateAll();
    device.config().systemVersion = step.argument(0);
    // The folder keeps the new version for later commands on it.
    auto recorded = device.recordSystemVersion();
    // Unlike setVersion, this does not compare editions: an installed product is replaced even
    // when both versions get the same edition. A failure returns at once, so the phone is then
    // left with its applications terminated.
    if (kestrum::EditionInstaller::installedEdition(device.fileSystem())) {
        if (auto replaced = kestrum::EditionInstaller::replace(device); !replaced)
            return StepResult::failed("cannot install the edition of " + step.argument(0) + ": "
                + replaced.error().message);
    }
    // A phone on which nothing had been launched stays that way, so configuration steps may still
    // follow the update.
    if (running)
        apps::HomeScreenApp::restart(device);
    // A failure to record the version is reported only here, after the edition is replaced and the
    // phone restarted, so the update on the device is carried through in either case.
    return recorded ? StepResult::done() : StepResult::failed(recorded.error().message);
}

// The settings tool's upgrade on the phone's files, with the device's passphrase: the operation
// `kestrum-settings upgrade` runs, failing with what the program would print.
StepResult upgradeSettings(StepContext& context, const Step& step)
{
    device::Device& device = context.device();
    // The phone's messages name its files by their device paths.
    auto upgraded
        = kestrum::SettingsTool::upgrade(device.fileSystem(), kestrum::settingsPassphrase(device));
    if (upgraded.ok())
        return StepResult::done();
    // The two empty arguments are the expected and found values, which an exit status has no use
    // for; the last one is the program's output.
    return StepResult::failed(
        step.name + " ended with exit status " + std::to_string(upgraded.status), {}, {},
        "kestrum-settings: " + upgraded.message + "\n");
}

// Merges a dictionary of one key into the record, using the file format that fits the device's
// current system version. The entry's JSON parameter has to have filled step.value, which is
// dereferenced without a check.
StepResult setSetting(StepContext& context, const Step& step)
{
    const std::string& key = step.argument(0);
    kestrum::SettingsFile file = DeviceSettingsFile::of(context.device());
    switch (file.merge(foundation::Dictionary { { key, *step.value } })) {
    case kestrum::SettingsWrite::Written:
    // Having nothing to write passes as well: the step asks for a state of the record, not for a
    // write to take place.
    case kestrum::SettingsWrite::NothingToWrite:
        return StepResult::done();
    case kestrum::SettingsWrite::Refused:
        // The merge answers only that it refused, so the file is read again to learn the problem
        // for the message.
        return StepResult::failed("the settings file holds no readable record ("
            + file.read().problem + "); it was left as it is");
    case kestrum::SettingsWrite::Failed:
        break;
    }
    // The value may be a password: the message names the key alone.
    return StepResult::failed("the settings record could not be written with " + key);
}

// Serves both forms of the step: with a value, the key must hold it; with `absent`, step.value is
// empty and the key must be missing.
StepResult expectSetting(StepContext& context, const Step& step)
{
    const std::string& key = step.argument(0);
    kestrum::SettingsFile::Contents contents = DeviceSettingsFile::of(context.device()).read();
    // Fails for `absent` too; otherwise a damaged file would pass as one that merely lacks the
    // key.
    if (contents.state == kestrum::SettingsFile::Contents::State::Unreadable)
        return StepResult::failed("the settings file cannot be read: " + contents.problem);

    // The pointer found below points into this value, so the value has to live until the messages
    // are built.
    const foundation::Value record(contents.record);
    const foundation::Value* stored = record.find(key);
    // What the record holds is shown with its passwords and safety word masked; the script's
    // own value is the script's to show.
    std::string found = stored ? asJson(kestrum::SettingsSecrets::masked(key, *stored)) : "absent";
    // Both sides are compared as JSON values, so spacing in the script's text does not matter. The
    // test for a stored value comes first because the pointer is null when the key is missing.
    bool holds = step.value
        ? stored && foundation::toJson(*stored) == foundation::toJson(*step.value)
        : stored == nullptr;
    if (holds)
        return StepResult::done();
    // Tells a missing file from a record without the key, which would both read as "absent" in the
    // found value.
    std::string shown = contents.present() ? "settings record: "
            + asJson(foundation::Value(kestrum::SettingsSecrets::masked(contents.record)))
                                           : std::string("there is no settings file");
    return StepResult::failed("setting " + key, step.argument(1), found, shown);
}

StepResult touch(StepContext& context, const Step& step)
{
    const std::string& path = step.argument(0);
    // A path with no place on the host is a mistake in the script, and is told apart from a file
    // the device could not create.
    if (!context.device().fileSystem().hostPath(path))
        return StepResult::scriptError(path + " lies outside the device");
    if (!context.device().fileSystem().createEmptyFile(path))
        return StepResult::failed("cannot create " + path + " on the device");
    return StepResult::done();
}

// One check for `expect file` and `expect no-file`; the flag says which state passes.
StepResult expectFile(StepContext& context, const Step& step, bool present)
{
    const std::string& path = step.argument(0);
    device::FileSystem& files = context.device().fileSystem();
    // Checked before the file's existence, so that `expect no-file` cannot pass just because its
    // path lies outside the device.
    if (!files.hostPath(path))
        return StepResult::scriptError(path + " lies outside the device");
    bool exists = files.exists(path);
    if (exists == present)
        return StepResult::done();

    // Cuts the path at its last slash to list the folder around it: "/var/a.txt" gives "/var". For
    // "/a.txt" the slash is at 0, and the minimum of 1 keeps it, giving "/" instead of an empty
    // path.
    std::string folder = path.substr(0, std::max<std::size_t>(path.find_last_of('/'), 1));
    std::string shown;
    // A folder that cannot be listed leaves this part of the message empty; the check fails all
    // the same.
    if (auto names = files.listDirectory(folder))
        shown = "in " + folder + ": " + listing(*names, "(empty)", ", ");
    return StepResult::failed(
        "file " + path, present ? "present" : "absent", exists ? "present" : "absent", shown);
}

// The component comes from the step's name, because these steps take no arguments. The flag
// selects between installing and uninstalling.
StepResult changeComponent(StepContext& context, const Step& step, bool install)
{
    using Component = kestrum::OutsideComponents::Component;
    // Takes what follows the first space: in "uninstall lite" the space is at 9, which leaves
    // "lite".
    std::string which = step.name.substr(step.name.find(' ') + 1);
    // Any word other than "lite" and "locker" means the companion, so an entry for a further
    // component needs its own case here.
    Component component = which == "lite" ? Component::LiteEdition
        : which == "locker"               ? Component::Locker
                                          : Component::Companion;
    bool done = install
        ? kestrum::OutsideComponents::install(context.device().fileSystem(), component)
        : kestrum::OutsideComponents::uninstall(context.device().fileSystem(), component);
    if (!done)
        return StepResult::failed("cannot " + step.name);
    return StepResult::done();
}

StepResult installComponent(StepContext& context, const Step& step)
{
    return changeComponent(context, step, true);
}

StepResult uninstallComponent(StepContext& context, const Step& step)
{
    return changeComponent(context, step, false);
}

StepResult wait(StepContext& context, const Step& step)
{
    context.device().advance(step.number(0));
    return StepResult::done();
}

// A positive check empties the log of posts whether it passes or fails, and a negative one leaves
// it. After posts A and B, `expect posted A` followed by `expect posted B` therefore fails unless
// B is posted again, while several `expect not-posted` steps can look at the same window.
StepResult expectPosted(StepContext& context, const Step& step, bool posted)
{
    device::DarwinNotificationCenter& center = context.device().darwinCenter();
    std::vector<std::string> names;
    // The names are copied before the log may be cleared, as both the search and the failure
    // message need them afterwards.
    for (const device::PostRecord& post : center.posts())
        names.push_back(post.name);
    // The device's log of posts holds what was posted since the last look.
    if (posted)
        center.clearPosts();

    bool found = std::find(names.begin(), names.end(), step.argument(0)) != names.end();
    if (found == posted)
        return StepResult::done();
    return StepResult::failed("Darwin notification " + step.argument(0),
        posted ? "posted" : "not posted", found ? "posted" : "not posted",
        "posted since the last check: " + listing(names, "(nothing)", ", "));
}

// Lets a script leave earlier posts behind before an `expect not-posted`, which would otherwise
// still see them.
StepResult clearPosted(StepContext& context, const Step&)
{
    context.device().darwinCenter().clearPosts();
    return StepResult::done();
}

// Looks for the whole line anywhere in the log. It removes nothing, so the same line can be
// expected twice and the order of such checks does not matter.
StepResult expectLog(StepContext& context, const Step& step)
{
    const auto& lines = context.device().logLines();
    if (std::find(lines.begin(), lines.end(), step.argument(0)) != lines.end())
        return StepResult::done();
    return StepResult::failed("log line", step.argument(0), "no such line",
        "device log:\n" + listing(lines, "(empty)", "\n"));
}

// The handler that plays the function with these further arguments.
template <auto function, auto... arguments> StepResult with(StepContext& context, const Step& step)
{
    return function(context, step, arguments...);
}

} // namespace

// The table of steps: each entry holds the words and parameters, a help text and the handler.
// Handlers read arguments by position, so reordering an entry's parameters means changing its
// handler too.
std::vector<StepEntry> DeviceSteps::entries()
{
    using Kind = ParameterKind;
    // Shared by the three steps that take a device path, so they read it by the same rules.
    const Parameter path { "PATH", Kind::DevicePath };
    return {
        { { "device model", { { "MODEL", Kind::Choice, { "iPhone", "iPod touch", "iPad" } } } },
            "The phone's model; only before the first launch.",
            withArguments<configure, &device::DeviceConfig::model> },
        { { "device version", { { "VERSION", Kind::Version } } },
            "The system version, such as 6.1.3, with the product's edition for it; only before the "
            "first launch.",
            setVersion },
        { { "device update", { { "VERSION", Kind::Version } } },
            "Updates the system of the phone to that version: it restarts with that version's "
            "edition of the product, every other file kept.",
            updateSystem },
        { { "kestrum-settings upgrade" },
            "Runs the settings tool's upgrade on the phone's folder: the earlier editions' plain "
            "file becomes the encrypted one.",
            upgradeSettings },
        { { "set-setting", { { "KEY" }, { "JSON-VALUE", Kind::Json } } },
            "Writes one key into the settings record through the store.", setSetting },
        { { "touch", { path } }, "Creates an empty file, with its folders.", touch },
        // Two words each, so "install" and "uninstall" can name other things too (an app).
        { { "install companion" }, "Puts the companion's library file on the device.",
            installComponent },
        { { "uninstall companion" }, "Removes the companion's library file.", uninstallComponent },
        { { "install lite" }, "Puts the lighter edition's library file on the device.",
            installComponent },
        { { "uninstall lite" }, "Removes the lighter edition's library file.", uninstallComponent },
        { { "install locker" }, "Puts the springboard locker's library file on the device.",
            installComponent },
        { { "uninstall locker" }, "Removes the springboard locker's library file.",
            uninstallComponent },
        { { "wait", { { "SECONDS", Kind::Duration } } },
            "Advances the device clock, running everything that falls due.", wait },
        { { "expect setting", { { "KEY" }, { "JSON-VALUE|absent", Kind::JsonOrAbsent } } },
            "The settings record holds this value for the key, or has no such key.",
            expectSetting },
        { { "expect file", { path } }, "The path exists on the device.",
            withArguments<expectFile, true> },
        { { "expect no-file", { path } }, "The path does not exist on the device.",
            withArguments<expectFile, false> },
        { { "expect posted", { { "NAME" } } },
            "A Darwin notification of that name was posted in the current window; starts a new "
            "window.",
            withArguments<expectPosted, true> },
        { { "expect not-posted", { { "NAME" } } },
            "None of that name was posted in the current window.",
            withArguments<expectPosted, false> },
        { { "clear posted" }, "Starts a new window of Darwin posts.", clearPosted },
        { { "expect log", { { "LINE" } } }, "The device log holds exactly this line.", expectLog },
    };
}

} // namespace sim

/*
 * Runs the script steps that deal with installed applications, the home screen's icons, search,
 * banners and the app switcher, and reports each outcome as a StepResult. The table at the end
 * pairs a step's words and parameters with the function that carries it out. Steps that look at
 * icons, results or banners pass a body to onHomeScreen, which runs it inside the home screen's
 * process. `tap-result` and `tap-banner` only note an identifier there and bring the application
 * forward afterwards, from outside that process. The search page and the banner live in shared
 * controllers between steps, so both must still be shown when they are tapped.
 */
#include "sim/steps/HomeScreenSteps.h"

#include "apps/ApplicationInstaller.h"
#include "apps/ForeignActivation.h"
#include "apps/HomeScreenApp.h"
#include "apps/HomeScreenView.h"
#include "apps/PropertyListFile.h"
#include "apps/SBAppSwitcherController.h"
#include "apps/SBBannerController.h"
#include "apps/SBIconController.h"
#include "apps/SBIconModel.h"
#include "apps/SBIconView.h"
#include "apps/SBSearchController.h"
#include "apps/URLSchemes.h"
#include "device/Device.h"
#include "device/Process.h"
#include "sim/steps/Step.h"
#include "sim/steps/StepContext.h"
#include "ui/Application.h"
#include "ui/Driver.h"

#include <algorithm>

namespace sim {

namespace {

// Joins names for failure messages: Mail and Safari become `Mail, Safari`. The separator depends
// on the text gathered so far, so none is put in front of the first name, and an empty list reads
// `(none)`.
std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "(none)" : text;
}

// `install app ID NAME`, optionally followed by `in FOLDER`.
std::optional<std::string> folderClause(const Step& step)
{
    // Counts the words after ID and NAME, both of which the step requires. `install app a.b Chess
    // in Games` has four arguments, so extra is 2 and argument 2 is `in`. A lone `in` gives 1 and
    // is refused. An empty optional means the step is accepted; a text is the reason for refusing
    // it.
    const std::size_t extra = step.arguments.size() - 2;
    if (extra == 0 || (extra == 2 && step.argument(2) == "in"))
        return std::nullopt;
    return "after the name only 'in FOLDER' may follow";
}

StepResult installApp(StepContext& context, const Step& step)
{
    // Argument 3 is the FOLDER after the word `in`. Reading it whenever there are more than two
    // arguments relies on folderClause having refused a step with exactly three.
    const std::string folder = step.arguments.size() > 2 ? step.argument(3) : std::string();
    auto installed = apps::ApplicationInstaller::installThirdParty(
        context.device(), step.argument(0), step.argument(1), folder);
    if (!installed)
        return StepResult::failed(installed.error().message);
    return StepResult::done();
}

// Leaves it to the installer to judge the identifier: whatever it refuses fails the step with the
// installer's own message.
StepResult uninstallApp(StepContext& context, const Step& step)
{
    auto removed = apps::ApplicationInstaller::uninstall(context.device(), step.argument(0));
    if (!removed)
        return StepResult::failed(removed.error().message);
    return StepResult::done();
}

// The Darwin center belongs to the device and not to one process, so no application has to be
// running or in front. The step succeeds once the post is made, whether or not anyone listens.
StepResult post(StepContext& context, const Step& step)
{
    context.device().darwinCenter().post(step.argument(0));
    return StepResult::done();
}

// Reads the JSON from step.value and not from the arguments. It is dereferenced unchecked, so the
// table entry must keep its Json parameter.
StepResult writePlist(StepContext& context, const Step& step)
{
    auto written = apps::PropertyListFile::write(
        context.device().fileSystem(), step.argument(0), *step.value);
    return written ? StepResult::done() : StepResult::failed(written.error().message);
}

// Runs the body in the home screen's process, which must be running.
StepResult onHomeScreen(StepContext& context, const Step& step,
    const std::function<StepResult(apps::HomeScreenView&)>& body)
{
    // A home screen that is not running has no process here, and the body is then not called.
    // Callers that hand a value out through a captured variable must therefore expect it to stay
    // unset.
    device::Process* process = context.device().process(apps::HomeScreenApp::bundleIdentifier);
    if (!process)
        return StepResult::failed("'" + step.name + "' needs the home screen; it is not running");
    // The body's outcome leaves the process through this captured variable, which is read after
    // run has returned.
    StepResult result;
    process->run([&] {
        // The view is fetched inside run because shared() is asked for the home screen's
        // controller while its process is the current one. A missing view fails the step before
        // the body sees it.
        auto view = apps::SBIconController::shared().view();
        result = view ? body(*view) : StepResult::failed("the home screen shows no icons");
    });
    // Ended processes are collected only after run has returned, never in the middle of the body.
    // The process pointer is not used again after this, which keeps it harmless if that process
    // was among them.
    context.device().collectTerminated();
    return result;
}

// Has the home screen reveal the icon, finds a point on it that a touch can reach and taps that
// point. The check of the application in front is needed beside onHomeScreen, which is content
// with a home screen running behind another application.
StepResult tapIcon(StepContext& context, const Step& step)
{
    // The lock screen covers the icons; looking for one would turn the pages beneath it.
    if (auto refused = context.refusedWhileLocked(step))
        return *refused;
    if (context.front() != apps::HomeScreenApp::bundleIdentifier)
        return StepResult::failed("'tap-icon' needs the home screen in front; "
            + (context.front().empty() ? std::string("nothing is") : context.front() + " is"));
    const std::string& label = step.argument(0);
    return onHomeScreen(context, step, [&](apps::HomeScreenView& view) {
        auto icon = view.revealIcon(label);
        // The labels are gathered after revealIcon has found nothing, so the message lists what is
        // in sight at that moment, which may be another page than before the step.
        if (!icon) {
            std::vector<std::string> labels;
            for (const auto& shown : view.iconViewsInSight())
                labels.push_back(shown->label());
            return StepResult::failed(
                "no icon '" + label + "' is shown", label, "icons: " + listed(labels));
        }
        // On the picture, clear of a close box, where a finger can reach it.
        gfx::Rect bounds = icon->bounds();
        // The target is a square of 2 by 2 points, 7 right of the middle and 29 below the top. For
        // bounds that start at (0, 0) and are 60 wide it spans x 37 to 39 and y 29 to 31. reach
        // puts the point it settles on into spot, which is used only after reach has succeeded.
        ui::Driver driver(ui::Application::shared());
        gfx::Point spot;
        if (auto reached
            = driver.reach(*icon, spot, gfx::Rect { bounds.midX() + 7, bounds.minY() + 29, 2, 2 });
            !reached)
            return StepResult::failed(
                "the icon '" + label + "' cannot be tapped: " + reached.message);
        auto tapped = driver.tapPoint(spot);
        return tapped ? StepResult::done() : StepResult::failed(tapped.message);
    });
}

// The home screen's road forward for an application brought up from elsewhere.
StepResult activateFromElsewhere(StepContext& context, const Step& step, const std::string& id)
{
    // Shared by `open-url`, `tap-result` and `tap-banner`, so the message takes the name from the
    // step. Callers have left the home screen's process by the time they get here.
    if (!apps::ForeignActivation::activate(context.device(), id))
        return StepResult::failed("'" + step.name + "' needs the home screen; it is not running");
    return StepResult::done();
}

// The checks go from the phone to the URL, so the message names the first obstacle: a locked
// screen, nothing in front, no application for the URL, or one that is not on the phone. Which
// application is in front plays no part; there only has to be one.
StepResult openURL(StepContext& context, const Step& step)
{
    if (auto refused = context.refusedWhileLocked(step))
        return *refused;
    const std::string& url = step.argument(0);
    if (context.front().empty())
        return StepResult::failed("no application is in front to open the URL");
    auto application = apps::URLSchemes::applicationFor(url);
    if (!application)
        return StepResult::failed("no application opens '" + url + "'");
    if (!context.device().isRegistered(*application))
        return StepResult::failed(
            "the application for '" + url + "' (" + *application + ") is not on this phone");
    return activateFromElsewhere(context, step, *application);
}

StepResult search(StepContext& context, const Step& step)
{
    if (auto refused = context.refusedWhileLocked(step))
        return *refused;
    if (context.front() != apps::HomeScreenApp::bundleIdentifier)
        return StepResult::failed("'search' needs the home screen in front; "
            + (context.front().empty() ? std::string("nothing is") : context.front() + " is"));
    return onHomeScreen(context, step, [&](apps::HomeScreenView&) {
        // An open folder is closed before the search page is brought up, so the search does not
        // begin with a folder still open over the icons.
        apps::SBIconController::shared().closeFolder();
        apps::SBSearchController::shared().search(step.argument(0));
        return StepResult::done();
    });
}

// Works in two stages: inside the home screen's process it finds the result and dismisses the
// page, then outside it activates the application. The variable chosen carries the identifier from
// one stage to the other.
StepResult tapResult(StepContext& context, const Step& step)
{
    if (auto refused = context.refusedWhileLocked(step))
        return *refused;
    if (context.front() != apps::HomeScreenApp::bundleIdentifier)
        return StepResult::failed("'tap-result' needs the home screen's search page in front");
    const std::string& name = step.argument(0);
    std::optional<std::string> chosen;
    auto found = onHomeScreen(context, step, [&](apps::HomeScreenView&) {
        auto& page = apps::SBSearchController::shared();
        if (!page.isShown())
            return StepResult::failed("the search page is not shown; 'search' first");
        std::vector<std::string> names;
        for (const auto& result : page.results()) {
            // The name must match in full, and the first match wins when two results share it. The
            // identifier is copied before dismiss, and the loop is left at once, so nothing reads
            // the results after the page has gone.
            if (result.name == name) {
                chosen = result.bundleIdentifier;
                page.dismiss();
                return StepResult::done();
            }
            names.push_back(result.name);
        }
        return StepResult::failed("no result '" + name + "' for '" + page.text() + "'", name,
            "results: " + listed(names));
    });
    // Still empty when the home screen was not running, showed no icons, had no search page or had
    // no such result. In each case found already holds the fitting failure.
    if (!chosen)
        return found;
    return activateFromElsewhere(context, step, *chosen);
}

// Has neither a lock check nor a front check, unlike the tapping steps, since a banner may appear
// over anything. It does need the home screen's process, whose icon model says whether the
// application is installed.
StepResult notify(StepContext& context, const Step& step)
{
    const std::string& id = step.argument(0);
    return onHomeScreen(context, step, [&](apps::HomeScreenView&) {
        if (!apps::SBIconModel::shared().applications().find(id))
            return StepResult::failed("no application " + id + " is installed to notify");
        apps::SBBannerController::shared().show({ id, step.argument(1) });
        return StepResult::done();
    });
}

// Needs an unlocked screen but not the home screen in front, because the banner lies over whatever
// application is there.
StepResult tapBanner(StepContext& context, const Step& step)
{
    if (auto refused = context.refusedWhileLocked(step))
        return *refused;
    std::optional<std::string> chosen;
    auto found = onHomeScreen(context, step, [&](apps::HomeScreenView&) {
        auto& banners = apps::SBBannerController::shared();
        if (!banners.current())
            return StepResult::failed("no notification banner is shown");
        // The identifier is copied out before dismiss, after which the banner can no longer be
        // counted on.
        chosen = banners.current()->bundleIdentifier;
        banners.dismiss();
        return StepResult::done();
    });
    if (!chosen)
        return found;
    return activateFromElsewhere(context, step, *chosen);
}

StepResult expectIcon(StepContext& context, const Step& step)
{
    const std::string& label = step.argument(0);
    // The table allows only `shown` and `absent`, so a false value means the icon is expected to
    // be absent.
    const bool wanted = step.argument(1) == "shown";
    return onHomeScreen(context, step, [&](apps::HomeScreenView&) {
        const apps::ShownIcons& shown = apps::SBIconController::shared().shownIcons();
        std::vector<std::string> labels;
        // A folder's members are shown only inside a folder the home screen shows: a finger
        // cannot open a hidden folder to reach them.
        std::vector<std::string> folders;
        for (const auto& page : shown.pages)
            for (const auto& icon : page) {
                // Folders go into both lists: their own label can be expected like any icon's, and
                // their name decides below whether their members count.
                labels.push_back(icon.name);
                if (icon.isFolder())
                    folders.push_back(icon.name);
            }
        for (const auto& icon : shown.dock) {
            labels.push_back(icon.name);
            if (icon.isFolder())
                folders.push_back(icon.name);
        }
        // Runs after the pages and the dock, so that folders from both are known. If Games is on a
        // page and holds Chess, Chess counts as shown; if Games is on neither, its members are
        // skipped. Members are not added to folders, so the search goes one level deep.
        for (const auto& [folder, members] : shown.folderMembers) {
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                continue;
            for (const auto& icon : members)
                labels.push_back(icon.name);
        }
        const bool found = std::find(labels.begin(), labels.end(), label) != labels.end();
        if (found == wanted)
            return StepResult::done();
        return StepResult::failed("the icon '" + label + "' is " + (found ? "shown" : "absent"),
            step.argument(1), "icons: " + listed(labels));
    });
}

// Compares identifiers exactly. With nothing in front the identifier is empty, and the message
// says `(none)` in its place.
StepResult expectFront(StepContext& context, const Step& step)
{
    if (context.front() == step.argument(0))
        return StepResult::done();
    return StepResult::failed("another application is in front", step.argument(0),
        context.front().empty() ? "(none)" : context.front());
}

// Serves both `expect running` and `expect not-running`; the last parameter says which answer
// passes. The list of all running processes is built only for a failure.
StepResult expectRunning(StepContext& context, const Step& step, bool running)
{
    const bool found = context.device().process(step.argument(0)) != nullptr;
    if (found == running)
        return StepResult::done();
    std::vector<std::string> identifiers;
    for (device::Process* process : context.device().processes())
        identifiers.push_back(process->bundleIdentifier());
    return StepResult::failed(step.argument(0) + (found ? " is running" : " is not running"),
        running ? "running" : "not running", "running: " + listed(identifiers));
}

// Asks whether a home screen is registered, not whether it runs, unlike the steps that go through
// onHomeScreen. That check comes before the lock check, so a device with no home screen says so
// even when locked.
StepResult switcher(StepContext& context, const Step& step)
{
    if (!context.device().isRegistered(apps::HomeScreenApp::bundleIdentifier))
        return StepResult::failed("'" + step.name + "' needs the home screen; the device has none");
    // A locked phone offers no switcher to start an application from.
    if (auto refused = context.refusedWhileLocked(step))
        return *refused;
    context.doublePressHome();
    return StepResult::done();
}

} // namespace

// Each entry holds the step's words, its parameters and, for `install app`, an extra check, then
// the help text and the function. The functions read arguments by position, so reordering
// parameters here means changing the function too.
std::vector<StepEntry> HomeScreenSteps::entries()
{
    using Kind = ParameterKind;
    const Parameter bundleIdentifier { "BUNDLE-ID" };
    return {
        { { "install app", { bundleIdentifier, { "NAME" }, { "in FOLDER", Kind::Texts } },
              folderClause },
            "Installs an application with that name (in that home-screen folder, made when "
            "missing); the home screen lays out again.",
            installApp },
        { { "uninstall app", { bundleIdentifier } },
            "Ends and removes the application; the home screen lays out again.", uninstallApp },
        { { "post", { { "NAME" } } },
            "Posts a Darwin notification by name, as another component would.", post },
        { { "write-plist", { { "PATH", Kind::DevicePath }, { "JSON", Kind::Json } } },
            "Writes an XML property list made from the JSON value at the device path.",
            writePlist },
        { { "tap-icon", { { "NAME" } } },
            "With the home screen in front, taps the icon with that label: in the app switcher "
            "when shown, in the open folder, else on a page (turned to) or in the dock. Fails "
            "while "
            "the screen is locked.",
            tapIcon },
        { { "expect icon",
              { { "NAME" }, { "shown|absent", Kind::Choice, { "shown", "absent" } } } },
            "The home screen shows (or does not show) that icon, in the grid, the dock or any "
            "folder.",
            expectIcon },
        { { "expect front", { bundleIdentifier } }, "That application is in front.", expectFront },
        { { "expect running", { bundleIdentifier } }, "That application's process runs.",
            [](StepContext& context, const Step& step) {
                // The lambda fixes the wanted answer, as the table takes functions of a context
                // and a step only.
                return expectRunning(context, step, true);
            } },
        { { "expect not-running", { bundleIdentifier } },
            "That application's process does not run.",
            [](StepContext& context, const Step& step) {
                return expectRunning(context, step, false);
            } },
        { { "open-url", { { "URL" } } },
            "The application in front opens the URL: the application of its scheme (mailto: "
            "Mail, photos-redirect: Photos, http: and https: Safari) comes forward through the "
            "home screen.",
            openURL },
        { { "search", { { "TEXT" } } },
            "With the home screen in front, its search page (one swipe right of the first page) "
            "with the text typed in: the installed applications whose names hold it.",
            search },
        { { "tap-result", { { "NAME" } } },
            "Taps the search page's result with that name: the application comes forward "
            "through the home screen.",
            tapResult },
        { { "notify", { bundleIdentifier, { "TEXT" } } },
            "The application's notification: a banner over whatever is in front, for 5 seconds.",
            notify },
        { { "tap-banner" },
            "Taps the notification banner: its application comes forward through the home "
            "screen.",
            tapBanner },
        { { "switcher" },
            "A double press of the home button: the home screen with the app switcher. Fails while "
            "the screen is locked.",
            switcher },
    };
}

} // namespace sim

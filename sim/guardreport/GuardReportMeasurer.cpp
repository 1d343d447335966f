/*
 * Measures each way on its own copy of the device and builds the report from the rows. A row comes
 * from measureWay: runSetup brings the phone to the starting point and answers prompts, runSteps
 * then goes on until a prompt appears, and the result follows from that prompt or from the view on
 * screen. A second round repeats all ways on a source where activateDelay has set the delay.
 * Explanations and problems are worked out last, because they read the finished rows.
 */
#include "sim/guardreport/GuardReportMeasurer.h"

#include "apps/HomeScreenApp.h"
#include "contracts/EditionRule.h"
#include "device/Device.h"
#include "outside/SpringBoardLocker.h"
#include "sim/TemporaryFolder.h"
#include "sim/guardreport/GuardReportExplainer.h"
#include "sim/guardreport/GuardReportFacts.h"
#include "sim/guardreport/GuardReportScreen.h"
#include "sim/guardreport/GuardReportWays.h"
#include "ui/CameraRoll.h"

#include <algorithm>
#include <set>

namespace sim {

namespace {

// What is wrong with the phone as a whole, whatever each way showed: a settings file that
// cannot be read, a guard that is not there or did not start where the system runs it.
std::vector<std::string> problemsOf(const GuardReport& report)
{
    std::vector<std::string> problems;
    const GuardFacts& device = report.device;
    if (!device.settingsReadable)
        problems.push_back("the settings file cannot be read, nor its good copy: the locker and "
                           "the guard count nothing as locked, whatever the owner locked");
    // This check comes before the one for the library file, so a system that does not start the
    // guard is never reported as lacking it.
    if (!kestrum::EditionRule::guardStarts(device.systemVersion))
        return problems; // the guard is not made for this system: the rows say what that leaves
    if (!device.guardInstalled) {
        problems.push_back("the guard library is not installed");
        return problems;
    }
    // A set names each process once, in sorted order, however many ways run inside it.
    std::set<std::string> notStarted;
    for (const GuardReportRow& row : report.rows) {
        // Only the first round is looked at, and guardLoaded must be known to be false: an empty
        // value, from a process that was not running, does not compare equal to false and adds
        // nothing.
        if (!row.delayPass && row.way.route == GuardRoute::InsideProcess
            && row.facts.guardLoaded == false)
            notStarted.insert(row.way.process);
    }
    if (!notStarted.empty()) {
        std::string processes;
        for (const std::string& process : notStarted)
            processes += (processes.empty() ? "" : ", ") + process;
        problems.push_back("the guard library did not start in " + processes
            + " (its filter is missing, unreadable or does not name them)");
    }
    return problems;
}

} // namespace

foundation::Result<GuardReport> GuardReportMeasurer::measure(const std::filesystem::path& source)
{
    GuardReport report;
    {
        // The settings as the phone holds them once started, before any way changes a copy:
        // starting may change them (a delay flag left on with Delay Lock off is cleared).
        auto copy = GuardReportDevice::copyOf(source, m_options.device);
        // Failing to copy the source ends the whole measurement here, while in measureWay the same
        // failure only marks one row.
        if (!copy)
            return copy.error();
        (*copy)->start();
        report.device
            = GuardReportFacts::read((*copy)->device(), apps::HomeScreenApp::bundleIdentifier);
        report.startNotice = (*copy)->startNotice();
    }
    for (const GuardWay& way : GuardReportWays::all())
        report.rows.push_back(measureWay(source, way, false));
    if (m_options.measureDelay)
        measureUnderDelay(source, report);
    // Runs after both rounds because measureWay may still change a row's result, and rows of the
    // second round need an explanation too.
    for (GuardReportRow& row : report.rows)
        row.explanation = GuardReportExplainer::explain(row);
    report.problems = problemsOf(report);
    return report;
}

// Each early return below leaves a row that carries only its problem, so one way that fails does
// not stop the others.
GuardReportRow GuardReportMeasurer::measureWay(
    const std::filesystem::path& source, const GuardWay& way, bool delayPass)
{
    GuardReportRow row;
    row.way = way;
    row.delayPass = delayPass;
    auto copy = GuardReportDevice::copyOf(source, m_options.device);
    if (!copy) {
        row.problem = copy.error().message;
        return row;
    }
    GuardReportDevice& phone = **copy;
    if (!phone.start()) {
        row.problem = "the phone did not start: " + phone.failure();
        return row;
    }
    SetupMet met;
    if (auto problem = runSetup(phone, way, met)) {
        row.problem = *problem;
        return row;
    }
    // An empty prompt has two meanings: the steps all ran, or one could not be played. In the
    // second case runSteps has already set the result to Closed, which the branches below rely on.
    std::optional<GuardPrompt> prompt = runSteps(phone, row);
    // Read after the steps, so the way's process has had its chance to start, and before refuse
    // changes the screen. The password mark is set afterwards because read replaces the whole
    // value.
    row.facts = GuardReportFacts::read(phone.device(), way.process);
    row.facts.openedWithPassword = met.locker;
    if (prompt) {
        row.result = GuardResult::Asked;
        row.askedBy = prompt->asker;
        row.promptProcess = prompt->process;
        row.promptTitle = prompt->title;
        // Has to be looked at while the prompt is still up; refuse takes it away and fills in
        // viewAfterRefusal for the state after it.
        row.viewBehind = viewShown(phone, way);
        if (row.viewBehind)
            row.pointsShowing = GuardReportScreen::pointsShowingAround(phone.device(), way.view);
        refuse(phone, *prompt, row);
    } else if (row.result != GuardResult::Closed) {
        // All steps ran without a question, so the screen decides: with the view there the way is
        // Open, otherwise it is Closed with the failure of the last check as the reason.
        if (viewShown(phone, way)) {
            row.result = GuardResult::Open;
        } else {
            row.result = GuardResult::Closed;
            row.closedBy = "the view never came: " + phone.failure();
        }
    }
    if (!row.reachedUnasked())
        return row;
    // The application the way runs in asked for its password at the home screen, and the way
    // cannot be taken without opening it: the locker covers it.
    if (way.route == GuardRoute::InsideProcess && met.locker && way.opens == way.process) {
        row.result = GuardResult::Covered;
    } else if (row.facts.delayActive) {
        // Only a definite true makes the row QuietByDelay. False, or no answer because the second
        // try failed, leaves the result as it was.
        row.asksAfterDelay = asksAfterDelayEnds(source, way);
        if (row.asksAfterDelay == true)
            row.result = GuardResult::QuietByDelay;
    }
    return row;
}

std::optional<bool> GuardReportMeasurer::asksAfterDelayEnds(
    const std::filesystem::path& source, const GuardWay& way)
{
    auto copy = GuardReportDevice::copyOf(source, m_options.device);
    if (!copy || !(*copy)->start())
        return std::nullopt;
    GuardReportDevice& phone = **copy;
    // The wait goes one second past the delay's length and comes before the setup, so that
    // questions in the setup are met with the delay already over.
    if (!phone.play("wait " + std::to_string(outside::SpringBoardLocker::delaySeconds + 1)))
        return std::nullopt;
    SetupMet met;
    if (runSetup(phone, way, met))
        return std::nullopt;
    // A question during the setup settles the answer, and the steps need not be played.
    if (met.anyPrompt)
        return true;
    GuardReportRow row;
    row.way = way;
    return runSteps(phone, row).has_value();
}

// An empty return means success; a text is the reason the setup stopped. The screen is checked
// after each line, so a prompt is answered before the next line is played on top of it.
std::optional<std::string> GuardReportMeasurer::runSetup(
    GuardReportDevice& phone, const GuardWay& way, SetupMet& met)
{
    for (const std::string& line : way.setup) {
        if (!phone.act(line))
            return "the way's start stopped at '" + line + "': " + phone.failure();
        if (auto prompt = GuardReportScreen::prompt(phone.device())) {
            if (!phone.answer(*prompt, passwordFor(phone, *prompt, way)))
                return "the password of the settings did not answer \"" + prompt->title + "\"";
            met.anyPrompt = true;
            // Once the locker has asked, the mark stays true through later prompts from the guard.
            met.locker = met.locker || prompt->asker == GuardAsker::Locker;
        }
    }
    return std::nullopt;
}

std::optional<GuardPrompt> GuardReportMeasurer::runSteps(
    GuardReportDevice& phone, GuardReportRow& row)
{
    for (const std::string& line : row.way.steps) {
        if (!phone.act(line)) {
            row.result = GuardResult::Closed;
            row.closedBy = "'" + line + "': " + phone.failure();
            return std::nullopt;
        }
        if (auto prompt = GuardReportScreen::prompt(phone.device())) {
            // The step that brought up the prompt is recorded, and the steps after it are not
            // played.
            row.askedAt = line;
            return prompt;
        }
    }
    return std::nullopt;
}

void GuardReportMeasurer::refuse(
    GuardReportDevice& phone, const GuardPrompt& prompt, GuardReportRow& row)
{
    // The picture is taken before the cancel button is tapped, while the prompt is still showing.
    // The "-delay" ending keeps the second round from writing over the first round's picture of
    // the same way.
    if (m_options.device.shotsFolder) {
        const std::string name
            = GuardReportWays::fileName(row.way) + (row.delayPass ? "-delay" : "");
        if (phone.play("shot " + name))
            row.shot = *m_options.device.shotsFolder / (name + ".png");
    }
    // Layers are listed before and after the tap, and the difference is what the cancel took away.
    // If the tap fails there is nothing to compare, so the failure is recorded instead.
    const std::vector<std::string> before = GuardReportScreen::layers(phone.device());
    if (!phone.act("tap " + GuardReportDevice::quoted(prompt.cancelTitle))) {
        row.tookAway = "\"" + prompt.cancelTitle + "\" could not be tapped: " + phone.failure();
        return;
    }
    row.tookAway = GuardReportScreen::tookAway(before, GuardReportScreen::layers(phone.device()));
    row.viewAfterRefusal = viewShown(phone, row.way);
}

// Each kind of view is checked through a scenario "expect" line, and a line that fails means the
// view is not shown.
bool GuardReportMeasurer::viewShown(GuardReportDevice& phone, const GuardWay& way)
{
    const std::string& argument = way.view.argument;
    switch (way.view.kind) {
    case GuardView::Kind::Front:
        return phone.play("expect front " + argument);
    case GuardView::Kind::Presented:
        return phone.play("expect presented " + argument);
    case GuardView::Kind::Title:
        return phone.play("expect title " + GuardReportDevice::quoted(argument));
    case GuardView::Kind::NewestPicture: {
        const std::string newest = ui::CameraRoll::newestPhotoPath(phone.device().fileSystem());
        // With no photo on the device there is no path to look for, so the view counts as not
        // shown.
        return !newest.empty() && phone.play("expect thumbnail " + newest);
    }
    }
    return false;
}

std::string GuardReportMeasurer::passwordFor(
    GuardReportDevice& phone, const GuardPrompt& prompt, const GuardWay& way)
{
    // The guard names what it guards in its title; the locker asks for the application the
    // setup opens.
    if (prompt.asker == GuardAsker::Guard) {
        // A guard title that matches no target falls through to the application the setup opens,
        // the same choice as for the locker.
        for (const GuardTargetInfo& info : GuardReportWays::targets()) {
            if (info.promptTitle == prompt.title)
                return phone.passwordFor(info.bundleIdentifier);
        }
    }
    return phone.passwordFor(way.opens);
}

// Each step is checked and any failure returns an error with its reason, so a folder is handed
// back only when the delay was really set by a right answer to the guard.
foundation::Result<std::shared_ptr<TemporaryFolder>> GuardReportMeasurer::activateDelay(
    const std::filesystem::path& source, const GuardWay& way, std::string& promptTitle)
{
    auto copy = GuardReportDevice::copyOf(source, m_options.device);
    if (!copy)
        return copy.error();
    GuardReportDevice& phone = **copy;
    // The owner's switch on the other settings page, before anything reads it.
    if (!GuardReportFacts::read(phone.device(), {}).delayLock
        && !phone.play("set-setting DelayLock true"))
        return foundation::Error { "Delay Lock could not be turned on: " + phone.failure() };
    if (!phone.start())
        return foundation::Error { "the phone did not start: " + phone.failure() };
    SetupMet met;
    if (auto problem = runSetup(phone, way, met))
        return foundation::Error { *problem };
    GuardReportRow row;
    row.way = way;
    std::optional<GuardPrompt> prompt = runSteps(phone, row);
    // A prompt from the locker will not do, because the delay is meant to come from an answer to
    // the guard.
    if (!prompt || prompt->asker != GuardAsker::Guard)
        return foundation::Error { "the guard did not ask on '" + way.name + "' this time" };
    if (!phone.answer(*prompt, passwordFor(phone, *prompt, way)))
        return foundation::Error { "the password of the settings did not answer \"" + prompt->title
            + "\"" };
    // The flag is read back from the device, as an accepted password alone does not prove that the
    // delay was set.
    if (!GuardReportFacts::read(phone.device(), {}).delayActive)
        return foundation::Error { "the right password did not set the delay" };
    promptTitle = prompt->title;
    return phone.close();
}

void GuardReportMeasurer::measureUnderDelay(
    const std::filesystem::path& source, GuardReport& report)
{
    // The prompt to answer: the first the guard put up in the first round, preferably on a way
    // whose setup typed no password at the locker (which, under Delay Lock, sets the delay too).
    const GuardReportRow* chosen = nullptr;
    for (const GuardReportRow& row : report.rows) {
        if (row.askedBy != GuardAsker::Guard)
            continue;
        // The first guard row is taken, and replaced only if its setup typed a locker password and
        // a later one did not. With rows typed, not typed, not typed, the second is chosen and
        // then kept.
        if (!chosen || (chosen->facts.openedWithPassword && !row.facts.openedWithPassword))
            chosen = &row;
    }
    if (!chosen) {
        report.delayProblem = "no way put up the guard's prompt, so none could be answered";
        return;
    }
    // Copied, not referenced: chosen points into report.rows, and the push_back below can move
    // those rows and leave the pointer dangling.
    const GuardWay way = chosen->way;
    std::string promptTitle;
    auto delayed = activateDelay(source, way, promptTitle);
    if (!delayed) {
        report.delayProblem = delayed.error().message;
        return;
    }
    report.delaySetBy = "\"" + promptTitle + "\" answered right on " + way.name;
    // The variable delayed shares ownership of the temporary folder and has to outlive the loop,
    // since each way below is copied from there.
    const std::filesystem::path delayedSource = GuardReportDevice::rootIn(**delayed);
    for (const GuardWay& each : GuardReportWays::all()) {
        // A way measured here starts with the delay already set, and true marks its row as one of
        // the second round.
        GuardReportRow row = measureWay(delayedSource, each, true);
        // With Delay Lock off the round shows what switching it on would expose; it does not
        // count against the phone as it is.
        row.counted = report.device.delayLock;
        report.rows.push_back(std::move(row));
    }
}

} // namespace sim

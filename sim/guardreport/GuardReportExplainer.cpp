#include "sim/guardreport/GuardReportExplainer.h"

#include "apps/CameraApp.h"
#include "apps/HomeScreenApp.h"
#include "apps/SettingsApp.h"
#include "contracts/EditionRule.h"
#include "sim/guardreport/GuardReportFacts.h"
#include "sim/guardreport/GuardReportWays.h"

#include <cctype>
#include <functional>
#include <vector>

namespace sim {

namespace {

using ExplanationKind = GuardExplanation::Kind;

struct Rule {
    ExplanationKind kind;
    std::function<bool(const GuardReportRow&)> holds;
    std::function<std::string(const GuardReportRow&)> text;
};

bool inside(const GuardReportRow& row)
{
    return row.way.route == GuardRoute::InsideProcess;
}

std::string targetName(const GuardReportRow& row)
{
    return std::string(GuardReportWays::target(row.way.reaches).name);
}

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The processes the guard treats by their own rules; every other one is alike.
bool guardTreatsAlike(const std::string& process)
{
    return process != apps::HomeScreenApp::bundleIdentifier
        && process != apps::SettingsApp::bundleIdentifier
        && process != apps::CameraApp::bundleIdentifier;
}

const std::vector<Rule>& rules()
{
    static const std::vector<Rule> table {
        { ExplanationKind::SettingsUnreadable,
            [](const auto& row) { return !row.facts.settingsReadable; },
            [](const auto&) {
                return std::string("the settings file cannot be read, so nothing counts as locked");
            } },
        { ExplanationKind::NothingLocked,
            [](const auto& row) { return !row.facts.anythingLocked(); },
            [](const auto&) { return std::string("nothing is locked"); } },
        { ExplanationKind::NotLocked,
            [](const auto& row) { return !row.facts.locked(row.way.reaches); },
            [](const auto& row) { return targetName(row) + " is not locked"; } },
        { ExplanationKind::SystemTooOld,
            [](const auto& row) {
                return inside(row) && !kestrum::EditionRule::guardStarts(row.facts.systemVersion);
            },
            [](const auto& row) {
                return "system " + row.facts.systemVersion + ": the guard starts nothing below 6.0";
            } },
        { ExplanationKind::EnableSwitchOff, [](const auto& row) { return !row.facts.enabled; },
            [](const auto&) {
                return std::string(
                    "the enable switch is off: neither the locker nor the guard asks");
            } },
        { ExplanationKind::DelayActive, [](const auto& row) { return row.facts.delayActive; },
            [](const auto&) {
                return std::string("the delay is active: after a right password with Delay Lock "
                                   "on, nothing asks until the delay is cleared");
            } },
        { ExplanationKind::GuardMissing,
            [](const auto& row) { return inside(row) && !row.facts.guardInstalled; },
            [](const auto&) { return std::string("the guard library is not installed"); } },
        { ExplanationKind::LockerMissing,
            [](const auto& row) { return !inside(row) && !row.facts.lockerInstalled; },
            [](const auto&) { return std::string("the home screen's locker is not installed"); } },
        { ExplanationKind::OwnApplication,
            [](const auto& row) {
                return inside(row)
                    && row.way.process == GuardReportWays::target(row.way.reaches).bundleIdentifier;
            },
            [](const auto& row) {
                const std::string name = targetName(row);
                const std::string possessive = name + (name.ends_with('s') ? "'" : "'s");
                return "the guard clears its " + lowered(name) + " flag inside " + name
                    + " at start-up (the locker guards " + name + " itself), so " + possessive
                    + " own views do not ask";
            } },
        { ExplanationKind::AlbumsLoaded,
            [](const auto& row) {
                return inside(row) && row.way.reaches != GuardTarget::Photos
                    && row.facts.processLoadsAlbums && guardTreatsAlike(row.way.process);
            },
            [](const auto& row) {
                return row.way.process
                    + " has the photo library's albums, so the guard watches its album fetches "
                      "instead of its pickers and composers";
            } },
        { ExplanationKind::CameraPageNeedsPhotos,
            [](const auto& row) {
                return inside(row) && row.way.reaches == GuardTarget::Camera
                    && row.way.view.kind == GuardView::Kind::Presented
                    && row.way.view.argument == "PLCameraPageController";
            },
            [](const auto&) {
                return std::string("the camera page asks only while Photos is locked; the "
                                   "camera's own lock guards camera pickers alone");
            } },
        { ExplanationKind::FastLockOff,
            [](const auto& row) {
                return !inside(row) && row.facts.openedWithPassword && !row.facts.fastLock;
            },
            [](const auto&) {
                return std::string("fast lock is off: an application opened with its password "
                                   "opens again without a question until the home screen restarts");
            } },
        { ExplanationKind::Unexplained, [](const auto&) { return true; },
            [](const auto&) { return std::string("no rule explains it: try this way by hand"); } },
    };
    return table;
}

} // namespace

std::optional<GuardExplanation> GuardReportExplainer::explain(const GuardReportRow& row)
{
    if (row.result != GuardResult::Open)
        return std::nullopt;
    for (const Rule& rule : rules()) {
        if (rule.holds(row))
            return GuardExplanation { rule.kind, rule.text(row) };
    }
    return std::nullopt;
}

} // namespace sim

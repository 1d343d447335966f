#include "sim/guardreport/GuardReportExplainer.h"

#include "apps/CameraApp.h"
#include "apps/HomeScreenApp.h"
#include "apps/SettingsApp.h"
#include "contracts/EditionRule.h"
#include "sim/guardreport/GuardReportWays.h"

#include <algorithm>
#include <cctype>

namespace sim {

namespace {

using ExplanationKind = GuardExplanation::Kind;
using Fact = GuardFact;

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

constexpr GuardCondition is(Fact fact)
{
    return { fact, true };
}

constexpr GuardCondition isNot(Fact fact)
{
    return { fact, false };
}

// What every rule about a lock that did not ask needs: the file read, the way's target locked.
std::vector<GuardCondition> lockedAnd(std::initializer_list<GuardCondition> more)
{
    std::vector<GuardCondition> conditions { is(Fact::SettingsReadable), is(Fact::TargetLocked) };
    conditions.insert(conditions.end(), more);
    return conditions;
}

// The guard is at work in the way's process and nothing turned it off for the moment.
std::vector<GuardCondition> guardAtWorkAnd(std::initializer_list<GuardCondition> more)
{
    std::vector<GuardCondition> conditions = lockedAnd(
        { is(Fact::InsideProcess), is(Fact::SystemStartsGuard), is(Fact::GuardInstalled),
            is(Fact::GuardLoaded), is(Fact::Enabled), isNot(Fact::DelayActive) });
    conditions.insert(conditions.end(), more);
    return conditions;
}

std::string fixed(const char* text)
{
    return text;
}

} // namespace

const std::vector<GuardRule>& GuardReportExplainer::rules()
{
    static const std::vector<GuardRule> table {
        { ExplanationKind::SettingsUnreadable, { isNot(Fact::SettingsReadable) },
            [](const auto&) {
                return fixed("the settings file cannot be read, nor its good copy, so nothing "
                             "counts as locked");
            } },
        { ExplanationKind::NothingLocked,
            { is(Fact::SettingsReadable), isNot(Fact::AnythingLocked) },
            [](const auto&) { return fixed("nothing is locked"); } },
        { ExplanationKind::NotLocked,
            { is(Fact::SettingsReadable), is(Fact::AnythingLocked), isNot(Fact::TargetLocked) },
            [](const auto& row) { return targetName(row) + " is not locked"; } },
        { ExplanationKind::SystemTooOld,
            lockedAnd({ is(Fact::InsideProcess), isNot(Fact::SystemStartsGuard) }),
            [](const auto& row) {
                return "system " + row.facts.systemVersion + ": the guard starts nothing below 6.0";
            } },
        { ExplanationKind::GuardMissing,
            lockedAnd({ is(Fact::InsideProcess), is(Fact::SystemStartsGuard),
                isNot(Fact::GuardInstalled) }),
            [](const auto&) { return fixed("the guard library is not installed"); } },
        { ExplanationKind::GuardNotLoaded,
            lockedAnd({ is(Fact::InsideProcess), is(Fact::SystemStartsGuard),
                is(Fact::GuardInstalled), isNot(Fact::GuardLoaded) }),
            [](const auto& row) {
                return "the guard library was not loaded into " + row.way.process
                    + ": its filter is missing, unreadable or does not name it";
            } },
        { ExplanationKind::EnableSwitchOff, lockedAnd({ isNot(Fact::Enabled) }),
            [](const auto&) {
                return fixed("the enable switch is off: neither the locker nor the guard asks");
            } },
        { ExplanationKind::DelayActive,
            lockedAnd({ is(Fact::Enabled), is(Fact::DelayActive), isNot(Fact::AskedAfterDelay) }),
            [](const auto&) {
                return fixed("the delay is active, and taken again after the delay should have "
                             "ended (five minutes), the way still asked nothing");
            } },
        { ExplanationKind::LockerMissing,
            lockedAnd({ isNot(Fact::InsideProcess), is(Fact::Enabled), isNot(Fact::DelayActive),
                isNot(Fact::LockerInstalled) }),
            [](const auto&) { return fixed("the home screen's locker is not installed"); } },
        { ExplanationKind::OwnApplication, guardAtWorkAnd({ is(Fact::OwnApplication) }),
            [](const auto& row) {
                const std::string name = targetName(row);
                const std::string possessive = name + (name.ends_with('s') ? "'" : "'s");
                return "the guard clears its " + lowered(name) + " flag inside " + name
                    + " at start-up (the locker guards " + name + " itself), so " + possessive
                    + " own views do not ask";
            } },
        { ExplanationKind::AlbumsLoaded,
            guardAtWorkAnd({ isNot(Fact::ReachesPhotos), is(Fact::OrdinaryProcess),
                isNot(Fact::OwnApplication), is(Fact::ProcessLoadsAlbums) }),
            [](const auto& row) {
                return row.way.process
                    + " has the photo library's albums, so the guard watches its album fetches "
                      "instead of its pickers and composers";
            } },
        { ExplanationKind::CameraPageNeedsPhotos,
            guardAtWorkAnd(
                { is(Fact::ReachesCamera), is(Fact::CameraPage), isNot(Fact::PhotosLocked) }),
            [](const auto&) {
                return fixed("the camera page asks only while Photos is locked; the camera's own "
                             "lock guards camera pickers alone");
            } },
        { ExplanationKind::FastLockOff,
            lockedAnd({ isNot(Fact::InsideProcess), is(Fact::LockerInstalled), is(Fact::Enabled),
                isNot(Fact::DelayActive), is(Fact::OpenedWithPassword), isNot(Fact::FastLock) }),
            [](const auto&) {
                return fixed("fast lock is off: an application opened with its password opens "
                             "again without a question until the home screen restarts");
            } },
        { ExplanationKind::Unexplained, {},
            [](const auto&) { return fixed("no rule explains it: try this way by hand"); } },
    };
    return table;
}

bool GuardReportExplainer::value(GuardFact fact, const GuardReportRow& row)
{
    const GuardFacts& facts = row.facts;
    switch (fact) {
    case Fact::SettingsReadable:
        return facts.settingsReadable;
    case Fact::AnythingLocked:
        return facts.anythingLocked();
    case Fact::TargetLocked:
        return facts.locked(row.way.reaches);
    case Fact::InsideProcess:
        return row.way.route == GuardRoute::InsideProcess;
    case Fact::SystemStartsGuard:
        return kestrum::EditionRule::guardStarts(facts.systemVersion);
    case Fact::GuardInstalled:
        return facts.guardInstalled;
    case Fact::GuardLoaded:
        return facts.guardLoaded.value_or(false);
    case Fact::LockerInstalled:
        return facts.lockerInstalled;
    case Fact::Enabled:
        return facts.enabled;
    case Fact::DelayActive:
        return facts.delayActive;
    case Fact::AskedAfterDelay:
        return row.asksAfterDelay.value_or(false);
    case Fact::OwnApplication:
        return row.way.process == GuardReportWays::target(row.way.reaches).bundleIdentifier;
    case Fact::ReachesPhotos:
        return row.way.reaches == GuardTarget::Photos;
    case Fact::ReachesCamera:
        return row.way.reaches == GuardTarget::Camera;
    case Fact::OrdinaryProcess:
        return guardTreatsAlike(row.way.process);
    case Fact::ProcessLoadsAlbums:
        return facts.processLoadsAlbums;
    case Fact::CameraPage:
        return row.way.view.kind == GuardView::Kind::Presented
            && row.way.view.argument == "PLCameraPageController";
    case Fact::PhotosLocked:
        return facts.photosLocked;
    case Fact::OpenedWithPassword:
        return facts.openedWithPassword;
    case Fact::FastLock:
        return facts.fastLock;
    }
    return false;
}

bool GuardReportExplainer::holds(const GuardRule& rule, const GuardReportRow& row)
{
    return std::all_of(
        rule.conditions.begin(), rule.conditions.end(), [&](const GuardCondition& condition) {
            return value(condition.fact, row) == condition.holds;
        });
}

std::string GuardReportExplainer::describe(const GuardCondition& condition)
{
    const auto said
        = [&](const char* yes, const char* no) { return std::string(condition.holds ? yes : no); };
    switch (condition.fact) {
    case Fact::SettingsReadable:
        return said("the settings file can be read", "the settings file cannot be read");
    case Fact::AnythingLocked:
        return said("something is locked", "nothing is locked");
    case Fact::TargetLocked:
        return said("what the way reaches is locked", "what the way reaches is not locked");
    case Fact::InsideProcess:
        return said("inside a process", "through the home screen");
    case Fact::SystemStartsGuard:
        return said("the system is 6.0 or later", "the system is below 6.0");
    case Fact::GuardInstalled:
        return said("the guard library is installed", "the guard library is not installed");
    case Fact::GuardLoaded:
        return said(
            "the guard was loaded into the process", "the guard was not loaded into the process");
    case Fact::LockerInstalled:
        return said("the locker is installed", "the locker is not installed");
    case Fact::Enabled:
        return said("the enable switch is on", "the enable switch is off");
    case Fact::DelayActive:
        return said("the delay is active", "the delay is not active");
    case Fact::AskedAfterDelay:
        return said(
            "the way asked again after the delay", "the way did not ask again after the delay");
    case Fact::OwnApplication:
        return said("inside the application whose lock guards it",
            "not inside the application whose lock guards it");
    case Fact::ReachesPhotos:
        return said("the way reaches photos", "the way does not reach photos");
    case Fact::ReachesCamera:
        return said("the way reaches the camera", "the way does not reach the camera");
    case Fact::OrdinaryProcess:
        return said("an ordinary application", "the home screen, Settings or the Camera");
    case Fact::ProcessLoadsAlbums:
        return said("the process has the photo library's albums",
            "the process does not have the photo library's albums");
    case Fact::CameraPage:
        return said("the camera page itself", "not the camera page");
    case Fact::PhotosLocked:
        return said("Photos is locked", "Photos is not locked");
    case Fact::OpenedWithPassword:
        return said("the setup typed a password at the locker",
            "the setup typed no password at the locker");
    case Fact::FastLock:
        return said("fast lock is on", "fast lock is off");
    }
    return {};
}

std::optional<GuardExplanation> GuardReportExplainer::explain(const GuardReportRow& row)
{
    if (row.result != GuardResult::Open)
        return std::nullopt;
    for (const GuardRule& rule : rules()) {
        if (holds(rule, row))
            return GuardExplanation { rule.kind, rule.text(row) };
    }
    return std::nullopt;
}

} // namespace sim

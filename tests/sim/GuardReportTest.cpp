#include "ScriptedPhoneTest.h"
#include "sim/TemporaryFolder.h"
#include "sim/guardreport/GuardReportExplainer.h"
#include "sim/guardreport/GuardReportMeasurer.h"
#include "sim/guardreport/GuardReportPhone.h"
#include "sim/guardreport/GuardReportScreen.h"
#include "sim/guardreport/GuardReportWays.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <utility>

// Each settings row makes a phone (each lock with a password of its own, which the setups
// type where a lock asks), measures every way on copies of it once, and checks the
// whole report: which ways ask and through whom, and which are gaps with what explanation.

namespace sim {
namespace {

using Kind = GuardExplanation::Kind;

constexpr const char* mainPassword = R"(set-setting UniversalPassword "1234")";
constexpr const char* enable = "touch /var/mobile/Library/Preferences/KestrumDylibEnabled";
const std::string settingsFile = "/var/mobile/Library/Preferences/com.tovu.kestrum.pro.plist";

std::string locks(const std::vector<std::string>& identifiers)
{
    std::string entries;
    for (const std::string& identifier : identifiers)
        entries += std::string(entries.empty() ? "" : ", ") + R"({"BundleID": ")" + identifier
            + R"(", "Password": "Own7", "IsFolder": false})";
    return "set-setting Identifiers [" + entries + "]";
}

const std::string allThree
    = locks({ "com.apple.mobileslideshow", "com.apple.camera", "com.apple.mobilemail" });

struct SettingsRow {
    std::string name;
    std::vector<std::string> lines; // played on a new phone
    std::string systemVersion; // the report's: the version the phone's folder records
    std::map<std::string, GuardAsker> asks; // every way that asks in the first round
    std::map<std::string, Kind> gaps; // every gap of the first round
    Kind openBecause { Kind::NotLocked }; // why the other ways that reach something do not ask
    std::set<std::string> covered {}; // reached inside an application the locker asked for
    std::set<std::string> quiet {}; // quiet by the delay, asking again once it ended
    bool passes { false }; // the verdict: exit status 0
    std::string problem {}; // part of what the report finds wrong with the phone, if anything
    bool underDelay { false }; // measure the round under the delay too
    std::vector<std::string> removed {}; // device files taken away after the phone was made
};

void PrintTo(const SettingsRow& row, std::ostream* out)
{
    *out << row.name;
}

constexpr GuardAsker locker = GuardAsker::Locker;
constexpr GuardAsker guard = GuardAsker::Guard;

const std::map<std::string, GuardAsker> everyWayOfAllThreeAsks {
    { "Photos from the home screen", locker },
    { "Camera from the home screen", locker },
    { "Mail from the home screen", locker },
    { "Lock-screen camera", guard },
    { "Lock-screen camera roll", guard },
    { "Camera's album", guard },
    { "Settings' Wallpaper Camera Roll", guard },
    { "PhotoShare's camera picker", guard },
    { "PhotoShare's library picker", guard },
    { "PhotoShare's mail composer", guard },
    { "Albums' album fetch", guard },
};

// With fast lock on, the switcher asks as the icon does.
const std::map<std::string, GuardAsker> everyWayOfAllThreeAsksWithFastLock = [] {
    auto asks = everyWayOfAllThreeAsks;
    asks["Photos back through the switcher"] = locker;
    asks["Camera back through the switcher"] = locker;
    asks["Mail back through the switcher"] = locker;
    asks["Photos after sleep and wake"] = locker;
    asks["Camera after sleep and wake"] = locker;
    asks["Mail after sleep and wake"] = locker;
    return asks;
}();

const std::set<std::string> ownApplicationsCovered { "Mail's composer", "Photos' Camera Roll" };

// Every way that goes on inside Photos, the Camera or Mail, all three locked at the home screen.
const std::set<std::string> insideLockedApplications { "Camera's thumbnail",
    "Camera's swipe to the roll", "Camera's album", "Mail's composer", "Photos' Camera Roll" };

// With fast lock off an application opened with its password comes back unasked.
const std::map<std::string, Kind> fastLockOffGaps {
    { "Photos back through the switcher", Kind::FastLockOff },
    { "Camera back through the switcher", Kind::FastLockOff },
    { "Mail back through the switcher", Kind::FastLockOff },
    { "Photos after sleep and wake", Kind::FastLockOff },
    { "Camera after sleep and wake", Kind::FastLockOff },
    { "Mail after sleep and wake", Kind::FastLockOff },
};

bool locksTheScreen(const GuardWay& way)
{
    return std::any_of(way.steps.begin(), way.steps.end(),
        [](const std::string& step) { return step == "lock" || step == "lock-screen"; });
}

std::map<std::string, Kind> everyWay(Kind kind)
{
    std::map<std::string, Kind> gaps;
    for (const GuardWay& way : GuardReportWays::all())
        gaps[way.name] = kind;
    return gaps;
}

std::vector<SettingsRow> settingsRows()
{
    const std::vector<std::string> paneSetUp = GuardReportPhone::defaultSetup();
    std::vector<std::string> version6 { "device version 6" };
    version6.insert(version6.end(), paneSetUp.begin(), paneSetUp.end());
    return {
        { "NothingLocked", { mainPassword, enable }, "6.1.3", {}, {}, Kind::NothingLocked, {}, {},
            true },
        { "PhotosAlone", { mainPassword, locks({ "com.apple.mobileslideshow" }), enable }, "6.1.3",
            { { "Photos from the home screen", locker }, { "Lock-screen camera", guard },
                { "Lock-screen camera roll", guard }, { "Camera's album", guard },
                { "Settings' Wallpaper Camera Roll", guard },
                { "PhotoShare's library picker", guard }, { "Albums' album fetch", guard } },
            { { "Photos back through the switcher", Kind::FastLockOff },
                { "Photos after sleep and wake", Kind::FastLockOff } },
            Kind::NotLocked, { "Photos' Camera Roll" } },
        { "CameraAlone", { mainPassword, locks({ "com.apple.camera" }), enable }, "6.1.3",
            { { "Camera from the home screen", locker }, { "PhotoShare's camera picker", guard } },
            { { "Camera back through the switcher", Kind::FastLockOff },
                { "Camera after sleep and wake", Kind::FastLockOff },
                { "Lock-screen camera", Kind::CameraPageNeedsPhotos } } },
        // Fast lock on: the switcher asks as the icon does, and Mail's own composer lies behind
        // Mail's password: nothing reaches mail unasked.
        { "MailAloneWithFastLock",
            { mainPassword, "set-setting FastLock true", locks({ "com.apple.mobilemail" }),
                enable },
            "6.1.3",
            { { "Mail from the home screen", locker }, { "Mail back through the switcher", locker },
                { "Mail after sleep and wake", locker }, { "PhotoShare's mail composer", guard } },
            {}, Kind::NotLocked, { "Mail's composer" }, {}, true },
        // Set by hand, without the pane's fast lock; button mode: the delay's prompt is
        // answered with "Enter".
        { "AllThreeByHand",
            { mainPassword, allThree, enable, "set-setting ShowNumbers true",
                "set-setting LaunchButton true" },
            "6.1.3", everyWayOfAllThreeAsks, fastLockOffGaps, Kind::NotLocked,
            ownApplicationsCovered, {}, false, {}, true },
        // The owner's phone, set up through the pane: every way asks or is covered. Its Delay
        // Lock is off, so the round under the delay only shows what switching it on exposes.
        { "PaneSetUp", paneSetUp, "6.1.3", everyWayOfAllThreeAsksWithFastLock, {}, Kind::NotLocked,
            ownApplicationsCovered, {}, true, {}, true },
        // "6" is "6.0": the guard starts, as on any 6.x.
        { "Version6", version6, "6", everyWayOfAllThreeAsksWithFastLock, {}, Kind::NotLocked,
            ownApplicationsCovered, {}, true },
        // Without its filter the guard loads nowhere: the locker still asks at the icons and
        // covers what lies inside the locked applications; everything else is open.
        { "GuardFilterMissing", paneSetUp, "6.1.3",
            { { "Photos from the home screen", locker }, { "Camera from the home screen", locker },
                { "Mail from the home screen", locker },
                { "Photos back through the switcher", locker },
                { "Camera back through the switcher", locker },
                { "Mail back through the switcher", locker },
                { "Photos after sleep and wake", locker },
                { "Camera after sleep and wake", locker },
                { "Mail after sleep and wake", locker } },
            { { "Lock-screen camera", Kind::GuardNotLoaded },
                { "Lock-screen camera roll", Kind::GuardNotLoaded },
                { "Settings' Wallpaper Camera Roll", Kind::GuardNotLoaded },
                { "PhotoShare's camera picker", Kind::GuardNotLoaded },
                { "PhotoShare's library picker", Kind::GuardNotLoaded },
                { "PhotoShare's mail composer", Kind::GuardNotLoaded },
                { "Albums' album fetch", Kind::GuardNotLoaded } },
            Kind::NotLocked, insideLockedApplications, {}, false,
            "the guard library did not start in", false,
            { "/Library/MobileSubstrate/DynamicLibraries/KestrumProPCM.plist" } },
        // A damaged settings file is read as the good copy kept beside it: the same as
        // CameraAlone.
        { "DamagedFileWithGoodCopy",
            { mainPassword, locks({ "com.apple.camera" }), enable, "touch " + settingsFile },
            "6.1.3",
            { { "Camera from the home screen", locker }, { "PhotoShare's camera picker", guard } },
            { { "Camera back through the switcher", Kind::FastLockOff },
                { "Camera after sleep and wake", Kind::FastLockOff },
                { "Lock-screen camera", Kind::CameraPageNeedsPhotos } } },
        // Neither the file nor its copy can be read: nothing counts as locked, whatever the
        // owner locked, and that is never a pass.
        { "DamagedFileAndCopy",
            [&] {
                auto lines = paneSetUp;
                lines.push_back("touch " + settingsFile);
                lines.push_back("touch " + settingsFile + ".last-good");
                return lines;
            }(),
            "6.1.3", {}, {}, Kind::SettingsUnreadable, {}, {}, false,
            "the settings file cannot be read" },
        { "EnableSwitchOff", { mainPassword, allThree }, "6.1.3", {},
            everyWay(Kind::EnableSwitchOff) },
        // The owner's Delay Lock, with a delay running: every way that does not lock the screen is
        // quiet and asks again once the delay ends; locking the screen ends it at once (and
        // closes the Camera, which does not come back on waking).
        { "DelayOn",
            { mainPassword, allThree, "set-setting DelayLock true",
                "set-setting DontShowPasswordDelayBool true", enable },
            "6.1.3",
            { { "Lock-screen camera", guard }, { "Lock-screen camera roll", guard },
                { "Photos after sleep and wake", locker },
                { "Mail after sleep and wake", locker } },
            {}, Kind::NotLocked, {},
            [] {
                std::set<std::string> quiet;
                for (const GuardWay& way : GuardReportWays::all()) {
                    if (!locksTheScreen(way))
                        quiet.insert(way.name);
                }
                return quiet;
            }(),
            true },
        // A delay flag left on with Delay Lock off is cleared as the phone starts: nothing is
        // quiet.
        { "LeftoverDelayFlag",
            { mainPassword, allThree, "set-setting FastLock true",
                "set-setting DontShowPasswordDelayBool true", enable },
            "6.1.3", everyWayOfAllThreeAsksWithFastLock, {}, Kind::NotLocked,
            ownApplicationsCovered, {}, true },
        { "System5", { "device version 5.1", mainPassword, allThree, enable }, "5.1",
            { { "Photos from the home screen", locker }, { "Camera from the home screen", locker },
                { "Mail from the home screen", locker } },
            [] {
                std::map<std::string, Kind> gaps;
                for (const GuardWay& way : GuardReportWays::all())
                    gaps[way.name] = way.route == GuardRoute::HomeScreen ? Kind::FastLockOff
                                                                         : Kind::SystemTooOld;
                for (const char* asked : { "Photos from the home screen",
                         "Camera from the home screen", "Mail from the home screen" })
                    gaps.erase(asked);
                for (const std::string& covered : insideLockedApplications)
                    gaps.erase(covered);
                return gaps;
            }(),
            Kind::NotLocked, insideLockedApplications },
    };
}

class GuardReportSettingsTest : public ::testing::TestWithParam<SettingsRow> {
protected:
    GuardReport measure()
    {
        auto folder = TemporaryFolder::make("kestrum-guard-report-test");
        EXPECT_TRUE(folder.ok());
        m_folder = *folder;
        const std::filesystem::path phone = m_folder->path() / "phone";
        auto made = GuardReportPhone::make(phone, GetParam().lines, std::nullopt);
        EXPECT_TRUE(made) << made.error().message;
        for (const std::string& file : GetParam().removed)
            EXPECT_TRUE(
                std::filesystem::remove(phone / std::filesystem::path(file).relative_path()))
                << file;
        // Nothing says which version to measure: the folder itself does.
        GuardReportMeasurer::Options options;
        options.measureDelay = GetParam().underDelay;
        auto report = GuardReportMeasurer(options).measure(phone);
        EXPECT_TRUE(report.ok()) << report.error().message;
        return report ? *report : GuardReport {};
    }

private:
    std::shared_ptr<TemporaryFolder> m_folder;
};

TEST_P(GuardReportSettingsTest, TheWaysThatAskTheGapsAndTheVerdict)
{
    const SettingsRow& settings = GetParam();
    const GuardReport report = measure();

    std::map<std::string, GuardAsker> asks;
    std::map<std::string, Kind> gaps;
    std::set<std::string> covered;
    std::set<std::string> quiet;
    for (const GuardReportRow& row : report.rows) {
        SCOPED_TRACE(row.way.name + (row.delayPass ? " under the delay" : ""));
        ASSERT_NE(row.result, GuardResult::NotMeasured) << row.problem;
        if (row.result == GuardResult::Open) {
            ASSERT_TRUE(row.explanation.has_value());
        }
        if (row.delayPass) {
            // Counted only when the owner's Delay Lock is on.
            EXPECT_EQ(row.counted, report.device.delayLock);
            // Locking the screen ends the delay, so the ways that lock it ask again (but the
            // Camera, which the delay's end closes, does not come back on waking).
            if (locksTheScreen(row.way)) {
                EXPECT_EQ(row.result,
                    row.way.name == "Camera after sleep and wake" ? GuardResult::Closed
                                                                  : GuardResult::Asked);
                continue;
            }
            // Nothing else asks while the delay is active, and every way asks again once it
            // has ended.
            EXPECT_EQ(row.result, GuardResult::QuietByDelay);
            EXPECT_EQ(row.asksAfterDelay, true);
            continue;
        }
        if (row.result == GuardResult::Asked)
            asks[row.way.name] = row.askedBy;
        if (row.result == GuardResult::Covered)
            covered.insert(row.way.name);
        if (row.result == GuardResult::QuietByDelay)
            quiet.insert(row.way.name);
        if (row.gap()) {
            gaps[row.way.name] = row.explanation->kind;
        } else if (row.result == GuardResult::Open) {
            EXPECT_EQ(row.explanation->kind, settings.openBecause);
        }
    }
    EXPECT_EQ(report.device.systemVersion, settings.systemVersion);
    EXPECT_EQ(asks, settings.asks);
    EXPECT_EQ(gaps, settings.gaps);
    EXPECT_EQ(covered, settings.covered);
    EXPECT_EQ(quiet, settings.quiet);
    if (settings.underDelay) {
        EXPECT_NE(report.delaySetBy, "") << report.delayProblem;
        EXPECT_EQ(report.rows.size(), 2 * GuardReportWays::all().size());
    } else {
        EXPECT_EQ(report.rows.size(), GuardReportWays::all().size());
    }
    std::string problems;
    for (const std::string& problem : report.problems)
        problems += problem + "\n";
    if (settings.problem.empty())
        EXPECT_EQ(problems, "");
    else
        EXPECT_NE(problems.find(settings.problem), std::string::npos) << problems;
    EXPECT_EQ(report.passes(), settings.passes);
}

INSTANTIATE_TEST_SUITE_P(Settings, GuardReportSettingsTest, ::testing::ValuesIn(settingsRows()),
    [](const auto& info) { return info.param.name; });

// Makes a fact of a row hold or not, as a test sets up a row by hand. The way's own facts come
// first in the order below, so that the lock facts set afterwards see the way's target.
using FactSetter = std::function<void(GuardReportRow&, bool)>;

void lockTarget(GuardReportRow& row, GuardTarget target, bool locked)
{
    (target == GuardTarget::Photos          ? row.facts.photosLocked
            : target == GuardTarget::Camera ? row.facts.cameraLocked
                                            : row.facts.mailLocked)
        = locked;
}

const std::vector<std::pair<GuardFact, FactSetter>>& factSetters()
{
    using Fact = GuardFact;
    static const std::vector<std::pair<GuardFact, FactSetter>> setters {
        { Fact::InsideProcess,
            [](auto& row, bool on) {
                row.way.route = on ? GuardRoute::InsideProcess : GuardRoute::HomeScreen;
            } },
        { Fact::ReachesPhotos,
            [](auto& row, bool on) {
                row.way.reaches = on ? GuardTarget::Photos : GuardTarget::Mail;
            } },
        { Fact::ReachesCamera,
            [](auto& row, bool on) {
                row.way.reaches = on ? GuardTarget::Camera : GuardTarget::Mail;
            } },
        { Fact::OwnApplication,
            [](auto& row, bool on) {
                row.way.process = on
                    ? std::string(GuardReportWays::target(row.way.reaches).bundleIdentifier)
                    : "com.example.albums";
            } },
        { Fact::OrdinaryProcess,
            [](auto& row, bool on) {
                row.way.process = on ? "com.example.albums" : "com.apple.camera";
            } },
        { Fact::CameraPage,
            [](auto& row, bool on) {
                row.way.view = { GuardView::Kind::Presented,
                    on ? "PLCameraPageController" : "UIImagePickerController" };
            } },
        { Fact::SettingsReadable, [](auto& row, bool on) { row.facts.settingsReadable = on; } },
        { Fact::AnythingLocked,
            [](auto& row, bool on) {
                for (GuardTarget target :
                    { GuardTarget::Photos, GuardTarget::Camera, GuardTarget::Mail })
                    lockTarget(row, target, on && target == row.way.reaches);
            } },
        { Fact::TargetLocked,
            [](auto& row, bool on) {
                lockTarget(row, row.way.reaches, on);
                // Something else stays locked: the target alone is unlocked.
                if (!on)
                    lockTarget(row,
                        row.way.reaches == GuardTarget::Mail ? GuardTarget::Photos
                                                             : GuardTarget::Mail,
                        true);
            } },
        { Fact::PhotosLocked, [](auto& row, bool on) { row.facts.photosLocked = on; } },
        { Fact::SystemStartsGuard,
            [](auto& row, bool on) { row.facts.systemVersion = on ? "6" : "5.1"; } },
        { Fact::GuardInstalled, [](auto& row, bool on) { row.facts.guardInstalled = on; } },
        { Fact::GuardLoaded, [](auto& row, bool on) { row.facts.guardLoaded = on; } },
        { Fact::LockerInstalled, [](auto& row, bool on) { row.facts.lockerInstalled = on; } },
        { Fact::Enabled, [](auto& row, bool on) { row.facts.enabled = on; } },
        { Fact::DelayActive, [](auto& row, bool on) { row.facts.delayActive = on; } },
        { Fact::AskedAfterDelay, [](auto& row, bool on) { row.asksAfterDelay = on; } },
        { Fact::ProcessLoadsAlbums, [](auto& row, bool on) { row.facts.processLoadsAlbums = on; } },
        { Fact::OpenedWithPassword, [](auto& row, bool on) { row.facts.openedWithPassword = on; } },
        { Fact::FastLock, [](auto& row, bool on) { row.facts.fastLock = on; } },
    };
    return setters;
}

void setFact(GuardReportRow& row, const GuardCondition& condition)
{
    for (const auto& [fact, setter] : factSetters()) {
        if (fact == condition.fact)
            return setter(row, condition.holds);
    }
    FAIL() << "no setter for " << GuardReportExplainer::describe(condition);
}

// A row reached without a prompt on a phone where nothing stands in the way: the guard at work
// in an ordinary application, the locker installed, fast lock on, no delay.
GuardReportRow plainRow()
{
    GuardReportRow row;
    row.way = { "Albums' picker", "com.example.albums", GuardTarget::Photos,
        GuardRoute::InsideProcess, {}, {}, { "tap \"Choose Photo\"" },
        { GuardView::Kind::Presented, "UIImagePickerController" } };
    row.result = GuardResult::Open;
    row.facts.photosLocked = true;
    row.facts.enabled = true;
    row.facts.systemVersion = "6.1.3";
    row.facts.guardInstalled = true;
    row.facts.guardLoaded = true;
    row.facts.lockerInstalled = true;
    row.facts.fastLock = true;
    return row;
}

// What each line of explanation says of the row, as facts: its rule must name every one of them
// among its conditions, or the line could be printed where it is false.
const std::map<Kind, std::set<GuardFact>>& factsEachLineClaims()
{
    using Fact = GuardFact;
    static const std::map<Kind, std::set<GuardFact>> claims {
        { Kind::SettingsUnreadable, { Fact::SettingsReadable } },
        { Kind::NothingLocked, { Fact::AnythingLocked } },
        { Kind::NotLocked, { Fact::TargetLocked } },
        { Kind::SystemTooOld,
            { Fact::TargetLocked, Fact::InsideProcess, Fact::SystemStartsGuard } },
        { Kind::GuardMissing, { Fact::TargetLocked, Fact::InsideProcess, Fact::GuardInstalled } },
        { Kind::GuardNotLoaded,
            { Fact::TargetLocked, Fact::InsideProcess, Fact::GuardInstalled, Fact::GuardLoaded } },
        { Kind::EnableSwitchOff, { Fact::TargetLocked, Fact::Enabled } },
        { Kind::DelayActive,
            { Fact::TargetLocked, Fact::Enabled, Fact::DelayActive, Fact::AskedAfterDelay } },
        { Kind::LockerMissing,
            { Fact::TargetLocked, Fact::InsideProcess, Fact::Enabled, Fact::DelayActive,
                Fact::LockerInstalled } },
        { Kind::OwnApplication,
            { Fact::TargetLocked, Fact::InsideProcess, Fact::GuardLoaded, Fact::Enabled,
                Fact::DelayActive, Fact::OwnApplication } },
        { Kind::AlbumsLoaded,
            { Fact::TargetLocked, Fact::InsideProcess, Fact::GuardLoaded, Fact::Enabled,
                Fact::DelayActive, Fact::ReachesPhotos, Fact::OrdinaryProcess,
                Fact::ProcessLoadsAlbums } },
        { Kind::CameraPageNeedsPhotos,
            { Fact::TargetLocked, Fact::InsideProcess, Fact::GuardLoaded, Fact::Enabled,
                Fact::DelayActive, Fact::ReachesCamera, Fact::CameraPage, Fact::PhotosLocked } },
        { Kind::FastLockOff,
            { Fact::TargetLocked, Fact::InsideProcess, Fact::LockerInstalled, Fact::Enabled,
                Fact::DelayActive, Fact::OpenedWithPassword, Fact::FastLock } },
        { Kind::Unexplained, {} },
    };
    return claims;
}

// Every rule explains a row on which all its conditions hold (no rule before it hides it), and
// none explains a row on which one of its conditions fails, whichever.
TEST(GuardReportExplainerTest, ARuleExplainsOnlyWhereEveryConditionHolds)
{
    for (const GuardRule& rule : GuardReportExplainer::rules()) {
        const std::string kind(GuardExplanation::name(rule.kind));
        SCOPED_TRACE(kind);
        std::set<GuardFact> named;
        for (const GuardCondition& condition : rule.conditions)
            named.insert(condition.fact);
        ASSERT_TRUE(factsEachLineClaims().contains(rule.kind));
        for (GuardFact claimed : factsEachLineClaims().at(rule.kind))
            EXPECT_TRUE(named.contains(claimed)) << "a claim of the line is not a condition";
        GuardReportRow row = plainRow();
        for (const auto& [fact, setter] : factSetters()) {
            for (const GuardCondition& condition : rule.conditions) {
                if (condition.fact == fact)
                    setter(row, condition.holds);
            }
        }
        ASSERT_TRUE(GuardReportExplainer::holds(rule, row));
        auto explanation = GuardReportExplainer::explain(row);
        ASSERT_TRUE(explanation.has_value());
        EXPECT_EQ(GuardExplanation::name(explanation->kind), kind);
        EXPECT_FALSE(explanation->text.empty());

        for (const GuardCondition& condition : rule.conditions) {
            SCOPED_TRACE("not: " + GuardReportExplainer::describe(condition));
            GuardReportRow failing = row;
            setFact(failing, { condition.fact, !condition.holds });
            ASSERT_NE(GuardReportExplainer::value(condition.fact, failing), condition.holds);
            auto other = GuardReportExplainer::explain(failing);
            ASSERT_TRUE(other.has_value());
            EXPECT_NE(GuardExplanation::name(other->kind), kind);
        }
    }
}

// Only a way reached without a prompt is explained.
TEST(GuardReportExplainerTest, OnlyWaysReachedUnaskedAreExplained)
{
    for (GuardResult result : { GuardResult::Asked, GuardResult::Closed, GuardResult::Covered,
             GuardResult::QuietByDelay, GuardResult::NotMeasured }) {
        GuardReportRow row = plainRow();
        row.result = result;
        EXPECT_FALSE(GuardReportExplainer::explain(row).has_value()) << row.resultName();
    }
}

// The leak check behind a prompt: the guard's prompt hides the picker it guards, so nothing of
// it shows around the prompt's box; the pane's gate hides nothing of the page behind it, so its
// content shows there.
struct LeakCase {
    std::string name;
    std::string lines;
    GuardView view; // the view behind the prompt
    bool shows;
};

void PrintTo(const LeakCase& leak, std::ostream* out)
{
    *out << leak.name;
}

class GuardReportLeakTest : public ScriptedPhoneTest<LeakCase> { };

TEST_P(GuardReportLeakTest, ContentAroundThePromptIsCounted)
{
    const LeakCase& leak = GetParam();
    ASSERT_EQ(playLines(leak.lines), ScenarioRunner::Outcome::Passed) << m_err.str();
    const std::optional<int> points = GuardReportScreen::pointsShowingAround(device(), leak.view);
    ASSERT_TRUE(points.has_value());
    EXPECT_EQ(*points > 0, leak.shows) << *points << " points";
    // The view is back on screen as it was.
    EXPECT_EQ(GuardReportScreen::pointsShowingAround(device(), leak.view), points);
}

INSTANTIATE_TEST_SUITE_P(Prompts, GuardReportLeakTest,
    ::testing::Values(LeakCase { "GuardPromptOverPicker",
                          R"(launch com.apple.camera
tap "Take Photo"
set-setting UniversalPassword "1234"
set-setting Identifiers [{"BundleID": "com.apple.mobileslideshow", "Password": "1234", "IsFolder": false}]
touch /var/mobile/Library/Preferences/KestrumDylibEnabled
launch com.example.photoshare
tap "Choose Photo"
wait 0.2
expect alert "To Access Photos"
)",
                          { GuardView::Kind::Presented, "UIImagePickerController" }, false },
        LeakCase { "PaneGateOverItsPage",
            R"(set-setting UniversalPassword "1234"
set-setting SafetyWord "Secret"
set-setting FirstOpened "phone"
set-setting LockSelf true
launch com.apple.Preferences
open "Kestrum Pro"
wait 0.1
expect alert "Kestrum Pro" "Please enter your password:"
)",
            { GuardView::Kind::Title, "Kestrum Pro" }, true }),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace sim

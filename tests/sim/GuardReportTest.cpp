#include "sim/TemporaryFolder.h"
#include "sim/guardreport/GuardReportExplainer.h"
#include "sim/guardreport/GuardReportMeasurer.h"
#include "sim/guardreport/GuardReportPhone.h"
#include "sim/guardreport/GuardReportWays.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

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

std::map<std::string, Kind> everyWay(Kind kind)
{
    std::map<std::string, Kind> gaps;
    for (const GuardWay& way : GuardReportWays::all())
        gaps[way.name] = kind;
    return gaps;
}

std::vector<SettingsRow> settingsRows()
{
    return {
        { "NothingLocked", { mainPassword, enable }, "6.1.3", {}, {}, Kind::NothingLocked },
        { "PhotosAlone", { mainPassword, locks({ "com.apple.mobileslideshow" }), enable }, "6.1.3",
            { { "Photos from the home screen", locker }, { "Lock-screen camera", guard },
                { "Lock-screen camera roll", guard }, { "Camera's album", guard },
                { "Settings' Wallpaper Camera Roll", guard },
                { "PhotoShare's library picker", guard }, { "Albums' album fetch", guard } },
            { { "Photos back through the switcher", Kind::FastLockOff },
                { "Photos' Camera Roll", Kind::OwnApplication } } },
        { "CameraAlone", { mainPassword, locks({ "com.apple.camera" }), enable }, "6.1.3",
            { { "Camera from the home screen", locker }, { "PhotoShare's camera picker", guard } },
            { { "Camera back through the switcher", Kind::FastLockOff },
                { "Lock-screen camera", Kind::CameraPageNeedsPhotos } } },
        // Fast lock on: the switcher asks as the icon does.
        { "MailAloneWithFastLock",
            { mainPassword, "set-setting FastLock true", locks({ "com.apple.mobilemail" }),
                enable },
            "6.1.3",
            { { "Mail from the home screen", locker }, { "Mail back through the switcher", locker },
                { "PhotoShare's mail composer", guard } },
            { { "Mail's composer", Kind::OwnApplication } } },
        // Button mode: the delay's prompt is answered with "Enter".
        { "AllThree",
            [] {
                auto lines = GuardReportPhone::defaultSetup();
                lines.push_back("set-setting LaunchButton true");
                return lines;
            }(),
            "6.1.3", everyWayOfAllThreeAsks,
            { { "Photos back through the switcher", Kind::FastLockOff },
                { "Camera back through the switcher", Kind::FastLockOff },
                { "Mail back through the switcher", Kind::FastLockOff },
                { "Mail's composer", Kind::OwnApplication },
                { "Photos' Camera Roll", Kind::OwnApplication } } },
        // A damaged settings file is read as the good copy kept beside it: the same as
        // CameraAlone.
        { "DamagedFileWithGoodCopy",
            { mainPassword, locks({ "com.apple.camera" }), enable, "touch " + settingsFile },
            "6.1.3",
            { { "Camera from the home screen", locker }, { "PhotoShare's camera picker", guard } },
            { { "Camera back through the switcher", Kind::FastLockOff },
                { "Lock-screen camera", Kind::CameraPageNeedsPhotos } } },
        { "EnableSwitchOff", { mainPassword, allThree }, "6.1.3", {},
            everyWay(Kind::EnableSwitchOff) },
        // Locking the screen ends the delay: the lock screen's ways ask.
        { "DelayOn",
            { mainPassword, allThree, "set-setting DelayLock true",
                "set-setting DontShowPasswordDelayBool true", enable },
            "6.1.3", { { "Lock-screen camera", guard }, { "Lock-screen camera roll", guard } },
            [] {
                std::map<std::string, Kind> gaps = everyWay(Kind::DelayActive);
                gaps.erase("Lock-screen camera");
                gaps.erase("Lock-screen camera roll");
                return gaps;
            }() },
        { "System5", { "device version 5.1", mainPassword, allThree, enable }, "5.1",
            { { "Photos from the home screen", locker }, { "Camera from the home screen", locker },
                { "Mail from the home screen", locker } },
            [] {
                std::map<std::string, Kind> gaps;
                for (const GuardWay& way : GuardReportWays::all())
                    gaps[way.name] = way.route == GuardRoute::HomeScreen ? Kind::FastLockOff
                                                                         : Kind::SystemTooOld;
                gaps.erase("Photos from the home screen");
                gaps.erase("Camera from the home screen");
                gaps.erase("Mail from the home screen");
                return gaps;
            }() },
    };
}

class GuardReportSettingsTest : public ::testing::TestWithParam<SettingsRow> {
protected:
    GuardReport measure(bool underDelay)
    {
        auto folder = TemporaryFolder::make("kestrum-guard-report-test");
        EXPECT_TRUE(folder.ok());
        m_folder = *folder;
        const std::filesystem::path phone = m_folder->path() / "phone";
        auto made = GuardReportPhone::make(phone, GetParam().lines, std::nullopt);
        EXPECT_TRUE(made) << made.error().message;
        // Nothing says which version to measure: the folder itself does.
        GuardReportMeasurer::Options options;
        options.measureDelay = underDelay;
        auto report = GuardReportMeasurer(options).measure(phone);
        EXPECT_TRUE(report.ok()) << report.error().message;
        return report ? *report : GuardReport {};
    }

private:
    std::shared_ptr<TemporaryFolder> m_folder;
};

TEST_P(GuardReportSettingsTest, TheWaysThatAskAndTheGaps)
{
    const SettingsRow& settings = GetParam();
    // The delay's round needs a guard prompt to answer; the default phone has the most of them.
    const bool underDelay = settings.name == "AllThree";
    const GuardReport report = measure(underDelay);

    std::map<std::string, GuardAsker> asks;
    std::map<std::string, Kind> gaps;
    for (const GuardReportRow& row : report.rows) {
        SCOPED_TRACE(row.way.name + (row.delayPass ? " under the delay" : ""));
        ASSERT_NE(row.result, GuardResult::NotMeasured) << row.problem;
        if (row.result == GuardResult::Open) {
            ASSERT_TRUE(row.explanation.has_value());
        }
        if (row.delayPass) {
            // Locking the screen ends the delay, so the lock screen's ways ask again.
            if (!row.way.steps.empty() && row.way.steps.front() == "lock-screen") {
                EXPECT_EQ(row.result, GuardResult::Asked);
                continue;
            }
            // Nothing else asks while the delay is active, and the rows say why.
            EXPECT_TRUE(row.gap());
            EXPECT_EQ(
                row.explanation ? row.explanation->kind : Kind::Unexplained, Kind::DelayActive);
            continue;
        }
        if (row.result == GuardResult::Asked)
            asks[row.way.name] = row.askedBy;
        if (row.gap()) {
            gaps[row.way.name] = row.explanation->kind;
        } else if (row.result == GuardResult::Open) {
            EXPECT_EQ(row.explanation->kind, settings.openBecause);
        }
    }
    EXPECT_EQ(report.device.systemVersion, settings.systemVersion);
    EXPECT_EQ(asks, settings.asks);
    EXPECT_EQ(gaps, settings.gaps);
    if (underDelay) {
        EXPECT_NE(report.delaySetBy, "") << report.delayProblem;
        EXPECT_EQ(report.rows.size(), 2 * GuardReportWays::all().size());
    } else {
        EXPECT_EQ(report.rows.size(), GuardReportWays::all().size());
    }
    EXPECT_EQ(report.everyLockedWayAsks(), settings.gaps.empty());
}

INSTANTIATE_TEST_SUITE_P(Settings, GuardReportSettingsTest, ::testing::ValuesIn(settingsRows()),
    [](const auto& info) { return info.param.name; });

// The rules the ways of the table meet less often, on rows made by hand: the first rule that
// holds explains the row, and only a way reached without a prompt is explained.
TEST(GuardReportExplainerTest, TheFirstRuleThatHoldsExplains)
{
    GuardReportRow picker;
    picker.way = { "Albums' camera picker", "com.example.albums", GuardTarget::Camera,
        GuardRoute::InsideProcess, {}, {}, { "tap \"Take Photo\"" },
        { GuardView::Kind::Presented, "UIImagePickerController" } };
    picker.result = GuardResult::Open;
    picker.facts.cameraLocked = true;
    picker.facts.enabled = true;
    picker.facts.systemVersion = "6.1.3";
    picker.facts.guardInstalled = true;
    picker.facts.lockerInstalled = true;
    picker.facts.processLoadsAlbums = true;

    struct Case {
        std::string name;
        std::function<void(GuardReportRow&)> change;
        std::optional<Kind> kind;
    };
    for (const Case& c : {
             Case { "albums loaded", [](auto&) {}, Kind::AlbumsLoaded },
             Case { "no albums", [](auto& row) { row.facts.processLoadsAlbums = false; },
                 Kind::Unexplained },
             Case { "enable switch before the delay",
                 [](auto& row) {
                     row.facts.enabled = false;
                     row.facts.delayActive = true;
                 },
                 Kind::EnableSwitchOff },
             Case { "guard missing", [](auto& row) { row.facts.guardInstalled = false; },
                 Kind::GuardMissing },
             Case { "asked", [](auto& row) { row.result = GuardResult::Asked; }, std::nullopt },
         }) {
        SCOPED_TRACE(c.name);
        GuardReportRow row = picker;
        c.change(row);
        auto explanation = GuardReportExplainer::explain(row);
        ASSERT_EQ(explanation.has_value(), c.kind.has_value());
        if (explanation) {
            EXPECT_EQ(explanation->kind, *c.kind);
            EXPECT_FALSE(explanation->text.empty());
        }
    }
}

} // namespace
} // namespace sim

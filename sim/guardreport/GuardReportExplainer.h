#pragma once

// Why a way reached photos, the camera or mail without a question: a table of rules taken from
// the rules the locker and the guard follow. Each rule states every condition it needs on the
// measured row (the settings and state the way met, where it went, what it reached) and the line
// that explains it; a rule explains a row only when all of its conditions hold there, the first
// such rule of the table when several do.

#include "sim/guardreport/GuardReportRow.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A fact of a measured row that a rule's condition names.
enum class GuardFact {
    SettingsReadable, // the settings file, or its good copy, can be read
    AnythingLocked, // Photos, Camera or Mail is locked
    TargetLocked, // what the way reaches is locked
    InsideProcess, // the way goes on inside a process, not through the home screen
    SystemStartsGuard, // the system version lets the guard start (6.0 and later)
    GuardInstalled, // the guard library's file exists
    GuardLoaded, // the guard library was loaded into the way's process
    LockerInstalled, // the locker's library file exists
    Enabled, // the enable flag file exists
    DelayActive, // the delay flag is set
    AskedAfterDelay, // taken again once the delay had ended, the way met a question
    OwnApplication, // the way's process is the application whose lock guards what it reaches
    ReachesPhotos, // what the way reaches is photos
    ReachesCamera, // what the way reaches is the camera
    OrdinaryProcess, // not the home screen, Settings or the Camera, which the guard treats apart
    ProcessLoadsAlbums, // the way's process has the photo library's albums
    CameraPage, // the view reached is the camera page itself
    PhotosLocked, // Photos is locked
    OpenedWithPassword, // the setup typed a password at the locker
    FastLock, // fast lock is on
};

struct GuardCondition {
    GuardFact fact;
    bool holds; // the value the fact must have
};

struct GuardRule {
    GuardExplanation::Kind kind;
    std::vector<GuardCondition> conditions;
    std::function<std::string(const GuardReportRow&)> text;
};

class GuardReportExplainer {
public:
    // The explanation of a row that was reached without a prompt; nothing for any other row.
    static std::optional<GuardExplanation> explain(const GuardReportRow&);

    // The rules in the order they are tried; the last, with no condition, says that none holds.
    static const std::vector<GuardRule>& rules();
    static bool holds(const GuardRule&, const GuardReportRow&);
    // The fact's value on the row.
    static bool value(GuardFact, const GuardReportRow&);
    // The condition as a person reads it ("Photos is not locked").
    static std::string describe(const GuardCondition&);
};

} // namespace sim

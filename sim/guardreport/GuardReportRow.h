#pragma once

// What the guard report measured for one way: whether a password was asked and by whom, what
// stayed on screen and what a refusal took away, the device's settings and state at that
// moment, and the explanation of a way that did not ask.

#include "sim/guardreport/GuardReportWay.h"

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

// Who put up the prompt, told apart by the prompt's class on screen.
enum class GuardAsker {
    Nobody,
    Locker, // the home screen's locker, before an application comes forward
    Guard, // the guard library, inside the process that reached the view
    Other, // some other password prompt
};

enum class GuardResult {
    Asked, // a prompt came up on the way
    Closed, // the way could not be taken: a step found nothing to act on, or the view never came
    Open, // the view was reached and nothing asked
    NotMeasured, // the device could not be copied, or the setup did not bring it where needed
};

// The settings and the state of the device a way met, as the guard and the locker read them.
struct GuardFacts {
    // No settings file counts as readable and empty; an unreadable one as its good copy, when
    // that can be read.
    bool settingsReadable { true };
    bool photosLocked { false };
    bool cameraLocked { false };
    bool mailLocked { false };
    bool enabled { false }; // the enable flag file exists
    bool delayLock { false };
    bool delayActive { false }; // the delay flag of the record
    bool fastLock { false };
    std::string systemVersion;
    bool guardInstalled { false }; // the guard library's file exists
    bool lockerInstalled { false };
    bool processLoadsAlbums { false }; // the way's process has the photo library's albums
    bool openedWithPassword { false }; // the setup typed a password at the locker

    bool locked(GuardTarget) const;
    bool anythingLocked() const { return photosLocked || cameraLocked || mailLocked; }
};

struct GuardExplanation {
    enum class Kind {
        NothingLocked,
        NotLocked,
        SettingsUnreadable,
        SystemTooOld,
        EnableSwitchOff,
        DelayActive,
        GuardMissing,
        LockerMissing,
        OwnApplication,
        AlbumsLoaded,
        CameraPageNeedsPhotos,
        FastLockOff,
        Unexplained,
    };
    Kind kind { Kind::Unexplained };
    std::string text;

    // A short name for the kind ("delay-active"), as the JSON form writes it.
    static std::string_view name(Kind);
};

struct GuardReportRow {
    GuardWay way;
    bool delayPass { false }; // measured again while the delay is active
    GuardResult result { GuardResult::NotMeasured };

    GuardAsker askedBy { GuardAsker::Nobody };
    std::string promptProcess; // bundle identifier of the process showing the prompt
    std::string promptTitle;
    std::string askedAt; // the step after which the prompt was on screen
    bool viewBehind { false }; // the reached view was on screen behind the prompt
    std::string tookAway; // what "Cancel" took off the screen
    bool viewAfterRefusal { false }; // the view was still on screen after "Cancel"
    std::optional<std::filesystem::path> shot; // the prompt's picture

    std::string closedBy; // Closed: what stopped the way
    std::string problem; // NotMeasured: why

    GuardFacts facts;
    std::optional<GuardExplanation> explanation; // for a way that was reached without asking

    // A way to something locked that reached it without asking.
    bool gap() const { return result == GuardResult::Open && facts.locked(way.reaches); }
    // "asked", "open", "gap", "closed" or "not measured".
    std::string_view resultName() const;
    // "locker", "guard", "other" or "-".
    std::string_view askerName() const;
};

} // namespace sim

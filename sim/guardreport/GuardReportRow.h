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
    // Reached without a question inside an application that asked for its password at the home
    // screen before the way could be taken: the locker covers it.
    Covered,
    // Reached without a question while the delay an owner's right password set under Delay
    // Lock was running, and the way asked again once the delay had ended.
    QuietByDelay,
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
    // Whether the guard library was loaded into the way's process (its filter names it);
    // nothing when the process was not running when the way ended.
    std::optional<bool> guardLoaded;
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
        GuardNotLoaded,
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
    // Whether a gap on this row counts against the phone: not in the round under the delay of a
    // phone whose Delay Lock is off, which only shows what switching it on would expose.
    bool counted { true };
    GuardResult result { GuardResult::NotMeasured };

    GuardAsker askedBy { GuardAsker::Nobody };
    std::string promptProcess; // bundle identifier of the process showing the prompt
    std::string promptTitle;
    std::string askedAt; // the step after which the prompt was on screen
    bool viewBehind { false }; // the reached view was on screen behind the prompt
    std::string tookAway; // what "Cancel" took off the screen
    bool viewAfterRefusal { false }; // the view was still on screen after "Cancel"
    // With the prompt up over the view: how many points around the prompt's box change when the
    // view is taken off the picture (its content showing through); nothing when not measured.
    std::optional<int> pointsShowing;
    std::optional<std::filesystem::path> shot; // the prompt's picture

    std::string closedBy; // Closed: what stopped the way
    std::string problem; // NotMeasured: why

    GuardFacts facts;
    // For a way reached without a question while the delay ran: whether the same way, taken
    // again once the delay had ended, met a password question.
    std::optional<bool> asksAfterDelay;
    std::optional<GuardExplanation> explanation; // for a way that was reached without asking

    // A way to something locked that reached it without asking.
    bool reachedUnasked() const { return result == GuardResult::Open && facts.locked(way.reaches); }
    // Asked, but what the way reaches shows around the prompt: visible behind the prompt.
    bool visibleBehindPrompt() const
    {
        return result == GuardResult::Asked && facts.locked(way.reaches) && pointsShowing
            && *pointsShowing > 0;
    }
    // Reached unasked or seen behind the prompt, on a row that counts against the phone.
    bool gap() const { return counted && (reachedUnasked() || visibleBehindPrompt()); }
    // "asked", "open", "gap", "covered", "quiet", "closed" or "not measured".
    std::string_view resultName() const;
    // "locker", "guard", "other" or "-".
    std::string_view askerName() const;
};

} // namespace sim

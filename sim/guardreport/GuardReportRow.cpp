/*
 * Turns the enum values of a report row into the fixed words that stand for them.
 * GuardFacts::locked() feeds reachedUnasked() and visibleBehindPrompt() in the header, and
 * resultName() asks those two before it settles on a word, so the lock settings decide between
 * "open" or "asked" and "gap". The switches have no default: a value without its own return falls
 * through to the last line of its method.
 */
#include "sim/guardreport/GuardReportRow.h"

namespace sim {

bool GuardFacts::locked(GuardTarget target) const
{
    switch (target) {
    case GuardTarget::Photos:
        return photosLocked;
    case GuardTarget::Camera:
        return cameraLocked;
    case GuardTarget::Mail:
        return mailLocked;
    }
    // Reached only by a value outside the enumerators, which counts as not locked.
    return false;
}

std::string_view GuardExplanation::name(Kind kind)
{
    switch (kind) {
    case Kind::NothingLocked:
        return "nothing-locked";
    case Kind::NotLocked:
        return "not-locked";
    case Kind::SettingsUnreadable:
        return "settings-unreadable";
    case Kind::SystemTooOld:
        return "system-too-old";
    case Kind::EnableSwitchOff:
        return "enable-switch-off";
    case Kind::DelayActive:
        return "delay-active";
    case Kind::GuardMissing:
        return "guard-missing";
    case Kind::GuardNotLoaded:
        return "guard-not-loaded";
    case Kind::LockerMissing:
        return "locker-missing";
    case Kind::OwnApplication:
        return "own-application";
    case Kind::AlbumsLoaded:
        return "albums-loaded";
    case Kind::CameraPageNeedsPhotos:
        return "camera-page-needs-photos";
    case Kind::FastLockOff:
        return "fast-lock-off";
    case Kind::Unexplained:
        break;
    }
    return "unexplained";
}

// The word "gap" leaves `counted` out, so a row can read "gap" while gap() is false. An Open row
// that reaches the Camera reads "gap" with cameraLocked set and "open" without it.
std::string_view GuardReportRow::resultName() const
{
    switch (result) {
    case GuardResult::Asked:
        return visibleBehindPrompt() ? "gap" : "asked";
    case GuardResult::Closed:
        return "closed";
    case GuardResult::Open:
        return reachedUnasked() ? "gap" : "open";
    case GuardResult::Covered:
        return "covered";
    case GuardResult::QuietByDelay:
        return "quiet";
    case GuardResult::NotMeasured:
        break;
    }
    return "not measured";
}

std::string_view GuardReportRow::askerName() const
{
    switch (askedBy) {
    case GuardAsker::Locker:
        return "locker";
    case GuardAsker::Guard:
        return "guard";
    case GuardAsker::Other:
        return "other";
    case GuardAsker::Nobody:
        break;
    }
    return "-";
}

} // namespace sim

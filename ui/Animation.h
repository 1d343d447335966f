#pragma once

// View animations. Changes made to views inside an animation take effect at
// once; the animation itself is recorded in the current process's
// application (name, duration, curve, start time, and each changed view with
// its frame, alpha and background colour before and after), so tests can
// read what was animated and a renderer can play it. The completion runs on
// the process's run loop once the device clock has passed the end; it keeps
// whatever it captures alive until then.
//
//     Animation::begin("ShrinkAndDisappear");
//     Animation::setDuration(0.4);
//     Animation::setCurve(AnimationCurve::EaseOut);
//     view->setAlpha(0);
//     Animation::commit();
//
//     Animation::animate(0.5, [&] { tile->setAlpha(1); });

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/Forward.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// Pacing of an animation, with the phone's numbering.
enum class AnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

class Animation {
public:
    using Completion = std::function<void(bool finished)>;

    struct Change {
        std::weak_ptr<View> view;
        gfx::Rect fromFrame;
        gfx::Rect toFrame;
        double fromAlpha { 1 };
        double toAlpha { 1 };
        gfx::Color fromBackground;
        gfx::Color toBackground;
    };

    // --- Begin and commit, as the phone's older interface ---
    // Opens an animation in the current process; animations nest.
    static void begin(std::string name = {});
    // These set the innermost open animation; outside one they do nothing.
    static void setDuration(double seconds);
    static void setDelay(double seconds);
    static void setCurve(AnimationCurve curve);
    static void setCompletion(Completion completion);
    // Closes the innermost animation, records it and schedules its completion.
    static void commit();

    // --- In one call ---
    static void animate(
        double duration, const std::function<void()>& changes, Completion completion = {});
    static void animate(std::string name, double duration, AnimationCurve curve,
        const std::function<void()>& changes, Completion completion = {});

    // Called by views before a property that animates changes.
    static void noteChange(View& view);

    explicit Animation(std::string name);

    const std::string& name() const { return m_name; }
    double duration() const { return m_duration; }
    double delay() const { return m_delay; }
    AnimationCurve curve() const { return m_curve; }
    // Device time at the commit.
    double startTime() const { return m_startTime; }
    const std::vector<Change>& changes() const { return m_changes; }

private:
    std::string m_name;
    double m_duration { 0.2 };
    double m_delay { 0 };
    AnimationCurve m_curve { AnimationCurve::EaseInOut };
    double m_startTime { 0 };
    Completion m_completion;
    std::vector<Change> m_changes;
};

} // namespace ui

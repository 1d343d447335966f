#pragma once

// The owner's hands: taps, typing and the home button, acting on the screen of
// one application as a person would. Tests, the scenario runner and the
// simulator all drive the device through these entry points.
//
// A tap goes to the top alert or action sheet when one is shown (which then
// takes every tap, inside it or not), else to the front window. Each entry
// point answers what it did, or why it found nothing to act on.

#include "gfx/Geometry.h"
#include "ui/Forward.h"
#include "ui/IndexPath.h"
#include "ui/SwipeGestureRecognizer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Driver {
public:
    struct Result {
        bool ok { false };
        std::string message;

        explicit operator bool() const { return ok; }
    };

    // Acts on the current process's application unless told another.
    Driver();
    explicit Driver(Application& application);

    // A touch down and up at the point (screen coordinates) on the view that
    // takes touches there.
    Result tapPoint(gfx::Point point);
    // Whether a finger can touch the view, and where: every scroll view around
    // it first scrolls it into sight, then the spot (the centre of the area,
    // in the view's own coordinates; the centre of its bounds without one)
    // goes through hit testing as a touch would. On success `spot` is the
    // point on screen; a failure names what is in the way: the view or one
    // around it hidden or taking no touches, a disabled control, a spot
    // outside the window or outside a view that clips it, an alert or sheet
    // above it, or the view in front of it there.
    Result reach(View& target, gfx::Point& spot, std::optional<gfx::Rect> area = std::nullopt);
    // Taps the control with that title or label. Looked for, in this order: a
    // button of the top alert or sheet (then nothing else while one is
    // shown); in the front window, front to back: navigation bar buttons by
    // title, buttons by title or accessibility label, a table's delete
    // confirmation by title, table rows by their cell's label, other controls
    // by accessibility label. Views that are hidden or take no touches (or
    // lie in such a view) are not taken; a control is reached as a finger
    // would (reach) and the step fails naming what is in the way.
    Result tapControl(const std::string& titleOrLabel);
    // Taps the edit control of the table row with that label, the Nth of equal
    // labels counted from 1 (a delete control shows the row's delete
    // confirmation). Rows are looked for in the tables of the front window,
    // front to back, all of a table's rows in order; a row off screen is
    // scrolled into sight first, as the owner would.
    Result tapEditingControl(const std::string& rowLabel, int ordinal = 1);
    // Drags the row with that label (the Nth of equal labels) by its reorder
    // control and drops it at the proposed position.
    Result moveRow(const std::string& rowLabel, IndexPath proposed, int ordinal = 1);

    // Taps the title of a table's side index (the first table in the front window, front to
    // back, whose index shows it), as a finger on that spot of the index would.
    Result tapIndexTitle(const std::string& title);

    // Key presses on the text field that has the keyboard: one character at a
    // time, each asked of the field's delegate and going to the field that has
    // the keyboard at that moment. Fails when the keyboard is gone.
    Result typeText(const std::string& text);
    Result deleteBackward();
    Result pressReturn();

    // Flips the switch with a tap when it does not already show the value.
    Result setSwitch(Switch& control, bool on);
    // The switch with that accessibility label, or the one in the table row
    // with that label.
    Result setSwitch(const std::string& label, bool on);

    // A swipe across the front window: the frontmost view under it with an enabled recognizer
    // of that direction takes it. Nothing takes a swipe while an alert or sheet is shown.
    Result swipe(SwipeDirection direction);

    // The home button: the application resigns active, then enters the background.
    Result pressHome();

private:
    Result deliverTap(const std::shared_ptr<View>& hit, gfx::Point point);
    // Reaches the view, then touches it down and up at its centre.
    Result tapView(View& view);
    // Why a finger cannot reach the first view (front to back, reachable or not) that the
    // predicate accepts; nothing when none does.
    std::optional<Result> whyUnreachable(View& root, const std::function<bool(View&)>& named);
    // Runs the action on the Nth row with that label in the front window's tables, scrolled
    // into sight, after laying the window out; fails without running it when no table is in
    // front or none has such a row.
    Result actOnFrontRow(const std::string& rowLabel, int ordinal,
        const std::function<Result(TableView&, const IndexPath&)>& action);
    std::shared_ptr<TextField> focusedField() const;

    Application& m_application;
};

} // namespace ui

/*
 * Plays a finger's drag on the front application's top window. The drag is reduced to a main
 * direction, a length and whether it was quick, then offered to the view under its start and to
 * each ancestor in turn. At each view an enabled swipe recognizer is tried first, then a page turn
 * of the home screen, then panning a scroll view, and the first that responds ends the step. If
 * none does, the step fails and names the view that was hit.
 */
#include "sim/steps/DragSteps.h"

#include "apps/HomeScreenView.h"
#include "sim/steps/Step.h"
#include "ui/Application.h"
#include "ui/ScrollView.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/View.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace sim {

namespace {

std::string point(gfx::Point at)
{
    char text[64];
    // %g drops needless zeros, so 160.0 reads "160", as a script would write it.
    std::snprintf(text, sizeof text, "%g %g", at.x, at.y);
    return text;
}

// The drag's seconds as written, or the default; nothing when the word is no duration.
std::optional<double> secondsOf(const Step& step)
{
    // Four coordinates come first, so a fifth word is the seconds.
    if (step.arguments.size() < 5)
        return DragSteps::defaultSeconds;
    const std::string& word = step.argument(4);
    double seconds = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), seconds);
    // The whole word must be the number, so "0.5s" is refused. The negated comparison also refuses
    // NaN, which `seconds < 0` would let through.
    if (error != std::errc() || end != word.data() + word.size() || !(seconds >= 0))
        return std::nullopt;
    return seconds;
}

// Moves the scroll view's content with the finger, within the content; whether it moved.
bool pan(ui::ScrollView& scroller, double dx, double dy)
{
    if (!scroller.isScrollEnabled())
        return false;
    const gfx::Rect bounds = scroller.bounds();
    const gfx::Size content = scroller.contentSize();
    const gfx::Point from = scroller.contentOffset();
    // Content smaller than the view gives a negative room; raising it to 0 keeps the clamp's range
    // valid and the content still.
    auto within
        = [](double value, double room) { return std::clamp(value, 0.0, std::max(0.0, room)); };
    // The offset runs against the finger. With content 600 high in a view of 480 the room is 120:
    // from offset 0, a dy of -100 gives 100, and a dy of -200 stops at 120.
    gfx::Point to { within(from.x - dx, content.width - bounds.width()),
        within(from.y - dy, content.height - bounds.height()) };
    // Content already at its edge counts as not moved, so the drag passes on to an outer view.
    if (to.x == from.x && to.y == from.y)
        return false;
    scroller.setContentOffset(to);
    return true;
}

StepResult drag(StepContext&, const Step& step, ui::Application& application)
{
    const gfx::Point from { step.number(0), step.number(1) };
    const gfx::Point to { step.number(2), step.number(3) };
    const std::optional<double> seconds = secondsOf(step);
    if (!seconds)
        return StepResult::scriptError(
            "the drag's SECONDS must be a number not below 0, not '" + step.argument(4) + "'");
    const std::string name = "the drag from " + point(from);
    if (application.topPanel())
        return StepResult::failed(
            "an alert or sheet covers the screen: " + name + " moves nothing");
    auto window = application.topWindow();
    if (!window)
        return StepResult::failed("no window is on screen");
    // Layout comes before the hit test, which would otherwise work with outdated frames.
    window->layoutIfNeeded();
    auto hit = window->hitTest(window->convertPointFromView(from, nullptr));
    if (!hit)
        return StepResult::failed("no view takes touches at " + point(from));

    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // An exact diagonal counts as horizontal.
    const bool horizontal = std::abs(dx) >= std::abs(dy);
    const double distance = std::max(std::abs(dx), std::abs(dy));
    // The length must reach both the fixed minimum and the speed times the seconds; with 0 seconds
    // only the minimum counts.
    const bool quick
        = distance >= DragSteps::swipeDistance && distance >= DragSteps::swipeSpeed * *seconds;
    const ui::SwipeDirection direction = horizontal
        ? (dx < 0 ? ui::SwipeDirection::Left : ui::SwipeDirection::Right)
        : (dy < 0 ? ui::SwipeDirection::Up : ui::SwipeDirection::Down);

    // From the view under the finger outwards, the first that takes the movement has it.
    for (std::shared_ptr<ui::View> view = hit; view; view = view->superview()) {
        if (quick) {
            for (const auto& recognizer : view->gestureRecognizers()) {
                if (recognizer->direction() == direction && recognizer->isEnabled()) {
                    recognizer->recognize();
                    return StepResult::done();
                }
            }
        }
        // A slow drag turns the page too if it is long enough; a vertical one is left to the views
        // further out.
        if (auto* homeScreen = dynamic_cast<apps::HomeScreenView*>(view.get());
            homeScreen && horizontal && (quick || distance >= DragSteps::pageTurnDistance)) {
            int page = std::clamp(
                homeScreen->currentPage() + (dx < 0 ? 1 : -1), 0, homeScreen->pageCount() - 1);
            // At the first or last page the search ends here, so the drag fails instead of moving
            // something behind the home screen.
            if (page == homeScreen->currentPage())
                break;
            homeScreen->setCurrentPage(page);
            return StepResult::done();
        }
        // The condition itself does the panning; a false answer means nothing moved and the loop
        // goes on outwards.
        if (auto* scroller = dynamic_cast<ui::ScrollView*>(view.get());
            scroller && pan(*scroller, dx, dy))
            return StepResult::done();
    }
    return StepResult::failed(name + " to " + point(to) + " moves nothing",
        "a view under it that scrolls or takes a swipe " + std::string(ui::nameOf(direction)),
        hit->className());
}

} // namespace

std::vector<StepEntry> DragSteps::entries()
{
    using Kind = ParameterKind;
    return {
        { { "drag",
              { { "X1", Kind::Number }, { "Y1", Kind::Number }, { "X2", Kind::Number },
                  { "Y2", Kind::Number }, { "SECONDS", Kind::OptionalText } } },
            "A finger drawn from one point to another (screen points) in the seconds given "
            "(0.25 by default): quick and long enough it swipes, else it pans the scroll view or "
            "turns the home screen's page under the finger.",
            onFrontApplication(drag) },
    };
}

} // namespace sim

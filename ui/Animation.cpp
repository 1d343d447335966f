#include "ui/Animation.h"

#include "device/Device.h"
#include "device/Process.h"
#include "device/RunLoop.h"
#include "ui/Application.h"
#include "ui/View.h"

#include <algorithm>

namespace ui {

Animation::Animation(std::string name)
    : m_name(std::move(name))
{
}

void Animation::begin(std::string name)
{
    Application::shared().m_openAnimations.push_back(std::make_shared<Animation>(std::move(name)));
}

void Animation::setDuration(double seconds)
{
    auto& open = Application::shared().m_openAnimations;
    if (!open.empty())
        open.back()->m_duration = std::max(0.0, seconds);
}

void Animation::setDelay(double seconds)
{
    auto& open = Application::shared().m_openAnimations;
    if (!open.empty())
        open.back()->m_delay = std::max(0.0, seconds);
}

void Animation::setCurve(AnimationCurve curve)
{
    auto& open = Application::shared().m_openAnimations;
    if (!open.empty())
        open.back()->m_curve = curve;
}

void Animation::setCompletion(Completion completion)
{
    auto& open = Application::shared().m_openAnimations;
    if (!open.empty())
        open.back()->m_completion = std::move(completion);
}

void Animation::commit()
{
    auto& application = Application::shared();
    auto& open = application.m_openAnimations;
    if (open.empty())
        return;
    auto animation = std::move(open.back());
    open.pop_back();
    animation->m_startTime = application.process().device().now();
    for (auto& change : animation->m_changes) {
        if (auto view = change.view.lock()) {
            change.toFrame = view->frame();
            change.toAlpha = view->alpha();
            change.toBackground = view->backgroundColor();
        }
    }
    application.m_animations.push_back(animation);
    if (animation->m_completion) {
        auto completion = std::move(animation->m_completion);
        animation->m_completion = nullptr;
        device::performAfter(animation->m_delay + animation->m_duration,
            [completion = std::move(completion)] { completion(true); });
    }
}

void Animation::animate(
    double duration, const std::function<void()>& changes, Completion completion)
{
    animate({}, duration, AnimationCurve::EaseInOut, changes, std::move(completion));
}

void Animation::animate(std::string name, double duration, AnimationCurve curve,
    const std::function<void()>& changes, Completion completion)
{
    begin(std::move(name));
    setDuration(duration);
    setCurve(curve);
    setCompletion(std::move(completion));
    if (changes)
        changes();
    commit();
}

void Animation::noteChange(View& view)
{
    if (!Application::hasShared())
        return;
    auto& open = Application::shared().m_openAnimations;
    if (open.empty())
        return;
    auto& changes = open.back()->m_changes;
    // The first change of a view inside the animation holds its starting state.
    bool known = std::any_of(changes.begin(), changes.end(),
        [&](const Change& change) { return change.view.lock().get() == &view; });
    if (known || view.weak_from_this().expired())
        return;
    changes.push_back({ view.weak_from_this(), view.frame(), view.frame(), view.alpha(),
        view.alpha(), view.backgroundColor(), view.backgroundColor() });
}

} // namespace ui

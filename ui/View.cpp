#include "ui/View.h"

#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Classes.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/Window.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ui {

std::shared_ptr<View> View::create(gfx::Rect frame)
{
    return std::make_shared<View>(frame);
}

View::View(gfx::Rect frame)
    : runtime::Object(uiClass("UIView"))
    , m_frame(frame)
{
}

View::~View()
{
    // The subviews may outlive this view (someone else may hold them); they
    // must not point back at a view that is gone.
    for (auto& subview : m_subviews)
        subview->m_superview.reset();
}

// --- Geometry ---

void View::setFrame(gfx::Rect frame)
{
    if (frame == m_frame)
        return;
    noteAnimatedChange();
    bool resized = frame.size != m_frame.size;
    m_frame = frame;
    if (resized) {
        setNeedsLayout();
        setNeedsDisplay();
    }
    geometryDidChange();
}

void View::setBounds(gfx::Rect bounds)
{
    if (bounds == this->bounds())
        return;
    noteAnimatedChange();
    gfx::Point oldCenter = center();
    bool resized = bounds.size != m_frame.size;
    m_boundsOrigin = bounds.origin;
    m_frame
        = { { oldCenter.x - bounds.width() / 2, oldCenter.y - bounds.height() / 2 }, bounds.size };
    if (resized) {
        setNeedsLayout();
        setNeedsDisplay();
    }
    geometryDidChange();
}

void View::setCenter(gfx::Point center)
{
    setFrame({ { center.x - m_frame.width() / 2, center.y - m_frame.height() / 2 }, m_frame.size });
}

// --- Appearance ---

void View::setAlpha(double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    noteAnimatedChange();
    m_alpha = alpha;
}

void View::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    // A hidden view cannot keep the keyboard focus.
    if (hidden && isFirstResponder())
        resignFirstResponder();
}

void View::setBackgroundColor(gfx::Color color)
{
    if (color == m_backgroundColor)
        return;
    noteAnimatedChange();
    m_backgroundColor = color;
    setNeedsDisplay();
}

void View::noteAnimatedChange()
{
    Animation::noteChange(*this);
}

// --- Hierarchy ---

void View::addSubview(std::shared_ptr<View> view)
{
    insertSubview(std::move(view), m_subviews.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    if (!view)
        return;
    if (view.get() == this || isDescendantOf(*view))
        throw std::invalid_argument("a view cannot be added to itself or to one of its subviews");
    if (weak_from_this().expired())
        throw std::logic_error(
            "a view takes subviews only once a shared_ptr owns it (not from its constructor)");
    if (view->superview().get() == this) {
        // Re-adding moves the view to the requested position.
        auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
        std::size_t current = static_cast<std::size_t>(it - m_subviews.begin());
        m_subviews.erase(it);
        if (index > current)
            --index;
        m_subviews.insert(
            m_subviews.begin() + static_cast<long>(std::min(index, m_subviews.size())),
            std::move(view));
        return;
    }
    view->detachFromSuperview();
    view->m_superview = weak_from_this();
    View& added = *view;
    m_subviews.insert(m_subviews.begin() + static_cast<long>(std::min(index, m_subviews.size())),
        std::move(view));
    added.didMoveToSuperview();
    didAddSubview(added);
    setNeedsLayout();
}

void View::removeFromSuperview()
{
    // The caller may hold this view only through its superview.
    auto self = shared_from_this();
    // A view that leaves the screen takes the keyboard focus of its subtree along.
    if (Application::hasShared()) {
        auto responder = Application::shared().firstResponder();
        if (responder && responder->isDescendantOf(*this))
            responder->resignFirstResponder();
    }
    detachFromSuperview();
    didMoveToSuperview();
}

void View::detachFromSuperview()
{
    auto parent = m_superview.lock();
    if (!parent)
        return;
    parent->willRemoveSubview(*this);
    auto& siblings = parent->m_subviews;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                       [this](const auto& sibling) { return sibling.get() == this; }),
        siblings.end());
    m_superview.reset();
    parent->setNeedsLayout();
}

void View::bringSubviewToFront(const View& view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(),
        [&](const auto& subview) { return subview.get() == &view; });
    if (it == m_subviews.end())
        return;
    std::rotate(it, it + 1, m_subviews.end());
}

void View::sendSubviewToBack(const View& view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(),
        [&](const auto& subview) { return subview.get() == &view; });
    if (it == m_subviews.end())
        return;
    std::rotate(m_subviews.begin(), it, it + 1);
}

std::shared_ptr<View> View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return shared_from_this();
    for (auto& subview : m_subviews) {
        if (auto found = subview->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

bool View::isDescendantOf(const View& ancestor) const
{
    for (const View* view = this; view != nullptr; view = view->m_superview.lock().get()) {
        if (view == &ancestor)
            return true;
    }
    return false;
}

Window* View::window() const
{
    // A live view's ancestors are owned along the chain, so plain pointers do.
    for (const View* view = this; view != nullptr; view = view->m_superview.lock().get()) {
        if (auto* window = dynamic_cast<const Window*>(view))
            return const_cast<Window*>(window);
    }
    return nullptr;
}

// --- Coordinates ---

namespace {

// The point in the outermost superview's coordinates.
gfx::Point toRoot(const View& view, gfx::Point point)
{
    const View* current = &view;
    while (current != nullptr) {
        gfx::Rect bounds = current->bounds();
        gfx::Rect frame = current->frame();
        point = { point.x - bounds.x() + frame.x(), point.y - bounds.y() + frame.y() };
        auto parent = current->superview();
        if (!parent)
            break;
        current = parent.get();
    }
    return point;
}

// The inverse of toRoot for the same view.
gfx::Point fromRoot(const View& view, gfx::Point point)
{
    std::vector<const View*> chain;
    for (const View* current = &view; current != nullptr; current = current->superview().get())
        chain.push_back(current);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        gfx::Rect bounds = (*it)->bounds();
        gfx::Rect frame = (*it)->frame();
        point = { point.x - frame.x() + bounds.x(), point.y - frame.y() + bounds.y() };
    }
    return point;
}

} // namespace

gfx::Point View::convertPointToView(gfx::Point point, const View* view) const
{
    gfx::Point root = toRoot(*this, point);
    if (view == nullptr)
        return root;
    return fromRoot(*view, root);
}

gfx::Point View::convertPointFromView(gfx::Point point, const View* view) const
{
    if (view == nullptr)
        return fromRoot(*this, point);
    return view->convertPointToView(point, this);
}

gfx::Rect View::convertRectToView(gfx::Rect rect, const View* view) const
{
    return { convertPointToView(rect.origin, view), rect.size };
}

// --- Touches ---

bool View::pointInside(gfx::Point point) const
{
    return bounds().contains(point);
}

std::shared_ptr<View> View::hitTest(gfx::Point point)
{
    if (m_hidden || !m_userInteractionEnabled || m_alpha < 0.01 || !pointInside(point))
        return nullptr;
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        const auto& subview = *it;
        gfx::Point local { point.x - subview->m_frame.x() + subview->m_boundsOrigin.x,
            point.y - subview->m_frame.y() + subview->m_boundsOrigin.y };
        if (auto hit = subview->hitTest(local))
            return hit;
    }
    return shared_from_this();
}

bool View::touchBegan(gfx::Point)
{
    return false;
}

void View::touchEnded(gfx::Point)
{
}

void View::touchCancelled()
{
}

// --- First responder ---

bool View::becomeFirstResponder()
{
    if (!canBecomeFirstResponder())
        return false;
    return Application::shared().setFirstResponder(this);
}

bool View::resignFirstResponder()
{
    if (isFirstResponder())
        Application::shared().setFirstResponder(nullptr);
    return true;
}

// --- Gestures ---

void View::addGestureRecognizer(std::shared_ptr<SwipeGestureRecognizer> recognizer)
{
    if (recognizer
        && std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer)
            == m_gestureRecognizers.end())
        m_gestureRecognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const SwipeGestureRecognizer& recognizer)
{
    std::erase_if(
        m_gestureRecognizers, [&](const auto& added) { return added.get() == &recognizer; });
}

bool View::isFirstResponder() const
{
    return Application::hasShared() && Application::shared().firstResponder().get() == this;
}

// --- Layout and display ---

void View::layoutIfNeeded()
{
    if (m_needsLayout) {
        m_needsLayout = false;
        layoutSubviews();
    }
    // Layout may change the subviews; walk a copy.
    auto subviews = m_subviews;
    for (auto& subview : subviews)
        subview->layoutIfNeeded();
}

void View::layoutSubviews()
{
}

void View::drawRect(gfx::Context&, gfx::Rect)
{
    m_drawsNothingOfItsOwn = true;
}

void View::dumpProperties(nlohmann::ordered_json&) const
{
}

} // namespace ui

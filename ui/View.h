#pragma once

// A rectangle of the screen with its subviews: the base of every visible object.
//
// Ownership: a view owns its subviews through std::shared_ptr and points back to
// its superview weakly. Views are always held by std::shared_ptr (create them
// with create() or std::make_shared), so a view handed to a delayed call or an
// animation stays alive until that work has run.
//
// Geometry is the phone's: the frame is in the superview's coordinates, the
// bounds in the view's own (a bounds origin other than zero shifts the content,
// which is how a scroll view scrolls), the centre is the frame's middle. There
// are no transforms.
//
// Views are headless: nothing here draws. The renderer calls drawRect() for the
// views that draw themselves and clears the display request afterwards.

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "runtime/Object.h"
#include "ui/Forward.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace gfx {
class Context;
}

namespace ui {

class View : public runtime::Object, public std::enable_shared_from_this<View> {
public:
    static std::shared_ptr<View> create(gfx::Rect frame = {});

    explicit View(gfx::Rect frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // --- Geometry ---
    gfx::Rect frame() const { return m_frame; }
    // Overridable, as a view that sizes its parts by its frame does on the phone.
    virtual void setFrame(gfx::Rect frame);
    gfx::Rect bounds() const { return { m_boundsOrigin, m_frame.size }; }
    // Changing the bounds size keeps the centre, as on the phone.
    void setBounds(gfx::Rect bounds);
    gfx::Point center() const { return m_frame.center(); }
    void setCenter(gfx::Point center);

    // --- Appearance and state ---
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    double alpha() const { return m_alpha; }
    // Clamped to 0..1.
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // Clear (the default) means the view fills nothing behind its content.
    gfx::Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(gfx::Color color);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips) { m_clipsToBounds = clips; }
    // The name a control is found by when it shows no title of its own.
    const std::string& accessibilityLabel() const { return m_accessibilityLabel; }
    void setAccessibilityLabel(std::string label) { m_accessibilityLabel = std::move(label); }

    // --- Hierarchy ---
    std::shared_ptr<View> superview() const { return m_superview.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // Adds the view on top of the others, taking it from its former superview.
    // Adding a view to itself or to one of its own subviews throws
    // std::invalid_argument, as the phone raises. The superview must already
    // be owned by a shared_ptr (so not in its constructor): std::logic_error.
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const View& view);
    void sendSubviewToBack(const View& view);
    // This view when it has the tag, else the first match of a depth-first search
    // of the subviews in order; nothing when none has it.
    std::shared_ptr<View> viewWithTag(int tag);
    bool isDescendantOf(const View& ancestor) const;
    // The window this view is in (itself when it is a window), or null.
    Window* window() const;

    // --- Coordinates (no view: the coordinates of the outermost superview) ---
    gfx::Point convertPointToView(gfx::Point point, const View* view) const;
    gfx::Point convertPointFromView(gfx::Point point, const View* view) const;
    gfx::Rect convertRectToView(gfx::Rect rect, const View* view) const;

    // --- Touches ---
    // True when the point, in the view's own coordinates, lies within its bounds.
    virtual bool pointInside(gfx::Point point) const;
    // The deepest visible, interactive view under the point (own coordinates),
    // later subviews first; null when the point is outside or the view takes no
    // touches.
    virtual std::shared_ptr<View> hitTest(gfx::Point point);
    // A touch starts over this view. Returning true makes this view the touch's
    // owner; otherwise the touch is offered to the superview.
    virtual bool touchBegan(gfx::Point location);
    // The owned touch ends at the location (own coordinates, possibly outside).
    virtual void touchEnded(gfx::Point location);
    virtual void touchCancelled();

    // --- Gestures ---
    // The view keeps the recognizers added to it.
    void addGestureRecognizer(std::shared_ptr<SwipeGestureRecognizer> recognizer);
    void removeGestureRecognizer(const SwipeGestureRecognizer& recognizer);
    const std::vector<std::shared_ptr<SwipeGestureRecognizer>>& gestureRecognizers() const
    {
        return m_gestureRecognizers;
    }

    // --- First responder (keyboard focus) ---
    virtual bool canBecomeFirstResponder() const { return false; }
    // Takes the keyboard focus of the current application; false when refused.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // --- Layout and display ---
    void setNeedsLayout() { m_needsLayout = true; }
    bool needsLayout() const { return m_needsLayout; }
    // Runs layoutSubviews() on this view when asked for, then on its subviews.
    void layoutIfNeeded();
    virtual void layoutSubviews();
    // Overridable, so a view that draws into a part of itself can pass the request on.
    virtual void setNeedsDisplay() { m_needsDisplay = true; }
    bool needsDisplay() const { return m_needsDisplay; }
    // Called by the renderer once it has drawn the view.
    void clearNeedsDisplay() { m_needsDisplay = false; }
    // The view's own drawing of the rectangle (own coordinates); empty by default.
    virtual void drawRect(gfx::Context& context, gfx::Rect rect);
    // False once drawRect() has been found to be the empty default, so the renderer gives
    // the view no layer of its own for it.
    bool mayDrawOwnContent() const { return !m_drawsNothingOfItsOwn; }

    // --- Screen dump ---
    // Adds the properties particular to this kind of view to its dump entry.
    virtual void dumpProperties(nlohmann::ordered_json& entry) const;

protected:
    // Called after the frame or bounds changed.
    virtual void geometryDidChange() { }
    virtual void didAddSubview(View&) { }
    virtual void willRemoveSubview(View&) { }
    virtual void didMoveToSuperview() { }

private:
    void noteAnimatedChange();
    void detachFromSuperview();

    gfx::Rect m_frame;
    gfx::Point m_boundsOrigin;
    int m_tag { 0 };
    double m_alpha { 1.0 };
    bool m_hidden { false };
    gfx::Color m_backgroundColor { gfx::Color::clear() };
    bool m_opaque { true };
    bool m_userInteractionEnabled { true };
    bool m_clipsToBounds { false };
    bool m_needsLayout { true };
    bool m_needsDisplay { true };
    bool m_drawsNothingOfItsOwn { false };
    std::string m_accessibilityLabel;
    std::weak_ptr<View> m_superview;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<SwipeGestureRecognizer>> m_gestureRecognizers;
};

} // namespace ui

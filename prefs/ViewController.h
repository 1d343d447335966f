#pragma once

// A page of the Settings application (the phone's PSViewController): a view
// controller that knows the navigation controller it lives in (its root
// controller), the page that opened it (its parent controller) and the
// specifier of the row it was opened from.
//
// Pages are made in two steps, as on the phone: the object first (often by
// class name, through ControllerFactory), then initForContentSize(), where a
// page does its own set-up; then the opener gives it its root controller,
// parent controller and specifier, and pushes it. The view is made later,
// when the page first comes on screen.
//
// Ownership: the navigation controller owns the page; root and parent
// controllers are weak back-pointers.

#include "gfx/Geometry.h"
#include "prefs/Forward.h"
#include "ui/ViewController.h"

#include <memory>
#include <string_view>

namespace prefs {

class ViewController : public ui::ViewController {
public:
    // The class must be loaded in the current process (see loadedClass).
    explicit ViewController(std::string_view className = "PSViewController");
    ~ViewController() override;

    // The area a page has below the status and navigation bars on the
    // current device's screen.
    static gfx::Size standardContentSize();

    // The page's own set-up; the base keeps the size.
    virtual void initForContentSize(gfx::Size size);
    gfx::Size contentSize() const { return m_contentSize; }

    // The navigation controller the page is shown in: the Settings
    // application's, or a setup wrapper's.
    std::shared_ptr<ui::NavigationController> rootController() const { return m_root.lock(); }
    void setRootController(std::weak_ptr<ui::NavigationController> root)
    {
        m_root = std::move(root);
    }
    // The page (or wrapper) that opened this one.
    std::shared_ptr<ui::ViewController> parentController() const { return m_parent.lock(); }
    void setParentController(std::weak_ptr<ui::ViewController> parent)
    {
        m_parent = std::move(parent);
    }
    const std::shared_ptr<Specifier>& specifier() const { return m_specifier; }
    virtual void setSpecifier(std::shared_ptr<Specifier> specifier);

    // Gives the page this page's root controller and this page as parent,
    // then pushes it on the root controller (or, without one, on the
    // navigation controller this page is in).
    void pushController(std::shared_ptr<ViewController> page, bool animated = true);

private:
    gfx::Size m_contentSize { standardContentSize() };
    std::weak_ptr<ui::NavigationController> m_root;
    std::weak_ptr<ui::ViewController> m_parent;
    std::shared_ptr<Specifier> m_specifier;
};

} // namespace prefs

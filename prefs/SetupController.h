#pragma once

// A setup wrapper (the phone's PSSetupController): a navigation controller
// presented modally over the Settings application, carrying a first page
// made from the "pane" class named by the specifier of the link that opens
// it.
//
// Every press of a button of the wrapper's navigation bar reaches
// navigationBarButtonClicked() after the button's own action ran, with the
// bar's numbering: 0 is the right button, 1 the left (or back) button. The
// base wrapper finishes on the right button, dismissing itself; the left
// button's own action (a back button pops) is all a left press does. A
// wrapper whose pages close it themselves reports every press to the base as
// button 1, so the base never dismisses under them:
//
//     void navigationBarButtonClicked(int) override {
//     SetupController::navigationBarButtonClicked(1); }
//
// Ownership: the presenting controller owns the wrapper, the wrapper its pages.

#include "gfx/Geometry.h"
#include "prefs/Forward.h"
#include "ui/NavigationController.h"

#include <memory>
#include <string_view>

namespace prefs {

class SetupController : public ui::NavigationController {
public:
    static constexpr int rightButton = 0;
    static constexpr int leftButton = 1;

    // The class must be loaded in the current process (see loadedClass).
    explicit SetupController(std::string_view className = "PSSetupController");
    ~SetupController() override;

    std::shared_ptr<ui::ViewController> parentController() const { return m_parent.lock(); }
    void setParentController(std::weak_ptr<ui::ViewController> parent)
    {
        m_parent = std::move(parent);
    }
    const std::shared_ptr<Specifier>& specifier() const { return m_specifier; }
    void setSpecifier(std::shared_ptr<Specifier> specifier) { m_specifier = std::move(specifier); }

    // Makes the first page from the specifier's "pane" class, initialises it
    // for the content size, gives it this wrapper as root and parent
    // controller and the specifier, and makes it the root of the stack.
    // False when there is no such class to make a page from.
    bool loadFirstPage(gfx::Size contentSize);

    // A button of the bar was pressed (0 right, 1 left or back).
    virtual void navigationBarButtonClicked(int button);

    // Dismisses the wrapper, animated.
    void dismiss();

protected:
    void loadView() override;

private:
    std::weak_ptr<ui::ViewController> m_parent;
    std::shared_ptr<Specifier> m_specifier;
};

} // namespace prefs

#pragma once

// The owner's hands on list pages: the driving entry points that act on rows
// by specifier, for tests, the scenario runner and the simulator.
//
// Each acts on the list page in front of the application: starting at the key
// window's root controller, it follows what is presented modally and the top
// of each navigation controller, and answers that page when it is a
// ListController. The row is scrolled on screen first, as a person would
// scroll to it, and must be within a finger's reach there (ui::Driver::reach):
// a table that takes no touches, a view in front of the row or an alert or
// action sheet over the screen stops the step, naming what is in the way. Answers are ui::Driver
// results: what was done, or why nothing was.
//
//     prefs::ListDriver driver;
//     driver.tapSpecifier("LockAppsID");     // by identifier...
//     driver.tapSpecifier("Wallpaper");      // ...or by label
//     driver.setSwitch("PhoneCall", false);

#include "prefs/Forward.h"
#include "ui/Driver.h"

#include <memory>
#include <string>

namespace prefs {

class ListDriver {
public:
    using Result = ui::Driver::Result;

    // Acts on the current process's application unless told another.
    ListDriver();
    explicit ListDriver(ui::Application& application);

    // The list page in front, or null when the front page is no list page.
    std::shared_ptr<ListController> frontListController() const;

    // Taps the row of the specifier with that identifier or, when none has
    // it, the first row labelled so: a button or link acts, a text field
    // takes the keyboard. Switches and static rows take no taps; a group is
    // no row.
    Result tapSpecifier(const std::string& identifierOrLabel);
    // Flips the switch of the specifier (by identifier, else label) with a
    // tap when it does not already show the value.
    Result setSwitch(const std::string& identifierOrLabel, bool on);

private:
    struct Row;
    // The front page's row for the specifier, scrolled on screen, or why not.
    Result findRow(const std::string& identifierOrLabel, Row& row) const;

    ui::Application& m_application;
};

} // namespace prefs

#pragma once

// The pane's setup wrappers: the modal wrapper (a prefs::SetupController) of a page that closes
// the wrapper itself. The row that opens it names the wrapper's class as its detail class and
// the page's class as its "pane", the first page the wrapper carries.
//
// Since the page closes the wrapper (after a save, on its own close or cancel button), every
// press of a navigation-bar button reaches the base wrapper as button 1 (leftButton), so the
// base never dismisses under the page.
//
// One class template for every such wrapper, made by the class name the runtime and the
// specifier lists know it by; each wrapper is an alias of it in its own header:
//     using KestrumSetupController = SetupWrapper<"KestrumSetupController">;
// Each name is its own type, so a wrapper is told from the others by its type as by its class.

#include "prefs/SetupController.h"

#include <cstddef>

namespace kestrum {

// A runtime class name as a template argument.
template <std::size_t N> struct SetupWrapperName {
    constexpr SetupWrapperName(const char (&name)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            chars[i] = name[i];
    }
    char chars[N] {};
};

template <SetupWrapperName Name> class SetupWrapper : public prefs::SetupController {
public:
    static constexpr const char* className = Name.chars;

    SetupWrapper()
        : prefs::SetupController(className)
    {
    }

    void navigationBarButtonClicked(int) override
    {
        prefs::SetupController::navigationBarButtonClicked(leftButton);
    }
};

} // namespace kestrum

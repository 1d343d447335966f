#pragma once

// Closing the pane's pages when the Settings application leaves the foreground: the one
// ordered list of page classes whose pages are closed, and the two ways a page is closed.
//
// A page pushed on the Settings navigation stack is popped, without animation, for as long as
// the top page is of its class. A page shown modally inside a setup wrapper is closed by
// dismissing, without animation, the page presented by the Settings root controller for as
// long as that page is the wrapper. Classes are tested by name (kind-of), so an entry whose
// class is not built or not loaded simply finds no page.

#include <functional>
#include <span>
#include <string>

namespace kestrum {

class PageClosers {
public:
    struct Entry {
        // The page class whose pages the entry closes.
        const char* pageClass;
        // Closes them (the class's popAllControllers).
        std::function<void()> close;
    };

    // The classes closed before the root pages, in order.
    static std::span<const Entry> beforeRootPages();
    // The classes closed after the root pages, in order.
    static std::span<const Entry> afterRootPages();

    // Pops the top page of the Settings navigation stack, without animation, for as long as it
    // is of the class. Answers how many pages were popped.
    static int popPushedPages(const std::string& pageClass);
    // Dismisses the page the Settings root controller presents, without animation, for as long
    // as it is of the wrapper class. Answers how many were dismissed.
    static int dismissModalWrapper(const std::string& wrapperClass);
};

} // namespace kestrum

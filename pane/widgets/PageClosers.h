#pragma once

// Closing the pane's pages when the Settings application leaves the foreground, as the page
// table (PageTable) says: which classes, in which order, and in which of the two ways.
//
// A page pushed on the Settings navigation stack is popped, without animation, for as long as
// the top page is of its class. A page shown modally inside a setup wrapper is closed by
// dismissing, without animation, the page presented by the Settings root controller for as
// long as that page is the wrapper. Classes are tested by name (kind-of), so a class that is
// not built or not loaded simply finds no page.

#include <string>
#include <string_view>

namespace kestrum {

class PageClosers {
public:
    // Closes the pages of every class of the table, in the table's order.
    static void closeAllPages();
    // Closes the pages of one class of the table the way its line says (the class's
    // popAllControllers); nothing for a class the table does not list.
    static void closePagesOf(std::string_view pageClass);

    // Pops the top page of the Settings navigation stack, without animation, for as long as it
    // is of the class, never below the first page and never more often than there were pages
    // above it at the start. Stops when a pop leaves the same page on top. Answers how many
    // pages were popped.
    static int popPushedPages(const std::string& pageClass);
    // Dismisses the page the Settings root controller presents, without animation, for as long
    // as it is of the wrapper class. Stops when a dismissal leaves the same page shown. Answers
    // how many were dismissed.
    static int dismissModalWrapper(const std::string& wrapperClass);
};

} // namespace kestrum

#pragma once

// The pane's page classes by name: every class once, in the order its pages are closed when
// Settings leaves the foreground, with how they close and whether the companion's progress is
// relayed to them. Names only, so that whatever closes or follows pages (PageClosers, the
// load-time relay) reads it without knowing the page classes; the bundle
// (KestrumProSettingsBundle) pairs each line with the class that makes its pages. A new page
// class means one new line here and one class in the bundle.

#include <span>
#include <string_view>

namespace kestrum {

class PageTable {
public:
    // How the pages of a class close when Settings leaves the foreground.
    enum class Closing {
        // Popped, without animation, for as long as the top page of the Settings navigation
        // stack is of the class.
        Popped,
        // Its setup wrapper, presented by the Settings root controller, dismissed without
        // animation for as long as it is shown.
        WrapperDismissed,
    };

    struct Line {
        const char* page { nullptr };
        Closing closing { Closing::Popped };
        // The setup wrapper a modal page is shown in; nullptr for a pushed page.
        const char* wrapper { nullptr };
        // An application list page: the companion's progress is relayed to it while it is on
        // top of the Settings navigation stack.
        bool followsCompanion { false };
    };

    // Every page class, in closing order; the root pages close after the pages pushed over
    // them and before the custom password groups' modal page.
    static std::span<const Line> lines();
    // The line of that page class, or none.
    static const Line* line(std::string_view pageClass);
};

} // namespace kestrum

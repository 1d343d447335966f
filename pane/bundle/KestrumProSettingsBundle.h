#pragma once

// The pane as the Settings application finds it: the preference bundle "KestrumProSettings6"
// (its classes and load-time entry), the entry "Kestrum Pro" in the Settings list, and the one
// table of the pane's pages.
//
// The table lists every page class of the pane once, in the order the pages are closed when
// Settings leaves the foreground, with how a page of the class is made and how it closes. The
// bundle's classes, the closing of every page (PageClosers) and the relay of the companion's
// progress (KestrumProInit) are all read from it: a new page class means one new line.

#include "prefs/Bundle.h"
#include "prefs/PreferenceEntry.h"

#include <span>
#include <string_view>

namespace kestrum {

class KestrumProSettingsBundle {
public:
    static constexpr const char* name = "KestrumProSettings6";
    static constexpr const char* entryLabel = "Kestrum Pro";
    static constexpr const char* iconFile = "KestrumProSettingsIcon.png";

    // How the pages of a class close when Settings leaves the foreground.
    enum class Closing {
        // Popped, without animation, for as long as the top page of the Settings navigation
        // stack is of the class.
        Popped,
        // Its setup wrapper, presented by the Settings root controller, dismissed without
        // animation for as long as it is shown.
        WrapperDismissed,
    };

    // One class of the table and how its objects are made.
    struct PageClass {
        const char* name { nullptr };
        // The class it is registered under; none while the class is not built.
        const char* superclass { nullptr };
        // Makes one by class name (a link row or a setup wrapper names the class); empty when
        // its opener makes it.
        prefs::ControllerFactory::Factory factory;

        bool isBuilt() const { return superclass != nullptr; }
    };

    // A page class of the pane.
    struct Page {
        PageClass page;
        Closing closing { Closing::Popped };
        // The setup wrapper a modal page is shown in; no name for a pushed page.
        PageClass wrapper;
        // An application list page: the companion's progress is relayed to it while it is on
        // top of the Settings navigation stack.
        bool followsCompanion { false };
    };

    // Every page class, in closing order; the root pages close after the pages pushed over
    // them and before the custom password groups' modal page.
    static std::span<const Page> pages();
    // The table's line of that page class, or none.
    static const Page* page(std::string_view pageClass);

    // The bundle with every built class of the table (a wrapper before its page) and the
    // views the pane brings, and KestrumPro_init as its load-time entry.
    static prefs::Bundle bundle();

    // The Settings list's entry: opens the root page from the bundle.
    static prefs::PreferenceEntry entry();
};

} // namespace kestrum

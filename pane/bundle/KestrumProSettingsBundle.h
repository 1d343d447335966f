#pragma once

// The pane as the Settings application finds it: the preference bundle "KestrumProSettings6"
// (its classes and load-time entry), the entry "Kestrum Pro" in the Settings list, and the one
// table of the pane's pages.
//
// The table pairs every line of the page table (PageTable: the page classes by name, in closing
// order, with how they close) with the class that makes its pages; the bundle's classes are read
// from it. A line whose class is not built keeps its place and brings no class.

#include "pane/model/PageTable.h"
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

    using Closing = PageTable::Closing;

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

#pragma once

// A preference bundle: the code and resources of a settings pane that the
// Settings application loads when the owner first opens its entry. It has a
// name ("ExampleSettings"), a folder on the device
// (/System/Library/PreferenceBundles/<name>.bundle) holding its specifier
// lists and images, the classes it brings (pages are made from them by
// name), and a load-time entry that runs once in each process that loads it.
//
// A bundle is a description: loading it into a process is BundleLoader's job.
//
//     prefs::Bundle bundle("ExampleSettings");
//     bundle.addControllerClass<ExampleRootPage>("ExampleRootPage", "PSListController");
//     bundle.setLoadEntry([] { ... observe what the pane observes ... });

#include "prefs/ControllerFactory.h"
#include "ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace prefs {

class Bundle {
public:
    using LoadEntry = std::function<void()>;

    struct ClassEntry {
        std::string name;
        std::string superclass;
        ControllerFactory::Factory factory; // empty for classes that make no controller
    };

    static constexpr const char* folder = "/System/Library/PreferenceBundles";

    explicit Bundle(std::string name);

    const std::string& name() const { return m_name; }
    // The bundle's folder on the device: /System/Library/PreferenceBundles/<name>.bundle.
    std::string path() const;

    // Classes, registered in the order added (so superclasses first) when the
    // bundle loads.
    void addClass(
        std::string name, std::string superclass, ControllerFactory::Factory factory = {});
    template <class Controller>
    void addControllerClass(const std::string& name, const std::string& superclass)
    {
        addClass(name, superclass, [] {
            return std::static_pointer_cast<ui::ViewController>(std::make_shared<Controller>());
        });
    }
    const std::vector<ClassEntry>& classes() const { return m_classes; }

    // Runs, with the loading process current, after the classes are registered.
    void setLoadEntry(LoadEntry entry) { m_loadEntry = std::move(entry); }
    const LoadEntry& loadEntry() const { return m_loadEntry; }

private:
    std::string m_name;
    std::vector<ClassEntry> m_classes;
    LoadEntry m_loadEntry;
};

} // namespace prefs

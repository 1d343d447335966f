#pragma once

// The classes of one process that pages are made from by name: a link row
// names the class of the page it opens, and the framework makes it here.
// Each class is registered with the process's runtime too, so its objects
// answer class names and kind-of tests, and it remembers the folder of the
// bundle that brought it, where its pages find their specifier lists.
//
// One per process (Process::local): a class registered in one process is
// unknown to the others, and to the same application after a relaunch.

#include "runtime/Forward.h"
#include "ui/Forward.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace device {
class Process;
}

namespace prefs {

class ControllerFactory {
public:
    using Factory = std::function<std::shared_ptr<ui::ViewController>()>;

    explicit ControllerFactory(device::Process& process);

    // The factory of the current process.
    static ControllerFactory& current();

    // Registers the class under its superclass (the framework's classes are
    // loaded first, so they can be superclasses). A class without a factory
    // is registered only (an alert view class, say). `bundlePath` is the
    // folder of the bundle the class comes with, empty for none.
    void registerClass(std::string_view name, std::string_view superclass, Factory factory = {},
        std::string bundlePath = {});

    // A new controller of the class, not yet initialised; null when no
    // factory is registered under that name.
    std::shared_ptr<ui::ViewController> make(std::string_view className) const;

    // The bundle folder of the class, or of its nearest ancestor that came
    // with a bundle; nothing when none did.
    std::optional<std::string> bundlePathOf(const runtime::Class& cls) const;

private:
    struct Entry {
        Factory factory;
        std::string bundlePath;
    };

    device::Process& m_process;
    std::map<std::string, Entry, std::less<>> m_entries;
};

} // namespace prefs

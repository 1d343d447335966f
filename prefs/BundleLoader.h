#pragma once

// The preference bundles loaded into one process. Loading a bundle registers
// its classes (with the bundle's folder, where their pages find their
// specifier lists) and runs its load-time entry, once per process: a bundle
// already loaded is not loaded again, and a relaunched process starts with
// none.

#include <set>
#include <string>
#include <string_view>

namespace device {
class Process;
}

namespace prefs {

class Bundle;

class BundleLoader {
public:
    explicit BundleLoader(device::Process& process);

    // The loader of the current process.
    static BundleLoader& current();

    // Loads the bundle unless it is loaded already; the load-time entry runs
    // with the process current.
    void load(const Bundle& bundle);
    bool isLoaded(std::string_view name) const;

private:
    device::Process& m_process;
    std::set<std::string, std::less<>> m_loaded;
};

} // namespace prefs

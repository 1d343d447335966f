#pragma once

// The inventory companion stand-in: a library loaded into the home screen
// ("com.apple.springboard") while its library file exists. On the pane's
// "tovu.invt.reloadinfo" it posts "tovu.inventorian.check.on.apps" six times,
// one every 0.1 s of device time, then gathers the home screen's applications
// and folders, rewrites the application list file (InventorianListWriter) and
// posts "tovu.inventorian.apps.loaded". How it answers (normally, not at all,
// stalling after some steps) and its pace come from InventorianBehaviour, read
// at each request. One companion per home screen process.

#include "device/Subscription.h"
#include "outside/InventorianProgress.h"

namespace device {
class Device;
class Process;
} // namespace device

namespace outside {

class InventorianCompanion {
public:
    static constexpr const char* libraryName = "Inventorian";

    // Registers the library on the device: loaded into every home screen launched from now on
    // while the companion's library file exists.
    static void registerLibrary(device::Device& device);

    explicit InventorianCompanion(device::Process& process);
    InventorianCompanion(const InventorianCompanion&) = delete;
    InventorianCompanion& operator=(const InventorianCompanion&) = delete;

    // Observes the pane's request. Runs once, at the library's load.
    void start();

    // Answers one request as the stored behaviour says.
    void reloadInfo();

private:
    // Gathers and writes the list file; a failed write is logged and the old file kept.
    void rebuild();

    device::Process& m_process;
    InventorianProgress m_progress;
    device::Subscription m_observer;
};

} // namespace outside

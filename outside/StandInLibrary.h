#pragma once

// How the companion and the locker stand-ins come into the home screen: a library registered on
// the device whose load hook acts only in the home screen's process and only while the
// component's library file exists, making the stand-in (one per process, owned by it) and
// starting it.

#include "contracts/OutsideComponents.h"
#include "device/Device.h"
#include "device/Process.h"

#include <memory>

namespace outside {

// StandIn has a libraryName, a constructor from the process and a start().
template <class StandIn> class StandInLibrary {
public:
    static void registerWith(
        device::Device& device, kestrum::OutsideComponents::Component component)
    {
        device.registerLibrary(StandIn::libraryName, [component](device::Process& process) {
            if (process.bundleIdentifier() != device::Device::homeScreenIdentifier
                || !kestrum::OutsideComponents::isInstalled(
                    process.device().fileSystem(), component))
                return;
            Slot& slot = process.local<Slot>();
            if (slot.standIn)
                return;
            slot.standIn = std::make_unique<StandIn>(process);
            slot.standIn->start();
        });
    }

    // The stand-in started in the current process, or null.
    static StandIn* current()
    {
        device::Process* process = device::Process::currentOrNull();
        return process != nullptr ? process->local<Slot>().standIn.get() : nullptr;
    }

private:
    struct Slot {
        std::unique_ptr<StandIn> standIn;
    };
};

} // namespace outside

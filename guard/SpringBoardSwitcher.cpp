#include "guard/SpringBoardSwitcher.h"

#include "device/Device.h"
#include "device/Process.h"
#include "runtime/Runtime.h"

namespace kestrum {

bool SpringBoardSwitcher::closeApplication(const std::string& bundleIdentifier)
{
    device::Process& process = device::Process::current();
    runtime::Runtime& runtime = process.runtime();
    if (runtime.getClass("SBIconViewMap") == nullptr
        || runtime.getClass("SBAppSwitcherController") == nullptr)
        return false;
    // The switcher's map and controller are the home screen's own objects, reached there
    // through class operations no loaded library can name; the close box ends the
    // application's process, and so does this.
    device::Device& device = process.device();
    if (device.process(bundleIdentifier) == nullptr)
        return false;
    device.terminate(bundleIdentifier);
    return true;
}

} // namespace kestrum

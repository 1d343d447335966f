#include "guard/SpringBoardSwitcher.h"

#include "device/Process.h"
#include "runtime/Runtime.h"

namespace kestrum {

bool SpringBoardSwitcher::closeApplication(const std::string&)
{
    runtime::Runtime& runtime = device::Process::current().runtime();
    if (runtime.getClass("SBIconViewMap") == nullptr
        || runtime.getClass("SBAppSwitcherController") == nullptr)
        return false;
    return false;
}

} // namespace kestrum

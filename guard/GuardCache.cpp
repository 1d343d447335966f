#include "guard/GuardCache.h"

#include "device/Process.h"

namespace kestrum {

GuardCache& GuardCache::current()
{
    return device::Process::current().local<GuardCache>();
}

} // namespace kestrum

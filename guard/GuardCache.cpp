#include "guard/GuardCache.h"

#include "device/Process.h"
#include "ui/ViewController.h"

namespace kestrum {

namespace {

// The process's hold on its cache. When the process's objects go, the last view controller goes
// with them, while the process is still current, even if a replacement keeps the cache longer.
struct GuardCacheSlot {
    std::shared_ptr<GuardCache> cache = std::make_shared<GuardCache>();

    GuardCacheSlot() = default;
    GuardCacheSlot(const GuardCacheSlot&) = delete;
    GuardCacheSlot& operator=(const GuardCacheSlot&) = delete;
    ~GuardCacheSlot() { cache->lastViewController.reset(); }
};

} // namespace

GuardCache& GuardCache::current()
{
    return *device::Process::current().local<GuardCacheSlot>().cache;
}

std::shared_ptr<GuardCache> GuardCache::shared()
{
    return device::Process::current().local<GuardCacheSlot>().cache;
}

} // namespace kestrum

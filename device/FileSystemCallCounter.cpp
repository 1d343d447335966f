#include "device/FileSystemCallCounter.h"

#include <numeric>

namespace device {

std::size_t FileSystemCallCounter::total() const
{
    return std::accumulate(m_counts.begin(), m_counts.end(), std::size_t { 0 });
}

std::string_view FileSystemCallCounter::name(Kind kind)
{
    switch (kind) {
    case Kind::Read:
        return "read";
    case Kind::Write:
        return "write";
    case Kind::Lookup:
        return "lookup";
    case Kind::Listing:
        return "listing";
    case Kind::Removal:
        return "removal";
    case Kind::Creation:
        return "creation";
    }
    return "unknown";
}

} // namespace device

// libFuzzer target: the property-list reader (libplist behind our checks) on any bytes.
//
// Whatever the input, reading returns a value or an error, within bounded time and memory. A
// value read must write back in both formats, and its binary form must read back.

#include "FuzzSupport.h"
#include "foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto value = foundation::readPropertyList(std::span<const std::uint8_t>(data, size));
    if (!value) {
        if (value.error().message.empty())
            fuzz::failed();
        return 0;
    }
    auto xml = foundation::writePropertyList(*value, foundation::Format::Xml);
    auto binary = foundation::writePropertyList(*value, foundation::Format::Binary);
    if (!xml || !binary)
        fuzz::failed();
    if (!foundation::readPropertyList(*binary))
        fuzz::failed();
    return 0;
}

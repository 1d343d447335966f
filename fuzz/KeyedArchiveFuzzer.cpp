// libFuzzer target: the keyed-archive decoder on any bytes (binary or XML).
//
// Whatever the input, decoding returns a value or an error, within bounded time and memory.
// A decoded value must encode, and its encoding must decode to a value that then encodes and
// decodes to itself (the first pass may normalise, e.g. text that was not valid UTF-8).

#include "FuzzSupport.h"
#include "foundation/KeyedArchive.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    for (const char* topKey : { "root", "$0" }) {
        auto decoded = foundation::decodeKeyedArchive(bytes, topKey);
        if (!decoded) {
            if (decoded.error().message.empty())
                fuzz::failed();
            continue;
        }
        auto once = foundation::decodeKeyedArchive(foundation::encodeKeyedArchive(*decoded));
        if (!once)
            fuzz::failed();
        auto twice = foundation::decodeKeyedArchive(foundation::encodeKeyedArchive(*once));
        if (!twice || !fuzz::sameValue(*once, *twice))
            fuzz::failed();
    }
    return 0;
}

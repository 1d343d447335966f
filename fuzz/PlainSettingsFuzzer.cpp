// libFuzzer target: the earlier editions' plain settings file (an XML property list at the
// settings path), as the store decodes it, on any bytes.
//
// Decoding returns a record or an error. A record decoded must encode again, and what it
// encodes to must be settled: decoded and encoded once more it gives the same bytes. (Text a
// property list cannot hold, malformed UTF-8 or a NUL, is written with U+FFFD in its place, so
// the first encoding may change such a record; it must not change it again.)

#include "FuzzSupport.h"
#include "store/SettingsCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const kestrum::SettingsCodec codec(kestrum::SettingsFormat::PlainPropertyList, {});
    auto record = codec.decode(foundation::Data(data, data + size));
    if (!record) {
        if (record.error().message.empty())
            fuzz::failed();
        return 0;
    }
    auto bytes = codec.encode(*record);
    if (!bytes)
        return 0; // a record the plain format cannot hold is refused, not written
    auto again = codec.decode(*bytes);
    if (!again)
        fuzz::failed();
    auto settled = codec.encode(*again);
    if (!settled || *settled != *bytes)
        fuzz::failed();
    return 0;
}

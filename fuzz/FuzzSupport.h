#pragma once

// Helpers shared by the fuzz targets.

#include "foundation/Value.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

// Equality that keeps types apart (true, 1 and 1.0 differ) and compares reals by their bits,
// so NaN equals itself and 0.0 differs from -0.0.
inline bool sameValue(const foundation::Value& a, const foundation::Value& b)
{
    using foundation::Value;
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Value::Type::Real:
        return std::bit_cast<std::uint64_t>(*a.asReal())
            == std::bit_cast<std::uint64_t>(*b.asReal());
    case Value::Type::Array: {
        const auto& x = *a.asArray();
        const auto& y = *b.asArray();
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!sameValue(x[i], y[i]))
                return false;
        return true;
    }
    case Value::Type::Dictionary: {
        const auto& x = *a.asDictionary();
        const auto& y = *b.asDictionary();
        if (x.size() != y.size())
            return false;
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
            if (i->first != j->first || !sameValue(i->second, j->second))
                return false;
        return true;
    }
    default:
        return a == b;
    }
}

// A broken property the fuzzer should report: crash loudly.
[[noreturn]] inline void failed()
{
    std::abort();
}

} // namespace fuzz

#include "foundation/Collation.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unicode/ucol.h>

namespace foundation {

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The collator of a locale, opened on first use and kept for the life of the process; sorts
// call this once per comparison, so the lookup must stay cheap.
const UCollator* collatorFor(std::string_view locale)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<UCollator, CollatorCloser>, std::less<>> collators;
    std::lock_guard lock(mutex);
    if (auto it = collators.find(locale); it != collators.end())
        return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(std::string(locale).c_str(), &status);
    if (U_FAILURE(status)) {
        // An unknown locale name falls back to the root collation rather than failing a sort.
        status = U_ZERO_ERROR;
        collator = ucol_open("", &status);
    }
    if (collator == nullptr)
        return nullptr;
    ucol_setStrength(collator, UCOL_SECONDARY);
    auto [it, inserted] = collators.emplace(std::string(locale), collator);
    return it->second.get();
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b, std::string_view locale)
{
    const UCollator* collator = collatorFor(locale);
    if (collator == nullptr)
        return plainCompare(a, b);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()),
        b.data(), static_cast<int32_t>(b.size()), &status);
    if (U_FAILURE(status))
        return plainCompare(a, b);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

int plainCompare(std::string_view a, std::string_view b)
{
    return sign(a.compare(b));
}

} // namespace foundation

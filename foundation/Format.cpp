#include "foundation/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace foundation {

namespace {

// A real as an integer the way the phone's processor converts one: toward zero, a real beyond
// the 64-bit range as the nearest end of it, NaN as 0. (A plain cast of such a real is
// undefined.)
std::int64_t integerOfReal(double real)
{
    // 2^63 as a double; every real strictly between -2^63 and 2^63 truncates to an integer in
    // range.
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(real))
        return 0;
    if (real >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (real <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(real);
}

std::int64_t integerOf(const Value* value)
{
    if (value == nullptr)
        return 0;
    if (auto integer = value->asInteger())
        return *integer;
    if (auto boolean = value->asBool())
        return *boolean ? 1 : 0;
    if (auto real = value->asReal())
        return integerOfReal(*real);
    if (auto* text = value->asStringPointer())
        return std::strtoll(text->c_str(), nullptr, 10);
    return 0;
}

double realOf(const Value* value)
{
    if (value == nullptr)
        return 0;
    if (auto real = value->asReal())
        return *real;
    if (auto integer = value->asInteger())
        return static_cast<double>(*integer);
    if (auto boolean = value->asBool())
        return *boolean ? 1 : 0;
    if (auto* text = value->asStringPointer())
        return std::strtod(text->c_str(), nullptr);
    return 0;
}

std::string textOf(const Value* value)
{
    if (value == nullptr)
        return "(null)";
    if (auto* text = value->asStringPointer())
        return *text;
    return value->description();
}

// printf with one argument into a std::string.
template <class T> std::string printfOne(const std::string& printfFormat, T argument)
{
    char small[128];
    int length = std::snprintf(small, sizeof small, printfFormat.c_str(), argument);
    if (length < 0)
        return {};
    if (static_cast<std::size_t>(length) < sizeof small)
        return std::string(small, static_cast<std::size_t>(length));
    std::string big(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(big.data(), big.size(), printfFormat.c_str(), argument);
    big.resize(static_cast<std::size_t>(length));
    return big;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string formatObjC(std::string_view format, const std::vector<Value>& args)
{
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t nextArgument = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t start = i++;
        // Positional argument: %N$...
        std::size_t position = 0;
        {
            std::size_t j = i;
            std::size_t number = 0;
            while (j < format.size() && isDigit(format[j]))
                number = number * 10 + static_cast<std::size_t>(format[j++] - '0');
            if (j > i && j < format.size() && format[j] == '$' && number > 0) {
                position = number;
                i = j + 1;
            }
        }
        // Flags, width, precision: kept verbatim for printf.
        std::string printfFormat = "%";
        while (i < format.size() && std::strchr("-+ #0'", format[i]) != nullptr)
            printfFormat += format[i++];
        while (i < format.size() && isDigit(format[i]))
            printfFormat += format[i++];
        if (i < format.size() && format[i] == '.') {
            printfFormat += format[i++];
            while (i < format.size() && isDigit(format[i]))
                printfFormat += format[i++];
        }
        // Length letters: accepted and ignored (every integer is 64-bit here).
        while (i < format.size() && std::strchr("hlqLzjt", format[i]) != nullptr)
            ++i;
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        const char conversion = format[i++];
        if (conversion == '%') {
            out += '%';
            continue;
        }
        if (std::strchr("@diuxXoDUOfFeEgGsSc", conversion) == nullptr) {
            out.append(format.substr(start, i - start)); // unknown: copied as it stands
            continue;
        }
        std::size_t index = position > 0 ? position - 1 : nextArgument++;
        const Value* argument = index < args.size() ? &args[index] : nullptr;
        switch (conversion) {
        case '@':
        case 's':
        case 'S':
            if (printfFormat == "%")
                out += textOf(argument); // the common case; also keeps embedded NULs
            else
                out += printfOne(printfFormat + "s", textOf(argument).c_str());
            break;
        case 'd':
        case 'i':
        case 'D':
            out += printfOne(printfFormat + "lld", static_cast<long long>(integerOf(argument)));
            break;
        case 'u':
        case 'U':
        case 'x':
        case 'X':
        case 'o':
        case 'O': {
            char letter = conversion == 'U' ? 'u' : conversion == 'O' ? 'o' : conversion;
            out += printfOne(
                printfFormat + "ll" + letter, static_cast<unsigned long long>(integerOf(argument)));
            break;
        }
        case 'c':
            out += printfOne(printfFormat + "c", static_cast<int>(integerOf(argument)));
            break;
        default:
            out += printfOne(printfFormat + conversion, realOf(argument));
            break;
        }
    }
    return out;
}

} // namespace foundation

#include "contracts/EditionRule.h"

#include <cctype>
#include <optional>
#include <vector>

namespace kestrum {

namespace {

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The version's leading numbers as digit runs without leading zeros, so that numbers of any
// length compare by their text ("10" after "9"); nothing when it does not start with a number.
std::optional<std::vector<std::string_view>> versionNumbers(std::string_view version)
{
    std::vector<std::string_view> numbers;
    std::size_t at = 0;
    while (at < version.size() && isDigit(version[at])) {
        std::size_t end = at;
        while (end < version.size() && isDigit(version[end]))
            ++end;
        std::string_view number = version.substr(at, end - at);
        while (number.size() > 1 && number.front() == '0')
            number.remove_prefix(1);
        numbers.push_back(number);
        if (end + 1 >= version.size() || version[end] != '.')
            break;
        at = end + 1;
    }
    if (numbers.empty())
        return std::nullopt;
    return numbers;
}

// Negative, zero or positive as a is below, equal to or above b; missing numbers count as 0.
int compareNumbers(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b)
{
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        std::string_view x = i < a.size() ? a[i] : "0";
        std::string_view y = i < b.size() ? b[i] : "0";
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        if (int order = x.compare(y); order != 0)
            return order;
    }
    return 0;
}

bool versionBelow(std::string_view version, std::string_view floor)
{
    auto numbers = versionNumbers(version);
    return numbers && compareNumbers(*numbers, *versionNumbers(floor)) < 0;
}

} // namespace

EditionRule::Edition EditionRule::editionFor(std::string_view systemVersion)
{
    if (versionBelow(systemVersion, "5.0"))
        return Edition::iOS4;
    if (versionBelow(systemVersion, "6.0"))
        return Edition::iOS5;
    return Edition::iOS6;
}

bool EditionRule::olderThanEveryEdition(std::string_view systemVersion)
{
    return versionBelow(systemVersion, "4.0");
}

bool EditionRule::guardStarts(std::string_view systemVersion)
{
    return !versionBelow(systemVersion, "6.0");
}

} // namespace kestrum

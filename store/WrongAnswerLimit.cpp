/*
 * Turns a run of wrong answers into a wait, and a wait into words, keeping no state of its own:
 * the caller holds the Count, passes it in and takes the new one back. afterWrongAnswer sets the
 * deadline from refusalSeconds, and waitLeft checks that deadline against the same table.
 */
#include "store/WrongAnswerLimit.h"

#include "foundation/Value.h"

#include <algorithm>
#include <cmath>

namespace kestrum {

double WrongAnswerLimit::refusalSeconds(int wrongInARow)
{
    if (wrongInARow < freeWrongAnswers)
        return 0;
    // The 5th wrong answer gives step 0 and 60 seconds; the 9th would give step 4 and is held at
    // 3, the last entry.
    auto step = std::min<std::size_t>(
        static_cast<std::size_t>(wrongInARow - freeWrongAnswers), refusalMinutes.size() - 1);
    return refusalMinutes[step] * 60.0;
}

std::optional<double> WrongAnswerLimit::waitLeft(const Count& count, double now)
{
    double left = std::min(count.refusedUntil - now, refusalSeconds(count.wrongInARow));
    if (left <= 0)
        return std::nullopt;
    return left;
}

WrongAnswerLimit::Count WrongAnswerLimit::afterWrongAnswer(Count count, double now)
{
    count.wrongInARow += 1;
    double refusal = refusalSeconds(count.wrongInARow);
    count.refusedUntil = refusal > 0 ? now + refusal : 0;
    return count;
}

std::string WrongAnswerLimit::waitText(double seconds)
{
    auto minutes = std::max(1.0, std::ceil(seconds / 60.0));
    if (minutes == 1)
        return "Try again in 1 minute";
    return "Try again in " + std::to_string(static_cast<long long>(minutes)) + " minutes";
}

bool WrongAnswerLimit::isTypedAnswer(
    const std::string& text, const std::string& replacement, const std::string& password)
{
    if (replacement.empty())
        return false;
    std::string typed = text + replacement;
    // Lengths are compared as Value counts them, not in bytes of the std::string.
    return typed != password
        && foundation::Value(typed).textLength() >= foundation::Value(password).textLength();
}

} // namespace kestrum

#pragma once

// The limit on wrong answers, in one place for every password prompt of the product and of the
// locker: after freeWrongAnswers wrong answers in a row, answers are refused for 1 minute; each
// further wrong answer (once the wait is over) is refused for the next wait of
// refusalMinutes, 5, 15 and then 60 minutes for every one after. A right answer starts the
// count again. Times are seconds of the device clock.
//
// Only the rule lives here; WrongAnswerFile keeps the count where every process sees it.

#include <array>
#include <optional>
#include <string>

namespace kestrum {

class WrongAnswerLimit {
public:
    static constexpr int freeWrongAnswers = 5;
    // The waits after the 5th, the 6th, the 7th and every later wrong answer in a row.
    static constexpr std::array<int, 4> refusalMinutes { 1, 5, 15, 60 };

    // Wrong answers in a row, and the device time until which answers are refused.
    struct Count {
        int wrongInARow { 0 };
        double refusedUntil { 0 };

        bool operator==(const Count&) const = default;
    };

    // Seconds refused after that many wrong answers in a row: 0 below the limit.
    static double refusalSeconds(int wrongInARow);

    // Seconds an answer must still wait at `now`, or nothing when answers are taken. A wait
    // longer than the count allows (the clock was set back) is cut to what the count allows.
    static std::optional<double> waitLeft(const Count& count, double now);

    // The count after a wrong answer given at `now`.
    static Count afterWrongAnswer(Count count, double now);

    // What a refused prompt says: "Try again in 1 minute", "Try again in 5 minutes"; the wait
    // in whole minutes, rounded up.
    static std::string waitText(double seconds);

    // Typing mode checks the text at every key, so a key is not an answer. A text counts as a
    // wrong answer once a key has made it at least as long as the password without matching
    // it: every guess of the password's length is counted, while the owner's own keys up to
    // the last are not. Deleting keys answers nothing.
    static bool isTypedAnswer(
        const std::string& text, const std::string& replacement, const std::string& password);
};

} // namespace kestrum

#pragma once

// What the lock applications pages of every edition ask alike, kept in one place so that the
// iOS 6 page and the earlier editions' page cannot drift apart: the tags of the lock and the
// unlock question (the page's one answer handler tells the two sheets apart by them) and the
// applications whose lock is warned about before the question. The earlier editions warn
// about "Rock" as well.

#include <array>
#include <string_view>

namespace kestrum {

class LockQuestions {
public:
    static constexpr int lockSheetTag = 69691;
    static constexpr int unlockSheetTag = 42042;

    static constexpr std::array<std::string_view, 3> warningAppNames { "Settings", "Cydia",
        "Phone" };
    static constexpr std::array<std::string_view, 4> earlierWarningAppNames { "Settings", "Rock",
        "Cydia", "Phone" };

    // Whether the iOS 6 page warns before locking the application of that name.
    static bool isWarningName(std::string_view name);
    // Whether the earlier editions' page warns before locking the application of that name.
    static bool isEarlierWarningName(std::string_view name);
};

} // namespace kestrum

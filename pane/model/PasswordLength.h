#pragma once

#include <cstddef>
#include <string>

namespace kestrum {

// The length the pane asks of every password and safety word it saves: 2 to 15 characters,
// both ends included, counted as the phone counts text (UTF-16 code units).
class PasswordLength {
public:
    static constexpr std::size_t minimum = 2;
    static constexpr std::size_t maximum = 15;

    static bool isAcceptable(const std::string& text);
};

} // namespace kestrum

#pragma once

// The secret that admits a browser to the served phone: made once from OpenSSL's random bytes
// when the server starts, printed in its one URL, and asked of every request.

#include "foundation/Result.h"

#include <string>
#include <string_view>

namespace sim {

class ServeToken {
public:
    // A fresh token of 32 random bytes, as 64 lower-case hexadecimal digits; an error when the
    // random source cannot give them.
    static foundation::Result<ServeToken> generate();

    explicit ServeToken(std::string text)
        : m_text(std::move(text))
    {
    }

    const std::string& text() const { return m_text; }

    // Whether the candidate is this token. The comparison takes the same time wherever the two
    // first differ, so a caller cannot learn the token a digit at a time.
    bool admits(std::string_view candidate) const;

private:
    std::string m_text;
};

} // namespace sim

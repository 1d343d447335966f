#pragma once

#include <exception>
#include <string>

namespace kestrum {

// The exception the cipher layer raises for the cipher's own failure statuses and for a digest
// routine that hands back nothing. It carries a name and a reason and nothing else, as the
// phone's exceptions of this layer do.
class CryptoException : public std::exception {
public:
    CryptoException(std::string name, std::string reason);

    const std::string& name() const { return m_name; }
    const std::string& reason() const { return m_reason; }

    // The reason, so an uncaught exception still says what went wrong.
    const char* what() const noexcept override;

private:
    std::string m_name;
    std::string m_reason;
};

} // namespace kestrum

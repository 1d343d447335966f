#include "store/CryptoException.h"

#include <utility>

namespace kestrum {

CryptoException::CryptoException(std::string name, std::string reason)
    : m_name(std::move(name))
    , m_reason(std::move(reason))
{
}

const char* CryptoException::what() const noexcept
{
    return m_reason.c_str();
}

} // namespace kestrum

#include "sim/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace sim {

foundation::Result<std::shared_ptr<TemporaryFolder>> TemporaryFolder::make(
    const std::string& prefix)
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return foundation::Error { "no temporary folder: " + error.message() };
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return foundation::Error { "cannot make a folder in " + base.string() + ": "
            + std::strerror(errno) };
    return std::make_shared<TemporaryFolder>(pattern);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored; // nothing is left to report to at this point
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace sim

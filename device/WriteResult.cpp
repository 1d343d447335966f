#include "device/WriteResult.h"

#include <cctype>
#include <cstring>
#include <system_error>

namespace device {

WriteResult WriteResult::failed(int error)
{
    return WriteResult(false, error, describe(error));
}

WriteResult WriteResult::refused(std::string problem)
{
    return WriteResult(false, 0, std::move(problem));
}

std::string WriteResult::describe(int error)
{
    std::string words = std::generic_category().message(error);
    if (!words.empty())
        words.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(words.front())));
    // The name people search for and scripts match ("ENOSPC"), beside the words.
    if (const char* name = ::strerrorname_np(error))
        words += std::string(" (") + name + ")";
    return words;
}

} // namespace device

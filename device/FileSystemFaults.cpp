#include "device/FileSystemFaults.h"

#include <cerrno>
#include <utility>

namespace device {

void FileSystemFaults::failNext(Step step, Fault fault, std::size_t passing)
{
    m_armed[index(step)] = Armed { fault, passing };
}

std::optional<FileSystemFaults::Fault> FileSystemFaults::take(Step step)
{
    auto& armed = m_armed[index(step)];
    if (!armed)
        return std::nullopt;
    if (armed->passing > 0) {
        --armed->passing;
        return std::nullopt;
    }
    return std::exchange(armed, std::nullopt)->fault;
}

int FileSystemFaults::errorNumber(Fault fault)
{
    return fault == Fault::IOError ? EIO : ENOSPC;
}

} // namespace device

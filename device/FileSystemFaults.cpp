#include "device/FileSystemFaults.h"

#include <cerrno>
#include <utility>

namespace device {

void FileSystemFaults::failNext(Step step, Fault fault)
{
    m_armed[index(step)] = fault;
}

std::optional<FileSystemFaults::Fault> FileSystemFaults::take(Step step)
{
    return std::exchange(m_armed[index(step)], std::nullopt);
}

int FileSystemFaults::errorNumber(Fault fault)
{
    return fault == Fault::IOError ? EIO : ENOSPC;
}

} // namespace device

/*
 * Ties an flock to the life of one owned descriptor, where -1 means that no lock is held. Moving
 * leaves -1 behind, so the descriptor is closed once.
 */
#include "device/FileLock.h"

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace device {

FileLock FileLock::exclusive(int descriptor)
{
    int result = 0;
    do {
        // A signal may interrupt the wait with EINTR, which is no refusal, so the call is
        // repeated; other errors give an object whose held() is false.
        result = ::flock(descriptor, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(descriptor);
        return FileLock(-1);
    }
    return FileLock(descriptor);
}

FileLock::FileLock(int descriptor)
    : m_descriptor(descriptor)
{
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

FileLock::~FileLock()
{
    release();
}

void FileLock::release()
{
    if (m_descriptor < 0)
        return;
    // Closing the last descriptor of the open file lets go of the lock.
    ::close(m_descriptor);
    m_descriptor = -1;
}

} // namespace device

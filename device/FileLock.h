#pragma once

// An advisory lock (flock) on a lock file, held from its making to its end. Writers that read a
// file, change it and write it back hold one around the whole read-modify-write, so two of them
// (in one process or in two) never interleave and no update is lost. Advisory: it keeps out only
// the writers that take it too.

namespace device {

class FileLock {
public:
    // Takes the exclusive lock of an open lock file, waiting for it; owns the descriptor.
    static FileLock exclusive(int descriptor);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // Lets go of the lock and closes the lock file.
    ~FileLock();

    bool held() const { return m_descriptor >= 0; }

private:
    explicit FileLock(int descriptor);
    void release();

    int m_descriptor { -1 };
};

} // namespace device

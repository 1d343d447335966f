#pragma once

// Faults a test arms on a device's file system so that writers can be tried
// against a full or failing disk: the next write, flush, rename or folder
// creation the file system takes fails with "no space left" (ENOSPC) or an
// input/output error (EIO), or the next write is cut short (the disk takes
// part of the bytes and then no more). A fault happens once, at the first
// operation that takes its step, and is then gone; nothing is armed on a new
// device.

#include <array>
#include <cstddef>
#include <optional>

namespace device {

class FileSystemFaults {
public:
    enum class Step {
        Write, // the bytes of a whole-file write, or the making of an empty file
        Flush, // flushing a whole-file write's temporary file to disk
        Rename, // the rename that puts a whole-file write in place
        CreateDirectory, // making a folder that is missing
    };
    enum class Fault {
        NoSpace, // fails with ENOSPC
        IOError, // fails with EIO
        Truncated, // a write only: part of the bytes land, then the disk takes no more
    };

    // Arms the fault for the next operation that takes the step, replacing one armed before;
    // with passing, that many operations of the step go through first (so a test can fail the
    // second of two writes).
    void failNext(Step step, Fault fault, std::size_t passing = 0);
    // Disarms every step.
    void clear() { m_armed = {}; }
    bool armed(Step step) const { return m_armed[index(step)].has_value(); }

    // For the file system: the fault armed for the step, now taken.
    std::optional<Fault> take(Step step);
    // The error number a fault fails with (a cut-short write ends as a full disk).
    static int errorNumber(Fault fault);

private:
    struct Armed {
        Fault fault;
        std::size_t passing; // operations of the step still let through
    };
    static constexpr std::size_t stepCount = 4;
    static std::size_t index(Step step) { return static_cast<std::size_t>(step); }

    std::array<std::optional<Armed>, stepCount> m_armed {};
};

} // namespace device

#pragma once

// The faults a writer of a device file is tried against: every way the file system's
// whole-file write can fail (its bytes, its flush, its rename), each with a full disk and an
// input/output error, a write the disk cuts short, and the making of a missing folder. Writer
// tests run each writer through this table and check that the old file stays whole, the failure
// reaches the caller, and the next write succeeds.

#include "device/FileSystemFaults.h"

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

struct WriteFault {
    std::string name;
    device::FileSystemFaults::Step step;
    device::FileSystemFaults::Fault fault;

    // With passing, that many operations of the step go through first.
    void arm(device::FileSystemFaults& faults, std::size_t passing = 0) const
    {
        faults.failNext(step, fault, passing);
    }

    // Strikes the settings record's write number `written` (counted from 0) and lets the ones
    // before it through: each write of the record is two whole-file writes, the settings file's
    // and then its good copy's.
    void armSettingsWrite(device::FileSystemFaults& faults, std::size_t written) const
    {
        arm(faults, 2 * written);
    }
};

// Faults of the whole-file write, which every writer takes.
inline std::vector<WriteFault> fileWriteFaults()
{
    using Step = device::FileSystemFaults::Step;
    using Fault = device::FileSystemFaults::Fault;
    return {
        { "write, disk full", Step::Write, Fault::NoSpace },
        { "write, I/O error", Step::Write, Fault::IOError },
        { "write cut short", Step::Write, Fault::Truncated },
        { "flush, disk full", Step::Flush, Fault::NoSpace },
        { "flush, I/O error", Step::Flush, Fault::IOError },
        { "rename, disk full", Step::Rename, Fault::NoSpace },
        { "rename, I/O error", Step::Rename, Fault::IOError },
    };
}

// The making of a missing folder, for writers that make their folders.
inline std::vector<WriteFault> folderFaults()
{
    using Step = device::FileSystemFaults::Step;
    using Fault = device::FileSystemFaults::Fault;
    return {
        { "folder, disk full", Step::CreateDirectory, Fault::NoSpace },
        { "folder, I/O error", Step::CreateDirectory, Fault::IOError },
    };
}

} // namespace testsupport

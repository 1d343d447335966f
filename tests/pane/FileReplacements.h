#pragma once

// What the device's file system puts in place, in order, with the bytes of each file at that
// moment. Every whole-file write of the device ends in one rename of its flushed temporary
// file over the target; while a FileReplacements is alive, each such rename in this test
// program is written down (the target's host path and the bytes going in place) before it is
// carried out. It watches the file system from below, so what it sees is what the device
// wrote, whichever code wrote it:
//
//     FileReplacements replacements;
//     ... the owner locks an application ...
//     for (const auto& bytes : replacements.of(*fs().hostPath(kestrum::paths::settingsFile)))
//         ... decode each version of the settings file ...
//
// One at a time; it records on the thread that renames, which for the device is the test's.

#include "foundation/Value.h"

#include <filesystem>
#include <vector>

namespace panetest {

class FileReplacements {
public:
    struct Replacement {
        std::filesystem::path target;
        foundation::Data bytes;
    };

    FileReplacements();
    ~FileReplacements();
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    const std::vector<Replacement>& all() const { return m_replacements; }
    // The versions that were put in place at this host path, oldest first.
    std::vector<foundation::Data> of(const std::filesystem::path& target) const;

    // Called for every rename while recording.
    void record(const char* from, const char* to);

private:
    std::vector<Replacement> m_replacements;
};

} // namespace panetest

#pragma once

// How often a device's file system has gone to the host, by kind of
// operation. Every public operation of FileSystem counts once, whether it
// succeeds or not; the steps it takes inside (resolving the path, the
// temporary file and rename of a whole-file write) do not count again.
// Tests read it to see what a feature costs the file system and reset it
// between the steps they measure.

#include <array>
#include <cstddef>
#include <string_view>

namespace device {

class FileSystemCallCounter {
public:
    enum class Kind {
        Read, // readFile
        Write, // writeFileAtomically (its temporary file, flush and rename)
        Lookup, // exists, isDirectory, hostPath
        Listing, // listDirectory
        Removal, // removeFile, removeTree
        Creation, // createEmptyFile, createDirectories, lockExclusively (its lock file)
    };
    static constexpr std::size_t kindCount = 6;

    void count(Kind kind) { ++m_counts[index(kind)]; }

    // Every call since the device was made or the counter last reset.
    std::size_t total() const;
    std::size_t of(Kind kind) const { return m_counts[index(kind)]; }
    void reset() { m_counts = {}; }

    static std::string_view name(Kind kind);

private:
    static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind); }

    std::array<std::size_t, kindCount> m_counts {};
};

} // namespace device

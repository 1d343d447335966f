#pragma once

// The device's file system: absolute device paths ("/var/mobile/Library/...")
// mapped into a root folder on the host. A path that would leave the root is
// refused: a ".." above the root, or a symbolic link inside the root that
// points outside it. Removals never follow a symbolic link: they remove the
// link itself.

#include "device/FileLock.h"
#include "device/FileSystemCallCounter.h"
#include "device/FileSystemFaults.h"
#include "device/RegistrationList.h"
#include "device/Subscription.h"
#include "device/WriteResult.h"
#include "foundation/Value.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace device {

class FileSystem {
public:
    struct ReadResult {
        enum class Status { Ok, Missing, Unreadable, Refused };
        Status status { Status::Missing };
        foundation::Data bytes; // the contents when Ok
        std::string problem; // why there are no contents, in words, when not Ok

        bool ok() const { return status == Status::Ok; }
        bool missing() const { return status == Status::Missing; }
    };

    // Told the device path and the bytes of a whole-file write once they are in place.
    using ReplacementObserver
        = std::function<void(std::string_view devicePath, const foundation::Data& bytes)>;

    // Whether a whole-file write is flushed to the disk before it counts as done. A device
    // folder the owner keeps is Flushed: a write that returned survives a power cut. A temporary
    // device, thrown away with its folder, is Unflushed: its writes stay atomic (a reader finds
    // the old file or the new one, never part of one) and only skip the flushes, which cost a
    // fresh phone more than everything else it does.
    enum class Durability { Flushed, Unflushed };

    explicit FileSystem(
        const std::filesystem::path& root, Durability durability = Durability::Flushed);

    const std::filesystem::path& root() const { return m_root; }
    Durability durability() const { return m_durability; }

    // How often this file system has gone to the host; see FileSystemCallCounter.
    FileSystemCallCounter& calls() { return m_calls; }
    const FileSystemCallCounter& calls() const { return m_calls; }
    // The faults a test has armed; see FileSystemFaults.
    FileSystemFaults& faults() { return m_faults; }

    // The host path of a device path, symbolic links inside the root resolved;
    // nothing when the path is not absolute or would leave the root.
    std::optional<std::filesystem::path> hostPath(std::string_view devicePath) const;

    // The whole file. Missing means there is no such file; a folder, a
    // special file (a named pipe, a socket, a device), a permission problem
    // or a read error is Unreadable; a path outside the root, or one that runs into a loop of
    // symbolic links (its problem says which, ELOOP for a loop), is Refused.
    // Special files are refused without being waited on.
    ReadResult readFile(std::string_view devicePath) const;

    // Replaces the whole file, or makes it, through a temporary file in the
    // same folder that is flushed to disk (when Flushed) and renamed over the old one. On
    // any failure (including a missing folder, a full disk, or a write the
    // disk cuts short) the old file is untouched, the temporary file is
    // removed and the answer says why (the error number: ENOSPC for a full disk).
    // The file gets the permission bits given (0644: anyone on the device may read it; 0600
    // for a file that holds secrets). A temporary file of the same name pattern more than a
    // minute old (left by a writer killed before its rename) is removed first.
    [[nodiscard]] WriteResult writeFileAtomically(
        std::string_view devicePath, const foundation::Data& bytes, mode_t permissions = 0644);

    // The exclusive advisory lock of the lock file at the device path (made, 0600, when it is
    // missing), waited for; nothing when the lock file cannot be opened (a missing folder, a
    // path outside the root). See FileLock.
    std::optional<FileLock> lockExclusively(std::string_view lockPath);

    // Tells the observer of every whole-file write put in place from now on (not of failed
    // ones), in order, until the subscription ends; so a test can look at each version a
    // writer put down, whichever code wrote it. The observer must not write through this file
    // system.
    [[nodiscard]] Subscription observeReplacements(ReplacementObserver observer);

    bool exists(std::string_view devicePath) const;
    bool isDirectory(std::string_view devicePath) const;
    // Removes a file (not a folder); false when there was none to remove.
    bool removeFile(std::string_view devicePath);
    // Removes a folder with everything in it (or a file); true when nothing
    // is left at the path. Removing "/" empties the device.
    bool removeTree(std::string_view devicePath);
    // Makes the file empty, creating it and its folders as needed; false
    // when something other than a regular file is in its place.
    bool createEmptyFile(std::string_view devicePath);
    // Makes the folder and its parents; true when the folder exists after.
    bool createDirectories(std::string_view devicePath);
    // Names in the folder, sorted; nothing when it is not a readable folder.
    std::optional<std::vector<std::string>> listDirectory(std::string_view devicePath) const;

private:
    // hostPath() without counting a call: the operations count themselves.
    std::optional<std::filesystem::path> resolveHostPath(std::string_view devicePath) const;
    // Like hostPath(), but a symbolic link as the last component is not
    // followed: the path names the link itself.
    std::optional<std::filesystem::path> entryPath(std::string_view devicePath) const;
    // Follows the components one by one from the folder, one look at the host per component
    // and per link followed; nothing when the path would leave the root.
    std::optional<std::filesystem::path> resolve(
        std::filesystem::path start, std::vector<std::string> components) const;
    // The answer resolve() gives from the root, in one or two calls to the host, when the
    // components hold no ".." and no symbolic link lies on the way (the last component may be
    // missing); nothing when it cannot be had that way.
    std::optional<std::filesystem::path> linkFreePath(
        const std::vector<std::string>& components) const;
    // Makes the host folder and its parents; true when it exists after.
    bool makeFolders(const std::filesystem::path& folder);
    // Why a device path has no host path, in words: outside the root, or a loop of symbolic
    // links (ELOOP).
    std::string unresolvedProblem(std::string_view devicePath) const;
    // Whether an armed fault of the step strikes now; when it does, errno says how.
    bool faultStrikes(FileSystemFaults::Step step);

    std::filesystem::path m_root; // absolute, without symbolic links
    Durability m_durability;
    mutable FileSystemCallCounter m_calls; // reads count too, and they are const
    FileSystemFaults m_faults;
    RegistrationList<ReplacementObserver> m_replacementObservers;
};

} // namespace device

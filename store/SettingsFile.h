#pragma once

#include "device/FileLock.h"
#include "foundation/Value.h"
#include "store/SettingsCodec.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace device {
class FileSystem;
}

namespace kestrum {

class SettingsRecordCache;

// What became of a write to the settings file.
enum class SettingsWrite {
    Written,
    // Nothing needed writing (a removal from a file that does not exist).
    NothingToWrite,
    // The file exists but holds no readable record; it is left as it is rather than replaced by
    // a record built without it.
    Refused,
    // The record could not be encoded or the file not written; the old file stays in place.
    Failed,
};

// The settings file at one device path, in one format. Every operation reads the whole file
// afresh, and every write replaces the whole file atomically.
//
// Beside the file it keeps the last good copy of the record (the file's name with
// paths::goodCopySuffix, always in the encrypted form): every write whose file reads back as the
// very record written refreshes it, atomically as well, after the file. A kill between the two
// leaves the copy one record older, never damaged. A read that finds the file there but
// unreadable answers the copy's record instead; a file that does not exist answers no record,
// whatever copy there is. Writes still refuse to replace an unreadable file: only
// restoreGoodCopy() puts the copy back, when the owner asks for it. Given a record cache, a read
// that finds the very bytes it decoded before answers that record without decrypting and decoding
// them again (see SettingsRecordCache): the answer is the same, and a change to the file is
// seen at the next read all the same. It refers to the file system it was given, which must
// outlive it.
//
// Every write (merge, removeKey, replace, restoreGoodCopy, remove) holds the advisory lock of a
// lock file beside the settings file (its name with lockSuffix) from its read to its last write,
// so two writers, in one process or in two, never lose each other's update. A write that cannot
// take the lock fails rather than write unlocked. The file and its copy are written readable by
// their owner alone (0600): they hold the passwords.
class SettingsFile {
public:
    struct Contents {
        enum class State { Present, Absent, Unreadable };
        State state { State::Absent };
        // The file's record when Present; the last good copy's when the file is Unreadable and
        // the copy could be read (fromGoodCopy); otherwise empty.
        foundation::Dictionary record;
        std::string problem; // why the file is Unreadable
        bool fromGoodCopy { false };

        bool present() const { return state == State::Present; }
        // Whether record holds a record to go by: the file's or, for an unreadable file, the
        // last good copy's.
        bool hasRecord() const { return present() || fromGoodCopy; }
    };

    SettingsFile(device::FileSystem& fileSystem, std::string devicePath, SettingsCodec codec,
        std::shared_ptr<SettingsRecordCache> cache = nullptr);

    // The settings file of the current process's device in the given format, with the device's
    // passphrase and the process's record cache. Throws std::logic_error outside any process.
    static SettingsFile current(SettingsFormat format);

    const std::string& devicePath() const { return m_devicePath; }
    const SettingsCodec& codec() const { return m_codec; }

    // Where the last good copy of the record is kept.
    std::string goodCopyPath() const;

    bool exists() const;

    Contents read() const;

    // The stored value of the key (from the last good copy while the file is unreadable);
    // nothing when the key, the record or the file is missing, or neither the file nor the copy
    // holds a readable record.
    std::optional<foundation::Value> valueForKey(std::string_view key) const;

    // The record of the last good copy; nothing when there is none or it cannot be read.
    std::optional<foundation::Dictionary> goodCopy() const;

    // Merges the changes over the stored record (a file that does not exist counts as an empty
    // record) and writes the result.
    SettingsWrite merge(const foundation::Dictionary& changes) const;

    // Removes one key from the stored record and writes the result; a file that does not exist
    // is not made.
    SettingsWrite removeKey(std::string_view key) const;

    // Writes the record as the whole file, whatever the file held before.
    SettingsWrite replace(const foundation::Dictionary& record) const;

    // Writes the last good copy's record as the whole file, in this file's format, whatever the
    // file held before. NothingToWrite when there is no readable copy.
    SettingsWrite restoreGoodCopy() const;

    // Removes the last good copy, then the file (so that a kill between the two leaves a file
    // and never a lone copy). False when either is still there.
    bool remove() const;

    // Why the last write through this object answered Failed, in words: the encoder's refusal
    // (a record no reader could read back), the lock that could not be taken, or the disk's
    // error by its name ("no space left on device (ENOSPC)"). Read it after a write that
    // answered Failed.
    const std::string& writeProblem() const { return m_writeProblem; }

    static constexpr std::string_view lockSuffix = ".lock";
    static constexpr mode_t permissions = 0600;

private:
    // The lock of every write; nothing when the lock file cannot be opened.
    std::optional<device::FileLock> lock() const;
    // replace() without taking the lock: for writes that hold it already.
    SettingsWrite write(const foundation::Dictionary& record) const;

    struct Loaded {
        Contents::State state { Contents::State::Absent };
        // Set when Present, and when Unreadable with a readable good copy (fromGoodCopy).
        std::shared_ptr<const foundation::Dictionary> record;
        std::string problem;
        bool fromGoodCopy { false };
    };
    // The whole file read and its record decoded, or found in the cache by its bytes.
    Loaded load() const;
    // An unreadable file's reading, with the good copy's record when there is one.
    Loaded unreadable(std::string problem) const;
    // Writes the copy when the file now reads back as the record just written.
    void refreshGoodCopy(const foundation::Dictionary& record) const;
    SettingsCodec goodCopyCodec() const;

    device::FileSystem& m_fileSystem;
    std::string m_devicePath;
    SettingsCodec m_codec;
    std::shared_ptr<SettingsRecordCache> m_cache; // null: every read decodes
    mutable std::string m_writeProblem; // see writeProblem()
};

} // namespace kestrum

#pragma once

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
// afresh, and every write replaces the whole file atomically. Given a record cache, a read that
// finds the very bytes it decoded before answers that record without decrypting and decoding
// them again (see SettingsRecordCache): the answer is the same, and a change to the file is
// seen at the next read all the same. It refers to the file system it was given, which must
// outlive it.
class SettingsFile {
public:
    struct Contents {
        enum class State { Present, Absent, Unreadable };
        State state { State::Absent };
        foundation::Dictionary record; // empty unless Present
        std::string problem; // why the file is Unreadable

        bool present() const { return state == State::Present; }
    };

    SettingsFile(device::FileSystem& fileSystem, std::string devicePath, SettingsCodec codec,
        std::shared_ptr<SettingsRecordCache> cache = nullptr);

    // The settings file of the current process's device in the given format, with the device's
    // passphrase and the process's record cache. Throws std::logic_error outside any process.
    static SettingsFile current(SettingsFormat format);

    const std::string& devicePath() const { return m_devicePath; }
    const SettingsCodec& codec() const { return m_codec; }

    bool exists() const;

    Contents read() const;

    // The stored value of the key; nothing when the key, the record or the file is missing, or
    // the file holds no readable record.
    std::optional<foundation::Value> valueForKey(std::string_view key) const;

    // Merges the changes over the stored record (a file that does not exist counts as an empty
    // record) and writes the result.
    SettingsWrite merge(const foundation::Dictionary& changes) const;

    // Removes one key from the stored record and writes the result; a file that does not exist
    // is not made.
    SettingsWrite removeKey(std::string_view key) const;

    // Writes the record as the whole file, whatever the file held before.
    SettingsWrite replace(const foundation::Dictionary& record) const;

private:
    struct Loaded {
        Contents::State state { Contents::State::Absent };
        std::shared_ptr<const foundation::Dictionary> record; // set when Present
        std::string problem;
    };
    // The whole file read and its record decoded, or found in the cache by its bytes.
    Loaded load() const;

    device::FileSystem& m_fileSystem;
    std::string m_devicePath;
    SettingsCodec m_codec;
    std::shared_ptr<SettingsRecordCache> m_cache; // null: every read decodes
};

} // namespace kestrum

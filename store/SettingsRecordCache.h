#pragma once

// The settings records a process has decoded, each kept with the exact bytes of the file it was
// decoded from, so that a read which finds the same bytes again answers that record instead of
// decrypting and decoding the file once more.
//
// Decoding is a pure function of the bytes, the format and the passphrase, so a record found
// here is the record a fresh decode gives: the cache changes no read's answer. It saves the
// decryption and the decoding only; the file is still read whole at every access (the caller
// reads it and hands the bytes in), so a change by any process, made in any way (a new file
// renamed over the old one, a file rewritten in place, removed or made unreadable) is seen at
// the next access, exactly as without the cache.
//
// Only records that were decoded are kept: a file that is missing, cannot be read or holds no
// readable record is never answered from here.
//
// One cache per process (ofCurrentProcess(), kept as the process's local object), used by the
// code of that process only, like every object of a process.

#include "foundation/Value.h"
#include "store/SettingsCodec.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrum {

class SettingsRecordCache {
public:
    using Record = std::shared_ptr<const foundation::Dictionary>;

    // The cache of the current process, made at its first use. Throws std::logic_error outside
    // any process.
    static std::shared_ptr<SettingsRecordCache> ofCurrentProcess();

    // The record decoded from exactly these bytes of the file with this codec, or null.
    Record find(const std::string& devicePath, const SettingsCodec& codec,
        const foundation::Data& bytes) const;

    // Keeps the record decoded from these bytes of the file with this codec, in place of what
    // was kept for the file and codec before.
    void keep(const std::string& devicePath, const SettingsCodec& codec, foundation::Data bytes,
        Record record);

    // Drops everything kept for the file, in every format: the file was written, removed or
    // found unreadable.
    void forget(const std::string& devicePath);

    // For measuring what the cache saves: a disabled cache keeps nothing and finds nothing, so
    // every read decodes the file. Enabled when made.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

private:
    struct Entry {
        std::string devicePath;
        SettingsCodec codec;
        foundation::Data bytes;
        Record record;
    };

    std::vector<Entry> m_entries; // one per file and codec; a process has one or two
    bool m_enabled { true };
};

} // namespace kestrum

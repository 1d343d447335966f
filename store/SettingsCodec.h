#pragma once

#include "foundation/Result.h"
#include "foundation/Value.h"
#include "store/SettingsFormat.h"

#include <string>

namespace kestrum {

// Turns a settings record into the bytes of a settings file and back, in one format.
class SettingsCodec {
public:
    // The passphrase matters only for SettingsFormat::EncryptedArchive.
    SettingsCodec(SettingsFormat format, std::string passphrase);

    SettingsFormat format() const { return m_format; }

    // The codec of the same passphrase in another format.
    SettingsCodec inFormat(SettingsFormat format) const
    {
        return SettingsCodec(format, m_passphrase);
    }

    // Codecs are equal when they turn the same bytes into the same record.
    bool operator==(const SettingsCodec&) const = default;

    // The record the bytes hold; an error when they do not decrypt, or are not a property list
    // (or keyed archive) whose root is a dictionary.
    foundation::Result<foundation::Dictionary> decode(const foundation::Data& bytes) const;

    // The file bytes of the record; an error when the record holds what the format cannot.
    foundation::Result<foundation::Data> encode(const foundation::Dictionary& record) const;

private:
    SettingsFormat m_format;
    std::string m_passphrase;
};

} // namespace kestrum

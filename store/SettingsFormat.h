#pragma once

namespace kestrum {

// How a settings file holds its record.
enum class SettingsFormat {
    // A keyed archive of the record, encrypted with AES-256 under the settings passphrase: the
    // settings file of the current edition and of the guard library.
    EncryptedArchive,
    // An XML property list of the record: the earlier editions' settings file.
    PlainPropertyList,
    // A keyed archive without the cipher, for inspecting archives by hand.
    BareArchive,
};

} // namespace kestrum

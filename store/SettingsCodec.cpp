#include "store/SettingsCodec.h"

#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"
#include "store/AESData.h"
#include "store/CryptoException.h"

#include <optional>
#include <string>
#include <utility>

namespace kestrum {

using foundation::Data;
using foundation::Dictionary;
using foundation::Error;
using foundation::Result;
using foundation::Value;

namespace {

Result<Dictionary> dictionaryRoot(Result<Value> decoded, const char* what)
{
    if (!decoded)
        return Error { std::string("not ") + what + ": " + decoded.error().message };
    if (Dictionary* record = decoded->asMutableDictionary())
        return std::move(*record);
    return Error { std::string(what) + " whose root is not a dictionary" };
}

// Runs one cipher operation; a failure it raises or answers becomes an error saying the bytes
// do not `verb`.
template <typename Operation> Result<Data> throughCipher(const char* verb, Operation operation)
{
    std::optional<Data> output;
    try {
        output = operation();
    } catch (const CryptoException& exception) {
        return Error { std::string("does not ") + verb + ": " + exception.reason() };
    }
    if (!output)
        return Error { std::string("does not ") + verb };
    return std::move(*output);
}

} // namespace

SettingsCodec::SettingsCodec(SettingsFormat format, std::string passphrase)
    : m_format(format)
    , m_passphrase(std::move(passphrase))
{
}

Result<Dictionary> SettingsCodec::decode(const Data& bytes) const
{
    switch (m_format) {
    case SettingsFormat::PlainPropertyList:
        return dictionaryRoot(foundation::readPropertyList(bytes), "a property list");
    case SettingsFormat::BareArchive:
        return dictionaryRoot(foundation::decodeKeyedArchive(bytes), "a keyed archive");
    case SettingsFormat::EncryptedArchive:
        break;
    }

    // A wrong passphrase or damaged bytes usually fail the padding check and raise; the rare
    // wrong key whose padding happens to check out yields bytes the archive decoder refuses.
    Result<Data> plain
        = throughCipher("decrypt", [&] { return AESData::decryptWithString(bytes, m_passphrase); });
    if (!plain)
        return plain.error();
    return dictionaryRoot(foundation::decodeKeyedArchive(*plain), "a keyed archive");
}

Result<Data> SettingsCodec::encode(const Dictionary& record) const
{
    // Every reader of the file refuses some records (nesting deeper than it reads, more objects
    // than it will build); such a record is refused here, before anything is written, by
    // reading the bytes back as the readers would. Otherwise the write would succeed and leave
    // a file nobody can open.
    // (writePropertyList reads its bytes back itself.)
    if (m_format == SettingsFormat::PlainPropertyList)
        return foundation::writePropertyList(Value(record), foundation::Format::Xml);

    Data archive = foundation::encodeKeyedArchive(Value(record));
    if (auto readBack = foundation::decodeKeyedArchive(archive); !readBack)
        return Error { "the record could not be read back: " + readBack.error().message };
    if (m_format == SettingsFormat::BareArchive)
        return archive;
    return throughCipher(
        "encrypt", [&] { return AESData::encryptWithString(archive, m_passphrase); });
}

} // namespace kestrum

#include "tools/SettingsTool.h"

#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/WriteResult.h"
#include "foundation/Json.h"
#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"
#include "foundation/SecretText.h"
#include "store/SettingsFile.h"
#include "store/SettingsKeys.h"
#include "store/SettingsPassphrase.h"
#include "store/SettingsSecrets.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace kestrum {

namespace {

using foundation::Data;
using foundation::Dictionary;
using foundation::Value;

struct Options {
    std::string root;
    std::optional<std::string> passphrase;
    bool plain { false };
    std::string inputFile;
    bool unencrypted { false };

    bool showXml { false };
    bool mask { false };
    std::string key;
    bool asBool { false };
    bool asJson { false };
    bool asText { false };
    bool force { false };
    std::string jsonValue;
    std::string file;
    std::istream* in { nullptr }; // what `-` reads
};

// What `-` names in place of a file or a value: standard input or output.
constexpr std::string_view standardStream = "-";

std::optional<Data> readHostFile(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    Data bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        return std::nullopt;
    return bytes;
}

// Exports hold the passwords: the file is made, or left, readable by its owner alone (0600).
// False with errno set when it cannot be written (a write that makes no progress ends as a full
// disk, ENOSPC).
bool writeHostFile(const std::filesystem::path& path, const std::string& text)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    int error = ::fchmod(descriptor, 0600) == 0 ? 0 : errno;
    std::size_t done = 0;
    while (error == 0 && done < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            error = count < 0 ? errno : ENOSPC;
        else
            done += static_cast<std::size_t>(count);
    }
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    errno = error;
    return error == 0;
}

// One line of the stream, without its line end ("\n" or "\r\n"), read a character at a time
// into a buffer that is wiped when let go (the line may be a password).
foundation::SecretText readLine(std::istream& stream)
{
    foundation::SecretText line;
    for (char character = 0; stream.get(character) && character != '\n';)
        line.append(std::string_view(&character, 1));
    if (!line.empty() && line.text().back() == '\r')
        line.truncate(line.size() - 1);
    return line;
}

std::string readAll(std::istream& stream)
{
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Whether the file name ends with the suffix, in any case ("x.JSON" is JSON too).
bool endsWithIgnoringCase(const std::string& text, std::string_view suffix)
{
    return text.size() >= suffix.size()
        && std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
            [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a))
                    == std::tolower(static_cast<unsigned char>(b));
            });
}

// What no component of the phone ever stores, so an imported record holding it is a mistake:
// a null (the archive keeps it as a missing object) or a NUL character in a text (stored as
// U+FFFD, so the text read back would differ). The path of the first one found, or nothing.
std::optional<std::string> unstorablePart(const Value& value, const std::string& path)
{
    if (value.isNull())
        return path + " is null";
    if (const std::string* text = value.asStringPointer()) {
        if (text->find('\0') != std::string::npos)
            return path + " holds a NUL character";
        return std::nullopt;
    }
    if (const foundation::Array* items = value.asArray()) {
        for (std::size_t i = 0; i < items->size(); ++i)
            if (auto found = unstorablePart((*items)[i], path + "[" + std::to_string(i) + "]"))
                return found;
        return std::nullopt;
    }
    if (const Dictionary* entries = value.asDictionary()) {
        for (const auto& [key, item] : *entries) {
            if (key.find('\0') != std::string::npos)
                return path + " has a key with a NUL character";
            if (auto found = unstorablePart(item, path.empty() ? key : path + "." + key))
                return found;
        }
    }
    return std::nullopt;
}

std::string jsonText(const Value& value)
{
    return foundation::toJson(value).dump(2) + "\n";
}

std::optional<std::string> xmlText(const Value& value)
{
    auto bytes = foundation::writePropertyList(value, foundation::Format::Xml);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// One run of the tool: where the record comes from and goes to, and the commands on it.
class Session {
public:
    Session(const Options& options, std::ostream& out, std::ostream& err,
        const device::FileSystemFaults& faults, SettingsTool::FileNames names)
        : m_options(options)
        , m_out(out)
        , m_err(err)
        , m_faults(faults)
        , m_names(names)
    {
    }

    int show();
    int get();
    int set();
    int remove();
    int importRecord();
    int exportRecord();
    int upgrade();

private:
    SettingsFormat format() const
    {
        if (m_options.plain)
            return SettingsFormat::PlainPropertyList;
        if (m_options.unencrypted)
            return SettingsFormat::BareArchive;
        return SettingsFormat::EncryptedArchive;
    }
    std::string passphrase() const
    {
        return m_options.passphrase.value_or(defaultSettingsPassphrase());
    }
    std::string where() const
    {
        return m_options.inputFile.empty() ? named(std::string(SettingsFilePath))
                                           : m_options.inputFile;
    }
    // A file of the device folder, as messages name it.
    std::string named(const std::string& devicePath) const
    {
        return m_names == SettingsTool::FileNames::Device ? devicePath
                                                          : m_options.root + devicePath;
    }

    int fail(int status, const std::string& message)
    {
        m_err << "kestrum-settings: " << message << "\n";
        m_status = status;
        return status;
    }

    // The value `set` stores, or the exit status that says why there is none.
    std::variant<Value, int> valueToSet();

    // The settings file of the device folder; nothing (after saying why) when there is none.
    std::optional<SettingsFile> deviceFile(bool forWriting);
    // The record, or the exit status that says why there is none.
    std::variant<Dictionary, int> readRecord(bool missingIsEmpty = false);
    // Why the settings file could not be read, with what to do about it.
    std::string whyUnreadable(const std::string& problem);
    // The record as shown or exported: with --mask, its secrets hidden.
    Value shown(Dictionary record) const
    {
        return Value(m_options.mask ? SettingsSecrets::masked(record) : std::move(record));
    }
    int reportWrite(const SettingsFile& file, SettingsWrite outcome);

    const Options& m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    device::FileSystemFaults m_faults;
    SettingsTool::FileNames m_names;
    std::optional<device::FileSystem> m_fileSystem;
    int m_status { SettingsTool::exitOk }; // the status of the last failure said
};

std::optional<SettingsFile> Session::deviceFile(bool forWriting)
{
    if (forWriting && (!m_options.inputFile.empty() || m_options.unencrypted)) {
        fail(SettingsTool::exitBadInput, "--in and --unencrypted only read; nothing was written");
        return std::nullopt;
    }
    if (m_options.root.empty()) {
        fail(SettingsTool::exitBadInput, "no device folder given (give --root DIR)");
        return std::nullopt;
    }
    if (!device::Device::isDeviceFolder(m_options.root)) {
        fail(SettingsTool::exitBadInput,
            "'" + m_options.root
                + "' is not a device folder (it has no "
                  "System/Library/CoreServices/SystemVersion.plist; kestrum-sim run --root DIR "
                  "makes one)");
        return std::nullopt;
    }
    m_fileSystem.emplace(m_options.root);
    m_fileSystem->faults() = m_faults;
    if (forWriting) {
        const std::string folder
            = std::filesystem::path(std::string(SettingsFilePath)).parent_path().string();
        if (!m_fileSystem->createDirectories(folder)) {
            fail(SettingsTool::exitWriteFailed,
                "cannot make the folder " + named(folder) + "; nothing was written");
            return std::nullopt;
        }
    }
    return SettingsFile(
        *m_fileSystem, std::string(SettingsFilePath), SettingsCodec(format(), passphrase()));
}

std::variant<Dictionary, int> Session::readRecord(bool missingIsEmpty)
{
    SettingsFile::Contents contents;
    if (!m_options.inputFile.empty()) {
        std::error_code error;
        if (!std::filesystem::exists(m_options.inputFile, error)) {
            contents.state = SettingsFile::Contents::State::Absent;
        } else if (auto bytes = readHostFile(m_options.inputFile)) {
            auto record = SettingsCodec(format(), passphrase()).decode(*bytes);
            if (record)
                contents = { SettingsFile::Contents::State::Present, std::move(*record), {} };
            else
                contents
                    = { SettingsFile::Contents::State::Unreadable, {}, record.error().message };
        } else {
            contents = { SettingsFile::Contents::State::Unreadable, {}, "cannot be read" };
        }
    } else {
        auto file = deviceFile(false);
        if (!file)
            return m_status;
        contents = file->read();
    }

    switch (contents.state) {
    case SettingsFile::Contents::State::Present:
        return std::move(contents.record);
    case SettingsFile::Contents::State::Absent:
        if (missingIsEmpty)
            return Dictionary {};
        return fail(SettingsTool::exitNoFile, "no settings file at " + where());
    case SettingsFile::Contents::State::Unreadable:
        break;
    }
    return fail(SettingsTool::exitUnreadable, whyUnreadable(contents.problem));
}

std::string Session::whyUnreadable(const std::string& problem)
{
    const std::string prefix = "the settings file at " + where();
    // Said in the owner's terms where the bytes tell: the other form of the record, or a
    // passphrase that does not open it.
    std::optional<Data> bytes;
    if (!m_options.inputFile.empty())
        bytes = readHostFile(m_options.inputFile);
    else if (m_fileSystem)
        if (auto read = m_fileSystem->readFile(std::string(SettingsFilePath)); read.ok())
            bytes = std::move(read.bytes);
    if (bytes && format() == SettingsFormat::EncryptedArchive
        && SettingsCodec(SettingsFormat::PlainPropertyList, {}).decode(*bytes))
        return prefix
            + " is the earlier editions' plain record: add --plain to work on it as it is, or "
              "run upgrade to turn it into the encrypted one";
    if (bytes && format() == SettingsFormat::PlainPropertyList
        && SettingsCodec(SettingsFormat::EncryptedArchive, passphrase()).decode(*bytes))
        return prefix + " is the encrypted record: drop --plain";
    if (format() == SettingsFormat::EncryptedArchive && problem.starts_with("does not decrypt"))
        return prefix
            + " does not open with this passphrase: the passphrase does not match (give the "
              "device's with --passphrase), or the file is damaged";
    return prefix + " holds no readable record: " + problem;
}

int Session::upgrade()
{
    if (m_options.plain || m_options.unencrypted || !m_options.inputFile.empty())
        return fail(SettingsTool::exitBadInput,
            "upgrade works on the device's settings file alone; drop --plain, --unencrypted and "
            "--in");
    if (!deviceFile(false))
        return m_status;
    auto upgraded = SettingsTool::upgrade(*m_fileSystem, passphrase(),
        m_names == SettingsTool::FileNames::Device ? std::string() : m_options.root);
    if (!upgraded.ok())
        return fail(upgraded.status, upgraded.message);
    m_out << upgraded.message << "\n";
    return SettingsTool::exitOk;
}

int Session::reportWrite(const SettingsFile& file, SettingsWrite outcome)
{
    switch (outcome) {
    case SettingsWrite::Written:
        return SettingsTool::exitOk;
    case SettingsWrite::NothingToWrite:
        return fail(SettingsTool::exitNoFile, "no settings file at " + where());
    case SettingsWrite::Refused:
        return fail(SettingsTool::exitUnreadable,
            "the settings file at " + where()
                + " holds no readable record; it was left unchanged (import a record to replace "
                  "it)");
    case SettingsWrite::Failed:
        break;
    }
    return fail(SettingsTool::exitWriteFailed,
        "could not write the settings file at " + where() + ": " + file.writeProblem()
            + "; the old file is unchanged");
}

int Session::show()
{
    auto record = readRecord();
    if (auto* status = std::get_if<int>(&record))
        return *status;
    const Value value = shown(std::get<Dictionary>(std::move(record)));
    if (!m_options.showXml) {
        m_out << jsonText(value);
        return SettingsTool::exitOk;
    }
    auto xml = xmlText(value);
    if (!xml)
        return fail(SettingsTool::exitBadInput, "the record has no property-list form");
    m_out << *xml;
    return SettingsTool::exitOk;
}

int Session::get()
{
    // A boolean reading, as the pane reads one: no file or no value reads false.
    auto record = readRecord(m_options.asBool);
    if (auto* status = std::get_if<int>(&record))
        return *status;
    const Dictionary& dictionary = std::get<Dictionary>(record);
    auto found = dictionary.find(m_options.key);
    if (m_options.asBool) {
        m_out << (found != dictionary.end() && found->second.boolValue() ? "1" : "0") << "\n";
        return SettingsTool::exitOk;
    }
    if (found == dictionary.end())
        return fail(SettingsTool::exitNoFile, "no value for " + m_options.key);
    const Value value
        = m_options.mask ? SettingsSecrets::masked(m_options.key, found->second) : found->second;
    // Strings print as they are, so a script reads them without unquoting; --json prints every
    // value as JSON, so the text "true" and the boolean true differ.
    const std::string* text = value.asStringPointer();
    if (text && !m_options.asJson)
        m_out << *text << "\n";
    else
        m_out << jsonText(value);
    return SettingsTool::exitOk;
}

std::variant<Value, int> Session::valueToSet()
{
    // The value may be a secret: the buffer that holds it here is wiped when it is let go.
    foundation::SecretText given(m_options.jsonValue);
    if (m_options.jsonValue == standardStream) {
        // A secret given this way stays out of the process list and the shell's history.
        if (!m_options.in)
            return fail(SettingsTool::exitBadInput, "no standard input to read the value from");
        given = readLine(*m_options.in);
    }
    if (m_options.asText)
        return Value(given.text());
    auto json = foundation::parseJson(given.text());
    if (!json) {
        const bool notJson = json.error().message.starts_with("not JSON");
        return fail(SettingsTool::exitBadInput,
            "the value for " + m_options.key + " is " + json.error().message
                + (notJson ? "; a text needs double quotes, or --text" : ""));
    }
    auto value = foundation::fromJson(json.value());
    if (!value)
        return fail(
            SettingsTool::exitBadInput, "the value has no record form: " + value.error().message);
    return std::move(*value);
}

int Session::set()
{
    auto value = valueToSet();
    if (auto* status = std::get_if<int>(&value))
        return *status;
    auto file = deviceFile(true);
    if (!file)
        return m_status;
    // A value no reader could read back is refused with its reason, before the file is read.
    Dictionary change { { m_options.key, std::get<Value>(std::move(value)) } };
    if (auto encoded = file->codec().encode(change); !encoded)
        return fail(SettingsTool::exitBadInput,
            "the value for " + m_options.key + " cannot be stored: " + encoded.error().message);
    return reportWrite(*file, file->merge(change));
}

int Session::remove()
{
    // Like get, a key that is not there is nothing to remove: said, and nothing written.
    auto record = readRecord();
    if (auto* status = std::get_if<int>(&record))
        return *status;
    if (!std::get<Dictionary>(record).contains(m_options.key))
        return fail(SettingsTool::exitNoFile, "no value for " + m_options.key);
    auto file = deviceFile(true);
    if (!file)
        return m_status;
    return reportWrite(*file, file->removeKey(m_options.key));
}

int Session::importRecord()
{
    std::optional<Data> bytes;
    if (m_options.file == standardStream) {
        if (m_options.in) {
            const std::string text = readAll(*m_options.in);
            bytes = Data(text.begin(), text.end());
        }
    } else {
        bytes = readHostFile(m_options.file);
    }
    if (!bytes)
        return fail(SettingsTool::exitBadInput, "cannot read " + m_options.file);

    std::optional<Value> record;
    const auto firstText = std::find_if_not(
        bytes->begin(), bytes->end(), [](std::uint8_t c) { return std::isspace(c); });
    if (firstText != bytes->end() && *firstText == '{') {
        auto json = foundation::parseJson(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (!json)
            return fail(SettingsTool::exitBadInput, m_options.file + " is " + json.error().message);
        auto value = foundation::fromJson(json.value());
        if (!value)
            return fail(SettingsTool::exitBadInput,
                m_options.file + " has no record form: " + value.error().message);
        record = std::move(*value);
    } else {
        // A keyed archive is a property list too; what it means is the record archived in it.
        auto archived = foundation::decodeKeyedArchive(*bytes);
        auto value = archived ? std::move(archived) : foundation::readPropertyList(*bytes);
        if (!value)
            return fail(SettingsTool::exitBadInput,
                m_options.file
                    + " is neither a JSON object nor a property list: " + value.error().message);
        record = std::move(*value);
    }
    if (!record->isDictionary())
        return fail(SettingsTool::exitBadInput, m_options.file + " does not hold a dictionary");
    if (auto part = unstorablePart(*record, {}))
        return fail(SettingsTool::exitBadInput,
            m_options.file + ": " + *part + ", which no part of the phone ever stores");
    // Without its first-open marker the pane takes the record for a new installation and
    // clears every lock at its next opening.
    if (format() == SettingsFormat::EncryptedArchive
        && !record->asDictionary()->contains(SettingsKey::FirstOpened) && !m_options.force)
        return fail(SettingsTool::exitNoFile,
            m_options.file + " has no " + SettingsKey::FirstOpened
                + ": the pane would take it for a new installation and clear every lock at its "
                  "next opening; nothing was written (add --force to import it all the same)");

    auto file = deviceFile(true);
    if (!file)
        return m_status;
    if (auto encoded = file->codec().encode(*record->asDictionary()); !encoded)
        return fail(SettingsTool::exitBadInput,
            m_options.file + " cannot be stored: " + encoded.error().message);
    return reportWrite(*file, file->replace(*record->asDictionary()));
}

int Session::exportRecord()
{
    auto record = readRecord();
    if (auto* status = std::get_if<int>(&record))
        return *status;
    const Value value = shown(std::get<Dictionary>(std::move(record)));
    const bool toOutput = m_options.file == standardStream;
    std::string text;
    if (toOutput || endsWithIgnoringCase(m_options.file, ".json")) {
        text = jsonText(value);
    } else if (auto xml = xmlText(value)) {
        text = std::move(*xml);
    } else {
        return fail(SettingsTool::exitBadInput, "the record has no property-list form");
    }
    if (toOutput) {
        m_out << text;
        return SettingsTool::exitOk;
    }
    if (!writeHostFile(m_options.file, text))
        return fail(SettingsTool::exitWriteFailed,
            "cannot write " + m_options.file + ": " + device::WriteResult::describe(errno));
    return SettingsTool::exitOk;
}

} // namespace

// The plain record, unchanged, in the encrypted form the iOS 6 pane and the guard library read,
// with the plain file kept beside it. The copy is written first, so a failure leaves the plain
// record in place.
SettingsTool::UpgradeResult SettingsTool::upgrade(
    device::FileSystem& files, const std::string& passphrase, const std::string& shownFolder)
{
    const std::string path(SettingsFilePath);
    const std::string where = shownFolder + path;
    auto read = files.readFile(path);
    if (read.missing())
        return { exitNoFile, "no settings file at " + where };
    if (!read.ok())
        return { exitUnreadable,
            "the settings file at " + where + " cannot be read: " + read.problem };

    const SettingsCodec encrypted(SettingsFormat::EncryptedArchive, passphrase);
    if (encrypted.decode(read.bytes))
        return { exitUnreadable,
            "the settings file at " + where + " is already encrypted; nothing was changed" };
    auto record = SettingsCodec(SettingsFormat::PlainPropertyList, passphrase).decode(read.bytes);
    if (!record)
        return { exitUnreadable,
            "the settings file at " + where
                + " is neither a plain record nor an encrypted one; nothing was changed" };
    auto bytes = encrypted.encode(*record);
    if (!bytes)
        return { exitBadInput, "cannot encrypt the record: " + bytes.error().message };

    // An earlier upgrade's copy is never written over: the next free number follows the name.
    std::string backup = path + upgradeBackupSuffix;
    for (int number = 2; files.exists(backup); ++number)
        backup = path + upgradeBackupSuffix + "." + std::to_string(number);
    if (auto kept = files.writeFileAtomically(backup, read.bytes, SettingsFile::permissions); !kept)
        return { exitWriteFailed,
            "cannot keep the plain record at " + shownFolder + backup + ": " + kept.problem()
                + "; nothing was changed" };
    // Through the settings file, so that its good copy follows the record written.
    const SettingsFile file(files, path, encrypted);
    if (file.replace(*record) != SettingsWrite::Written)
        return { exitWriteFailed,
            "cannot write " + where + ": " + file.writeProblem()
                + "; the plain record is unchanged" };
    return { exitOk,
        "upgraded " + where + " to the encrypted form; the plain record is kept at " + shownFolder
            + backup };
}

namespace {

// The help's closing part: an example of each command, the exit statuses and the known keys.
constexpr const char* helpFooter = R"(Examples:
  kestrum-settings --root phone show --mask              the record, passwords hidden
  kestrum-settings --root phone get FastLock --json      one value as JSON (true, not "true")
  kestrum-settings --root phone set FastLock true        a value as JSON
  kestrum-settings --root phone set --text UniversalPassword - < password.txt
                                                         a secret from standard input
  kestrum-settings --root phone rm TempAppCheck          remove one key
  kestrum-settings --root phone import backup.json       replace the whole record
  kestrum-settings --root phone export backup.json       keep a copy (made readable by you alone)
  kestrum-settings --root phone upgrade                  an earlier edition's plain file, encrypted

A FILE or VALUE of - reads standard input or writes standard output.

Exit status: 0 done; 1 nothing there (no settings file, no such key, or an import that would
clear every lock); 2 the file is unreadable, or bad input; 3 a file could not be written.

Known keys:
  text       FirstOpened Version iOS6 UniversalPassword SafetyWord LaunchThenDeleteAppID
             FastModeApps CustomApps FirstOpenHideApps
  boolean    ShowNumbers LockSelf FastLock EnableOnPhone NoEnterButton LaunchButton DelayLock
             LockAllFolder LockWiggle LockAppDelete HideNotifs TempUnlock
             DontShowPasswordDelayBool
  array      CustomPasswords (texts), TempAppCheck (bundle identifiers), Identifiers (lock
             entries: BundleID, Password, IsFolder, ...), HiddenApplications (application
             records: AppName, BundleID, IconPath, ...)
)";

} // namespace

int SettingsTool::run(const std::vector<std::string>& arguments, std::ostream& out,
    std::ostream& err, const device::FileSystemFaults& faults, FileNames names, std::istream* in)
{
    Options options;
    options.in = in;
    CLI::App app { "Reads and writes the settings file of a device folder.", "kestrum-settings" };
    app.require_subcommand(1);
    app.footer(helpFooter);
    app.set_version_flag("--version", std::string("kestrum-settings ") + KESTRUM_VERSION);
    // The folder, passphrase and format options may also follow the command.
    app.fallthrough();
    app.add_option("--root", options.root, "The device folder");
    app.add_option("--passphrase", options.passphrase,
        "Passphrase of the settings file (default: the build's)");
    auto* plain = app.add_flag(
        "--plain", options.plain, "Work on the earlier editions' plain property-list file");
    app.add_option(
        "--in", options.inputFile, "Read this file instead of the device's settings file");
    app.add_flag("--unencrypted", options.unencrypted, "Read the file as a bare keyed archive")
        ->excludes(plain);

    auto* show = app.add_subcommand("show", "Print the whole record");
    bool showJson = false;
    auto* json = show->add_flag("--json", showJson, "As JSON (the default)");
    show->add_flag("--xml", options.showXml, "As an XML property list")->excludes(json);
    show->add_flag("--mask", options.mask, "Hide the passwords and the safety word");

    auto* get = app.add_subcommand("get", "Print one value");
    get->add_option("KEY", options.key)->required();
    auto* asBool = get->add_flag("--bool", options.asBool, "Print its boolean reading, 1 or 0");
    get->add_flag("--json", options.asJson, "Print it as JSON (a text in quotes)")
        ->excludes(asBool);
    get->add_flag("--mask", options.mask, "Hide a password or the safety word");

    auto* set = app.add_subcommand("set", "Merge one key into the record");
    set->add_option("KEY", options.key)->required();
    set->add_option("VALUE", options.jsonValue, "The value as JSON; - reads one line of input")
        ->required();
    set->add_flag("--text", options.asText, "Take the value as a text, not JSON");

    auto* rm = app.add_subcommand("rm", "Remove one key from the record");
    rm->add_option("KEY", options.key)->required();

    auto* importCommand
        = app.add_subcommand("import", "Write a JSON object or property list as the whole record");
    importCommand->add_option("FILE", options.file, "The file; - reads standard input")->required();
    importCommand->add_flag(
        "--force", options.force, "Import a record without FirstOpened all the same");

    auto* exportCommand = app.add_subcommand("export",
        "Write the record to a file: JSON for *.json (and -, standard output), else an XML "
        "property list");
    exportCommand->add_option("FILE", options.file)->required();
    exportCommand->add_flag("--mask", options.mask, "Hide the passwords and the safety word");

    auto* upgradeCommand = app.add_subcommand("upgrade",
        "Turn an earlier edition's plain settings file into the encrypted one, keeping a copy");

    try {
        // CLI11 takes the arguments without the program name, last first.
        app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return exitOk;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return exitOk;
    } catch (const CLI::ParseError& error) {
        // Every usage mistake, no command at all included, is a 2 with the usage beside it.
        err << "kestrum-settings: " << error.what() << "\n\n" << app.help();
        return exitBadInput;
    }

    Session session(options, out, err, faults, names);
    if (show->parsed())
        return session.show();
    if (get->parsed())
        return session.get();
    if (set->parsed())
        return session.set();
    if (rm->parsed())
        return session.remove();
    if (importCommand->parsed())
        return session.importRecord();
    if (upgradeCommand->parsed())
        return session.upgrade();
    return session.exportRecord();
}

} // namespace kestrum

#include "tools/SettingsTool.h"

#include "device/FileSystem.h"
#include "foundation/Json.h"
#include "foundation/KeyedArchive.h"
#include "foundation/PropertyList.h"
#include "store/SettingsFile.h"
#include "store/SettingsKeys.h"
#include "store/SettingsPassphrase.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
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
    std::string key;
    bool asBool { false };
    std::string jsonValue;
    std::string file;
};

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

bool writeHostFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << text;
    stream.close();
    return !stream.fail();
}

bool endsWith(const std::string& text, std::string_view suffix)
{
    return text.size() >= suffix.size()
        && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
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
        return status;
    }

    // The settings file of the device folder; nothing (after saying why) when there is none.
    std::optional<SettingsFile> deviceFile(bool forWriting);
    // The record, or the exit status that says why there is none.
    std::variant<Dictionary, int> readRecord(bool missingIsEmpty = false);
    int reportWrite(SettingsWrite outcome);

    const Options& m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    device::FileSystemFaults m_faults;
    SettingsTool::FileNames m_names;
    std::optional<device::FileSystem> m_fileSystem;
};

std::optional<SettingsFile> Session::deviceFile(bool forWriting)
{
    if (forWriting && (!m_options.inputFile.empty() || m_options.unencrypted)) {
        fail(SettingsTool::exitFailure, "--in and --unencrypted only read; nothing was written");
        return std::nullopt;
    }
    std::error_code error;
    if (m_options.root.empty() || !std::filesystem::is_directory(m_options.root, error)) {
        fail(SettingsTool::exitFailure,
            "no device folder at '" + m_options.root + "' (give --root DIR)");
        return std::nullopt;
    }
    m_fileSystem.emplace(m_options.root);
    m_fileSystem->faults() = m_faults;
    if (forWriting) {
        const std::string folder
            = std::filesystem::path(std::string(SettingsFilePath)).parent_path().string();
        if (!m_fileSystem->createDirectories(folder)) {
            fail(SettingsTool::exitFailure,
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
            return SettingsTool::exitFailure;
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
    return fail(SettingsTool::exitUnreadable,
        "the settings file at " + where() + " holds no readable record: " + contents.problem);
}

int Session::upgrade()
{
    if (m_options.plain || m_options.unencrypted || !m_options.inputFile.empty())
        return fail(SettingsTool::exitFailure,
            "upgrade works on the device's settings file alone; drop --plain, --unencrypted and "
            "--in");
    if (!deviceFile(false))
        return SettingsTool::exitFailure;
    auto upgraded = SettingsTool::upgrade(*m_fileSystem, passphrase(),
        m_names == SettingsTool::FileNames::Device ? std::string() : m_options.root);
    if (!upgraded.ok())
        return fail(upgraded.status, upgraded.message);
    m_out << upgraded.message << "\n";
    return SettingsTool::exitOk;
}

int Session::reportWrite(SettingsWrite outcome)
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
    return fail(SettingsTool::exitFailure,
        "could not write the settings file at " + where() + "; the old file is unchanged");
}

int Session::show()
{
    auto record = readRecord();
    if (auto* status = std::get_if<int>(&record))
        return *status;
    const Value value(std::get<Dictionary>(std::move(record)));
    if (!m_options.showXml) {
        m_out << jsonText(value);
        return SettingsTool::exitOk;
    }
    auto xml = xmlText(value);
    if (!xml)
        return fail(SettingsTool::exitFailure, "the record has no property-list form");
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
    // Strings print as they are, so a script reads them without unquoting.
    if (const std::string* text = found->second.asStringPointer())
        m_out << *text << "\n";
    else
        m_out << jsonText(found->second);
    return SettingsTool::exitOk;
}

int Session::set()
{
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(m_options.jsonValue);
    } catch (const nlohmann::json::parse_error& exception) {
        // The parser's own message quotes what it read, and the value may be a password.
        return fail(SettingsTool::exitFailure,
            "the value for " + m_options.key + " is not JSON (at byte "
                + std::to_string(exception.byte) + "; a text needs double quotes)");
    } catch (const nlohmann::json::exception&) {
        return fail(SettingsTool::exitFailure, "the value for " + m_options.key + " is not JSON");
    }
    auto value = foundation::fromJson(json);
    if (!value)
        return fail(
            SettingsTool::exitFailure, "the value has no record form: " + value.error().message);
    auto file = deviceFile(true);
    if (!file)
        return SettingsTool::exitFailure;
    return reportWrite(file->merge(Dictionary { { m_options.key, std::move(*value) } }));
}

int Session::remove()
{
    auto file = deviceFile(true);
    if (!file)
        return SettingsTool::exitFailure;
    return reportWrite(file->removeKey(m_options.key));
}

int Session::importRecord()
{
    auto bytes = readHostFile(m_options.file);
    if (!bytes)
        return fail(SettingsTool::exitFailure, "cannot read " + m_options.file);

    std::optional<Value> record;
    const auto firstText = std::find_if_not(
        bytes->begin(), bytes->end(), [](std::uint8_t c) { return std::isspace(c); });
    if (firstText != bytes->end() && *firstText == '{') {
        try {
            auto value = foundation::fromJson(nlohmann::json::parse(bytes->begin(), bytes->end()));
            if (!value)
                return fail(SettingsTool::exitFailure,
                    m_options.file + " has no record form: " + value.error().message);
            record = std::move(*value);
        } catch (const nlohmann::json::exception& exception) {
            return fail(
                SettingsTool::exitFailure, m_options.file + " is not JSON: " + exception.what());
        }
    } else {
        // A keyed archive is a property list too; what it means is the record archived in it.
        auto archived = foundation::decodeKeyedArchive(*bytes);
        auto value = archived ? std::move(archived) : foundation::readPropertyList(*bytes);
        if (!value)
            return fail(SettingsTool::exitFailure,
                m_options.file
                    + " is neither a JSON object nor a property list: " + value.error().message);
        record = std::move(*value);
    }
    if (!record->isDictionary())
        return fail(SettingsTool::exitFailure, m_options.file + " does not hold a dictionary");

    auto file = deviceFile(true);
    if (!file)
        return SettingsTool::exitFailure;
    return reportWrite(file->replace(*record->asDictionary()));
}

int Session::exportRecord()
{
    auto record = readRecord();
    if (auto* status = std::get_if<int>(&record))
        return *status;
    const Value value(std::get<Dictionary>(std::move(record)));
    std::string text;
    if (endsWith(m_options.file, ".json")) {
        text = jsonText(value);
    } else if (auto xml = xmlText(value)) {
        text = std::move(*xml);
    } else {
        return fail(SettingsTool::exitFailure, "the record has no property-list form");
    }
    if (!writeHostFile(m_options.file, text))
        return fail(SettingsTool::exitFailure, "cannot write " + m_options.file);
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
        return { exitFailure, "cannot encrypt the record: " + bytes.error().message };

    const std::string backup = path + upgradeBackupSuffix;
    if (!files.writeFileAtomically(backup, read.bytes))
        return { exitFailure,
            "cannot keep the plain record at " + shownFolder + backup + "; nothing was changed" };
    // Through the settings file, so that its good copy follows the record written.
    if (SettingsFile(files, path, encrypted).replace(*record) != SettingsWrite::Written)
        return { exitFailure, "cannot write " + where + "; the plain record is unchanged" };
    return { exitOk,
        "upgraded " + where + " to the encrypted form; the plain record is kept at " + shownFolder
            + backup };
}

int SettingsTool::run(const std::vector<std::string>& arguments, std::ostream& out,
    std::ostream& err, const device::FileSystemFaults& faults, FileNames names)
{
    Options options;
    CLI::App app { "Reads and writes the settings file of a device folder.", "kestrum-settings" };
    app.require_subcommand(1);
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

    auto* get = app.add_subcommand("get", "Print one value");
    get->add_option("KEY", options.key)->required();
    get->add_flag("--bool", options.asBool, "Print its boolean reading, 1 or 0");

    auto* set = app.add_subcommand("set", "Merge one key into the record");
    set->add_option("KEY", options.key)->required();
    set->add_option("JSON-VALUE", options.jsonValue, "The value as JSON")->required();

    auto* rm = app.add_subcommand("rm", "Remove one key from the record");
    rm->add_option("KEY", options.key)->required();

    auto* importCommand
        = app.add_subcommand("import", "Write a JSON object or property list as the whole record");
    importCommand->add_option("FILE", options.file)->required();

    auto* exportCommand = app.add_subcommand(
        "export", "Write the record to a file: JSON for *.json, else an XML property list");
    exportCommand->add_option("FILE", options.file)->required();

    auto* upgradeCommand = app.add_subcommand("upgrade",
        "Turn an earlier edition's plain settings file into the encrypted one, keeping a copy");

    try {
        // CLI11 takes the arguments without the program name, last first.
        app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err);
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

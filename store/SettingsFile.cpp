#include "store/SettingsFile.h"

#include "contracts/Paths.h"
#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "store/SettingsKeys.h"
#include "store/SettingsPassphrase.h"
#include "store/SettingsRecordCache.h"

#include <utility>

namespace kestrum {

using foundation::Dictionary;
using State = SettingsFile::Contents::State;

SettingsFile::SettingsFile(device::FileSystem& fileSystem, std::string devicePath,
    SettingsCodec codec, std::shared_ptr<SettingsRecordCache> cache)
    : m_fileSystem(fileSystem)
    , m_devicePath(std::move(devicePath))
    , m_codec(std::move(codec))
    , m_cache(std::move(cache))
{
}

SettingsFile SettingsFile::current(SettingsFormat format)
{
    device::Device& device = device::Process::current().device();
    return SettingsFile(device.fileSystem(), std::string(SettingsFilePath),
        SettingsCodec(format, settingsPassphrase(device)), SettingsRecordCache::ofCurrentProcess());
}

std::string SettingsFile::goodCopyPath() const
{
    return m_devicePath + std::string(paths::goodCopySuffix);
}

SettingsCodec SettingsFile::goodCopyCodec() const
{
    // One form for every edition, so that a phone moved from an earlier system to this one
    // still reads the copy its earlier edition kept.
    return m_codec.inFormat(SettingsFormat::EncryptedArchive);
}

bool SettingsFile::exists() const
{
    return m_fileSystem.exists(m_devicePath);
}

SettingsFile::Loaded SettingsFile::load() const
{
    using Status = device::FileSystem::ReadResult::Status;
    device::FileSystem::ReadResult file = m_fileSystem.readFile(m_devicePath);
    if (file.status != Status::Ok) {
        // Nothing is answered from the cache for a file that is not there to be read.
        if (m_cache)
            m_cache->forget(m_devicePath);
        if (file.status == Status::Missing)
            return Loaded { State::Absent, nullptr, {} };
        return unreadable(file.status == Status::Refused ? file.problem : "cannot be read");
    }
    if (m_cache) {
        if (auto known = m_cache->find(m_devicePath, m_codec, file.bytes))
            return Loaded { State::Present, std::move(known), {} };
    }
    auto decoded = m_codec.decode(file.bytes);
    if (!decoded) {
        if (m_cache)
            m_cache->forget(m_devicePath);
        return unreadable(decoded.error().message);
    }
    auto record = std::make_shared<const Dictionary>(std::move(*decoded));
    if (m_cache)
        m_cache->keep(m_devicePath, m_codec, std::move(file.bytes), record);
    return Loaded { State::Present, std::move(record), {} };
}

SettingsFile::Loaded SettingsFile::unreadable(std::string problem) const
{
    Loaded loaded { State::Unreadable, nullptr, std::move(problem) };
    if (auto copy = goodCopy()) {
        loaded.record = std::make_shared<const Dictionary>(std::move(*copy));
        loaded.fromGoodCopy = true;
    }
    return loaded;
}

std::optional<Dictionary> SettingsFile::goodCopy() const
{
    device::FileSystem::ReadResult file = m_fileSystem.readFile(goodCopyPath());
    if (!file.ok())
        return std::nullopt;
    auto decoded = goodCopyCodec().decode(file.bytes);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

SettingsFile::Contents SettingsFile::read() const
{
    Loaded loaded = load();
    return Contents { loaded.state, loaded.record ? *loaded.record : Dictionary(),
        std::move(loaded.problem), loaded.fromGoodCopy };
}

std::optional<foundation::Value> SettingsFile::valueForKey(std::string_view key) const
{
    Loaded loaded = load();
    if (!loaded.record)
        return std::nullopt;
    if (auto found = loaded.record->find(std::string(key)); found != loaded.record->end())
        return found->second;
    return std::nullopt;
}

std::optional<device::FileLock> SettingsFile::lock() const
{
    m_writeProblem.clear();
    auto held = m_fileSystem.lockExclusively(m_devicePath + std::string(lockSuffix));
    if (!held)
        m_writeProblem = "cannot take the lock " + m_devicePath + std::string(lockSuffix);
    return held;
}

SettingsWrite SettingsFile::merge(const Dictionary& changes) const
{
    auto held = lock();
    if (!held)
        return SettingsWrite::Failed;
    Contents contents = read();
    if (contents.state == State::Unreadable)
        return SettingsWrite::Refused;
    for (const auto& [key, value] : changes)
        contents.record.insert_or_assign(key, value);
    return write(contents.record);
}

SettingsWrite SettingsFile::removeKey(std::string_view key) const
{
    Contents contents = read();
    if (contents.state == State::Absent)
        return SettingsWrite::NothingToWrite;
    auto held = lock();
    if (!held)
        return SettingsWrite::Failed;
    contents = read();
    if (contents.state == State::Absent)
        return SettingsWrite::NothingToWrite;
    if (contents.state == State::Unreadable)
        return SettingsWrite::Refused;
    if (auto found = contents.record.find(std::string(key)); found != contents.record.end())
        contents.record.erase(found);
    return write(contents.record);
}

SettingsWrite SettingsFile::replace(const Dictionary& record) const
{
    auto held = lock();
    if (!held)
        return SettingsWrite::Failed;
    return write(record);
}

SettingsWrite SettingsFile::write(const Dictionary& record) const
{
    // The file is about to change; the next read decodes whatever it then holds.
    if (m_cache)
        m_cache->forget(m_devicePath);
    auto bytes = m_codec.encode(record);
    if (!bytes) {
        m_writeProblem = bytes.error().message;
        return SettingsWrite::Failed;
    }
    if (auto written = m_fileSystem.writeFileAtomically(m_devicePath, *bytes, permissions);
        !written) {
        m_writeProblem = written.problem();
        return SettingsWrite::Failed;
    }
    refreshGoodCopy(record);
    return SettingsWrite::Written;
}

void SettingsFile::refreshGoodCopy(const Dictionary& record) const
{
    // Only a file that reads back whole, as the very record written, becomes the good copy; a
    // write the disk damaged leaves the previous copy in place.
    device::FileSystem::ReadResult written = m_fileSystem.readFile(m_devicePath);
    if (!written.ok())
        return;
    auto readBack = m_codec.decode(written.bytes);
    if (!readBack || foundation::Value(*readBack) != foundation::Value(record))
        return;
    SettingsCodec codec = goodCopyCodec();
    auto copy = codec == m_codec ? foundation::Result<foundation::Data>(std::move(written.bytes))
                                 : codec.encode(record);
    // The file itself is written: a copy that could not be refreshed only stays one record
    // older, and the next write tries again.
    if (!copy || !m_fileSystem.writeFileAtomically(goodCopyPath(), *copy, permissions))
        return;
}

SettingsWrite SettingsFile::restoreGoodCopy() const
{
    std::optional<Dictionary> copy = goodCopy();
    if (!copy)
        return SettingsWrite::NothingToWrite;
    auto held = lock();
    if (!held)
        return SettingsWrite::Failed;
    return write(*copy);
}

bool SettingsFile::remove() const
{
    // Without the lock (a folder gone, say) the removal goes ahead: nothing is read back.
    auto held = lock();
    m_fileSystem.removeFile(goodCopyPath());
    m_fileSystem.removeFile(m_devicePath);
    return !m_fileSystem.exists(goodCopyPath()) && !exists();
}

} // namespace kestrum

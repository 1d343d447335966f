#include "store/SettingsFile.h"

#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "store/SettingsKeys.h"
#include "store/SettingsPassphrase.h"

#include <utility>

namespace kestrum {

using foundation::Dictionary;
using State = SettingsFile::Contents::State;

SettingsFile::SettingsFile(
    device::FileSystem& fileSystem, std::string devicePath, SettingsCodec codec)
    : m_fileSystem(fileSystem)
    , m_devicePath(std::move(devicePath))
    , m_codec(std::move(codec))
{
}

SettingsFile SettingsFile::current(SettingsFormat format)
{
    device::Device& device = device::Process::current().device();
    return SettingsFile(device.fileSystem(), std::string(SettingsFilePath),
        SettingsCodec(format, settingsPassphrase(device)));
}

bool SettingsFile::exists() const
{
    return m_fileSystem.exists(m_devicePath);
}

SettingsFile::Contents SettingsFile::read() const
{
    using Status = device::FileSystem::ReadResult::Status;
    device::FileSystem::ReadResult file = m_fileSystem.readFile(m_devicePath);
    switch (file.status) {
    case Status::Missing:
        return Contents { State::Absent, {}, {} };
    case Status::Unreadable:
        return Contents { State::Unreadable, {}, "cannot be read" };
    case Status::Refused:
        return Contents { State::Unreadable, {}, "lies outside the device" };
    case Status::Ok:
        break;
    }
    auto record = m_codec.decode(file.bytes);
    if (!record)
        return { State::Unreadable, {}, record.error().message };
    return Contents { State::Present, std::move(*record), {} };
}

std::optional<foundation::Value> SettingsFile::valueForKey(std::string_view key) const
{
    Contents contents = read();
    if (auto found = contents.record.find(std::string(key)); found != contents.record.end())
        return std::move(found->second);
    return std::nullopt;
}

SettingsWrite SettingsFile::merge(const Dictionary& changes) const
{
    Contents contents = read();
    if (contents.state == State::Unreadable)
        return SettingsWrite::Refused;
    for (const auto& [key, value] : changes)
        contents.record.insert_or_assign(key, value);
    return replace(contents.record);
}

SettingsWrite SettingsFile::removeKey(std::string_view key) const
{
    Contents contents = read();
    if (contents.state == State::Absent)
        return SettingsWrite::NothingToWrite;
    if (contents.state == State::Unreadable)
        return SettingsWrite::Refused;
    if (auto found = contents.record.find(std::string(key)); found != contents.record.end())
        contents.record.erase(found);
    return replace(contents.record);
}

SettingsWrite SettingsFile::replace(const Dictionary& record) const
{
    auto bytes = m_codec.encode(record);
    if (!bytes)
        return SettingsWrite::Failed;
    return m_fileSystem.writeFileAtomically(m_devicePath, *bytes) ? SettingsWrite::Written
                                                                  : SettingsWrite::Failed;
}

} // namespace kestrum

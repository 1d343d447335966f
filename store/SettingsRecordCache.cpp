#include "store/SettingsRecordCache.h"

#include "device/Process.h"

#include <algorithm>
#include <utility>

namespace kestrum {

namespace {

// The process's local object: it holds the cache by a shared pointer so that a settings file
// made in the process may outlive it without dangling.
struct ProcessSettingsCache {
    std::shared_ptr<SettingsRecordCache> cache { std::make_shared<SettingsRecordCache>() };
};

} // namespace

std::shared_ptr<SettingsRecordCache> SettingsRecordCache::ofCurrentProcess()
{
    return device::Process::current().local<ProcessSettingsCache>().cache;
}

SettingsRecordCache::Record SettingsRecordCache::find(
    const std::string& devicePath, const SettingsCodec& codec, const foundation::Data& bytes) const
{
    for (const Entry& entry : m_entries) {
        if (entry.devicePath == devicePath && entry.codec == codec)
            return entry.bytes == bytes ? entry.record : nullptr;
    }
    return nullptr;
}

void SettingsRecordCache::keep(const std::string& devicePath, const SettingsCodec& codec,
    foundation::Data bytes, Record record)
{
    if (!m_enabled || !record)
        return;
    auto same = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry& entry) { return entry.devicePath == devicePath && entry.codec == codec; });
    Entry entry { devicePath, codec, std::move(bytes), std::move(record) };
    if (same != m_entries.end())
        *same = std::move(entry);
    else
        m_entries.push_back(std::move(entry));
}

void SettingsRecordCache::forget(const std::string& devicePath)
{
    std::erase_if(m_entries, [&](const Entry& entry) { return entry.devicePath == devicePath; });
}

void SettingsRecordCache::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        m_entries.clear();
}

} // namespace kestrum

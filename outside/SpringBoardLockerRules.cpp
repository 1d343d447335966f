#include "outside/SpringBoardLockerRules.h"

#include "store/SettingsKeys.h"

namespace outside {

using foundation::Value;
namespace Key = kestrum::SettingsKey;
namespace Entry = kestrum::LockEntryKey;

namespace {

// Records name items by text: both sides are compared as they print ("%@"), exactly.
bool namesItem(const Value& record, std::string_view field, std::string_view identifier)
{
    const Value* value = record.find(field);
    return value != nullptr && value->description() == identifier;
}

constexpr std::string_view appNameField = "AppName";

} // namespace

SpringBoardLockerRules::SpringBoardLockerRules(foundation::Dictionary record)
    : m_record(std::move(record))
{
}

std::optional<SpringBoardLockerRules::Lock> SpringBoardLockerRules::lockFor(
    std::string_view identifier, std::string_view folder) const
{
    const foundation::Array* entries = array(Key::Identifiers);
    if (entries == nullptr)
        return std::nullopt;
    // The item's own entry comes first: a member locked on its own keeps its own password.
    for (std::string_view owner : { identifier, folder }) {
        if (owner.empty())
            continue;
        for (const Value& entry : *entries) {
            if (namesItem(entry, Entry::BundleID, owner))
                return Lock { std::string(owner), passwordOf(entry) };
        }
    }
    return std::nullopt;
}

std::optional<std::string> SpringBoardLockerRules::passwordOf(const Value& entry) const
{
    if (const Value* own = entry.find(Entry::Password); own != nullptr && own->isString())
        return *own->asStringPointer();
    // Printed, a missing password reads "(null)", and that text must open nothing. Such an entry
    // asks for the main password, compared as it prints, as the pane compares it.
    auto main = m_record.find(Key::UniversalPassword);
    if (main == m_record.end() || main->second.isNull())
        return std::nullopt;
    return main->second.description();
}

bool SpringBoardLockerRules::opens(std::string_view identifier, std::string_view typed) const
{
    std::optional<Lock> lock = lockFor(identifier);
    return lock && lock->password && *lock->password == typed;
}

bool SpringBoardLockerRules::isHiddenApplication(std::string_view bundleIdentifier) const
{
    const foundation::Array* hidden = array(Key::HiddenApplications);
    if (hidden == nullptr)
        return false;
    for (const Value& record : *hidden) {
        if (!record.get(Entry::IsFolder).boolValue()
            && namesItem(record, Entry::BundleID, bundleIdentifier))
            return true;
    }
    return false;
}

bool SpringBoardLockerRules::isHiddenFolder(std::string_view folderName) const
{
    const foundation::Array* hidden = array(Key::HiddenApplications);
    if (hidden == nullptr)
        return false;
    for (const Value& record : *hidden) {
        if (record.get(Entry::IsFolder).boolValue() && namesItem(record, appNameField, folderName))
            return true;
    }
    return false;
}

bool SpringBoardLockerRules::fastLock() const
{
    return flag(Key::FastLock);
}

bool SpringBoardLockerRules::delayLock() const
{
    return flag(Key::DelayLock);
}

bool SpringBoardLockerRules::showNumbers() const
{
    return flag(Key::ShowNumbers);
}

bool SpringBoardLockerRules::delayFlag() const
{
    return flag(Key::DontShowPasswordDelayBool);
}

std::optional<std::string> SpringBoardLockerRules::launchThenDeleteAppID() const
{
    auto found = m_record.find(Key::LaunchThenDeleteAppID);
    if (found == m_record.end() || found->second.isNull())
        return std::nullopt;
    return found->second.description();
}

std::vector<std::string> SpringBoardLockerRules::justLocked() const
{
    std::vector<std::string> identifiers;
    if (flag(Key::TempUnlock))
        return identifiers;
    if (const foundation::Array* changed = array(Key::TempAppCheck)) {
        for (const Value& identifier : *changed)
            identifiers.push_back(identifier.description());
    }
    return identifiers;
}

bool SpringBoardLockerRules::flag(std::string_view key) const
{
    auto found = m_record.find(std::string(key));
    return found != m_record.end() && found->second.boolValue();
}

const foundation::Array* SpringBoardLockerRules::array(std::string_view key) const
{
    auto found = m_record.find(std::string(key));
    return found == m_record.end() ? nullptr : found->second.asArray();
}

} // namespace outside

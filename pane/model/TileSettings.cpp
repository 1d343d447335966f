/*
 * Turns one settings record into lookup tables at construction, so later questions about a tile
 * are hash lookups that read no file. The constructor fills the tables and the two const queries
 * only look into them. The object is a snapshot: a setting written afterwards shows only in a
 * newly built one.
 */
#include "pane/model/TileSettings.h"

#include "pane/model/AppListBuilders.h"
#include "pane/model/PaneSettings.h"
#include "store/SettingsKeys.h"

namespace kestrum {

using foundation::Value;

namespace {

const Value* find(const foundation::Dictionary& record, const char* key)
{
    auto found = record.find(key);
    return found == record.end() ? nullptr : &found->second;
}

} // namespace

TileSettings TileSettings::read()
{
    return TileSettings(PaneSettings::record());
}

TileSettings::TileSettings(const foundation::Dictionary& record)
{
    // Without a main password, lock entries carry an empty one (that is how the lock page
    // writes them), so an empty password is then not a custom one.
    if (const Value* main = find(record, SettingsKey::UniversalPassword); main && !main->isNull())
        m_mainPassword = main->description();
    if (const Value* identifiers = find(record, SettingsKey::Identifiers)) {
        if (const foundation::Array* entries = identifiers->asArray()) {
            m_firstPasswords.reserve(entries->size());
            for (const Value& entry : *entries) {
                // try_emplace leaves an identifier that is already present alone, so of two
                // entries for one application with "12" and then "34", the tiles compare "12".
                if (entry.isDictionary())
                    m_firstPasswords.try_emplace(
                        AppListBuilders::textOf(entry, AppListBuilders::bundleIDKey),
                        AppListBuilders::textOf(entry, "Password"));
            }
        }
    }
    if (const Value* hidden = find(record, SettingsKey::HiddenApplications)) {
        if (const foundation::Array* records = hidden->asArray()) {
            for (const Value& entry : *records) {
                if (entry.isDictionary())
                    m_hiddenNames.insert(
                        AppListBuilders::textOf(entry, AppListBuilders::appNameKey));
            }
        }
    }
}

TileSettings::LockState TileSettings::lockState(const std::string& bundleID) const
{
    auto found = m_firstPasswords.find(bundleID);
    if (found == m_firstPasswords.end())
        return {};
    // With the main password "1234", an entry holding "1234" gives locked but not custom, and one
    // holding "99" gives both.
    return { true, found->second != m_mainPassword };
}

bool TileSettings::isHidden(const std::string& appName) const
{
    return m_hiddenNames.contains(appName);
}

} // namespace kestrum

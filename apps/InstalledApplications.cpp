/*
 * Keeps the list of installed applications in memory, in installation order, and converts it to
 * and from a property list. The file holds the records in a dictionary, and a separate array of
 * identifiers carries the order. Reading follows that array and passes each record to add, so the
 * rule of one entry per identifier holds for loaded data too. Changes stay in memory until write
 * is called.
 */
#include "apps/InstalledApplications.h"

#include "apps/PropertyListFile.h"
#include "device/FileSystem.h"
#include "foundation/Value.h"

#include <algorithm>

namespace apps {

namespace {

// The file keeps one dictionary per application under "Applications", keyed by bundle
// identifier, and the installation order (so the list reads back in the order it was made).
constexpr const char* applicationsKey = "Applications";
constexpr const char* orderKey = "InstallOrder";
constexpr const char* capabilitiesKey = "UIRequiredDeviceCapabilities";

} // namespace

foundation::Result<InstalledApplications> InstalledApplications::read(
    const device::FileSystem& fileSystem)
{
    InstalledApplications list;
    auto file = PropertyListFile::readDictionary(fileSystem, path);
    if (!file)
        return file.error();
    if (!*file)
        return list;
    const foundation::Value* value = &**file;
    const foundation::Value records = value->get(applicationsKey);
    const foundation::Value order = value->get(orderKey);
    // The order array drives the reading: without it the list is empty even if records exist, and
    // a record it does not name is left out.
    if (!order.asArray())
        return list;
    for (const foundation::Value& identifier : *order.asArray()) {
        auto bundleIdentifier = identifier.asString();
        // An order entry that is no string, or that has no record, is skipped and the rest still
        // load.
        const foundation::Value* record
            = bundleIdentifier ? records.find(*bundleIdentifier) : nullptr;
        if (!record)
            continue;
        std::vector<std::string> capabilities;
        const foundation::Value required = record->get(capabilitiesKey);
        if (required.isArray()) {
            for (const foundation::Value& capability : *required.asArray()) {
                if (auto text = capability.asString())
                    capabilities.push_back(*text);
            }
        }
        // The identifier comes from the order entry, not from the record's own copy. A missing
        // name or path becomes an empty string, and an identifier listed twice ends up as one
        // entry.
        list.add({ *bundleIdentifier, record->get("CFBundleDisplayName").asString().value_or(""),
            record->get("Path").asString().value_or(""), std::move(capabilities) });
    }
    return list;
}

foundation::Result<void> InstalledApplications::write(device::FileSystem& fileSystem) const
{
    foundation::Dictionary records;
    foundation::Array order;
    for (const InstalledApplication& application : m_applications) {
        foundation::Value record = foundation::Value::dict({
            { "CFBundleIdentifier", application.bundleIdentifier },
            { "CFBundleDisplayName", application.name },
            { "Path", application.path },
        });
        // The key is left out when nothing is required; read turns a missing key back into an
        // empty list.
        if (!application.requiredCapabilities.empty())
            record.set(capabilitiesKey,
                foundation::Array(application.requiredCapabilities.begin(),
                    application.requiredCapabilities.end()));
        // Record and order entry are written in the same step, because read needs both to bring an
        // application back.
        records[application.bundleIdentifier] = std::move(record);
        order.push_back(application.bundleIdentifier);
    }
    foundation::Value root = foundation::Value::dict(
        { { applicationsKey, std::move(records) }, { orderKey, std::move(order) } });
    return PropertyListFile::write(fileSystem, path, root);
}

// The pointer refers into the list, so it must not be kept across add or remove.
const InstalledApplication* InstalledApplications::find(std::string_view bundleIdentifier) const
{
    auto found = std::find_if(m_applications.begin(), m_applications.end(),
        [&](const auto& application) { return application.bundleIdentifier == bundleIdentifier; });
    return found == m_applications.end() ? nullptr : &*found;
}

void InstalledApplications::add(InstalledApplication application)
{
    for (InstalledApplication& existing : m_applications) {
        if (existing.bundleIdentifier == application.bundleIdentifier) {
            // Replacing in place keeps the position: updating B in A, B, C leaves the order as it
            // was.
            existing = std::move(application);
            return;
        }
    }
    m_applications.push_back(std::move(application));
}

bool InstalledApplications::remove(std::string_view bundleIdentifier)
{
    // std::erase_if returns how many entries went, so an unknown identifier gives false and
    // changes nothing.
    return std::erase_if(m_applications, [&](const auto& application) {
        return application.bundleIdentifier == bundleIdentifier;
    }) > 0;
}

} // namespace apps

#include "pane/model/AppListBuilders.h"

#include "device/Device.h"
#include "device/Process.h"
#include "foundation/Collation.h"
#include "pane/model/PaneEdition.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrum {

namespace {

using foundation::Array;
using foundation::Value;

// The dictionaries of an array, in order; other elements are left out.
void appendRecords(const Array* from, Array& to)
{
    if (from == nullptr)
        return;
    for (const auto& record : *from) {
        if (record.isDictionary())
            to.push_back(record);
    }
}

bool isFolder(const Value& record)
{
    return record.get(AppListBuilders::isFolderKey).boolValue();
}

bool isNewsstandFolder(const Value& record)
{
    return isFolder(record)
        && AppListBuilders::textOf(record, AppListBuilders::appNameKey)
        == AppListBuilders::newsstandName;
}

std::string currentLocale()
{
    if (auto* process = device::Process::currentOrNull())
        return process->device().config().locale;
    return "en_US";
}

} // namespace

std::string AppListBuilders::textOf(const Value& record, std::string_view key)
{
    const Value* field = record.find(key);
    return field != nullptr ? field->description() : Value().description();
}

void AppListBuilders::sortByName(Array& records)
{
    // Each name is turned into text once, not at every comparison.
    std::vector<std::pair<std::string, Value>> keyed;
    keyed.reserve(records.size());
    for (auto& record : records)
        keyed.emplace_back(textOf(record, appNameKey), std::move(record));
    std::string locale = currentLocale();
    // The earlier editions compare names plainly, so capitals come first. Outside any process
    // names sort as in the iOS 6 pane, as the locale falls back above.
    bool plain = device::Process::currentOrNull() && PaneEdition::isEarlier();
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (plain)
            return a.first < b.first;
        return foundation::localizedCaseInsensitiveCompare(a.first, b.first, locale) < 0;
    });
    records.clear();
    for (auto& [name, record] : keyed)
        records.push_back(std::move(record));
}

void AppListBuilders::buildLockList(const ApplicationListFile& file, Array& list)
{
    const Array* data = file.applicationData();
    if (data == nullptr)
        return;
    list.clear();
    appendRecords(data, list);
    sortByName(list);
}

void AppListBuilders::buildHideList(
    const ApplicationListFile& file, const Array& hiddenRecords, Array& list)
{
    if (!file.exists())
        return;
    list.clear();
    appendRecords(file.applicationData(), list);
    // Folders cannot be hidden; the Newsstand folder can.
    std::erase_if(list, [](const Value& record) {
        return isFolder(record) && textOf(record, appNameKey) != newsstandName;
    });
    // Stored hidden applications that the companion no longer lists come back here; one whose
    // record changed since it was hidden is shown twice.
    for (const auto& hidden : hiddenRecords) {
        if (hidden.isDictionary() && std::find(list.begin(), list.end(), hidden) == list.end())
            list.push_back(hidden);
    }
    sortByName(list);
}

Array AppListBuilders::buildLaunchHiddenList(const std::optional<Value>& hiddenApplications)
{
    Array list;
    if (hiddenApplications)
        appendRecords(hiddenApplications->asArray(), list);
    auto newsstand = std::find_if(list.begin(), list.end(), isNewsstandFolder);
    if (newsstand != list.end()) {
        Value folder = *newsstand;
        std::erase(list, folder);
    }
    sortByName(list);
    return list;
}

Array AppListBuilders::buildLockedList(const ApplicationListFile& file, const Array& lockEntries)
{
    Array list;
    if (!file.exists())
        return list;
    Array records;
    appendRecords(file.applicationData(), records);
    // The first record of each identifier, indexed once: each identifier is turned into text
    // once, and each lock entry finds its record without going through the list.
    std::unordered_map<std::string, std::size_t> firstRecord;
    firstRecord.reserve(records.size());
    for (std::size_t index = 0; index < records.size(); ++index)
        firstRecord.try_emplace(textOf(records[index], bundleIDKey), index);
    for (const auto& entry : lockEntries) {
        if (!entry.isDictionary())
            continue;
        auto found = firstRecord.find(textOf(entry, bundleIDKey));
        if (found != firstRecord.end())
            list.push_back(records[found->second]);
    }
    sortByName(list);
    return list;
}

} // namespace kestrum

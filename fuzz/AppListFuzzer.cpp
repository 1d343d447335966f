// libFuzzer target: the four application lists of the pane, built from an application list file
// another component wrote, so from any property list at all.
//
// The bytes are read as the pane reads the list file; the same root also supplies the stored
// records the builders merge (HiddenApplications, LockedApplications, or else ApplicationData
// itself, whatever their shape). Every builder must return, and every list it builds holds
// dictionaries only: missing fields, wrong types, huge arrays and deep nesting are all outside
// input.

#include "FuzzSupport.h"
#include "foundation/PropertyList.h"
#include "pane/model/AppListBuilders.h"
#include "pane/model/ApplicationListFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace {

using foundation::Array;
using foundation::Value;
using kestrum::ApplicationListFile;
using kestrum::AppListBuilders;

const Value* field(const Value& root, const char* key)
{
    const auto* dictionary = root.asDictionary();
    if (!dictionary)
        return nullptr;
    auto found = dictionary->find(key);
    return found == dictionary->end() ? nullptr : &found->second;
}

// The stored array of the key, or the file's records when the key holds none.
Array storedArray(const Value& root, const char* key)
{
    if (const Value* value = field(root, key); value && value->asArray())
        return *value->asArray();
    if (const Value* data = field(root, "ApplicationData"); data && data->asArray())
        return *data->asArray();
    return {};
}

void checkDictionariesOnly(const Array& list)
{
    for (const Value& record : list)
        if (!record.isDictionary())
            fuzz::failed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto root = foundation::readPropertyList(std::span<const std::uint8_t>(data, size));
    // The pane reads a file it cannot take as a dictionary as a file without records.
    const Value contents = root ? std::move(*root) : Value();
    const ApplicationListFile file = ApplicationListFile::withContents(contents);

    Array lockList;
    AppListBuilders::buildLockList(file, lockList);
    checkDictionariesOnly(lockList);

    Array hideList;
    AppListBuilders::buildHideList(file, storedArray(contents, "HiddenApplications"), hideList);
    checkDictionariesOnly(hideList);

    const Value* hidden = field(contents, "HiddenApplications");
    Array launchList = AppListBuilders::buildLaunchHiddenList(
        hidden ? std::optional<Value>(*hidden) : std::optional<Value>(contents));
    checkDictionariesOnly(launchList);

    Array lockedList
        = AppListBuilders::buildLockedList(file, storedArray(contents, "LockedApplications"));
    checkDictionariesOnly(lockedList);
    return 0;
}

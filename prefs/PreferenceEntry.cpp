#include "prefs/PreferenceEntry.h"

#include "device/FileSystem.h"
#include "foundation/Collation.h"
#include "foundation/PropertyList.h"
#include "prefs/Bundle.h"

#include <algorithm>
#include <string_view>

namespace prefs {

namespace {

using foundation::Error;
using foundation::Value;

constexpr std::string_view entryCell = "PSLinkCell";

// A name of one file in one folder: no separator, not the folder itself or
// its parent.
bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

// A path inside a folder: relative, and no step of it leaves the folder.
bool isPathInside(std::string_view path)
{
    if (path.empty() || path.front() == '/')
        return false;
    while (!path.empty()) {
        auto slash = path.find('/');
        if (!isPlainFileName(path.substr(0, slash)))
            return false;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return true;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

foundation::Result<PreferenceEntry> PreferenceEntry::fromPropertyList(const Value& root)
{
    const Value* entry = root.find("entry");
    if (entry == nullptr || !entry->isDictionary())
        return Error { "no \"entry\" dictionary" };
    PreferenceEntry result;
    struct Field {
        const char* key;
        std::string* target;
        bool required;
    };
    for (const Field& field :
        { Field { "label", &result.label, true }, Field { "bundle", &result.bundle, true },
            Field { "detail", &result.detail, true }, Field { "icon", &result.icon, false } }) {
        const Value* value = entry->find(field.key);
        if (value == nullptr) {
            if (field.required)
                return Error { std::string("no \"") + field.key + "\"" };
            continue;
        }
        if (!value->isString() || (field.required && value->asStringPointer()->empty()))
            return Error { std::string("\"") + field.key + "\" is not a non-empty string" };
        *field.target = *value->asStringPointer();
    }
    if (const Value* cell = entry->find("cell"); cell != nullptr && *cell != Value(entryCell))
        return Error { "\"cell\" is " + cell->description() + ", not " + std::string(entryCell) };
    if (!isPlainFileName(result.bundle))
        return Error { "\"bundle\" is \"" + result.bundle + "\", which is no bundle name" };
    if (!result.icon.empty() && !isPathInside(result.icon))
        return Error { "\"icon\" is \"" + result.icon + "\", which is no file of the bundle" };
    return result;
}

Value PreferenceEntry::toPropertyList() const
{
    Value entry = Value::dict({ { "label", label }, { "bundle", bundle },
        { "cell", std::string(entryCell) }, { "detail", detail } });
    if (!icon.empty())
        entry.set("icon", icon);
    return Value::dict({ { "entry", entry } });
}

std::string PreferenceEntry::filePath() const
{
    return std::string(folder) + "/" + bundle + ".plist";
}

std::string PreferenceEntry::iconPath() const
{
    if (icon.empty())
        return {};
    return Bundle(bundle).path() + "/" + icon;
}

PreferenceEntry::Installed PreferenceEntry::loadInstalled(const device::FileSystem& fileSystem)
{
    Installed installed;
    auto names = fileSystem.listDirectory(folder);
    if (!names)
        return installed;
    for (const auto& name : *names) {
        if (!endsWith(name, ".plist"))
            continue;
        std::string path = std::string(folder) + "/" + name;
        auto read = fileSystem.readFile(path);
        if (!read.ok()) {
            installed.refused.push_back(path + ": cannot be read");
            continue;
        }
        auto root = foundation::readPropertyList(read.bytes, Value::Type::Dictionary);
        if (!root) {
            installed.refused.push_back(path + ": " + root.error().message);
            continue;
        }
        auto entry = fromPropertyList(*root);
        if (!entry) {
            installed.refused.push_back(path + ": " + entry.error().message);
            continue;
        }
        installed.entries.push_back(std::move(*entry));
    }
    std::stable_sort(installed.entries.begin(), installed.entries.end(),
        [](const PreferenceEntry& a, const PreferenceEntry& b) {
            return foundation::localizedCaseInsensitiveCompare(a.label, b.label) < 0;
        });
    return installed;
}

} // namespace prefs

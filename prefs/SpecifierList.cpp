#include "prefs/SpecifierList.h"

#include "device/FileSystem.h"
#include "foundation/PropertyList.h"
#include "prefs/Specifier.h"

#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <utility>

namespace prefs {

namespace {

// The text in double quotes, as list errors name keys and values.
std::string inQuotes(std::string_view text)
{
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

using foundation::Error;
using foundation::Value;

template <class Enum> struct NamedNumber {
    std::string_view name;
    Enum value;
};

constexpr std::array<NamedNumber<ui::KeyboardType>, 8> keyboardNames { {
    { "default", ui::KeyboardType::Default },
    { "ascii", ui::KeyboardType::ASCIICapable },
    { "punctuation", ui::KeyboardType::NumbersAndPunctuation },
    { "url", ui::KeyboardType::URL },
    { "numbers", ui::KeyboardType::NumberPad },
    { "phone", ui::KeyboardType::PhonePad },
    { "namePhone", ui::KeyboardType::NamePhonePad },
    { "email", ui::KeyboardType::EmailAddress },
} };

constexpr std::array<NamedNumber<ui::AutocapitalizationType>, 4> autoCapsNames { {
    { "none", ui::AutocapitalizationType::None },
    { "words", ui::AutocapitalizationType::Words },
    { "sentences", ui::AutocapitalizationType::Sentences },
    { "all", ui::AutocapitalizationType::AllCharacters },
} };

constexpr std::array<NamedNumber<ui::AutocorrectionType>, 3> autoCorrectionNames { {
    { "default", ui::AutocorrectionType::Default },
    { "no", ui::AutocorrectionType::No },
    { "yes", ui::AutocorrectionType::Yes },
} };

// Keys whose value must be a string when present.
constexpr std::array<std::string_view, 11> stringKeys { "id", "label", "get", "set", "action",
    "detail", "pane", "placeholder", "footerText", "icon", "cell" };

// The setting named by a string or given by its number (the phone's
// numbering, which the names list in order).
template <class Enum, std::size_t N>
std::optional<Enum> namedNumber(const Value& value, const std::array<NamedNumber<Enum>, N>& names)
{
    if (auto text = value.asString()) {
        for (const auto& entry : names) {
            if (entry.name == *text)
                return entry.value;
        }
        return std::nullopt;
    }
    if (auto number = value.asInteger()) {
        for (const auto& entry : names) {
            if (static_cast<std::int64_t>(entry.value) == *number)
                return entry.value;
        }
    }
    return std::nullopt;
}

bool isKeyword(std::string_view text)
{
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front())))
        return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

// The number of arguments of a selector ("name" 0, "name:" 1, "a:b:" 2), or
// nothing when the text is no selector.
std::optional<int> selectorArguments(std::string_view selector)
{
    if (selector.find(':') == std::string_view::npos)
        return isKeyword(selector) ? std::optional<int>(0) : std::nullopt;
    if (selector.back() != ':')
        return std::nullopt;
    int arguments = 0;
    std::string_view rest = selector;
    while (!rest.empty()) {
        auto colon = rest.find(':');
        if (!isKeyword(rest.substr(0, colon)))
            return std::nullopt;
        ++arguments;
        rest.remove_prefix(colon + 1);
    }
    return arguments;
}

class ItemReader {
public:
    ItemReader(std::string_view listName, std::size_t index, std::string_view folder)
        : m_listName(listName)
        , m_index(index)
        , m_folder(folder)
    {
    }

    foundation::Result<std::shared_ptr<Specifier>> read(const Value& item)
    {
        const auto* entries = item.asDictionary();
        if (entries == nullptr)
            return fail("is not a dictionary");
        for (auto key : stringKeys) {
            if (const auto* value = item.find(key); value != nullptr && !value->isString())
                return fail(inQuotes(key) + " is not a string");
        }
        auto cellName = item.get("cell").asString();
        if (!cellName)
            return fail("has no \"cell\"");
        auto kind = cellKindNamed(*cellName);
        if (!kind)
            return fail("\"cell\" is \"" + *cellName + "\", which is no cell kind");

        auto text = [&](std::string_view key) { return item.get(key).asString().value_or(""); };
        auto specifier = Specifier::create(text("label"), *kind, text("id"));

        if (auto error = checkSelector(item, "get", 1, 1))
            return *error;
        if (auto error = checkSelector(item, "set", 2, 2))
            return *error;
        if (auto error = checkSelector(item, "action", 0, 1))
            return *error;
        specifier->setGetter(text("get"));
        specifier->setSetter(text("set"));
        specifier->setAction(text("action"));
        specifier->setDetailControllerClass(text("detail"));

        auto keyboard = specifier->keyboardType();
        auto autoCaps = specifier->autoCapsType();
        auto autoCorrection = specifier->autoCorrectionType();
        if (const auto* value = item.find("keyboard")) {
            auto named = namedNumber(*value, keyboardNames);
            if (!named)
                return fail("\"keyboard\" is " + value->description() + ", which is no keyboard");
            keyboard = *named;
        }
        if (const auto* value = item.find("autoCaps")) {
            auto named = namedNumber(*value, autoCapsNames);
            if (!named)
                return fail("\"autoCaps\" is " + value->description()
                    + ", which is no capitalisation setting");
            autoCaps = *named;
        }
        if (const auto* value = item.find("autoCorrection")) {
            auto named = namedNumber(*value, autoCorrectionNames);
            if (!named)
                return fail("\"autoCorrection\" is " + value->description()
                    + ", which is no correction setting");
            autoCorrection = *named;
        }
        specifier->setKeyboardType(keyboard, autoCaps, autoCorrection);

        // Everything else stays with the specifier as a property, for the
        // framework ("default", "placeholder"...) and for the page.
        static const std::set<std::string_view> consumed { "cell", "id", "label", "get", "set",
            "action", "detail", "keyboard", "autoCaps", "autoCorrection" };
        for (const auto& [key, value] : *entries) {
            if (!consumed.contains(key))
                specifier->setProperty(key, value);
        }
        if (auto icon = item.get("icon").asString(); icon && !icon->empty() && icon->front() != '/')
            specifier->setProperty(Specifier::iconKey, std::string(m_folder) + "/" + *icon);
        return specifier;
    }

private:
    Error fail(const std::string& message) const
    {
        return Error { std::string(m_listName) + ": item " + std::to_string(m_index) + " "
            + message };
    }

    std::optional<Error> checkSelector(
        const Value& item, std::string_view key, int fewest, int most) const
    {
        auto selector = item.get(key).asString();
        if (!selector)
            return std::nullopt;
        auto arguments = selectorArguments(*selector);
        if (!arguments || *arguments < fewest || *arguments > most) {
            std::string expected = fewest == most
                ? std::to_string(fewest) + (fewest == 1 ? " argument" : " arguments")
                : std::to_string(fewest) + " or " + std::to_string(most) + " arguments";
            return fail(inQuotes(key) + " is " + inQuotes(*selector) + ", which is no selector of "
                + expected);
        }
        return std::nullopt;
    }

    std::string_view m_listName;
    std::size_t m_index;
    std::string_view m_folder;
};

} // namespace

std::string SpecifierList::path(std::string_view folder, std::string_view name)
{
    std::string result(folder);
    if (result.empty() || result.back() != '/')
        result += '/';
    return result + std::string(name) + ".plist";
}

foundation::Result<SpecifierList> SpecifierList::load(
    const device::FileSystem& fileSystem, std::string_view folder, std::string_view name)
{
    std::string file = path(folder, name);
    auto read = fileSystem.readFile(file);
    if (read.missing())
        return Error { "no specifier list " + std::string(name) + " at " + file };
    if (!read.ok())
        return Error { "the specifier list " + std::string(name) + " at " + file
            + " cannot be read" };
    auto root = foundation::readPropertyList(read.bytes, Value::Type::Dictionary);
    if (!root)
        return Error { std::string(name) + ": " + root.error().message };
    return fromPropertyList(*root, folder, name);
}

foundation::Result<SpecifierList> SpecifierList::fromPropertyList(
    const Value& root, std::string_view folder, std::string_view name)
{
    if (!root.isDictionary())
        return Error { std::string(name) + ": the list is not a dictionary" };
    SpecifierList list;
    if (const auto* title = root.find("title")) {
        if (!title->isString())
            return Error { std::string(name) + ": \"title\" is not a string" };
        list.m_title = *title->asString();
    }
    const auto* items = root.find("items");
    if (items == nullptr || !items->isArray())
        return Error { std::string(name) + ": \"items\" is missing or not an array" };
    std::string base(folder);
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    for (std::size_t index = 0; index < items->size(); ++index) {
        auto specifier = ItemReader(name, index, base).read(*items->at(index));
        if (!specifier)
            return specifier.error();
        list.m_specifiers.push_back(std::move(*specifier));
    }
    return list;
}

} // namespace prefs

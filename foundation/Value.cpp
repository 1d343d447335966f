#include "foundation/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace foundation {

Value Value::data(foundation::Data bytes)
{
    Value value;
    value.m_storage = std::move(bytes);
    return value;
}

std::optional<bool> Value::asBool() const
{
    if (auto* boolean = std::get_if<bool>(&m_storage))
        return *boolean;
    return std::nullopt;
}

std::optional<std::int64_t> Value::asInteger() const
{
    if (auto* integer = std::get_if<std::int64_t>(&m_storage))
        return *integer;
    return std::nullopt;
}

std::optional<double> Value::asReal() const
{
    if (auto* real = std::get_if<double>(&m_storage))
        return *real;
    return std::nullopt;
}

std::optional<std::string> Value::asString() const
{
    if (auto* string = std::get_if<std::string>(&m_storage))
        return *string;
    return std::nullopt;
}

std::size_t Value::size() const
{
    if (auto* array = asArray())
        return array->size();
    if (auto* dictionary = asDictionary())
        return dictionary->size();
    if (auto* bytes = asData())
        return bytes->size();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Container helpers

const Value* Value::find(std::string_view key) const
{
    auto* dictionary = asDictionary();
    if (dictionary == nullptr)
        return nullptr;
    auto it = dictionary->find(std::string(key));
    return it != dictionary->end() ? &it->second : nullptr;
}

Value* Value::find(std::string_view key)
{
    return const_cast<Value*>(static_cast<const Value*>(this)->find(key));
}

Value Value::get(std::string_view key) const
{
    const Value* found = find(key);
    return found != nullptr ? *found : Value();
}

bool Value::set(std::string_view key, Value value)
{
    if (isNull())
        m_storage = foundation::Dictionary();
    auto* dictionary = asMutableDictionary();
    if (dictionary == nullptr)
        return false;
    (*dictionary)[std::string(key)] = std::move(value);
    return true;
}

bool Value::erase(std::string_view key)
{
    if (isNull())
        m_storage = foundation::Dictionary();
    auto* dictionary = asMutableDictionary();
    if (dictionary == nullptr)
        return false;
    dictionary->erase(std::string(key));
    return true;
}

bool Value::append(Value value)
{
    if (isNull())
        m_storage = foundation::Array();
    auto* array = asMutableArray();
    if (array == nullptr)
        return false;
    array->push_back(std::move(value));
    return true;
}

const Value* Value::at(std::size_t index) const
{
    auto* array = asArray();
    if (array == nullptr || index >= array->size())
        return nullptr;
    return &(*array)[index];
}

// ---------------------------------------------------------------------------------------------
// description

namespace {

std::string realDescription(double real)
{
    if (std::isnan(real))
        return "nan";
    if (std::isinf(real))
        return real > 0 ? "inf" : "-inf";
    // The phone prints integral reals without a fraction and without an exponent ("1", "2688").
    if (real == std::trunc(real) && std::fabs(real) < 1e17) {
        char buffer[32];
        auto [end, error]
            = std::to_chars(buffer, buffer + sizeof buffer, real, std::chars_format::fixed);
        if (error == std::errc())
            return std::string(buffer, end);
    }
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, real);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Strings inside a container description are quoted unless they are plain words, as in the
// phone's old-style property-list output.
bool needsQuotes(const std::string& string)
{
    if (string.empty())
        return true;
    for (unsigned char c : string) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '$' || c == '.' || c == '/' || c == ':' || c == '-' || c >= 0x80;
        if (!plain)
            return true;
    }
    return false;
}

void appendQuoted(std::string& out, const std::string& string)
{
    if (!needsQuotes(string)) {
        out += string;
        return;
    }
    out += '"';
    for (char c : string) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

void appendDescription(std::string& out, const Value& value, int depth, bool nested)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    const std::string indent(static_cast<std::size_t>(depth) * 4, ' ');
    const std::string innerIndent(static_cast<std::size_t>(depth + 1) * 4, ' ');
    switch (value.type()) {
    case Value::Type::Null:
        out += nested ? "<null>" : "(null)";
        return;
    case Value::Type::Boolean:
        out += *value.asBool() ? '1' : '0';
        return;
    case Value::Type::Integer:
        out += std::to_string(*value.asInteger());
        return;
    case Value::Type::Real:
        out += realDescription(*value.asReal());
        return;
    case Value::Type::String:
        if (nested)
            appendQuoted(out, *value.asStringPointer());
        else
            out += *value.asStringPointer();
        return;
    case Value::Type::Data: {
        const auto& bytes = *value.asData();
        out += '<';
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i > 0 && i % 4 == 0)
                out += ' ';
            out += hexDigits[bytes[i] >> 4];
            out += hexDigits[bytes[i] & 0xf];
        }
        out += '>';
        return;
    }
    case Value::Type::Array: {
        const auto& items = *value.asArray();
        out += "(";
        if (items.empty()) {
            out += ")";
            return;
        }
        out += "\n";
        for (std::size_t i = 0; i < items.size(); ++i) {
            out += innerIndent;
            appendDescription(out, items[i], depth + 1, true);
            out += i + 1 < items.size() ? ",\n" : "\n";
        }
        out += indent + ")";
        return;
    }
    case Value::Type::Dictionary: {
        const auto& entries = *value.asDictionary();
        out += "{";
        if (entries.empty()) {
            out += "}";
            return;
        }
        out += "\n";
        for (const auto& [key, item] : entries) {
            out += innerIndent;
            appendQuoted(out, key);
            out += " = ";
            appendDescription(out, item, depth + 1, true);
            out += ";\n";
        }
        out += indent + "}";
        return;
    }
    }
}

} // namespace

std::string Value::description() const
{
    std::string out;
    appendDescription(out, *this, 0, false);
    return out;
}

// ---------------------------------------------------------------------------------------------
// boolValue, textLength

bool Value::boolValue() const
{
    switch (type()) {
    case Type::Boolean:
        return *asBool();
    case Type::Integer:
        return *asInteger() != 0;
    case Type::Real:
        return *asReal() != 0.0;
    case Type::String: {
        const std::string& text = *asStringPointer();
        std::size_t i = 0;
        while (i < text.size()
            && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        while (i < text.size() && text[i] == '0')
            ++i;
        if (i >= text.size())
            return false;
        char c = text[i];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    default:
        return false;
    }
}

std::size_t Value::textLength() const
{
    const std::string* text = asStringPointer();
    if (text == nullptr)
        return 0;
    std::size_t units = 0;
    for (unsigned char c : *text) {
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte belongs to the character already counted
        units += c >= 0xF0 ? 2 : 1; // a four-byte sequence is a surrogate pair
    }
    return units;
}

// ---------------------------------------------------------------------------------------------
// Equality

namespace {

// Compares a 64-bit integer with a real exactly, without losing precision on large integers.
bool integerEqualsReal(std::int64_t integer, double real)
{
    if (std::isnan(real) || real != std::trunc(real))
        return false;
    // 2^63 as a double; every integral double in [-2^63, 2^63) converts exactly.
    constexpr double limit = 9223372036854775808.0;
    if (real < -limit || real >= limit)
        return false;
    return static_cast<std::int64_t>(real) == integer;
}

bool numbersEqual(const Value& a, const Value& b)
{
    auto integerOf = [](const Value& v) -> std::optional<std::int64_t> {
        if (auto boolean = v.asBool())
            return *boolean ? 1 : 0;
        return v.asInteger();
    };
    auto ia = integerOf(a);
    auto ib = integerOf(b);
    if (ia && ib)
        return *ia == *ib;
    if (ia)
        return integerEqualsReal(*ia, *b.asReal());
    if (ib)
        return integerEqualsReal(*ib, *a.asReal());
    return *a.asReal() == *b.asReal();
}

} // namespace

bool operator==(const Value& a, const Value& b)
{
    if (a.isNumber() && b.isNumber())
        return numbersEqual(a, b);
    if (a.type() != b.type())
        return false;
    // Same non-number type: the containers' own == recurses through this operator.
    return a.m_storage == b.m_storage;
}

const char* Value::typeName(Type type)
{
    switch (type) {
    case Type::Null:
        return "null";
    case Type::Boolean:
        return "boolean";
    case Type::Integer:
        return "integer";
    case Type::Real:
        return "real";
    case Type::String:
        return "string";
    case Type::Data:
        return "data";
    case Type::Array:
        return "array";
    case Type::Dictionary:
        return "dictionary";
    }
    return "unknown";
}

} // namespace foundation

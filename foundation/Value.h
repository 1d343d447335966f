#pragma once

// foundation::Value — the one dynamic value of the system: the property-list value.
//
// A Value is null, a boolean, a 64-bit integer, a real, a UTF-8 string, data, an array or a
// dictionary with string keys. Dictionaries keep their keys sorted (std::map), so the same
// record always archives to the same bytes. Copies are deep: a Value owns its contents.
//
// Besides storage it carries the text rules the product's comparisons rest on, as the phone
// applies them to its objects:
//   description()  what "%@" prints ("(null)" for a missing value, booleans "1"/"0");
//   boolValue()    the boolean reading of any value (numbers non-zero, strings "YES"/"1"...);
//   operator==     equality as the phone compares objects (numbers by value, so YES == 1 and
//                  1 == 1.0; strings exactly; containers deeply);
//   textLength()   the length of a string in UTF-16 code units.
//
//     Value record = Value::dict({{"BundleID", "com.apple.camera"}, {"IsFolder", false}});
//     record.set("Password", "1234");
//     if (auto id = record.get("BundleID").asString()) ...

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace foundation {

class Value;

using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value>;
using Data = std::vector<std::uint8_t>;

class Value {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Data, Array, Dictionary };

    // Null.
    Value() = default;
    Value(std::nullptr_t) { }

    Value(bool boolean)
        : m_storage(boolean)
    {
    }

    // Every integer type but bool and the character types becomes an Integer. Unsigned values
    // above INT64_MAX wrap, as they do when the phone stores them in a signed number.
    template <std::integral T>
    requires(
        !std::same_as<T,
            bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
        Value(T integer)
        : m_storage(static_cast<std::int64_t>(integer))
    {
    }

    template <std::floating_point T>
    Value(T real)
        : m_storage(static_cast<double>(real))
    {
    }

    // Strings. A string literal is a string, never a boolean; other pointers and single
    // characters are refused rather than read as booleans.
    Value(char) = delete;
    template <class T> Value(T*) = delete;
    Value(char* string)
        : Value(static_cast<const char*>(string))
    {
    }
    Value(const char* string)
        : m_storage(std::string(string != nullptr ? string : ""))
    {
    }
    Value(std::string string)
        : m_storage(std::move(string))
    {
    }
    Value(std::string_view string)
        : m_storage(std::string(string))
    {
    }

    // Containers.
    Value(Array array)
        : m_storage(std::move(array))
    {
    }
    Value(Dictionary dictionary)
        : m_storage(std::move(dictionary))
    {
    }

    static Value null() { return Value(); }
    static Value data(foundation::Data bytes);
    static Value array(foundation::Array items = {}) { return Value(std::move(items)); }
    static Value dict(foundation::Dictionary entries = {}) { return Value(std::move(entries)); }

    Type type() const { return static_cast<Type>(m_storage.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    // Boolean, integer or real: what the phone holds in a number object.
    bool isNumber() const { return isBoolean() || isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Typed access: an empty optional (or a null pointer) when the value is of another type.
    // No conversion happens here; see boolValue() and description() for the phone's readings.
    std::optional<bool> asBool() const;
    std::optional<std::int64_t> asInteger() const;
    std::optional<double> asReal() const;
    std::optional<std::string> asString() const;
    const std::string* asStringPointer() const { return std::get_if<std::string>(&m_storage); }
    const foundation::Data* asData() const { return std::get_if<foundation::Data>(&m_storage); }
    const foundation::Array* asArray() const { return std::get_if<foundation::Array>(&m_storage); }
    const foundation::Dictionary* asDictionary() const
    {
        return std::get_if<foundation::Dictionary>(&m_storage);
    }
    foundation::Data* asMutableData() { return std::get_if<foundation::Data>(&m_storage); }
    foundation::Array* asMutableArray() { return std::get_if<foundation::Array>(&m_storage); }
    foundation::Dictionary* asMutableDictionary()
    {
        return std::get_if<foundation::Dictionary>(&m_storage);
    }

    // Number of items of an array or entries of a dictionary, bytes of data; 0 otherwise.
    std::size_t size() const;

    // Dictionary helpers. find() answers nothing when this is not a dictionary or the key is
    // absent; get() answers null then. set() and erase() on a null value first make it an empty
    // dictionary; on any other non-dictionary they do nothing and answer false.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    Value get(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    bool set(std::string_view key, Value value);
    bool erase(std::string_view key);

    // Array helpers. append() on a null value first makes it an empty array; on any other
    // non-array it does nothing and answers false. at() answers nothing out of range.
    bool append(Value value);
    const Value* at(std::size_t index) const;

    // "%@": strings as they are, integers in decimal, booleans "1"/"0", reals as the shortest
    // decimal that reads back the same, null "(null)", data as <0a0b0c0d 0e>, arrays and
    // dictionaries in the phone's nested ( ... ) / { key = value; } form.
    std::string description() const;

    // The phone's boolean reading: booleans as they are, numbers non-zero; strings skip leading
    // blanks, an optional sign and zeros, then read true on "Y", "y", "T", "t" or a digit 1-9;
    // null, data, arrays and dictionaries read false.
    bool boolValue() const;

    // The length of a string in UTF-16 code units (a character outside the basic plane counts
    // two); 0 for anything that is not a string.
    std::size_t textLength() const;

    // Equality as the phone compares objects: numbers by value across boolean, integer and
    // real; strings and data byte for byte; arrays and dictionaries deeply; null equals null.
    friend bool operator==(const Value& a, const Value& b);

    static const char* typeName(Type type);

private:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string,
        foundation::Data, foundation::Array, foundation::Dictionary>;
    Storage m_storage;
};

} // namespace foundation

/*
 * Converts between Value trees and nlohmann::json trees, and turns JSON text into either. toJson
 * and fromJson recurse once per nesting level and check no depth themselves. For text, that bound
 * comes from parseJson, so valueFromJson runs it before fromJson. Failures travel back as Error
 * results, and the first one abandons the whole conversion.
 */
#include "foundation/Json.h"

#include "foundation/Base64.h"
#include "foundation/Utf8.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace foundation {

nlohmann::json toJson(const Value& value)
{
    // Each case dereferences its accessor unchecked, relying on the type tag tested here.
    switch (value.type()) {
    case Value::Type::Null:
        return nullptr;
    case Value::Type::Boolean:
        return *value.asBool();
    case Value::Type::Integer:
        return *value.asInteger();
    case Value::Type::Real:
        return *value.asReal();
    case Value::Type::String: {
        // nlohmann::json refuses to dump malformed UTF-8; Values made by code may hold it.
        const std::string& text = *value.asStringPointer();
        return isValidUtf8(text) ? text : toValidUtf8(text);
    }
    case Value::Type::Data:
        // The doubled braces form one key/value pair, so nlohmann builds an object, not an array:
        // bytes 1, 2, 3 become {"$data": "AQID"}.
        return nlohmann::json { { "$data", encodeBase64(*value.asData()) } };
    case Value::Type::Array: {
        nlohmann::json array = nlohmann::json::array();
        for (const Value& item : *value.asArray())
            array.push_back(toJson(item));
        return array;
    }
    case Value::Type::Dictionary: {
        nlohmann::json object = nlohmann::json::object();
        // If two malformed keys are repaired to the same text, the later one overwrites the
        // earlier.
        for (const auto& [key, item] : *value.asDictionary())
            object[isValidUtf8(key) ? key : toValidUtf8(key)] = toJson(item);
        return object;
    }
    }
    return nullptr;
}

Result<Value> fromJson(const nlohmann::json& json)
{
    using Kind = nlohmann::json::value_t;
    switch (json.type()) {
    case Kind::null:
    case Kind::discarded:
        return Value();
    case Kind::boolean:
        return Value(json.get<bool>());
    case Kind::number_integer:
        return Value(json.get<std::int64_t>());
    // nlohmann's parser stores every non-negative integer as unsigned, so a plain 5 arrives here.
    // 9223372036854775807 passes; one more is an error rather than a wrap to a negative number.
    case Kind::number_unsigned: {
        auto number = json.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Error { "integer " + std::to_string(number) + " is out of the 64-bit range" };
        return Value(static_cast<std::int64_t>(number));
    }
    case Kind::number_float:
        return Value(json.get<double>());
    case Kind::string:
        return Value(json.get_ref<const std::string&>());
    case Kind::binary: {
        const auto& bytes = json.get_binary();
        return Value::data(Data(bytes.begin(), bytes.end()));
    }
    case Kind::array: {
        Array items;
        items.reserve(json.size());
        for (const auto& item : json) {
            auto converted = fromJson(item);
            if (!converted)
                return converted.error();
            items.push_back(std::move(*converted));
        }
        return Value(std::move(items));
    }
    case Kind::object: {
        // The size test keeps an object with further keys a dictionary, even when one of them is
        // "$data".
        if (json.size() == 1 && json.contains("$data")) {
            const auto& text = json["$data"];
            // A "$data" that is not a string takes the same error path as bad base64.
            auto bytes = text.is_string() ? decodeBase64(text.get_ref<const std::string&>())
                                          : std::nullopt;
            if (!bytes)
                return Error { "\"$data\" is not a base64 string" };
            return Value::data(std::move(*bytes));
        }
        Dictionary entries;
        for (const auto& [key, item] : json.items()) {
            auto converted = fromJson(item);
            if (!converted)
                return converted.error();
            entries.emplace(key, std::move(*converted));
        }
        return Value(std::move(entries));
    }
    }
    return Value();
}

Result<nlohmann::json> parseJson(std::string_view text)
{
    // nlohmann's parser keeps its own stack rather than recursing, and the callback sees the
    // depth of every value as it is read, so a deep text is stopped at its first level too
    // many; everything that later walks the tree (fromJson, dump, the destructor's own stack)
    // then stays within maxJsonDepth.
    bool tooDeep = false;
    auto limit = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        // The outermost container starts at depth 0, so with a limit of 512 the depths 0 to 511
        // pass and the 513th level sets the flag.
        if ((event == Event::object_start || event == Event::array_start) && depth >= maxJsonDepth)
            tooDeep = true;
        // Returning false discards values but does not end the parse, so the flag stays set to
        // refuse all that follows.
        return !tooDeep;
    };
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.begin(), text.end(), limit);
    } catch (const nlohmann::json::parse_error& error) {
        // A syntax error can follow the excess nesting, so the flag is tested first.
        if (tooDeep)
            return Error { "nested deeper than " + std::to_string(maxJsonDepth) + " levels" };
        return Error { "not JSON (at byte " + std::to_string(error.byte) + ")" };
    } catch (const nlohmann::json::exception&) {
        // Reached for a number too large for a double, such as 1e999, whose exception carries no
        // byte position.
        return Error { "not JSON" };
    }
    // Discarding throws nothing. Without this test the caller would get a discarded value, which
    // fromJson reads as null.
    if (tooDeep)
        return Error { "nested deeper than " + std::to_string(maxJsonDepth) + " levels" };
    return json;
}

Result<Value> valueFromJson(std::string_view text)
{
    auto json = parseJson(text);
    if (!json)
        return json.error();
    return fromJson(json.value());
}

} // namespace foundation

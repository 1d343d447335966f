/*
 * Turns property-list bytes into a Value and back, with a libplist tree as the step between.
 * Reading goes from bytes through PlistNode::parse, whose checks must come first, to a recursive
 * walk that copies each node into a Value. Writing builds a tree from the Value, serialises it and
 * reads the result back before returning it. Failures travel up as Result errors, and PlistNode
 * owners free the trees on every path out. The functions share no state between calls.
 */
#include "foundation/PropertyList.h"

#include "foundation/Utf8.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace foundation {

namespace {

std::string tooDeep()
{
    return "the property list nests deeper than " + std::to_string(PlistNode::maxDepth) + " levels";
}

// Recursively copies a libplist node into a Value; the tree is only read and stays the caller's.
// The root has depth 0 and each child one more than its container, so a number inside 512 nested
// arrays sits at depth 512 and still passes, while anything at 513 is refused. The limit is tested
// here as well because fromPlistNode also takes trees that never went through PlistNode::parse.
Result<Value> convert(plist_t node, int depth)
{
    if (depth > PlistNode::maxDepth)
        return Error { tooDeep() };
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        std::uint8_t boolean = 0;
        plist_get_bool_val(node, &boolean);
        return Value(boolean != 0);
    }
    case PLIST_UINT: {
        std::uint64_t integer = 0;
        plist_get_uint_val(node, &integer);
        // The bits of a signed integer: PlistNode::parse has refused any beyond its range.
        return Value(static_cast<std::int64_t>(integer));
    }
    case PLIST_REAL: {
        double real = 0;
        plist_get_real_val(node, &real);
        return Value(real);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_string_ptr(node, &length);
        const std::string_view text
            = bytes != nullptr ? std::string_view(bytes, length) : std::string_view();
        return Value(isValidUtf8(text) ? std::string(text) : toValidUtf8(text));
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
        return Value::data(bytes != nullptr ? Data(begin, begin + length) : Data());
    }
    // A date becomes a plain real, so 10 seconds and 500000 microseconds give 10.5. The kind is
    // lost: writing that Value again produces a real node, not a date.
    case PLIST_DATE: {
        std::int32_t seconds = 0;
        std::int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return Value(seconds + microseconds / 1e6);
    }
    case PLIST_ARRAY: {
        const std::uint32_t count = plist_array_get_size(node);
        Array items;
        items.reserve(count);
        plist_array_iter iterator = nullptr;
        plist_array_new_iter(node, &iterator);
        // The iterator is heap memory that libplist leaves to its caller; the owner frees it on
        // the early return for a bad item too.
        std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
        for (std::uint32_t i = 0; i < count; ++i) {
            plist_t item = nullptr;
            plist_array_next_item(node, iterator, &item);
            if (item == nullptr)
                break;
            auto converted = convert(item, depth + 1);
            if (!converted)
                return converted;
            items.push_back(std::move(*converted));
        }
        return Value(std::move(items));
    }
    case PLIST_DICT: {
        Dictionary entries;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &key, &item);
            // The end of the dictionary shows as a null key and item. Freeing is harmless then,
            // since free accepts null.
            if (key == nullptr || item == nullptr) {
                std::free(key);
                break;
            }
            std::string keyString = isValidUtf8(key) ? std::string(key) : toValidUtf8(key);
            // The key is a copy handed over by libplist. It is freed before the item is converted,
            // so the error return below cannot leak it.
            std::free(key);
            auto converted = convert(item, depth + 1);
            if (!converted)
                return converted;
            // Different malformed keys can become the same text once repaired; the later entry
            // then replaces the earlier one.
            entries.insert_or_assign(std::move(keyString), std::move(*converted));
        }
        return Value(std::move(entries));
    }
    case PLIST_UID:
        return Error {
            "the property list holds a keyed-archive reference (UID), which has no Value form"
        };
    default:
        return Error { "the property list holds a node of unknown type" };
    }
}

// Text is made valid UTF-8 first: libplist converts it to UTF-16 for binary output and
// mangles malformed sequences on the way, writing a file it then cannot read.
Result<plist_t> build(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return Error { "a property list cannot hold null" };
    case Value::Type::Boolean:
        return plist_new_bool(*value.asBool() ? 1 : 0);
    case Value::Type::Integer:
        // Negative numbers travel as their unsigned bit pattern: -1 is stored as 2^64 - 1, and the
        // cast in convert turns it back into -1.
        return plist_new_uint(static_cast<std::uint64_t>(*value.asInteger()));
    case Value::Type::Real:
        return plist_new_real(*value.asReal());
    case Value::Type::String: {
        const std::string& text = *value.asStringPointer();
        // The repaired string is a temporary that lives until the end of this full expression,
        // long enough for libplist to take its own copy.
        return plist_new_string(isValidUtf8(text) ? text.c_str() : toValidUtf8(text).c_str());
    }
    case Value::Type::Data: {
        const Data& bytes = *value.asData();
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case Value::Type::Array: {
        // The PlistNode owns the half-built array, so a failing child frees it along with the
        // items already appended. Appending passes each child's ownership to the array, and
        // release() hands the finished tree to the caller as a bare pointer.
        PlistNode array(plist_new_array());
        for (const Value& item : *value.asArray()) {
            auto child = build(item);
            if (!child)
                return child;
            plist_array_append_item(array.get(), *child);
        }
        return array.release();
    }
    case Value::Type::Dictionary: {
        PlistNode dictionary(plist_new_dict());
        for (const auto& [key, item] : *value.asDictionary()) {
            auto child = build(item);
            if (!child)
                return child;
            plist_dict_set_item(dictionary.get(),
                isValidUtf8(key) ? key.c_str() : toValidUtf8(key).c_str(), *child);
        }
        return dictionary.release();
    }
    }
    return Error { "unknown value type" };
}

} // namespace

// Borrows the node: the caller still has to free it, and may do so at once, since the Value holds
// copies.
Result<Value> fromPlistNode(plist_t node)
{
    if (node == nullptr)
        return Error { "there is no property list" };
    return convert(node, 0);
}

Result<PlistNode> toPlistNode(const Value& value)
{
    auto node = build(value);
    if (!node)
        return node.error();
    // From here the PlistNode owns the bare tree that build returned.
    return PlistNode(*node);
}

Result<Value> readPropertyList(std::span<const std::uint8_t> bytes)
{
    auto node = PlistNode::parse(bytes);
    if (!node)
        return node.error();
    // The tree is freed when this function returns, after convert has copied everything out of it.
    return fromPlistNode(node->get());
}

Result<Value> readPropertyList(std::string_view bytes)
{
    return readPropertyList(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Only the root's type is compared, after a full read; a parse error is passed on unchanged.
Result<Value> readPropertyList(std::span<const std::uint8_t> bytes, Value::Type requiredRoot)
{
    auto value = readPropertyList(bytes);
    if (value && value->type() != requiredRoot)
        return Error { std::string("the property list's root is ") + Value::typeName(value->type())
            + ", not " + Value::typeName(requiredRoot) };
    return value;
}

Result<Value> readPropertyListFile(
    const std::filesystem::path& path, std::optional<Value::Type> requiredRoot)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Error { "cannot open " + path.string() };
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. An empty file gives empty bytes, which PlistNode::parse refuses.
    Data bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return Error { "cannot read " + path.string() };
    auto value = requiredRoot ? readPropertyList(bytes, *requiredRoot) : readPropertyList(bytes);
    if (!value)
        return Error { path.string() + ": " + value.error().message };
    return value;
}

// A null at any level fails in build, before any bytes exist. The read-back costs a full parse and
// conversion per write, and its Value is discarded: it shows that the bytes are readable, without
// comparing them with the input.
Result<Data> writePropertyList(const Value& value, Format format)
{
    auto node = toPlistNode(value);
    if (!node)
        return node.error();
    auto bytes = node->serialize(format);
    if (!bytes)
        return bytes;
    // Bytes no reader would take (nesting deeper than they read, a list larger than they read)
    // are refused here, before any writer puts them in a file nobody could open again.
    if (auto readBack = readPropertyList(*bytes); !readBack)
        return Error { "the property list could not be read back: " + readBack.error().message };
    return bytes;
}

} // namespace foundation

#include "foundation/KeyedArchive.h"

#include "foundation/PlistNode.h"
#include "foundation/Utf8.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Index
//   Class kinds      the Foundation classes an archive of a settings value may hold
//   Reading nodes    leaf values, references and linear array walks over a libplist tree
//   Decoding         Decoder, decodeArchive()
//   Encoding         Encoder: a libplist tree, written with plist_to_bin
//
// libplist's parsed containers have no index: plist_array_get_item(n) and plist_dict_get_item
// walk the children from the first. The decoder therefore walks arrays with ArrayWalker and
// looks keys up only in the small dictionaries of single archived objects.

namespace foundation {

namespace {

constexpr std::uint64_t archiveVersion = 100000;

// The classes an archive of a settings value holds, and how each is stored.
enum class ClassKind : std::int8_t {
    NotYetKnown,
    Array,
    Dictionary,
    String,
    Data,
    Null,
    Unsupported
};

ClassKind classKindNamed(std::string_view name)
{
    if (name == "NSArray" || name == "NSMutableArray" || name == "NSSet" || name == "NSMutableSet"
        || name == "NSOrderedSet" || name == "NSMutableOrderedSet")
        return ClassKind::Array;
    if (name == "NSDictionary" || name == "NSMutableDictionary")
        return ClassKind::Dictionary;
    if (name == "NSString" || name == "NSMutableString")
        return ClassKind::String;
    if (name == "NSData" || name == "NSMutableData")
        return ClassKind::Data;
    if (name == "NSNull")
        return ClassKind::Null;
    return ClassKind::Unsupported;
}

// ---------------------------------------------------------------------------------------------
// Reading nodes
//
// Leaves are read through libplist's pointers into its own storage (plist_get_string_ptr,
// plist_get_data_ptr), which copy nothing; only the Value made from them copies.

std::string_view stringOf(plist_t node)
{
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text != nullptr ? std::string_view(text, length) : std::string_view();
}

// Text from outside, as valid UTF-8.
std::string textOf(plist_t node)
{
    const std::string_view text = stringOf(node);
    return isValidUtf8(text) ? std::string(text) : toValidUtf8(text);
}

Data dataOf(plist_t node)
{
    std::uint64_t length = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
    return bytes != nullptr ? Data(bytes, bytes + length) : Data();
}

// A UID node, or {"CF$UID": n} as XML archives write it (libplist reads that as a dictionary).
std::optional<std::uint64_t> uidOf(plist_t node)
{
    std::uint64_t value = 0;
    switch (plist_get_node_type(node)) {
    case PLIST_UID:
        plist_get_uid_val(node, &value);
        return value;
    case PLIST_DICT: {
        plist_t number
            = plist_dict_get_size(node) == 1 ? plist_dict_get_item(node, "CF$UID") : nullptr;
        if (number == nullptr || plist_get_node_type(number) != PLIST_UINT)
            return std::nullopt;
        plist_get_uint_val(number, &value);
        return value;
    }
    default:
        return std::nullopt;
    }
}

// A dictionary's member, or null when it is absent or `node` is no dictionary.
plist_t memberOf(plist_t node, const char* key)
{
    return plist_get_node_type(node) == PLIST_DICT ? plist_dict_get_item(node, key) : nullptr;
}

// Walks a libplist array in linear time. Short arrays (most of an archive's: the members of one
// record) are read by index, which walks a few links; longer ones with libplist's iterator,
// which costs an allocation.
class ArrayWalker {
public:
    explicit ArrayWalker(plist_t array)
        : m_array(array)
        , m_size(plist_array_get_size(array))
    {
        if (m_size > shortArray)
            plist_array_new_iter(array, &m_iterator);
    }
    ~ArrayWalker() { std::free(m_iterator); }
    ArrayWalker(const ArrayWalker&) = delete;
    ArrayWalker& operator=(const ArrayWalker&) = delete;

    std::uint32_t remaining() const { return m_size - m_next; }
    plist_t next()
    {
        if (m_next == m_size)
            return nullptr;
        plist_t item = nullptr;
        if (m_iterator != nullptr)
            plist_array_next_item(m_array, m_iterator, &item);
        else
            item = plist_array_get_item(m_array, m_next);
        ++m_next;
        return item;
    }

private:
    static constexpr std::uint32_t shortArray = 8;

    plist_t m_array;
    plist_array_iter m_iterator { nullptr };
    std::uint32_t m_size;
    std::uint32_t m_next { 0 };
};

// ---------------------------------------------------------------------------------------------
// Decoding
//
// Binary and XML archives alike are parsed by libplist (after PlistNode::parse's checks of the
// bytes) and decoded from its tree: the archive's $objects are indexed once, then UIDs are
// followed from $top, each archived object read by its class.

class Decoder {
public:
    Decoder(plist_t objects, std::size_t archiveSize)
    {
        ArrayWalker elements(objects);
        m_objects.reserve(elements.remaining());
        while (elements.remaining() > 0)
            m_objects.push_back(Slot { elements.next() });
        // Every reference costs the archive at least a byte, so a value many times larger than
        // the archive can only come from objects shared over and over.
        m_nodeBudget = static_cast<std::uint64_t>(archiveSize) * 8 + 4096;
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    const std::string& error() const { return m_error; }

    // Decodes what a reference (a UID) points at.
    bool decodeReference(plist_t reference, int depth, Value& out)
    {
        std::uint64_t index = 0;
        return indexOf(reference, index) && decodeObject(index, depth, out);
    }

private:
    struct Slot {
        plist_t node {};
        bool onPath { false }; // being decoded: meeting it again is a cycle
        ClassKind kind { ClassKind::NotYetKnown }; // when this object is a class description
    };

    bool fail(std::string message)
    {
        if (m_error.empty())
            m_error = std::move(message);
        return false;
    }

    bool countNode()
    {
        return ++m_nodesMade <= m_nodeBudget
            || fail("the archive shares objects so often that its value would be unbounded");
    }

    bool indexOf(plist_t reference, std::uint64_t& index)
    {
        auto uid = uidOf(reference);
        if (!uid)
            return fail("the archive has a plain value where a reference (UID) belongs");
        if (*uid >= m_objects.size())
            return fail("the archive refers to object " + std::to_string(*uid) + " of "
                + std::to_string(m_objects.size()));
        index = *uid;
        return true;
    }

    bool decodeObject(std::uint64_t index, int depth, Value& out)
    {
        if (depth > PlistNode::maxDepth)
            return fail(
                "the archive nests deeper than " + std::to_string(PlistNode::maxDepth) + " levels");
        if (!countNode())
            return false;
        if (index == 0) {
            out = Value(); // "$null": nil
            return true;
        }
        const plist_t node = m_objects[index].node;
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            out = Value(textOf(node));
            return true;
        case PLIST_BOOLEAN: {
            std::uint8_t boolean = 0;
            plist_get_bool_val(node, &boolean);
            out = Value(boolean != 0);
            return true;
        }
        case PLIST_UINT: {
            std::uint64_t integer = 0;
            plist_get_uint_val(node, &integer);
            // The bits of a signed integer: PlistNode::parse has refused any beyond its range.
            out = Value(static_cast<std::int64_t>(integer));
            return true;
        }
        case PLIST_REAL: {
            double real = 0;
            plist_get_real_val(node, &real);
            out = Value(real);
            return true;
        }
        case PLIST_DATA:
            out = Value::data(dataOf(node));
            return true;
        case PLIST_DICT:
            break;
        default:
            return fail("object " + std::to_string(index)
                + " of the archive is neither a plain value nor an object");
        }

        if (m_objects[index].onPath)
            return fail(
                "the archive has a reference cycle through object " + std::to_string(index));
        const ClassKind kind = classOf(node, index);
        m_objects[index].onPath = true;
        bool decoded = false;
        switch (kind) {
        case ClassKind::Array:
            decoded = decodeArray(node, index, depth, out);
            break;
        case ClassKind::Dictionary:
            decoded = decodeDictionary(node, index, depth, out);
            break;
        case ClassKind::String:
            decoded = decodeString(node, index, out);
            break;
        case ClassKind::Data: {
            plist_t bytes = plist_dict_get_item(node, "NS.data");
            decoded = bytes != nullptr && plist_get_node_type(bytes) == PLIST_DATA;
            if (decoded)
                out = Value::data(dataOf(bytes));
            else
                fail("data object " + std::to_string(index) + " has no NS.data");
            break;
        }
        case ClassKind::Null:
            out = Value();
            decoded = true;
            break;
        case ClassKind::NotYetKnown:
        case ClassKind::Unsupported:
            break; // classOf() has said why
        }
        m_objects[index].onPath = false;
        return decoded;
    }

    // The kind of an archived object (a dictionary), from its "$class" description (looked at
    // once per class).
    ClassKind classOf(plist_t object, std::uint64_t index)
    {
        std::uint64_t classIndex = 0;
        plist_t reference = plist_dict_get_item(object, "$class");
        if (reference == nullptr) {
            fail("object " + std::to_string(index) + " of the archive has no $class");
            return ClassKind::Unsupported;
        }
        if (!indexOf(reference, classIndex))
            return ClassKind::Unsupported;
        ClassKind& kind = m_objects[classIndex].kind;
        if (kind == ClassKind::NotYetKnown)
            kind = describeClass(classIndex);
        if (kind == ClassKind::Unsupported)
            fail(unsupportedClassMessage(classIndex));
        return kind;
    }

    std::optional<std::string> className(std::uint64_t classIndex) const
    {
        plist_t name = memberOf(m_objects[classIndex].node, "$classname");
        if (name == nullptr || plist_get_node_type(name) != PLIST_STRING)
            return std::nullopt;
        return textOf(name);
    }

    ClassKind describeClass(std::uint64_t classIndex)
    {
        auto name = className(classIndex);
        if (!name)
            return ClassKind::Unsupported;
        ClassKind kind = classKindNamed(*name);
        if (kind != ClassKind::Unsupported)
            return kind;
        // A private subclass still names its public ancestors in "$classes".
        plist_t ancestors = memberOf(m_objects[classIndex].node, "$classes");
        if (ancestors == nullptr || plist_get_node_type(ancestors) != PLIST_ARRAY)
            return ClassKind::Unsupported;
        ArrayWalker elements(ancestors);
        while (elements.remaining() > 0) {
            const plist_t ancestor = elements.next();
            if (plist_get_node_type(ancestor) != PLIST_STRING)
                continue;
            kind = classKindNamed(stringOf(ancestor));
            if (kind != ClassKind::Unsupported)
                return kind;
        }
        return ClassKind::Unsupported;
    }

    std::string unsupportedClassMessage(std::uint64_t classIndex) const
    {
        auto name = className(classIndex);
        if (!name)
            return "the archive has a malformed class description (object "
                + std::to_string(classIndex) + ")";
        return "the archive holds an object of class " + *name
            + ", which is not a string, number, boolean, data, null, array or dictionary";
    }

    plist_t arrayMember(plist_t object, const char* key, std::uint64_t index)
    {
        plist_t array = plist_dict_get_item(object, key);
        if (array == nullptr || plist_get_node_type(array) != PLIST_ARRAY) {
            fail("object " + std::to_string(index) + " of the archive has no " + key + " array");
            return nullptr;
        }
        return array;
    }

    bool decodeArray(plist_t object, std::uint64_t index, int depth, Value& out)
    {
        plist_t members = arrayMember(object, "NS.objects", index);
        if (members == nullptr)
            return false;
        ArrayWalker elements(members);
        Array items;
        items.reserve(elements.remaining());
        while (elements.remaining() > 0) {
            items.emplace_back();
            if (!decodeReference(elements.next(), depth + 1, items.back()))
                return false;
        }
        out = Value(std::move(items));
        return true;
    }

    bool decodeDictionary(plist_t object, std::uint64_t index, int depth, Value& out)
    {
        plist_t keys = arrayMember(object, "NS.keys", index);
        plist_t values = keys != nullptr ? arrayMember(object, "NS.objects", index) : nullptr;
        if (values == nullptr)
            return false;
        ArrayWalker keyElements(keys);
        ArrayWalker valueElements(values);
        if (keyElements.remaining() != valueElements.remaining())
            return fail("dictionary object " + std::to_string(index) + " has "
                + std::to_string(keyElements.remaining()) + " keys but "
                + std::to_string(valueElements.remaining()) + " values");
        Dictionary entries;
        std::string key;
        while (keyElements.remaining() > 0) {
            const plist_t keyReference = keyElements.next();
            const plist_t valueReference = valueElements.next();
            if (!decodeKey(keyReference, key))
                return false;
            // Keys usually arrive sorted (ours always do): a hint at the end makes that linear.
            // A repeated key keeps the last value, as setObject:forKey: would.
            Value& slot = entries.try_emplace(entries.end(), std::move(key))->second;
            if (!decodeReference(valueReference, depth + 1, slot))
                return false;
        }
        out = Value(std::move(entries));
        return true;
    }

    bool decodeKey(plist_t reference, std::string& key)
    {
        std::uint64_t index = 0;
        if (!indexOf(reference, index) || !countNode())
            return false;
        const plist_t node = m_objects[index].node;
        const plist_type type = index != 0 ? plist_get_node_type(node) : PLIST_NONE;
        if (type == PLIST_STRING) {
            key = textOf(node);
            return true;
        }
        if (type == PLIST_DICT && classOf(node, index) == ClassKind::String) {
            Value text;
            if (!decodeString(node, index, text))
                return false;
            key = *text.asStringPointer();
            return true;
        }
        return fail("a dictionary key of the archive (object " + std::to_string(index)
            + ") is not a string");
    }

    // NSString / NSMutableString objects keep their text in "NS.string" (or as UTF-8 "NS.bytes").
    bool decodeString(plist_t object, std::uint64_t index, Value& out)
    {
        plist_t text = plist_dict_get_item(object, "NS.string");
        if (text != nullptr && plist_get_node_type(text) == PLIST_STRING) {
            out = Value(textOf(text));
            return true;
        }
        plist_t bytes = plist_dict_get_item(object, "NS.bytes");
        if (bytes != nullptr && plist_get_node_type(bytes) == PLIST_DATA) {
            out = Value(toValidUtf8(stringOfData(bytes)));
            return true;
        }
        return fail("string object " + std::to_string(index) + " of the archive has no NS.string");
    }

    static std::string_view stringOfData(plist_t node)
    {
        std::uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return bytes != nullptr ? std::string_view(bytes, length) : std::string_view();
    }

    // The archive's $objects, indexed by UID: this decode's own, so decodes never share state
    // (one per thread, or one inside another, are independent).
    std::vector<Slot> m_objects;
    std::uint64_t m_nodeBudget { 0 };
    std::uint64_t m_nodesMade { 0 };
    std::string m_error;
};

// The checks and the walk, from the archive's root dictionary.
Result<Value> decodeArchive(plist_t root, std::string_view topKey, std::size_t archiveSize)
{
    if (plist_get_node_type(root) != PLIST_DICT)
        return Error { "not a keyed archive: the property list's root is not a dictionary" };
    plist_t objects = plist_dict_get_item(root, "$objects");
    if (objects == nullptr || plist_get_node_type(objects) != PLIST_ARRAY
        || plist_array_get_size(objects) == 0)
        return Error { "not a keyed archive: it has no $objects" };
    plist_t top = plist_dict_get_item(root, "$top");
    if (top == nullptr || plist_get_node_type(top) != PLIST_DICT)
        return Error { "not a keyed archive: it has no $top" };
    plist_t reference = plist_dict_get_item(top, std::string(topKey).c_str());
    if (reference == nullptr)
        return Error { "the keyed archive's $top has no \"" + std::string(topKey) + "\"" };

    Decoder decoder(objects, archiveSize);
    Value value;
    if (!decoder.decodeReference(reference, 0, value))
        return Error { decoder.error() };
    return value;
}

// ---------------------------------------------------------------------------------------------
// Encoding
//
// The archive is built as a libplist tree and written by plist_to_bin. $objects is filled in
// the phone archiver's order (a container's UID comes before its members'), so each container
// reserves its slot, encodes its members, then sets its object.
//
// libplist's writer stores equal strings, numbers and UIDs once by itself; equal data it merges
// only when the two nodes happen to land in the same bucket of its pointer-hashed table, which
// varies with where they sit in memory. The encoder therefore shares equal data (like equal
// strings and numbers) itself, so the tree holds no two equal data nodes and the same value
// always gives the same bytes. A boolean, an integer, a real and a UID are different node
// types, which libplist's writer never merges.

class Encoder {
public:
    Encoder() { m_objects.emplace_back(plist_new_string("$null")); }

    // The UID of a value, encoding it (and what it holds) on first sight.
    std::uint64_t encode(const Value& value, bool isRoot)
    {
        switch (value.type()) {
        case Value::Type::Null:
            return isRoot ? 0 : nullObject();
        case Value::Type::Boolean: {
            const bool boolean = *value.asBool();
            std::uint64_t& uid = boolean ? m_true : m_false;
            if (uid == 0)
                uid = add(plist_new_bool(boolean ? 1 : 0));
            return uid;
        }
        case Value::Type::Integer: {
            const std::int64_t integer = *value.asInteger();
            auto [it, inserted] = m_integers.try_emplace(integer, 0);
            if (inserted)
                it->second = add(plist_new_uint(static_cast<std::uint64_t>(integer)));
            return it->second;
        }
        case Value::Type::Real: {
            const double real = *value.asReal();
            auto [it, inserted] = m_reals.try_emplace(std::bit_cast<std::uint64_t>(real), 0);
            if (inserted)
                it->second = add(plist_new_real(real));
            return it->second;
        }
        case Value::Type::String:
            return string(*value.asStringPointer());
        case Value::Type::Data: {
            const Data& bytes = *value.asData();
            const std::string_view key(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            auto [it, inserted] = m_data.try_emplace(key, 0);
            if (inserted)
                it->second = add(plist_new_data(key.data(), key.size()));
            return it->second;
        }
        case Value::Type::Array: {
            const std::uint64_t uid = reserve();
            PlistNode members(plist_new_array());
            for (const Value& item : *value.asArray())
                plist_array_append_item(members.get(), plist_new_uid(encode(item, false)));
            setObject(uid, nullptr, members.release(), classUid(NSArray));
            return uid;
        }
        case Value::Type::Dictionary: {
            const std::uint64_t uid = reserve();
            const Dictionary& entries = *value.asDictionary();
            PlistNode keys(plist_new_array());
            PlistNode members(plist_new_array());
            // As the phone's archiver: every key first, then every value.
            for (const auto& entry : entries)
                plist_array_append_item(keys.get(), plist_new_uid(string(entry.first)));
            for (const auto& entry : entries)
                plist_array_append_item(members.get(), plist_new_uid(encode(entry.second, false)));
            setObject(uid, keys.release(), members.release(),
                classUid(isRoot ? NSMutableDictionary : NSDictionary));
            return uid;
        }
        }
        return 0;
    }

    Data finish(std::string_view topKey, std::uint64_t rootUid)
    {
        PlistNode archive(plist_new_dict());
        plist_dict_set_item(archive.get(), "$version", plist_new_uint(archiveVersion));
        plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, carriable(topKey).c_str(), plist_new_uid(rootUid));
        plist_dict_set_item(archive.get(), "$top", top);
        plist_t objects = plist_new_array();
        plist_dict_set_item(archive.get(), "$objects", objects);
        for (PlistNode& object : m_objects)
            plist_array_append_item(objects, object.release());
        auto bytes = archive.serialize(Format::Binary);
        // libplist 2.2's writer fails only when it cannot allocate.
        if (!bytes)
            throw std::bad_alloc();
        return std::move(*bytes);
    }

private:
    enum ClassName { NSMutableDictionary, NSDictionary, NSArray, NSNull, ClassCount };

    // libplist holds text as a C string in UTF-8 and writes it converted to UTF-16: it would cut
    // the text at a NUL and mangle malformed UTF-8 into a file it then cannot read. Such text is
    // written with U+FFFD in place of each NUL and each malformed sequence.
    static bool isCarriable(std::string_view text)
    {
        return text.find('\0') == std::string_view::npos && isValidUtf8(text);
    }
    static std::string carriable(std::string_view text)
    {
        std::string valid = isValidUtf8(text) ? std::string(text) : toValidUtf8(text);
        std::string out;
        out.reserve(valid.size());
        for (char c : valid) {
            if (c == '\0')
                out += "\xef\xbf\xbd";
            else
                out += c;
        }
        return out;
    }

    std::uint64_t add(plist_t node)
    {
        m_objects.emplace_back(node);
        return m_objects.size() - 1;
    }
    std::uint64_t reserve()
    {
        m_objects.emplace_back();
        return m_objects.size() - 1;
    }

    std::uint64_t string(const std::string& text)
    {
        auto [it, inserted] = m_strings.try_emplace(std::string_view(text), 0);
        if (inserted)
            it->second
                = add(plist_new_string(isCarriable(text) ? text.c_str() : carriable(text).c_str()));
        return it->second;
    }

    // Fills in a reserved container object: {"NS.keys": [...], "NS.objects": [...], "$class": UID};
    // takes the two arrays.
    void setObject(std::uint64_t uid, plist_t keys, plist_t members, std::uint64_t classUid)
    {
        plist_t object = plist_new_dict();
        if (keys != nullptr)
            plist_dict_set_item(object, "NS.keys", keys);
        plist_dict_set_item(object, "NS.objects", members);
        plist_dict_set_item(object, "$class", plist_new_uid(classUid));
        m_objects[uid].reset(object);
    }

    std::uint64_t nullObject()
    {
        if (m_null == 0) {
            plist_t object = plist_new_dict();
            const std::uint64_t uid = add(object);
            plist_dict_set_item(object, "$class", plist_new_uid(classUid(NSNull)));
            m_null = uid;
        }
        return m_null;
    }

    std::uint64_t classUid(ClassName name)
    {
        static constexpr std::array<std::array<const char*, 3>, ClassCount> chains { {
            { "NSMutableDictionary", "NSDictionary", "NSObject" },
            { "NSDictionary", "NSObject", nullptr },
            { "NSArray", "NSObject", nullptr },
            { "NSNull", "NSObject", nullptr },
        } };
        std::uint64_t& uid = m_classUids[name];
        if (uid == 0) {
            plist_t description = plist_new_dict();
            uid = add(description);
            plist_dict_set_item(description, "$classname", plist_new_string(chains[name][0]));
            plist_t classes = plist_new_array();
            plist_dict_set_item(description, "$classes", classes);
            for (const char* ancestor : chains[name])
                if (ancestor != nullptr)
                    plist_array_append_item(classes, plist_new_string(ancestor));
        }
        return uid;
    }

    // $objects: the node of each UID, owned here until finish() hands them to the archive.
    std::vector<PlistNode> m_objects;
    std::unordered_map<std::string_view, std::uint64_t> m_strings;
    std::unordered_map<std::string_view, std::uint64_t> m_data; // by content
    std::unordered_map<std::int64_t, std::uint64_t> m_integers;
    std::unordered_map<std::uint64_t, std::uint64_t> m_reals; // by bit pattern
    std::uint64_t m_true { 0 };
    std::uint64_t m_false { 0 };
    std::uint64_t m_null { 0 };
    std::array<std::uint64_t, ClassCount> m_classUids {};
};

} // namespace

Data encodeKeyedArchive(const Value& value, std::string_view topKey)
{
    Encoder encoder;
    const std::uint64_t root = encoder.encode(value, true);
    return encoder.finish(topKey, root);
}

Result<Value> decodeKeyedArchive(std::span<const std::uint8_t> bytes, std::string_view topKey)
{
    auto archive = PlistNode::parse(bytes);
    if (!archive)
        return Error { "not a keyed archive: " + archive.error().message };
    return decodeArchive(archive->get(), topKey, bytes.size());
}

Result<Value> decodeKeyedArchive(std::string_view bytes, std::string_view topKey)
{
    return decodeKeyedArchive(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), topKey);
}

} // namespace foundation

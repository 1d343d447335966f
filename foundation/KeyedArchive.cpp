#include "foundation/KeyedArchive.h"

#include "foundation/PlistNode.h"

#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

// libplist's parsed containers have no index: plist_array_get_item(n) and plist_dict_get_item
// walk the children from the first. Everything here therefore walks arrays with iterators
// and looks keys up only in the small dictionaries of single archived objects.

namespace foundation {

namespace {

constexpr std::uint64_t archiveVersion = 100000;

// The classes an archive of a settings value holds, and how each is stored.
enum class ClassKind : std::int8_t { NotYetKnown, Array, Dictionary, String, Data, Null, Unsupported };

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

std::string_view stringOf(plist_t node)
{
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text != nullptr ? std::string_view(text, length) : std::string_view();
}

// Walks a libplist array with its iterator (the only walk that is linear).
class ArrayWalker {
public:
    explicit ArrayWalker(plist_t array)
        : m_array(array)
        , m_remaining(plist_array_get_size(array))
    {
        plist_array_new_iter(array, &m_iterator);
    }
    ~ArrayWalker() { std::free(m_iterator); }
    ArrayWalker(const ArrayWalker&) = delete;
    ArrayWalker& operator=(const ArrayWalker&) = delete;

    std::uint32_t remaining() const { return m_remaining; }
    plist_t next()
    {
        if (m_remaining == 0)
            return nullptr;
        --m_remaining;
        plist_t item = nullptr;
        plist_array_next_item(m_array, m_iterator, &item);
        return item;
    }

private:
    plist_t m_array;
    plist_array_iter m_iterator { nullptr };
    std::uint32_t m_remaining;
};

// ---------------------------------------------------------------------------------------------
// Decoding

class Decoder {
public:
    Decoder(plist_t objects, std::size_t archiveSize)
    {
        ArrayWalker walker(objects);
        m_objects.reserve(walker.remaining());
        while (plist_t object = walker.next())
            m_objects.push_back(object);
        m_onPath.assign(m_objects.size(), 0);
        m_classKinds.assign(m_objects.size(), ClassKind::NotYetKnown);
        // Every reference costs the archive at least a byte, so a value many times larger than
        // the archive can only come from objects shared over and over.
        m_nodeBudget = static_cast<std::uint64_t>(archiveSize) * 8 + 4096;
    }

    const std::string& error() const { return m_error; }

    // Decodes what a reference (a UID, or {"CF$UID": n} in an XML archive) points at.
    bool decodeReference(plist_t reference, int depth, Value& out)
    {
        std::uint64_t index = 0;
        return indexOf(reference, index) && decodeObject(index, depth, out);
    }

private:
    bool fail(std::string message)
    {
        if (m_error.empty())
            m_error = std::move(message);
        return false;
    }

    bool indexOf(plist_t reference, std::uint64_t& index)
    {
        if (reference == nullptr)
            return fail("the archive is missing a reference");
        switch (plist_get_node_type(reference)) {
        case PLIST_UID:
            plist_get_uid_val(reference, &index);
            break;
        case PLIST_DICT: {
            plist_t number = plist_dict_get_size(reference) == 1 ? plist_dict_get_item(reference, "CF$UID") : nullptr;
            if (number == nullptr || plist_get_node_type(number) != PLIST_UINT)
                return fail("the archive has a dictionary where a reference (UID) belongs");
            plist_get_uint_val(number, &index);
            break;
        }
        default:
            return fail("the archive has a plain value where a reference (UID) belongs");
        }
        if (index >= m_objects.size())
            return fail("the archive refers to object " + std::to_string(index) + " of "
                + std::to_string(m_objects.size()));
        return true;
    }

    bool decodeObject(std::uint64_t index, int depth, Value& out)
    {
        if (depth > PlistNode::maxDepth)
            return fail("the archive nests deeper than " + std::to_string(PlistNode::maxDepth) + " levels");
        if (++m_nodesMade > m_nodeBudget)
            return fail("the archive shares objects so often that its value would be unbounded");
        if (index == 0) {
            out = Value(); // "$null": nil
            return true;
        }
        plist_t node = m_objects[index];
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            out = Value(stringOf(node));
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
            out = dataOf(node);
            return true;
        case PLIST_DICT:
            break;
        default:
            return fail("object " + std::to_string(index) + " of the archive is neither a plain value nor an object");
        }

        if (m_onPath[index])
            return fail("the archive has a reference cycle through object " + std::to_string(index));
        ClassKind kind = classOf(node, index);
        m_onPath[index] = 1;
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
                out = dataOf(bytes);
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
        m_onPath[index] = 0;
        return decoded;
    }

    static Value dataOf(plist_t node)
    {
        std::uint64_t length = 0;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
        return Value::data(bytes != nullptr ? Data(bytes, bytes + length) : Data());
    }

    // The kind of an archived object, from its "$class" description (looked at once per class).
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
        ClassKind& kind = m_classKinds[classIndex];
        if (kind == ClassKind::NotYetKnown)
            kind = describeClass(classIndex);
        if (kind == ClassKind::Unsupported)
            fail(unsupportedClassMessage(classIndex));
        return kind;
    }

    ClassKind describeClass(std::uint64_t classIndex)
    {
        plist_t description = m_objects[classIndex];
        if (plist_get_node_type(description) != PLIST_DICT)
            return ClassKind::Unsupported;
        plist_t name = plist_dict_get_item(description, "$classname");
        if (name == nullptr || plist_get_node_type(name) != PLIST_STRING)
            return ClassKind::Unsupported;
        ClassKind kind = classKindNamed(stringOf(name));
        if (kind != ClassKind::Unsupported)
            return kind;
        // A private subclass still names its public ancestors in "$classes".
        plist_t ancestors = plist_dict_get_item(description, "$classes");
        if (ancestors == nullptr || plist_get_node_type(ancestors) != PLIST_ARRAY)
            return ClassKind::Unsupported;
        ArrayWalker walker(ancestors);
        while (plist_t ancestor = walker.next()) {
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
        plist_t description = m_objects[classIndex];
        plist_t name = plist_get_node_type(description) == PLIST_DICT ? plist_dict_get_item(description, "$classname") : nullptr;
        if (name == nullptr || plist_get_node_type(name) != PLIST_STRING)
            return "the archive has a malformed class description (object " + std::to_string(classIndex) + ")";
        return "the archive holds an object of class " + std::string(stringOf(name))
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
        ArrayWalker walker(members);
        Array items;
        items.reserve(walker.remaining());
        while (plist_t reference = walker.next()) {
            items.emplace_back();
            if (!decodeReference(reference, depth + 1, items.back()))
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
        ArrayWalker keyWalker(keys);
        ArrayWalker valueWalker(values);
        if (keyWalker.remaining() != valueWalker.remaining())
            return fail("dictionary object " + std::to_string(index) + " has " + std::to_string(keyWalker.remaining())
                + " keys but " + std::to_string(valueWalker.remaining()) + " values");
        Dictionary entries;
        std::string key;
        while (plist_t keyReference = keyWalker.next()) {
            plist_t valueReference = valueWalker.next();
            if (!decodeKey(keyReference, key))
                return false;
            Value& slot = entries[key];
            if (!decodeReference(valueReference, depth + 1, slot))
                return false;
        }
        out = Value(std::move(entries));
        return true;
    }

    bool decodeKey(plist_t reference, std::string& key)
    {
        std::uint64_t index = 0;
        if (!indexOf(reference, index))
            return false;
        if (++m_nodesMade > m_nodeBudget)
            return fail("the archive shares objects so often that its value would be unbounded");
        plist_t node = m_objects[index];
        if (index != 0 && plist_get_node_type(node) == PLIST_STRING) {
            key.assign(stringOf(node));
            return true;
        }
        if (index != 0 && plist_get_node_type(node) == PLIST_DICT && classOf(node, index) == ClassKind::String) {
            Value text;
            if (!decodeString(node, index, text))
                return false;
            key = *text.asStringPointer();
            return true;
        }
        return fail("a dictionary key of the archive (object " + std::to_string(index) + ") is not a string");
    }

    // NSString / NSMutableString objects keep their text in "NS.string" (or as UTF-8 "NS.bytes").
    bool decodeString(plist_t object, std::uint64_t index, Value& out)
    {
        plist_t text = plist_dict_get_item(object, "NS.string");
        if (text != nullptr && plist_get_node_type(text) == PLIST_STRING) {
            out = Value(stringOf(text));
            return true;
        }
        plist_t bytes = plist_dict_get_item(object, "NS.bytes");
        if (bytes != nullptr && plist_get_node_type(bytes) == PLIST_DATA) {
            std::uint64_t length = 0;
            const char* data = plist_get_data_ptr(bytes, &length);
            out = Value(std::string(data != nullptr ? data : "", data != nullptr ? length : 0));
            return true;
        }
        return fail("string object " + std::to_string(index) + " of the archive has no NS.string");
    }

    std::vector<plist_t> m_objects;
    std::vector<std::uint8_t> m_onPath;
    std::vector<ClassKind> m_classKinds;
    std::uint64_t m_nodeBudget { 0 };
    std::uint64_t m_nodesMade { 0 };
    std::string m_error;
};

// ---------------------------------------------------------------------------------------------
// Encoding

class Encoder {
public:
    Encoder() { m_objects.push_back(plist_new_string("$null")); }
    ~Encoder()
    {
        for (plist_t node : m_objects)
            if (node != nullptr)
                plist_free(node);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // The UID of a value, encoding it (and what it holds) on first sight.
    std::uint64_t encode(const Value& value, bool isRoot)
    {
        switch (value.type()) {
        case Value::Type::Null:
            return isRoot ? 0 : nullObject();
        case Value::Type::Boolean: {
            bool boolean = *value.asBool();
            std::uint64_t& uid = boolean ? m_true : m_false;
            if (uid == 0)
                uid = add(plist_new_bool(boolean ? 1 : 0));
            return uid;
        }
        case Value::Type::Integer: {
            auto [it, inserted] = m_integers.try_emplace(*value.asInteger(), 0);
            if (inserted)
                it->second = add(plist_new_uint(static_cast<std::uint64_t>(*value.asInteger())));
            return it->second;
        }
        case Value::Type::Real: {
            double real = *value.asReal();
            auto [it, inserted] = m_reals.try_emplace(std::bit_cast<std::uint64_t>(real), 0);
            if (inserted)
                it->second = add(plist_new_real(real));
            return it->second;
        }
        case Value::Type::String:
            return string(*value.asStringPointer());
        case Value::Type::Data: {
            const Data& bytes = *value.asData();
            return add(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        case Value::Type::Array: {
            const std::uint64_t uid = reserve();
            const Array& items = *value.asArray();
            std::vector<std::uint64_t> members;
            members.reserve(items.size());
            for (const Value& item : items)
                members.push_back(encode(item, false));
            plist_t object = plist_new_dict();
            plist_dict_set_item(object, "NS.objects", uidArray(members));
            plist_dict_set_item(object, "$class", plist_new_uid(classUid(NSArray)));
            m_objects[uid] = object;
            return uid;
        }
        case Value::Type::Dictionary: {
            const std::uint64_t uid = reserve();
            const Dictionary& entries = *value.asDictionary();
            std::vector<std::uint64_t> keys;
            std::vector<std::uint64_t> members;
            keys.reserve(entries.size());
            members.reserve(entries.size());
            // As the phone's archiver: every key first, then every value.
            for (const auto& entry : entries)
                keys.push_back(string(entry.first));
            for (const auto& entry : entries)
                members.push_back(encode(entry.second, false));
            plist_t object = plist_new_dict();
            plist_dict_set_item(object, "NS.keys", uidArray(keys));
            plist_dict_set_item(object, "NS.objects", uidArray(members));
            plist_dict_set_item(object, "$class", plist_new_uid(classUid(isRoot ? NSMutableDictionary : NSDictionary)));
            m_objects[uid] = object;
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
        plist_dict_set_item(top, std::string(topKey).c_str(), plist_new_uid(rootUid));
        plist_dict_set_item(archive.get(), "$top", top);
        plist_t objects = plist_new_array();
        for (plist_t& node : m_objects) {
            plist_array_append_item(objects, node);
            node = nullptr; // owned by the archive now
        }
        plist_dict_set_item(archive.get(), "$objects", objects);
        auto bytes = archive.serialize(Format::Binary);
        return bytes ? std::move(*bytes) : Data();
    }

private:
    enum ClassName { NSMutableDictionary, NSDictionary, NSArray, NSNull, ClassCount };

    std::uint64_t add(plist_t node)
    {
        m_objects.push_back(node);
        return m_objects.size() - 1;
    }
    std::uint64_t reserve() { return add(nullptr); }

    std::uint64_t string(const std::string& text)
    {
        auto [it, inserted] = m_strings.try_emplace(std::string_view(text), 0);
        if (inserted)
            it->second = add(plist_new_string(text.c_str()));
        return it->second;
    }

    std::uint64_t nullObject()
    {
        if (m_null == 0) {
            const std::uint64_t uid = reserve();
            plist_t object = plist_new_dict();
            plist_dict_set_item(object, "$class", plist_new_uid(classUid(NSNull)));
            m_objects[uid] = object;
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
            plist_dict_set_item(description, "$classname", plist_new_string(chains[name][0]));
            plist_t classes = plist_new_array();
            for (const char* ancestor : chains[name])
                if (ancestor != nullptr)
                    plist_array_append_item(classes, plist_new_string(ancestor));
            plist_dict_set_item(description, "$classes", classes);
            uid = add(description);
        }
        return uid;
    }

    static plist_t uidArray(const std::vector<std::uint64_t>& uids)
    {
        plist_t array = plist_new_array();
        for (std::uint64_t uid : uids)
            plist_array_append_item(array, plist_new_uid(uid));
        return array;
    }

    std::vector<plist_t> m_objects;
    std::unordered_map<std::string_view, std::uint64_t> m_strings;
    std::unordered_map<std::int64_t, std::uint64_t> m_integers;
    std::unordered_map<std::uint64_t, std::uint64_t> m_reals;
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
    plist_t root = archive->get();
    if (plist_get_node_type(root) != PLIST_DICT)
        return Error { "not a keyed archive: the property list's root is not a dictionary" };
    plist_t objects = plist_dict_get_item(root, "$objects");
    if (objects == nullptr || plist_get_node_type(objects) != PLIST_ARRAY || plist_array_get_size(objects) == 0)
        return Error { "not a keyed archive: it has no $objects" };
    plist_t top = plist_dict_get_item(root, "$top");
    if (top == nullptr || plist_get_node_type(top) != PLIST_DICT)
        return Error { "not a keyed archive: it has no $top" };
    plist_t reference = plist_dict_get_item(top, std::string(topKey).c_str());
    if (reference == nullptr)
        return Error { "the keyed archive's $top has no \"" + std::string(topKey) + "\"" };

    Decoder decoder(objects, bytes.size());
    Value value;
    if (!decoder.decodeReference(reference, 0, value))
        return Error { decoder.error() };
    return value;
}

Result<Value> decodeKeyedArchive(std::string_view bytes, std::string_view topKey)
{
    return decodeKeyedArchive(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), topKey);
}

} // namespace foundation

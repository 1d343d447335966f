#include "foundation/KeyedArchive.h"

#include "foundation/BinaryPlist.h"
#include "foundation/BinaryPlistWriter.h"
#include "foundation/PlistNode.h"
#include "foundation/Utf8.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Index
//   Class kinds      the Foundation classes an archive of a settings value may hold
//   ArrayWalker      linear walks over libplist arrays
//   Decoding         BinarySource, PlistSource, Decoder<Source>, decodeArchive()
//   Encoding         Encoder, straight into a BinaryPlistWriter
//
// libplist's parsed containers have no index: plist_array_get_item(n) and plist_dict_get_item
// walk the children from the first. The libplist paths here therefore walk arrays with
// ArrayWalker and look keys up only in the small dictionaries of single archived objects.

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

std::string_view stringOf(plist_t node)
{
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text != nullptr ? std::string_view(text, length) : std::string_view();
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
// One decoder, over two sources of property-list nodes: a binary archive is read in place
// through BinaryPlist (no tree is built: the settings file is read on every access), an XML
// archive through libplist's tree. A source answers what a node is, a dictionary's member by
// key, an array's elements, and leaf values.

enum class NodeType { String, Integer, Real, Boolean, Data, Array, Dictionary, Other };

class BinarySource {
public:
    using Node = std::uint64_t; // object number

    explicit BinarySource(const BinaryPlist& plist)
        : m_plist(plist)
    {
    }

    class Elements {
    public:
        Elements(const BinaryPlist& plist, BinaryPlist::Object array)
            : m_plist(plist)
            , m_array(array)
        {
        }
        std::uint64_t remaining() const { return m_array.count - m_next; }
        Node next() { return m_plist.reference(m_array, m_next++); }

    private:
        const BinaryPlist& m_plist;
        BinaryPlist::Object m_array;
        std::uint64_t m_next { 0 };
    };

    Node root() const { return m_plist.topObject(); }

    NodeType type(Node node) const
    {
        switch (m_plist.object(node).kind) {
        case BinaryPlist::Kind::AsciiString:
        case BinaryPlist::Kind::Utf16String:
            return NodeType::String;
        case BinaryPlist::Kind::Integer:
            return NodeType::Integer;
        case BinaryPlist::Kind::Real:
            return NodeType::Real;
        case BinaryPlist::Kind::Boolean:
            return NodeType::Boolean;
        case BinaryPlist::Kind::Data:
            return NodeType::Data;
        case BinaryPlist::Kind::Array:
            return NodeType::Array;
        case BinaryPlist::Kind::Dictionary:
            return NodeType::Dictionary;
        default:
            return NodeType::Other;
        }
    }

    std::optional<std::uint64_t> uid(Node node) const
    {
        const auto object = m_plist.object(node);
        if (object.kind != BinaryPlist::Kind::Uid)
            return std::nullopt;
        return m_plist.uid(object);
    }

    std::optional<Node> member(Node dictionary, std::string_view key) const
    {
        const auto object = m_plist.object(dictionary);
        if (object.kind != BinaryPlist::Kind::Dictionary)
            return std::nullopt;
        for (std::uint64_t i = 0; i < object.count; ++i) {
            if (m_plist.textEquals(m_plist.object(m_plist.reference(object, i)), key))
                return m_plist.reference(object, object.count + i);
        }
        return std::nullopt;
    }

    // Only for a node of type Array.
    Elements elements(Node array) const { return Elements(m_plist, m_plist.object(array)); }

    std::string text(Node node) const { return m_plist.text(m_plist.object(node)); }
    std::uint64_t integer(Node node) const { return m_plist.integer(m_plist.object(node)); }
    double real(Node node) const { return m_plist.real(m_plist.object(node)); }
    bool boolean(Node node) const { return m_plist.boolean(m_plist.object(node)); }
    Data data(Node node) const
    {
        auto bytes = m_plist.payload(m_plist.object(node));
        return Data(bytes.begin(), bytes.end());
    }

private:
    const BinaryPlist& m_plist;
};

class PlistSource {
public:
    using Node = plist_t;

    using Elements = ArrayWalker;

    NodeType type(Node node) const
    {
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            return NodeType::String;
        case PLIST_UINT:
            return NodeType::Integer;
        case PLIST_REAL:
            return NodeType::Real;
        case PLIST_BOOLEAN:
            return NodeType::Boolean;
        case PLIST_DATA:
            return NodeType::Data;
        case PLIST_ARRAY:
            return NodeType::Array;
        case PLIST_DICT:
            return NodeType::Dictionary;
        default:
            return NodeType::Other;
        }
    }

    // A UID node, or {"CF$UID": n} as XML archives write it (libplist reads that as a dictionary).
    std::optional<std::uint64_t> uid(Node node) const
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

    std::optional<Node> member(Node dictionary, std::string_view key) const
    {
        if (plist_get_node_type(dictionary) != PLIST_DICT)
            return std::nullopt;
        plist_t item = plist_dict_get_item(dictionary, std::string(key).c_str());
        if (item == nullptr)
            return std::nullopt;
        return item;
    }

    Elements elements(Node array) const { return Elements(array); }

    std::string text(Node node) const
    {
        const std::string_view text = stringOf(node);
        return isValidUtf8(text) ? std::string(text) : toValidUtf8(text);
    }
    std::uint64_t integer(Node node) const
    {
        std::uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return value;
    }
    double real(Node node) const
    {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    bool boolean(Node node) const
    {
        std::uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    Data data(Node node) const
    {
        std::uint64_t length = 0;
        const auto* bytes
            = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
        return bytes != nullptr ? Data(bytes, bytes + length) : Data();
    }
};

template <class Source> class Decoder {
public:
    using Node = typename Source::Node;

    Decoder(const Source& source, Node objects, std::size_t archiveSize)
        : m_source(source)
    {
        auto elements = source.elements(objects);
        m_objects.clear();
        m_objects.reserve(static_cast<std::size_t>(elements.remaining()));
        while (elements.remaining() > 0)
            m_objects.push_back(Slot { elements.next() });
        // Every reference costs the archive at least a byte, so a value many times larger than
        // the archive can only come from objects shared over and over.
        m_nodeBudget = static_cast<std::uint64_t>(archiveSize) * 8 + 4096;
    }
    ~Decoder()
    {
        // Keep the scratch for the next decode on this thread, unless an outsize archive grew it.
        if (m_objects.capacity() > (std::size_t { 1 } << 20))
            m_objects = {};
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    const std::string& error() const { return m_error; }

    // Decodes what a reference (a UID) points at.
    bool decodeReference(Node reference, int depth, Value& out)
    {
        std::uint64_t index = 0;
        return indexOf(reference, index) && decodeObject(index, depth, out);
    }

private:
    struct Slot {
        Node node {};
        bool onPath { false }; // being decoded: meeting it again is a cycle
        ClassKind kind { ClassKind::NotYetKnown }; // when this object is a class description
    };

    bool fail(std::string message)
    {
        if (m_error.empty())
            m_error = std::move(message);
        return false;
    }

    bool indexOf(Node reference, std::uint64_t& index)
    {
        auto uid = m_source.uid(reference);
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
        if (++m_nodesMade > m_nodeBudget)
            return fail("the archive shares objects so often that its value would be unbounded");
        if (index == 0) {
            out = Value(); // "$null": nil
            return true;
        }
        const Node node = m_objects[index].node;
        switch (m_source.type(node)) {
        case NodeType::String:
            out = Value(m_source.text(node));
            return true;
        case NodeType::Boolean:
            out = Value(m_source.boolean(node));
            return true;
        case NodeType::Integer:
            out = Value(static_cast<std::int64_t>(m_source.integer(node)));
            return true;
        case NodeType::Real:
            out = Value(m_source.real(node));
            return true;
        case NodeType::Data:
            out = Value::data(m_source.data(node));
            return true;
        case NodeType::Dictionary:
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
            auto bytes = m_source.member(node, "NS.data");
            decoded = bytes && m_source.type(*bytes) == NodeType::Data;
            if (decoded)
                out = Value::data(m_source.data(*bytes));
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

    // The kind of an archived object, from its "$class" description (looked at once per class).
    ClassKind classOf(Node object, std::uint64_t index)
    {
        std::uint64_t classIndex = 0;
        auto reference = m_source.member(object, "$class");
        if (!reference) {
            fail("object " + std::to_string(index) + " of the archive has no $class");
            return ClassKind::Unsupported;
        }
        if (!indexOf(*reference, classIndex))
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
        auto name = m_source.member(m_objects[classIndex].node, "$classname");
        if (!name || m_source.type(*name) != NodeType::String)
            return std::nullopt;
        return m_source.text(*name);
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
        auto ancestors = m_source.member(m_objects[classIndex].node, "$classes");
        if (!ancestors || m_source.type(*ancestors) != NodeType::Array)
            return ClassKind::Unsupported;
        auto elements = m_source.elements(*ancestors);
        while (elements.remaining() > 0) {
            const Node ancestor = elements.next();
            if (m_source.type(ancestor) != NodeType::String)
                continue;
            kind = classKindNamed(m_source.text(ancestor));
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

    std::optional<Node> arrayMember(Node object, std::string_view key, std::uint64_t index)
    {
        auto array = m_source.member(object, key);
        if (!array || m_source.type(*array) != NodeType::Array) {
            fail("object " + std::to_string(index) + " of the archive has no " + std::string(key)
                + " array");
            return std::nullopt;
        }
        return array;
    }

    bool decodeArray(Node object, std::uint64_t index, int depth, Value& out)
    {
        auto members = arrayMember(object, "NS.objects", index);
        if (!members)
            return false;
        auto elements = m_source.elements(*members);
        Array items;
        items.reserve(static_cast<std::size_t>(elements.remaining()));
        while (elements.remaining() > 0) {
            items.emplace_back();
            if (!decodeReference(elements.next(), depth + 1, items.back()))
                return false;
        }
        out = Value(std::move(items));
        return true;
    }

    bool decodeDictionary(Node object, std::uint64_t index, int depth, Value& out)
    {
        auto keys = arrayMember(object, "NS.keys", index);
        auto values = keys ? arrayMember(object, "NS.objects", index) : std::nullopt;
        if (!values)
            return false;
        auto keyElements = m_source.elements(*keys);
        auto valueElements = m_source.elements(*values);
        if (keyElements.remaining() != valueElements.remaining())
            return fail("dictionary object " + std::to_string(index) + " has "
                + std::to_string(keyElements.remaining()) + " keys but "
                + std::to_string(valueElements.remaining()) + " values");
        Dictionary entries;
        std::string key;
        while (keyElements.remaining() > 0) {
            const Node keyReference = keyElements.next();
            const Node valueReference = valueElements.next();
            if (!decodeKey(keyReference, key))
                return false;
            // Keys usually arrive sorted (ours always do): a hint at the end makes that linear.
            // A repeated key keeps the last value, as setObject:forKey: would.
            Value& slot = entries.try_emplace(entries.end(), key)->second;
            if (!decodeReference(valueReference, depth + 1, slot))
                return false;
        }
        out = Value(std::move(entries));
        return true;
    }

    bool decodeKey(Node reference, std::string& key)
    {
        std::uint64_t index = 0;
        if (!indexOf(reference, index))
            return false;
        if (++m_nodesMade > m_nodeBudget)
            return fail("the archive shares objects so often that its value would be unbounded");
        const Node node = m_objects[index].node;
        const NodeType type = index != 0 ? m_source.type(node) : NodeType::Other;
        if (type == NodeType::String) {
            key = m_source.text(node);
            return true;
        }
        if (type == NodeType::Dictionary && classOf(node, index) == ClassKind::String) {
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
    bool decodeString(Node object, std::uint64_t index, Value& out)
    {
        auto text = m_source.member(object, "NS.string");
        if (text && m_source.type(*text) == NodeType::String) {
            out = Value(m_source.text(*text));
            return true;
        }
        auto bytes = m_source.member(object, "NS.bytes");
        if (bytes && m_source.type(*bytes) == NodeType::Data) {
            const Data utf8 = m_source.data(*bytes);
            out = Value(std::string(utf8.begin(), utf8.end()));
            return true;
        }
        return fail("string object " + std::to_string(index) + " of the archive has no NS.string");
    }

    const Source& m_source;
    // The archive's $objects, indexed by UID. Thread-local scratch: a large allocation per
    // decode makes glibc's malloc consolidate all the small blocks freed since, at a real cost.
    static inline thread_local std::vector<Slot> m_objects;
    std::uint64_t m_nodeBudget { 0 };
    std::uint64_t m_nodesMade { 0 };
    std::string m_error;
};

// The checks and the walk shared by both sources, from the archive's root dictionary.
template <class Source>
Result<Value> decodeArchive(const Source& source, typename Source::Node root,
    std::string_view topKey, std::size_t archiveSize)
{
    if (source.type(root) != NodeType::Dictionary)
        return Error { "not a keyed archive: the property list's root is not a dictionary" };
    auto objects = source.member(root, "$objects");
    if (!objects || source.type(*objects) != NodeType::Array
        || source.elements(*objects).remaining() == 0)
        return Error { "not a keyed archive: it has no $objects" };
    auto top = source.member(root, "$top");
    if (!top || source.type(*top) != NodeType::Dictionary)
        return Error { "not a keyed archive: it has no $top" };
    auto reference = source.member(*top, topKey);
    if (!reference)
        return Error { "the keyed archive's $top has no \"" + std::string(topKey) + "\"" };

    Decoder<Source> decoder(source, *objects, archiveSize);
    Value value;
    if (!decoder.decodeReference(*reference, 0, value))
        return Error { decoder.error() };
    return value;
}

} // namespace

namespace {

// ---------------------------------------------------------------------------------------------
// Encoding

class Encoder {
public:
    Encoder()
        : m_archive(m_writer.reserve())
    {
        m_objects.push_back(m_writer.addString("$null"));
    }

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
                uid = add(m_writer.addBoolean(boolean));
            return uid;
        }
        case Value::Type::Integer: {
            auto [it, inserted] = m_integers.try_emplace(*value.asInteger(), 0);
            if (inserted)
                it->second = add(m_writer.addInteger(*value.asInteger()));
            return it->second;
        }
        case Value::Type::Real: {
            const double real = *value.asReal();
            auto [it, inserted] = m_reals.try_emplace(std::bit_cast<std::uint64_t>(real), 0);
            if (inserted)
                it->second = add(m_writer.addReal(real));
            return it->second;
        }
        case Value::Type::String:
            return string(*value.asStringPointer());
        case Value::Type::Data:
            return add(m_writer.addData(*value.asData()));
        case Value::Type::Array: {
            const std::uint64_t uid = reserve();
            const Array& items = *value.asArray();
            std::vector<std::uint64_t> members;
            members.reserve(items.size());
            for (const Value& item : items)
                members.push_back(encode(item, false));
            setObject(uid, {}, members, classUid(NSArray));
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
            setObject(uid, &keys, members, classUid(isRoot ? NSMutableDictionary : NSDictionary));
            return uid;
        }
        }
        return 0;
    }

    Data finish(std::string_view topKey, std::uint64_t rootUid)
    {
        const Number top = m_writer.reserve();
        const Number topKeys[] = { m_writer.addString(topKey) };
        const Number topValues[] = { m_writer.addUid(rootUid) };
        m_writer.setDictionary(top, topKeys, topValues);
        const Number objects = m_writer.reserve();
        m_writer.setArray(objects, m_objects);
        const Number keys[] = { m_writer.addString("$version"), m_writer.addString("$archiver"),
            m_writer.addString("$top"), m_writer.addString("$objects") };
        const Number values[] = { m_writer.addInteger(archiveVersion),
            m_writer.addString("NSKeyedArchiver"), top, objects };
        m_writer.setDictionary(m_archive, keys, values);
        return m_writer.finish(m_archive);
    }

private:
    using Number = BinaryPlistWriter::Number;
    enum ClassName { NSMutableDictionary, NSDictionary, NSArray, NSNull, ClassCount };

    // A new archive object (UID) stored as the property-list object `number`.
    std::uint64_t add(Number number)
    {
        m_objects.push_back(number);
        return m_objects.size() - 1;
    }
    std::uint64_t reserve() { return add(m_writer.reserve()); }

    std::uint64_t string(std::string_view text)
    {
        auto [it, inserted] = m_strings.try_emplace(text, 0);
        if (inserted)
            it->second = add(m_writer.addString(text));
        return it->second;
    }

    // Fills in a reserved container object: {"NS.keys": [...], "NS.objects": [...], "$class": UID}.
    void setObject(std::uint64_t uid, const std::vector<std::uint64_t>* keys,
        const std::vector<std::uint64_t>& members, std::uint64_t classUid)
    {
        auto uidArray = [&](const std::vector<std::uint64_t>& uids) {
            m_scratch.clear();
            for (std::uint64_t member : uids)
                m_scratch.push_back(m_writer.addUid(member));
            const Number array = m_writer.reserve();
            m_writer.setArray(array, m_scratch);
            return array;
        };
        Number names[3];
        Number values[3];
        std::size_t count = 0;
        if (keys != nullptr) {
            names[count] = m_writer.addString("NS.keys");
            values[count++] = uidArray(*keys);
        }
        names[count] = m_writer.addString("NS.objects");
        values[count++] = uidArray(members);
        names[count] = m_writer.addString("$class");
        values[count++] = m_writer.addUid(classUid);
        m_writer.setDictionary(m_objects[uid], std::span(names, count), std::span(values, count));
    }

    std::uint64_t nullObject()
    {
        if (m_null == 0) {
            const std::uint64_t uid = reserve();
            const Number names[] = { m_writer.addString("$class") };
            const Number values[] = { m_writer.addUid(classUid(NSNull)) };
            m_writer.setDictionary(m_objects[uid], names, values);
            m_null = uid;
        }
        return m_null;
    }

    std::uint64_t classUid(ClassName name)
    {
        static constexpr std::array<std::array<std::string_view, 3>, ClassCount> chains { {
            { "NSMutableDictionary", "NSDictionary", "NSObject" },
            { "NSDictionary", "NSObject", {} },
            { "NSArray", "NSObject", {} },
            { "NSNull", "NSObject", {} },
        } };
        std::uint64_t& uid = m_classUids[name];
        if (uid == 0) {
            uid = reserve();
            std::vector<Number> ancestors;
            for (std::string_view ancestor : chains[name])
                if (!ancestor.empty())
                    ancestors.push_back(m_writer.addString(ancestor));
            const Number classes = m_writer.reserve();
            m_writer.setArray(classes, ancestors);
            const Number names[]
                = { m_writer.addString("$classname"), m_writer.addString("$classes") };
            const Number values[] = { m_writer.addString(chains[name][0]), classes };
            m_writer.setDictionary(m_objects[uid], names, values);
        }
        return uid;
    }

    BinaryPlistWriter m_writer;
    const Number m_archive; // the root dictionary, filled in by finish()
    std::vector<Number> m_objects; // $objects: the property-list object of each UID
    std::vector<Number> m_scratch;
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
    if (BinaryPlist::looksBinary(bytes)) {
        auto plist = BinaryPlist::open(bytes);
        if (!plist)
            return Error { "not a keyed archive: " + plist.error().message };
        BinarySource source(*plist);
        return decodeArchive(source, source.root(), topKey, bytes.size());
    }
    auto archive = PlistNode::parse(bytes);
    if (!archive)
        return Error { "not a keyed archive: " + archive.error().message };
    return decodeArchive(PlistSource(), archive->get(), topKey, bytes.size());
}

Result<Value> decodeKeyedArchive(std::string_view bytes, std::string_view topKey)
{
    return decodeKeyedArchive(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), topKey);
}

} // namespace foundation

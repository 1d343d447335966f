/*
 * Checks the keyed-archive encoder and decoder against hand-built bytes, archives on disk and
 * libplist's own view of the same data. A test typically gets an archive from the encoder, from
 * libplist nodes, from raw binary objects or from a file, decodes it, and then compares the result
 * as JSON text or looks for a phrase in the error message. The helpers in the unnamed namespace
 * build inputs and read files. Tests about the layout itself go round the decoder and walk
 * $objects with libplist. The tests share no mutable state, so their order does not matter.
 */
#include "foundation/KeyedArchive.h"

#include "foundation/Json.h"
#include "foundation/PlistNode.h"
#include "foundation/PropertyList.h"
#include "support/HandMadePlist.h"
#include "support/SharedFixtures.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

using foundation::Data;
using foundation::Result;
using foundation::Value;
using testsupport::arrayOf;
using testsupport::asciiOf;
using testsupport::binaryPlist;

namespace {

// A file that cannot be opened gives empty Data rather than an error. A wrong path therefore shows
// up later, as a decode that fails with "not a keyed archive".
Data readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The keys of an archive's $top, read with libplist directly.
std::vector<std::string> topKeys(const Data& bytes)
{
    std::vector<std::string> keys;
    // Bytes that do not parse and a plist without $top both give an empty list. The fixture test
    // asserts that the list is not empty for a refused archive, so such a fixture must still be a
    // readable plist with a key under $top.
    auto node = foundation::PlistNode::parse(bytes);
    if (!node)
        return keys;
    plist_t top = plist_dict_get_item(node->get(), "$top");
    if (top == nullptr)
        return keys;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(top, &iterator);
    // libplist signals the end of the dictionary by leaving the key null. A returned key is a copy
    // that must be freed here, while the item still belongs to the dictionary and must not be.
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(top, iterator, &key, &item);
        if (key == nullptr)
            break;
        keys.emplace_back(key);
        std::free(key);
    }
    // The iterator is a plain heap block, so free releases it. The tree it walked is still alive
    // at this point, because node owns it until the function returns.
    std::free(iterator);
    return keys;
}

// JSON text keeps types apart (1, 1.0 and true differ), unlike Value's ==.
std::string typedText(const Value& value)
{
    // Data has no JSON type of its own and appears as an object holding base64: the bytes 1 and 2
    // become {"$data":"AQI="}. The text therefore also tells data from a string.
    return foundation::toJson(value).dump();
}

// Holds values that are equal as numbers but differ in type (One, OneReal and Yes), so a mix-up
// shows in the typed text. The null inside Nothing is fine in an archive, which can refer to
// $null, but a plain property list cannot hold it.
Value settingsRecord()
{
    Value locks = Value::array();
    // The entries differ in BundleID but repeat their keys and the text "1234", which gives the
    // encoder equal strings to share. IsFolder is true for the last entry alone.
    for (int i = 0; i < 3; ++i)
        locks.append(Value::dict({ { "BundleID", "com.example.app" + std::to_string(i) },
            { "Password", "1234" }, { "IsFolder", i == 2 } }));
    return Value::dict({
        { "UniversalPassword", "1234" },
        { "SafetyWord", "moon light" },
        { "ShowNumbers", true },
        { "DelayLock", 0 },
        { "Timeout", 1.5 },
        { "One", 1 },
        { "OneReal", 1.0 },
        { "Yes", true },
        { "Identifiers", Value::array({ "com.apple.camera", "com.apple.mobilemail" }) },
        { "LockedApps", locks },
        { "Blob", Value::data({ 1, 2, 3 }) },
        { "Empty", Value::dict() },
        { "Unicode", "caf\xc3\xa9 \xf0\x9f\x98\x80" },
        { "Nothing", Value::array({ Value(), "x" }) },
    });
}

// A binary keyed archive whose root is the one plain object `integer` (an encoded integer).
Data binaryArchiveOfInteger(const Data& integer)
{
    // The root dictionary has two entries: 0xD2, then the key references 1 and 2, then the value
    // references 3 and 4, four bytes wide. So $objects is object 3, the array [5, 6] of "$null"
    // and the integer. $top is object 4, which maps "root" (7) to object 8, the UID 1. That UID
    // counts within $objects, not within the file, and so picks the integer.
    const Data references = { 0xD2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4 };
    return binaryPlist({ references, asciiOf("$objects"), asciiOf("$top"), arrayOf({ 5, 6 }),
        { 0xD1, 0, 0, 0, 7, 0, 0, 0, 8 }, asciiOf("$null"), integer, asciiOf("root"),
        { 0x80, 1 } });
}

// An XML keyed archive whose root is the integer written as `text`.
std::string xmlArchiveOfInteger(std::string_view text)
{
    // XML has no UID type, so a reference is written as a dictionary with the single key CF$UID.
    // Its 1 picks the entry after "$null". The text goes in as it stands, which lets callers try
    // signs, spaces and hexadecimal.
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>$archiver</key><string>NSKeyedArchiver</string>
<key>$objects</key><array><string>$null</string><integer>)")
        + std::string(text) + R"(</integer></array>
<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>
<key>$version</key><integer>100000</integer>
</dict></plist>)";
}

} // namespace

TEST(KeyedArchive, IntegersBeyondTheSigned64BitRangeAreRefusedAsJsonRefusesThem)
{
    // The phone writes an unsigned integer above INT64_MAX as a 16-byte integer; a Value cannot
    // hold one, so it is refused rather than read as a negative number. Negative integers
    // (8 bytes) and 16-byte integers within the range read as they are.
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // 0x14 marks an integer of 2^4 = 16 bytes, stored most significant byte first. For (1, 0) the
    // loop writes seven zero bytes, a 1 and eight more zero bytes, which is 2^64.
    auto sixteenBytes = [](std::uint64_t high, std::uint64_t low) {
        Data out = { 0x14 };
        for (std::uint64_t half : { high, low })
            for (int shift = 56; shift >= 0; shift -= 8)
                out.push_back(static_cast<std::uint8_t>(half >> shift));
        return out;
    };
    // A 16-byte integer fits when its high half merely repeats the sign bit of the low half. (0,
    // 2^63) fails because the low half has its top bit set under a zero high half. All ones over
    // INT64_MAX is -2^64 + 2^63 - 1 = -2^63 - 1, one below the range. The single byte 0xff reads
    // as 255, since integers shorter than 8 bytes are unsigned.
    const struct {
        const char* name;
        Data binary;
        std::optional<std::int64_t> expected; // nothing: refused
    } binaryCases[] = {
        { "2^64 - 1", sixteenBytes(0, ~0ull), std::nullopt },
        { "2^63", sixteenBytes(0, 1ull << 63), std::nullopt },
        { "2^64", sixteenBytes(1, 0), std::nullopt },
        { "-2^63 - 1", sixteenBytes(~0ull, max), std::nullopt },
        { "INT64_MAX in 16 bytes", sixteenBytes(0, max), max },
        { "-1 in 16 bytes", sixteenBytes(~0ull, ~0ull), -1 },
        { "-1 in 8 bytes", { 0x13, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff }, -1 },
        { "255 in 1 byte", { 0x10, 0xff }, 255 },
    };
    // The cases sit on both limits and one step beyond them. The refused ones must fail with the
    // range message, so a plus sign or hexadecimal digits have to be understood as a number before
    // the range is judged.
    const struct {
        const char* text;
        std::optional<std::int64_t> expected;
    } xmlCases[] = {
        { "18446744073709551615", std::nullopt },
        { "9223372036854775808", std::nullopt },
        { "+9223372036854775808", std::nullopt },
        { "-9223372036854775809", std::nullopt },
        { "99999999999999999999999", std::nullopt },
        { "0x8000000000000000", std::nullopt },
        { "9223372036854775807", max },
        { " -9223372036854775808 ", std::numeric_limits<std::int64_t>::min() },
        { "-1", -1 },
        { "0x7fffffffffffffff", max },
    };
    // A failed ASSERT returns from this lambda alone, so the remaining cases still run, and the
    // trace set by the caller names the one that failed. The value in the failure message is read
    // just when the assertion fails, that is, when there is a value to print.
    auto check = [](const Result<Value>& value, std::optional<std::int64_t> expected) {
        if (!expected) {
            ASSERT_FALSE(value) << "decoded to " << typedText(*value);
            EXPECT_NE(value.error().message.find("64-bit range"), std::string::npos)
                << value.error().message;
            return;
        }
        ASSERT_TRUE(value) << value.error().message;
        EXPECT_EQ(typedText(*value), typedText(Value(*expected)));
    };
    for (const auto& c : binaryCases) {
        SCOPED_TRACE(c.name);
        check(foundation::decodeKeyedArchive(binaryArchiveOfInteger(c.binary)), c.expected);
        // Here the integer is itself the root object, with no archive around it. Both entry points
        // are thus held to the same range.
        check(foundation::readPropertyList(binaryPlist({ c.binary })), c.expected);
    }
    for (const auto& c : xmlCases) {
        SCOPED_TRACE(c.text);
        check(foundation::decodeKeyedArchive(xmlArchiveOfInteger(c.text)), c.expected);
        check(foundation::readPropertyList(
                  "<plist version=\"1.0\"><integer>" + std::string(c.text) + "</integer></plist>"),
            c.expected);
    }
    // The JSON parser keeps 2^64 - 1 exactly, as an unsigned 64-bit number, so the refusal has to
    // come from fromJson.
    EXPECT_FALSE(foundation::fromJson(nlohmann::json::parse("18446744073709551615")));
}

TEST(KeyedArchive, EveryFixtureDecodesToItsJsonOrIsRefused)
{
    KESTRUM_FIXTURES_OR_SKIP(fixtures);
    const auto folder = fixtures / "keyed-archives";
    int decoded = 0;
    int refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto path = entry.path();
        const auto extension = path.extension();
        // Expectation files and notes are passed over. Whatever else lies in the folder is taken
        // for an archive and needs an expectation of its own.
        if (extension == ".json" || extension == ".reject" || extension == ".md")
            continue;
        const Data bytes = readFile(path);
        // The suffix is appended to the whole name, not swapped for the extension: a.plist pairs
        // with a.plist.json or a.plist.reject. If both exist the .json one is used, and the count
        // of .reject files at the end then fails.
        const auto jsonPath = std::filesystem::path(path.string() + ".json");
        const auto rejectPath = std::filesystem::path(path.string() + ".reject");
        SCOPED_TRACE(path.filename().string());
        if (std::filesystem::exists(jsonPath)) {
            std::ifstream jsonFile(jsonPath);
            const auto expected = nlohmann::json::parse(jsonFile);
            ASSERT_TRUE(expected.is_object());
            // The JSON object maps names under $top to their expected values, so an archive with
            // several roots is decoded once for each name.
            for (const auto& [key, expectedValue] : expected.items()) {
                auto value = foundation::decodeKeyedArchive(bytes, key);
                ASSERT_TRUE(value) << key << ": " << value.error().message;
                EXPECT_EQ(typedText(*value), expectedValue.dump()) << key;
            }
            // The loop above visits just the names the JSON knows. Comparing the counts catches a
            // name under $top that the JSON leaves out.
            EXPECT_EQ(topKeys(bytes).size(), expected.size());
            ++decoded;
        } else {
            ASSERT_TRUE(std::filesystem::exists(rejectPath)) << "neither .json nor .reject";
            // Without this check an archive with no names would pass as refused, because the loop
            // below would have nothing to test.
            const auto keys = topKeys(bytes);
            ASSERT_FALSE(keys.empty());
            for (const auto& key : keys) {
                auto value = foundation::decodeKeyedArchive(bytes, key);
                ASSERT_FALSE(value) << key << " decoded to " << typedText(*value);
                EXPECT_FALSE(value.error().message.empty());
            }
            ++refused;
        }
    }
    // Every expectation file belongs to an archive that was read: none is left over.
    auto countEnding = [&](const char* extension) {
        // extension() gives the last suffix alone, so a.plist.json is counted under ".json".
        return static_cast<int>(std::count_if(std::filesystem::directory_iterator(folder),
            std::filesystem::directory_iterator(),
            [&](const auto& entry) { return entry.path().extension() == extension; }));
    };
    EXPECT_EQ(decoded, countEnding(".json"));
    EXPECT_EQ(refused, countEnding(".reject"));
    // An empty folder would satisfy both equalities with 0 == 0, so at least one archive must have
    // decoded.
    EXPECT_GT(decoded, 0);
}

TEST(KeyedArchive, RefusalsSayWhy)
{
    KESTRUM_FIXTURES_OR_SKIP(fixtures);
    const auto folder = fixtures / "keyed-archives";
    auto cycle
        = foundation::decodeKeyedArchive(readFile(folder / "bpylist-recursive_dict_archive.plist"));
    ASSERT_FALSE(cycle);
    EXPECT_NE(cycle.error().message.find("cycle"), std::string::npos) << cycle.error().message;
    auto url = foundation::decodeKeyedArchive(
        readFile(folder / "scf-NSKeyedUnarchiver-ComplexTest.plist"));
    ASSERT_FALSE(url);
    // The prefix is enough to show that the message names the class it refused, without fixing
    // which class the decoder meets first.
    EXPECT_NE(url.error().message.find("class NS"), std::string::npos) << url.error().message;
}

TEST(KeyedArchive, RoundTripsKeepingTypesApart)
{
    const Value record = settingsRecord();
    const Data bytes = foundation::encodeKeyedArchive(record);
    auto back = foundation::decodeKeyedArchive(bytes);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(typedText(*back), typedText(record));
    // The same distinction seen through Value's own interface, for three values that a looser
    // comparison could treat as equal: 1, 1.0 and true.
    EXPECT_TRUE(back->get("One").isInteger());
    EXPECT_TRUE(back->get("OneReal").isReal());
    EXPECT_TRUE(back->get("Yes").isBoolean());

    // Here the value is the root itself, not a member of a dictionary. A root may thus be null, a
    // scalar or an empty container, and arrays may nest while empty.
    for (const Value& value :
        { Value(), Value(true), Value(false), Value(-7), Value(2.5), Value("text"), Value::data({}),
            Value::array(), Value::dict(), Value::array({ Value::array({ Value::array() }) }) }) {
        auto decoded = foundation::decodeKeyedArchive(foundation::encodeKeyedArchive(value));
        ASSERT_TRUE(decoded) << typedText(value) << ": " << decoded.error().message;
        EXPECT_EQ(typedText(*decoded), typedText(value));
    }
}

TEST(KeyedArchive, SameValueSameBytes)
{
    // Each call builds its own record, so the bytes must depend on the content and not on where
    // the values lie in memory.
    EXPECT_EQ(foundation::encodeKeyedArchive(settingsRecord()),
        foundation::encodeKeyedArchive(settingsRecord()));
    Value copy = settingsRecord();
    EXPECT_EQ(
        foundation::encodeKeyedArchive(copy), foundation::encodeKeyedArchive(settingsRecord()));
}

TEST(KeyedArchive, LayoutIsThePhonesArchivers)
{
    const Value record = Value::dict({ { "BundleID", "BundleID" }, { "IsFolder", false },
        { "Count", 0 }, { "List", Value::array({ Value::dict({ { "BundleID", "x" } }) }) } });
    const Data bytes = foundation::encodeKeyedArchive(record);
    ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");
    auto node = foundation::PlistNode::parse(bytes);
    ASSERT_TRUE(node);
    plist_t root = node->get();
    uint64_t version = 0;
    plist_get_uint_val(plist_dict_get_item(root, "$version"), &version);
    EXPECT_EQ(version, 100000u);
    EXPECT_EQ(
        plist_string_val_compare(plist_dict_get_item(root, "$archiver"), "NSKeyedArchiver"), 0);
    plist_t topRoot = plist_dict_get_item(plist_dict_get_item(root, "$top"), "root");
    // This stops the test early, because the UID read next has a meaning only for a UID node.
    ASSERT_EQ(plist_get_node_type(topRoot), PLIST_UID);
    uint64_t rootUid = 0;
    plist_get_uid_val(topRoot, &rootUid);
    // Entry 0 of $objects is taken by "$null", so the root is the first entry after it.
    EXPECT_EQ(rootUid, 1u);

    plist_t objects = plist_dict_get_item(root, "$objects");
    EXPECT_EQ(plist_string_val_compare(plist_array_get_item(objects, 0), "$null"), 0);
    // "BundleID" as a key (twice) and as a value is one object; false and 0 are two.
    int bundleIds = 0;
    int falses = 0;
    int zeros = 0;
    std::vector<std::string> classNames;
    // Just the direct entries of $objects are looked at. Strings inside a class description are
    // nested one level down and do not add to the counts, and $version lies outside the array.
    for (uint32_t i = 0; i < plist_array_get_size(objects); ++i) {
        plist_t object = plist_array_get_item(objects, i);
        if (plist_get_node_type(object) == PLIST_STRING
            && plist_string_val_compare(object, "BundleID") == 0)
            ++bundleIds;
        if (plist_get_node_type(object) == PLIST_BOOLEAN)
            ++falses;
        if (plist_get_node_type(object) == PLIST_UINT)
            ++zeros;
        if (plist_get_node_type(object) == PLIST_DICT
            && plist_dict_get_item(object, "$classname") != nullptr) {
            char* name = nullptr;
            // libplist returns a copy of the text, which is freed once the vector has its own.
            plist_get_string_val(plist_dict_get_item(object, "$classname"), &name);
            classNames.emplace_back(name);
            std::free(name);
        }
    }
    EXPECT_EQ(bundleIds, 1);
    EXPECT_EQ(falses, 1);
    EXPECT_EQ(zeros, 1);
    // The names are collected in the order of $objects, so this also fixes the order in which the
    // encoder appends its class descriptions. A change there fails the test even if the archives
    // still decode.
    EXPECT_EQ(classNames,
        (std::vector<std::string> { "NSDictionary", "NSArray", "NSMutableDictionary" }));

    plist_t rootObject = plist_array_get_item(objects, 1);
    ASSERT_EQ(plist_get_node_type(rootObject), PLIST_DICT);
    // The record has four entries. Keys and values lie in two parallel lists, where the position
    // alone ties a key to its value, so both must have the same length.
    EXPECT_EQ(plist_array_get_size(plist_dict_get_item(rootObject, "NS.keys")), 4u);
    EXPECT_EQ(plist_array_get_size(plist_dict_get_item(rootObject, "NS.objects")), 4u);
    EXPECT_EQ(plist_get_node_type(plist_dict_get_item(rootObject, "$class")), PLIST_UID);
}

TEST(KeyedArchive, RefusesMalformedArchives)
{
    // Makes property lists that are well formed but wrong as archives, so that the refusal comes
    // from the archive decoder. The result is dereferenced unchecked: a body must not contain
    // null, which the writer refuses.
    auto archiveOf = [](const Value& body) {
        return *foundation::writePropertyList(body, foundation::Format::Binary);
    };
    auto refuse = [](const Data& bytes, const char* expected) {
        auto result = foundation::decodeKeyedArchive(bytes);
        ASSERT_FALSE(result) << expected;
        EXPECT_NE(result.error().message.find(expected), std::string::npos)
            << result.error().message;
    };
    refuse(Data {}, "not a keyed archive");
    refuse(Data { 'j', 'u', 'n', 'k' }, "not a keyed archive");
    // From here each body lacks one thing the decoder needs: a dictionary at the root, then
    // $objects, then $top, then the name "root" under $top.
    refuse(archiveOf(Value::array({ 1 })), "root is not a dictionary");
    refuse(archiveOf(Value::dict({ { "$top", Value::dict() } })), "no $objects");
    refuse(archiveOf(Value::dict({ { "$objects", Value::array({ "$null" }) } })), "no $top");
    refuse(archiveOf(Value::dict(
               { { "$objects", Value::array({ "$null" }) }, { "$top", Value::dict() } })),
        "has no \"root\"");
    // A plain value where a UID belongs.
    refuse(archiveOf(Value::dict({ { "$objects", Value::array({ "$null", "x" }) },
               { "$top", Value::dict({ { "root", 1 } }) } })),
        "where a reference");

    // UIDs need libplist nodes; build the archives by hand.
    auto build = [](std::vector<plist_t> objectNodes, uint64_t rootUid) {
        // Appending or setting a node hands it to its parent, so a node passed in must not go into
        // a second archive. The position in objectNodes is the UID by which other objects refer to
        // it, which is why the callers below put "$null" first.
        plist_t archive = plist_new_dict();
        plist_t objects = plist_new_array();
        for (plist_t object : objectNodes)
            plist_array_append_item(objects, object);
        plist_dict_set_item(archive, "$objects", objects);
        plist_t top = plist_new_dict();
        plist_dict_set_item(top, "root", plist_new_uid(rootUid));
        plist_dict_set_item(archive, "$top", top);
        return *foundation::PlistNode(archive).serialize(foundation::Format::Binary);
    };
    // The $classes chain holds just the class itself, so a refused class such as NSURL has no
    // ancestor that could make it acceptable.
    auto classDescription = [](const char* name) {
        plist_t description = plist_new_dict();
        plist_dict_set_item(description, "$classname", plist_new_string(name));
        plist_t classes = plist_new_array();
        plist_array_append_item(classes, plist_new_string(name));
        plist_dict_set_item(description, "$classes", classes);
        return description;
    };
    auto arrayObject = [](std::vector<uint64_t> members, uint64_t classUid) {
        plist_t object = plist_new_dict();
        plist_t list = plist_new_array();
        for (auto uid : members)
            plist_array_append_item(list, plist_new_uid(uid));
        plist_dict_set_item(object, "NS.objects", list);
        plist_dict_set_item(object, "$class", plist_new_uid(classUid));
        return object;
    };

    // The list has one entry, so UID 5 points past its end.
    refuse(build({ plist_new_string("$null") }, 5), "refers to object 5");
    // Object 1 is the root array and lists itself as its member.
    refuse(
        build({ plist_new_string("$null"), arrayObject({ 1 }, 2), classDescription("NSArray") }, 1),
        "cycle");
    refuse(build({ plist_new_string("$null"), arrayObject({}, 2), classDescription("NSURL") }, 1),
        "class NSURL");
    refuse(build({ plist_new_string("$null"), arrayObject({}, 2), classDescription("NSUUID") }, 1),
        "class NSUUID");
    // The $class reference is valid, but it leads to a string where a dictionary with $classname
    // belongs.
    refuse(build({ plist_new_string("$null"), arrayObject({}, 2), plist_new_string("NSArray") }, 1),
        "malformed class description");
    {
        plist_t noClass = plist_new_dict();
        plist_dict_set_item(noClass, "NS.objects", plist_new_array());
        refuse(build({ plist_new_string("$null"), noClass }, 1), "no $class");
    }
    {
        plist_t dictionary = plist_new_dict();
        plist_t keys = plist_new_array();
        plist_array_append_item(keys, plist_new_uid(3));
        plist_dict_set_item(dictionary, "NS.keys", keys);
        plist_dict_set_item(dictionary, "NS.objects", plist_new_array());
        plist_dict_set_item(dictionary, "$class", plist_new_uid(2));
        // NS.keys refers to "k" while NS.objects is empty, so the lists cannot be paired.
        refuse(build({ plist_new_string("$null"), dictionary, classDescription("NSDictionary"),
                         plist_new_string("k") },
                   1),
            "1 keys but 0 values");
    }
    {
        plist_t dictionary = plist_new_dict();
        plist_t keys = plist_new_array();
        plist_array_append_item(keys, plist_new_uid(3));
        plist_t values = plist_new_array();
        plist_array_append_item(values, plist_new_uid(3));
        plist_dict_set_item(dictionary, "NS.keys", keys);
        plist_dict_set_item(dictionary, "NS.objects", values);
        plist_dict_set_item(dictionary, "$class", plist_new_uid(2));
        // Both lists have length 1, so the count is right and the refusal is about the key, which
        // is the integer 4.
        refuse(build({ plist_new_string("$null"), dictionary, classDescription("NSDictionary"),
                         plist_new_uint(4) },
                   1),
            "is not a string");
    }
    {
        // 600 arrays, each holding the next: deeper than any record.
        std::vector<plist_t> nodes { plist_new_string("$null"), classDescription("NSArray") };
        // The class is object 1 and array i is object i + 2, so its successor is i + 3. The last
        // one, i = 599, is empty and ends the chain. The nesting runs through UIDs, so the
        // property list itself stays shallow and the archive decoder has to notice the depth.
        for (uint64_t i = 0; i < 600; ++i)
            nodes.push_back(arrayObject(
                i + 1 < 600 ? std::vector<uint64_t> { i + 3 } : std::vector<uint64_t> {}, 1));
        refuse(build(nodes, 2), "nests deeper");
    }
    {
        // 60 arrays, each holding the next twice: 2^60 values once expanded.
        std::vector<plist_t> nodes { plist_new_string("$null"), classDescription("NSArray") };
        // The indices follow the same scheme. A depth of 60 is far below the 600 above, so the
        // phrase expected here is the one about size, not depth.
        for (uint64_t i = 0; i < 60; ++i)
            nodes.push_back(arrayObject(
                i + 1 < 60 ? std::vector<uint64_t> { i + 3, i + 3 } : std::vector<uint64_t> {}, 1));
        refuse(build(nodes, 2), "unbounded");
    }
}

TEST(KeyedArchive, ReadsMutableStringsDataAndSubclasses)
{
    plist_t archive = plist_new_dict();
    plist_t objects = plist_new_array();
    auto description = [](const char* name, std::vector<const char*> chain) {
        plist_t node = plist_new_dict();
        plist_dict_set_item(node, "$classname", plist_new_string(name));
        plist_t classes = plist_new_array();
        for (auto ancestor : chain)
            plist_array_append_item(classes, plist_new_string(ancestor));
        plist_dict_set_item(node, "$classes", classes);
        return node;
    };
    // 0 $null, 1 root array [2, 4, 6], 2 mutable string, 3 its class, 4 mutable data, 5 its class,
    // 6 private array subclass, 7 its class, 8 array class
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t rootArray = plist_new_dict();
    plist_t members = plist_new_array();
    // The last member, UID 0, is "$null" and decodes to the null at the end of the expected text.
    for (uint64_t uid : { 2, 4, 6, 0 })
        plist_array_append_item(members, plist_new_uid(uid));
    plist_dict_set_item(rootArray, "NS.objects", members);
    plist_dict_set_item(rootArray, "$class", plist_new_uid(8));
    plist_array_append_item(objects, rootArray);
    plist_t mutableString = plist_new_dict();
    plist_dict_set_item(mutableString, "NS.string", plist_new_string("mutable"));
    plist_dict_set_item(mutableString, "$class", plist_new_uid(3));
    plist_array_append_item(objects, mutableString);
    plist_array_append_item(
        objects, description("NSMutableString", { "NSMutableString", "NSString", "NSObject" }));
    plist_t mutableData = plist_new_dict();
    plist_dict_set_item(mutableData, "NS.data", plist_new_data("\x01\x02", 2));
    plist_dict_set_item(mutableData, "$class", plist_new_uid(5));
    plist_array_append_item(objects, mutableData);
    plist_array_append_item(
        objects, description("NSMutableData", { "NSMutableData", "NSData", "NSObject" }));
    plist_t privateArray = plist_new_dict();
    plist_dict_set_item(privateArray, "NS.objects", plist_new_array());
    plist_dict_set_item(privateArray, "$class", plist_new_uid(7));
    plist_array_append_item(objects, privateArray);
    // The class name is unknown as such, and the object is read as an array through NSArray
    // further along its $classes chain.
    plist_array_append_item(
        objects, description("__NSArrayI", { "__NSArrayI", "NSArray", "NSObject" }));
    plist_array_append_item(objects, description("NSArray", { "NSArray", "NSObject" }));
    plist_dict_set_item(archive, "$objects", objects);
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", plist_new_uid(1));
    plist_dict_set_item(archive, "$top", top);
    // A copy is handed to PlistNode in each round. The archive thus stays whole for the second
    // format and is freed once, after the loop.
    for (auto format : { foundation::Format::Binary, foundation::Format::Xml }) {
        auto bytes = foundation::PlistNode(plist_copy(archive)).serialize(format);
        ASSERT_TRUE(bytes);
        auto value = foundation::decodeKeyedArchive(*bytes);
        ASSERT_TRUE(value) << value.error().message;
        EXPECT_EQ(typedText(*value), R"(["mutable",{"$data":"AQI="},[],null])");
    }
    plist_free(archive);
}

TEST(KeyedArchive, LibplistReadsWhatWeWrite)
{
    // Our binary archive, read by libplist and written back as XML, decodes through the libplist
    // path to the same value: the writer and both readers agree.
    Value big = Value::array();
    // The integers, texts and reals made here are 70000 distinct values, more than two bytes can
    // number. Object references and UIDs therefore have to grow wider than two bytes.
    for (int i = 0; i < 70000; ++i)
        big.append(i % 3 == 0 ? Value(i)
                : i % 3 == 1  ? Value("item " + std::to_string(i))
                              : Value(i * 0.5));
    const Value record = Value::dict({
        { "Big", big },
        { "Text", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80" },
        { "Numbers",
            Value::array({ 0, 255, 256, 65535, 65536, std::int64_t { 4294967295 },
                std::int64_t { 4294967296 }, -1, std::numeric_limits<std::int64_t>::min(),
                std::numeric_limits<std::int64_t>::max() }) },
        // (Not -0.0: libplist's XML writer drops the sign of zero.)
        { "Reals", Value::array({ 0.0, 0.1, 1.0 / 3, 1e300, -2.5 }) },
        { "LongData", Value::data(Data(1000, 7)) },
        { "LongText", std::string(300, 'x') },
    });
    // The long text and data exceed the 14 elements that a binary marker can count by itself, so
    // their lengths are written separately. The integers step across the 1, 2, 4 and 8 byte
    // widths.
    const Data binary = foundation::encodeKeyedArchive(record);
    auto tree = foundation::PlistNode::parse(binary);
    ASSERT_TRUE(tree) << tree.error().message;
    auto xml = tree->serialize(foundation::Format::Xml);
    ASSERT_TRUE(xml);
    auto fromXml = foundation::decodeKeyedArchive(*xml);
    ASSERT_TRUE(fromXml) << fromXml.error().message;
    auto fromBinary = foundation::decodeKeyedArchive(binary);
    ASSERT_TRUE(fromBinary) << fromBinary.error().message;
    // Key by key, so a failure prints something readable.
    for (const auto& [key, expected] : *record.asDictionary()) {
        // Comparing inside EXPECT_TRUE prints just the key on failure, where EXPECT_EQ would print
        // both texts, which are huge for Big.
        EXPECT_TRUE(typedText(fromBinary->get(key)) == typedText(expected)) << "binary: " << key;
        EXPECT_TRUE(typedText(fromXml->get(key)) == typedText(expected)) << "XML: " << key;
    }
    // The loop looks up the keys of the original, so the sizes are compared to catch extra ones.
    EXPECT_EQ(fromBinary->size(), record.size());
    EXPECT_EQ(fromXml->size(), record.size());
}

TEST(KeyedArchive, InvalidUtf8IsWrittenAsReplacementCharacters)
{
    const Value value("a\xff"
                      "b\xc3");
    // 0xff cannot occur in UTF-8, and 0xc3 begins a two-byte character that never gets its second
    // byte. Each becomes one U+FFFD, the bytes EF BF BD. The literal is split because b is a
    // hexadecimal digit and would otherwise join the escape before it.
    auto back = foundation::decodeKeyedArchive(foundation::encodeKeyedArchive(value));
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(back->asString(),
        "a\xef\xbf\xbd"
        "b\xef\xbf\xbd");
}

TEST(KeyedArchive, FuzzSeedsDecode)
{
    // The hand-made seeds of the fuzz corpus are archives this decoder reads.
    const auto folder = testsupport::sourceDir() / "fuzz/corpus";
    auto lockEntry = foundation::decodeKeyedArchive(readFile(folder / "lock-entry.bplist"));
    ASSERT_TRUE(lockEntry) << lockEntry.error().message;
    EXPECT_EQ(typedText(*lockEntry),
        R"({"BundleID":"com.apple.camera","BundleIDs":["BundleID","mutable"],"IsFolder":false})");
    auto array = foundation::decodeKeyedArchive(readFile(folder / "array.bplist"));
    ASSERT_TRUE(array) << array.error().message;
    // AAE= is base64 for the bytes 0 and 1.
    EXPECT_EQ(typedText(*array), R"([1.5,null,{"$data":"AAE="}])");
}

TEST(KeyedArchive, EqualValuesShareOneObjectEachKindApart)
{
    // Counted in $objects, where each UID has its entry: booleans, integers, reals, strings
    // ("$null" included), data. Equal data must be shared by the encoder itself: libplist's
    // writer merges equal data or not depending on where the nodes lie in memory, which would
    // make the bytes vary from one run to the next.
    struct Case {
        const char* name;
        Value items;
        std::array<int, 5> counts;
    };
    // "$null" accounts for one string in each case: "a", "a", "b" gives 3, and the integer case
    // gives 3 integers (7, 8, -1) and 1 string. The last case keeps true, 1 and 1.0 apart, and
    // likewise false, 0 and 0.0. The array itself and its class description are dictionaries and
    // are not counted.
    const Case cases[] = {
        { "equal strings", Value::array({ "a", "a", "b" }), { 0, 0, 0, 3, 0 } },
        { "equal data",
            Value::array({ Value::data({ 1 }), Value::data({ 1 }), Value::data({ 2 }) }),
            { 0, 0, 0, 1, 2 } },
        { "equal integers", Value::array({ 7, 7, 8, -1, -1 }), { 0, 3, 0, 1, 0 } },
        { "equal reals, the sign of zero kept", Value::array({ 0.5, 0.5, 0.0, -0.0 }),
            { 0, 0, 3, 1, 0 } },
        { "booleans apart from numbers", Value::array({ true, 1, 1.0, true, false, 0, 0.0 }),
            { 2, 2, 2, 1, 0 } },
    };
    // The order must match that of the counts in the cases above.
    const plist_type kinds[] = { PLIST_BOOLEAN, PLIST_UINT, PLIST_REAL, PLIST_STRING, PLIST_DATA };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Data bytes = foundation::encodeKeyedArchive(c.items);
        auto back = foundation::decodeKeyedArchive(bytes);
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_EQ(typedText(*back), typedText(c.items));

        auto node = foundation::PlistNode::parse(bytes);
        ASSERT_TRUE(node) << node.error().message;
        plist_t objects = plist_dict_get_item(node->get(), "$objects");
        std::array<int, 5> counts {};
        for (uint32_t i = 0; i < plist_array_get_size(objects); ++i)
            for (std::size_t k = 0; k < counts.size(); ++k)
                counts[k] += plist_get_node_type(plist_array_get_item(objects, i)) == kinds[k];
        EXPECT_EQ(counts, c.counts);
    }
}

TEST(KeyedArchive, NulInTextIsWrittenAsAReplacementCharacter)
{
    // libplist holds text as C strings: a NUL would cut the rest of the text off.
    const Value value = Value::dict({ { std::string("a\0b", 3), std::string("x\0y", 3) } });
    // The texts above are built with an explicit length of 3, since a plain literal would end at
    // the NUL before the encoder saw it.
    auto back = foundation::decodeKeyedArchive(foundation::encodeKeyedArchive(value));
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(typedText(*back),
        typedText(Value::dict({ { "a\xef\xbf\xbd"
                                  "b",
            "x\xef\xbf\xbd"
            "y" } })));
}

TEST(KeyedArchive, HostileBinaryBytesAreRefusedBeforeLibplistReadsThem)
{
    // libplist 2.2 would exhaust its stack, its memory, or abort on these.
    std::vector<Data> deep;
    // Object i is an array holding object i + 1, and the final object, the boolean 0x08, ends the
    // chain: 99999 arrays and one leaf.
    for (std::uint32_t i = 0; i + 1 < 100000; ++i)
        deep.push_back(arrayOf({ i + 1 }));
    deep.push_back({ 0x08 });
    std::vector<Data> shared;
    for (std::uint32_t i = 0; i + 1 < 60; ++i)
        shared.push_back(arrayOf({ i + 1, i + 1 }));
    shared.push_back({ 0x08 });
    // A dictionary with one entry, whose key is object 1 and whose value is object 2.
    const Data dictionaryWithKey = { 0xD1, 0, 0, 0, 1, 0, 0, 0, 2 };
    const auto folder = testsupport::sourceDir() / "tests/foundation/data/fuzz-regressions";

    const struct {
        const char* name;
        Data bytes;
        const char* expected;
    } cases[] = {
        { "100 000 nested arrays", binaryPlist(deep), "nests deeper" },
        { "arrays holding the next one twice, 60 deep", binaryPlist(shared), "expands" },
        { "an ASCII key holding a NUL",
            binaryPlist({ dictionaryWithKey, { 0x53, 'a', 0, 'b' }, { 0x09 } }), "not text" },
        { "a UTF-16 key holding a NUL",
            binaryPlist({ dictionaryWithKey, { 0x62, 0, 'a', 0, 0 }, { 0x09 } }), "not text" },
        { "an archive with a NUL in a key, found by fuzzing",
            readFile(folder / "binary-nul-in-key.bplist"), "not text" },
    };
    // 0x53 marks three ASCII characters and 0x62 two UTF-16 units, so the keys above are a, NUL, b
    // and a, NUL.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = foundation::decodeKeyedArchive(c.bytes);
        ASSERT_FALSE(result);
        EXPECT_NE(result.error().message.find(c.expected), std::string::npos)
            << result.error().message;
    }
    // A UTF-16 key without a NUL passes the check.
    auto fine = foundation::PlistNode::parse(
        binaryPlist({ dictionaryWithKey, { 0x62, 0, 'a', 0x00, 0xE9 }, { 0x09 } }));
    ASSERT_TRUE(fine) << fine.error().message;
    // The units 0x0061 and 0x00E9 have zero high bytes without being NUL characters, so the check
    // must look at whole units. The key arrives as UTF-8, with C3 A9 for the second one.
    EXPECT_NE(plist_dict_get_item(fine->get(), "a\xc3\xa9"), nullptr);
}

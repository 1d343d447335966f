/*
 * Checks reading and writing of plain property lists, in XML and in binary, including input that
 * has to be refused. The round trips write a Value, read the bytes back and compare. The refusal
 * tests feed in junk text, nested XML or binary files put together object by object, where an
 * object is named by its position in the list. Most of them also look at the message, so that a
 * refusal for another reason does not pass.
 */
#include "foundation/PropertyList.h"

#include "support/HandMadePlist.h"
#include "support/SharedFixtures.h"

#include <gtest/gtest.h>
#include <string>

using foundation::Data;
using foundation::Format;
using foundation::Value;
using testsupport::arrayOf;
using testsupport::binaryPlist;

namespace {

// The values sit where types or widths are easily lost: 1242.0 is a real with no fraction, Big is
// 2^32 + 702 and needs more than 32 bits, and Text has characters that XML must escape. Null is
// absent because the writer refuses it.
Value sampleRecord()
{
    return Value::dict({
        { "Identifiers", Value::array({ "com.apple.camera", "com.apple.mobileslideshow" }) },
        { "UniversalPassword", "1234" },
        { "ShowNumbers", true },
        { "DelayLock", 0 },
        { "Negative", -2 },
        { "Big", std::int64_t { 4294967998 } },
        { "Real", 1242.0 },
        { "Fraction", 0.1 },
        { "Blob", Value::data({ 0, 1, 2, 255 }) },
        { "Text", "caf\xc3\xa9 & <tags>" },
        { "Empty", "" },
        { "Nested", Value::dict({ { "a", Value::array() }, { "b", Value::dict() } }) },
    });
}

} // namespace

TEST(PropertyList, RoundTripsXmlAndBinary)
{
    const Value record = sampleRecord();
    for (Format format : { Format::Xml, Format::Binary }) {
        auto bytes = foundation::writePropertyList(record, format);
        ASSERT_TRUE(bytes) << bytes.error().message;
        auto back = foundation::readPropertyList(*bytes);
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_EQ(*back, record);
        // Types stay apart (== compares numbers by value, so check them one by one).
        EXPECT_TRUE(back->get("ShowNumbers").isBoolean());
        EXPECT_TRUE(back->get("DelayLock").isInteger());
        EXPECT_TRUE(back->get("Real").isReal());
        EXPECT_EQ(back->get("Negative").asInteger(), -2);
        // An exact comparison is meant here: 0.1 has no finite binary form, so the XML text must
        // carry enough digits to give back the same double.
        EXPECT_EQ(back->get("Fraction").asReal(), 0.1);
    }
}

TEST(PropertyList, DetectsTheFormat)
{
    auto xml = foundation::writePropertyList(Value::array({ 1 }), Format::Xml);
    auto binary = foundation::writePropertyList(Value::array({ 1 }), Format::Binary);
    ASSERT_TRUE(xml && binary);
    EXPECT_EQ(std::string(xml->begin(), xml->begin() + 5), "<?xml");
    EXPECT_EQ(std::string(binary->begin(), binary->begin() + 8), "bplist00");
    // The caller names no format when reading, so the reader has to tell the two apart from the
    // bytes.
    EXPECT_EQ(*foundation::readPropertyList(*xml), *foundation::readPropertyList(*binary));
}

TEST(PropertyList, SameValueSameBytes)
{
    EXPECT_EQ(*foundation::writePropertyList(sampleRecord(), Format::Binary),
        *foundation::writePropertyList(sampleRecord(), Format::Binary));
}

TEST(PropertyList, RefusesWhatIsNotAPropertyList)
{
    // The binary cases have a correct header and then nothing, or 40 zero bytes, which is enough
    // to hold the 32-byte trailer but describes no objects. The XML case breaks off inside a
    // dictionary, after a key without a value.
    for (std::string junk : { std::string(), std::string("hello"), std::string("bplist00"),
             std::string("bplist00") + std::string(40, '\0'),
             std::string("<?xml version=\"1.0\"?><plist><dict><key>a</key>"),
             std::string("{\"json\": true}"), std::string(1000, '\xff') }) {
        auto result = foundation::readPropertyList(junk);
        ASSERT_FALSE(result) << "accepted: " << junk.size() << " bytes";
        EXPECT_FALSE(result.error().message.empty());
    }
}

TEST(PropertyList, RequiredRootType)
{
    auto bytes = foundation::writePropertyList(Value::array({ 1 }), Format::Xml);
    // The required type is checked after the bytes have been read as a valid list, so the message
    // can name both the type found and the type wanted.
    auto asDictionary = foundation::readPropertyList(*bytes, Value::Type::Dictionary);
    ASSERT_FALSE(asDictionary);
    EXPECT_EQ(asDictionary.error().message, "the property list's root is array, not dictionary");
    EXPECT_TRUE(foundation::readPropertyList(*bytes, Value::Type::Array));
}

TEST(PropertyList, WritingRefusesNull)
{
    // The null lies two levels down, so the writer has to look inside containers and fail as a
    // whole. The archive encoder differs here: it accepts null.
    auto result = foundation::writePropertyList(
        Value::dict({ { "a", Value::array({ Value() }) } }), Format::Xml);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "a property list cannot hold null");
}

TEST(PropertyList, FileHelper)
{
    auto missing = foundation::readPropertyListFile("/nonexistent/file.plist");
    ASSERT_FALSE(missing);
    // The message must carry the path, since the caller may have no other hint of which file
    // failed.
    EXPECT_NE(missing.error().message.find("/nonexistent/file.plist"), std::string::npos);
}

TEST(PropertyList, RefusesDeepBinaryNesting)
{
    // Each array holds the next: 100 000 levels would exhaust libplist's stack.
    std::vector<Data> objects;
    const std::uint32_t levels = 100000;
    // Object i refers to object i + 1 and the boolean after the loop is the last, so the file
    // holds exactly as many objects as there are levels.
    for (std::uint32_t i = 0; i + 1 < levels; ++i)
        objects.push_back(arrayOf({ i + 1 }));
    objects.push_back({ 0x08 });
    auto result = foundation::readPropertyList(binaryPlist(objects));
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("nests deeper"), std::string::npos);

    // Up to the limit is fine.
    objects.clear();
    // 99 arrays and a boolean make 100 levels, which must still be read.
    for (std::uint32_t i = 0; i + 1 < 100; ++i)
        objects.push_back(arrayOf({ i + 1 }));
    objects.push_back({ 0x09 });
    EXPECT_TRUE(foundation::readPropertyList(binaryPlist(objects)));
}

TEST(PropertyList, RefusesSharedContainersThatExpandWithoutBound)
{
    // Each array holds the next twice: 2^60 nodes once every reference is copied.
    std::vector<Data> objects;
    // With 60 objects the depth stays below the 100 levels accepted above, so the expected phrase
    // concerns the expansion and not the nesting.
    for (std::uint32_t i = 0; i + 1 < 60; ++i)
        objects.push_back(arrayOf({ i + 1, i + 1 }));
    objects.push_back({ 0x08 });
    auto result = foundation::readPropertyList(binaryPlist(objects));
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("expands"), std::string::npos);
}

TEST(PropertyList, RefusesBinaryCyclesAndBadReferences)
{
    // Two arrays that hold each other, then an array that refers to object 7 in a file with a
    // single object.
    EXPECT_FALSE(foundation::readPropertyList(binaryPlist({ arrayOf({ 1 }), arrayOf({ 0 }) })));
    EXPECT_FALSE(foundation::readPropertyList(binaryPlist({ arrayOf({ 7 }) })));
    EXPECT_FALSE(foundation::readPropertyList(binaryPlist({ { 0x08 } }, 3)));
    // Referring to one object twice is legal as such; sharing is refused when it expands without
    // bound.
    EXPECT_TRUE(foundation::readPropertyList(binaryPlist({ arrayOf({ 1, 1 }), { 0x09 } })));
}

TEST(PropertyList, RefusesDeepXmlNesting)
{
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // Opening and closing tags balance, so the text is well formed and depth is the sole ground
    // for refusing it.
    for (int i = 0; i < 100000; ++i)
        xml += "<array>";
    for (int i = 0; i < 100000; ++i)
        xml += "</array>";
    xml += "</plist>";
    auto result = foundation::readPropertyList(xml);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("nests deeper"), std::string::npos);
}

TEST(PropertyList, MalformedTextIsRepairedBothWays)
{
    // libplist would write this text into a binary file it then cannot read.
    const Value value = Value::dict({ { "key\xff", "text \xc3" } });
    // Both the key and the value are malformed, and each bad byte becomes U+FFFD. The lookup below
    // therefore uses the repaired key, not the one that was written.
    for (Format format : { Format::Xml, Format::Binary }) {
        auto bytes = foundation::writePropertyList(value, format);
        ASSERT_TRUE(bytes) << bytes.error().message;
        auto back = foundation::readPropertyList(*bytes);
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_EQ(back->get("key\xef\xbf\xbd").asString(), "text \xef\xbf\xbd");
    }
    // Malformed text read from a file comes out valid.
    std::string xml
        = "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>a\xff</string></plist>";
    // Here the bad byte is in the input itself and no writer has touched it, so the repair has to
    // happen while reading.
    auto read = foundation::readPropertyList(xml);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read->asString(), "a\xef\xbf\xbd");
}

TEST(PropertyList, FuzzRegressionsReadOrFailCleanly)
{
    // Inputs the fuzz targets once found a failure with: they must read (and write back, and
    // read again) or fail with a message.
    const auto folder = testsupport::sourceDir() / "tests/foundation/data/fuzz-regressions";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        auto value = foundation::readPropertyListFile(entry.path());
        // Refusing a file is an acceptable outcome, provided the error says something. A file that
        // does read must survive both formats.
        if (!value) {
            EXPECT_FALSE(value.error().message.empty());
            continue;
        }
        for (Format format : { Format::Xml, Format::Binary }) {
            auto bytes = foundation::writePropertyList(*value, format);
            ASSERT_TRUE(bytes) << bytes.error().message;
            auto back = foundation::readPropertyList(*bytes);
            ASSERT_TRUE(back) << back.error().message;
        }
    }
    // An empty folder would skip the loop and pass, so a minimum number of files is required.
    EXPECT_GE(files, 2);
}

TEST(PropertyList, RefusesBinaryKeysThatAreNotText)
{
    // {"a\0b": true}: libplist would abort on the NUL; {1: true}: a key that is a number.
    const Data nulKey
        = binaryPlist({ { 0xD1, 0, 0, 0, 1, 0, 0, 0, 2 }, { 0x53, 'a', 0, 'b' }, { 0x09 } });
    EXPECT_FALSE(foundation::readPropertyList(nulKey));
    // 0x10 marks a one-byte integer, so the key reference leads to the number 1 instead of a
    // string.
    const Data numberKey = binaryPlist({ { 0xD1, 0, 0, 0, 1, 0, 0, 0, 2 }, { 0x10, 1 }, { 0x09 } });
    EXPECT_FALSE(foundation::readPropertyList(numberKey));
    // The same layout as the first case with x in place of the NUL. It shows that the refusal
    // there is due to that byte and not to the way the file is built.
    const Data fine
        = binaryPlist({ { 0xD1, 0, 0, 0, 1, 0, 0, 0, 2 }, { 0x53, 'a', 'x', 'b' }, { 0x09 } });
    auto value = foundation::readPropertyList(fine);
    ASSERT_TRUE(value) << value.error().message;
    EXPECT_EQ(value->get("axb").asBool(), true);
}

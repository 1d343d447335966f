#include "foundation/Value.h"

#include <gtest/gtest.h>

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

TEST(Value, ConstructsEachType)
{
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value::null().isNull());
    EXPECT_TRUE(Value(nullptr).isNull());
    EXPECT_EQ(Value(true).type(), Value::Type::Boolean);
    EXPECT_EQ(Value(42).type(), Value::Type::Integer);
    EXPECT_EQ(Value(std::int64_t { 1 } << 40).asInteger(), std::int64_t { 1 } << 40);
    EXPECT_EQ(Value(7u).type(), Value::Type::Integer);
    EXPECT_EQ(Value(1.5).type(), Value::Type::Real);
    EXPECT_EQ(Value(1.5f).asReal(), 1.5);
    EXPECT_EQ(Value(std::string("s")).type(), Value::Type::String);
    EXPECT_EQ(Value(std::string_view("s")).type(), Value::Type::String);
    EXPECT_EQ(Value::data({ 1, 2 }).type(), Value::Type::Data);
    EXPECT_EQ(Value::array().type(), Value::Type::Array);
    EXPECT_EQ(Value::dict().type(), Value::Type::Dictionary);
}

TEST(Value, StringLiteralIsAStringNotABoolean)
{
    Value value("x");
    EXPECT_TRUE(value.isString());
    EXPECT_EQ(value.asString(), "x");
    EXPECT_FALSE(value.asBool().has_value());
    static_assert(!std::is_constructible_v<Value, char>);
    static_assert(!std::is_constructible_v<Value, int*>);
}

TEST(Value, DictionaryInitialiserReadsWell)
{
    Value record = Value::dict({ { "BundleID", "com.apple.camera" }, { "IsFolder", false },
        { "BundleIDs", Value::array({ "a", "b" }) } });
    ASSERT_TRUE(record.isDictionary());
    EXPECT_EQ(record.size(), 3u);
    EXPECT_EQ(record.get("BundleID").asString(), "com.apple.camera");
    EXPECT_EQ(record.get("IsFolder").asBool(), false);
    EXPECT_EQ(record.get("BundleIDs").size(), 2u);
    EXPECT_TRUE(record.get("Missing").isNull());
    EXPECT_EQ(record.find("Missing"), nullptr);
    ASSERT_NE(record.find("BundleID"), nullptr);
    // Keys are kept sorted.
    std::vector<std::string> keys;
    for (const auto& [key, item] : *record.asDictionary())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string> { "BundleID", "BundleIDs", "IsFolder" }));
}

TEST(Value, TypedAccessorsAreEmptyOnMismatch)
{
    Value string("1");
    EXPECT_FALSE(string.asInteger());
    EXPECT_FALSE(string.asBool());
    EXPECT_FALSE(string.asReal());
    EXPECT_EQ(string.asArray(), nullptr);
    EXPECT_EQ(string.asDictionary(), nullptr);
    EXPECT_EQ(string.asData(), nullptr);
    EXPECT_FALSE(Value(1).asReal());
    EXPECT_FALSE(Value(1.0).asInteger());
    EXPECT_FALSE(Value(true).asInteger());
    EXPECT_FALSE(Value(1).asString());
}

TEST(Value, CopiesAreDeep)
{
    Value original = Value::dict({ { "list", Value::array({ 1, 2 }) } });
    Value copy = original;
    copy.find("list")->append(3);
    copy.set("extra", "x");
    EXPECT_EQ(original.get("list").size(), 2u);
    EXPECT_FALSE(original.contains("extra"));
    EXPECT_EQ(copy.get("list").size(), 3u);
}

TEST(Value, MutableHelpers)
{
    Value value;
    EXPECT_TRUE(value.set("a", 1));
    EXPECT_TRUE(value.isDictionary());
    EXPECT_TRUE(value.set("a", 2));
    EXPECT_EQ(value.get("a").asInteger(), 2);
    EXPECT_TRUE(value.erase("a"));
    EXPECT_EQ(value.size(), 0u);

    Value list;
    EXPECT_TRUE(list.append("x"));
    EXPECT_TRUE(list.isArray());
    list.asMutableArray()->push_back(5);
    ASSERT_NE(list.at(1), nullptr);
    EXPECT_EQ(list.at(1)->asInteger(), 5);
    EXPECT_EQ(list.at(2), nullptr);

    Value number(3);
    EXPECT_FALSE(number.set("a", 1));
    EXPECT_FALSE(number.append(1));
    EXPECT_EQ(number.asInteger(), 3);
}

TEST(Value, DescriptionAsPercentAt)
{
    EXPECT_EQ(Value().description(), "(null)");
    EXPECT_EQ(Value(true).description(), "1");
    EXPECT_EQ(Value(false).description(), "0");
    EXPECT_EQ(Value(-42).description(), "-42");
    EXPECT_EQ(Value(1.5).description(), "1.5");
    EXPECT_EQ(Value(1.0).description(), "1");
    EXPECT_EQ(Value(0.1).description(), "0.1");
    EXPECT_EQ(Value(2688.0).description(), "2688");
    EXPECT_EQ(Value("1234").description(), "1234");
    EXPECT_EQ(Value("with space").description(), "with space");
    EXPECT_EQ(Value::data({ 0x01, 0xab, 0x02, 0x03, 0x04 }).description(), "<01ab0203 04>");
    EXPECT_EQ(Value::array().description(), "()");
    EXPECT_EQ(Value::array({ 1, "a b", Value() }).description(),
        "(\n    1,\n    \"a b\",\n    <null>\n)");
    EXPECT_EQ(
        Value::dict({ { "IsFolder", false }, { "BundleID", "com.apple.camera" } }).description(),
        "{\n    BundleID = com.apple.camera;\n    IsFolder = 0;\n}");
    EXPECT_EQ(Value::dict({ { "a", Value::array({ 1 }) } }).description(),
        "{\n    a = (\n        1\n    );\n}");
}

TEST(Value, BoolValueReading)
{
    EXPECT_TRUE(Value(true).boolValue());
    EXPECT_FALSE(Value(false).boolValue());
    EXPECT_TRUE(Value(2).boolValue());
    EXPECT_TRUE(Value(-1).boolValue());
    EXPECT_FALSE(Value(0).boolValue());
    EXPECT_TRUE(Value(0.5).boolValue());
    EXPECT_FALSE(Value(0.0).boolValue());
    for (const char* yes :
        { "YES", "yes", "Y", "true", "T", "t", "1", "  1", "-1", "+007", "0009", "\t y" })
        EXPECT_TRUE(Value(yes).boolValue()) << yes;
    for (const char* no :
        { "", "NO", "no", "false", "0", "000", "  ", "-0", "abc", "x1", "+-1", "N" })
        EXPECT_FALSE(Value(no).boolValue()) << no;
    EXPECT_FALSE(Value().boolValue());
    EXPECT_FALSE(Value::array({ 1 }).boolValue());
    EXPECT_FALSE(Value::dict({ { "a", true } }).boolValue());
    EXPECT_FALSE(Value::data({ 1 }).boolValue());
}

TEST(Value, EqualityAsThePhoneCompares)
{
    EXPECT_EQ(Value(true), Value(1));
    EXPECT_EQ(Value(false), Value(0));
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_EQ(Value(true), Value(1.0));
    EXPECT_NE(Value(1), Value(1.5));
    EXPECT_NE(Value(true), Value(2));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value("abc"), Value("abc"));
    EXPECT_NE(Value("abc"), Value("ABC"));
    EXPECT_EQ(Value(), Value());
    EXPECT_NE(Value(), Value(0));
    EXPECT_EQ(Value::data({ 1, 2 }), Value::data({ 1, 2 }));
    EXPECT_NE(Value::data({ 1, 2 }), Value::array({ 1, 2 }));
    EXPECT_EQ(Value::array({ 1, true, "x" }), Value::array({ 1.0, 1, "x" }));
    EXPECT_NE(Value::array({ 1 }), Value::array({ 1, 2 }));
    EXPECT_EQ(Value::dict({ { "a", Value::array({ true }) } }),
        Value::dict({ { "a", Value::array({ 1 }) } }));
    EXPECT_NE(Value::dict({ { "a", 1 } }), Value::dict({ { "b", 1 } }));
    // Large integers compare exactly, not through a rounded double.
    EXPECT_NE(Value(std::int64_t { 9007199254740993 }), Value(9007199254740992.0));
    EXPECT_EQ(Value(std::int64_t { 9007199254740992 }), Value(9007199254740992.0));
}

TEST(Value, TextLengthCountsUtf16Units)
{
    EXPECT_EQ(Value("").textLength(), 0u);
    EXPECT_EQ(Value("abc").textLength(), 3u);
    EXPECT_EQ(Value("caf\xc3\xa9").textLength(), 4u); // café
    EXPECT_EQ(Value("\xe2\x82\xac").textLength(), 1u); // euro sign
    EXPECT_EQ(Value("\xf0\x9f\x98\x80").textLength(), 2u); // emoji: a surrogate pair
    EXPECT_EQ(Value(12345).textLength(), 0u);
}

// Format, Collation, Json and Base64: the text helpers beside Value.

#include "foundation/Base64.h"
#include "foundation/Collation.h"
#include "foundation/Format.h"
#include "foundation/Json.h"
#include "foundation/Utf8.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

using foundation::Value;

TEST(Format, SubstitutesTheSystemsConversions)
{
    using foundation::formatObjC;
    EXPECT_EQ(formatObjC("Kestrum Pro Settings %@ Loaded", { "3.1.7" }),
        "Kestrum Pro Settings 3.1.7 Loaded");
    EXPECT_EQ(formatObjC("Your password is:%@", { 1234 }), "Your password is:1234");
    EXPECT_EQ(formatObjC("%@", { true }), "1");
    EXPECT_EQ(formatObjC("%@", {}), "(null)");
    EXPECT_EQ(formatObjC("%@", { Value() }), "(null)");
    EXPECT_EQ(formatObjC("%d/%i/%ld/%lld", { 1, -2, std::int64_t { 1 } << 40, true }),
        "1/-2/1099511627776/1");
    EXPECT_EQ(formatObjC("%s and %s", { "text", 5 }), "text and 5");
    EXPECT_EQ(formatObjC("%f", { 1.5 }), "1.500000");
    EXPECT_EQ(formatObjC("%.2f", { 2 }), "2.00");
    EXPECT_EQ(formatObjC("100%%", {}), "100%");
    EXPECT_EQ(formatObjC("%5d|%-3d|", { 42, 7 }), "   42|7  |");
    EXPECT_EQ(formatObjC("%2$@ %1$@", { "world", "hello" }), "hello world");
    EXPECT_EQ(formatObjC("%d", { "12abc" }), "12");
    EXPECT_EQ(formatObjC("%d", {}), "0");
    EXPECT_EQ(formatObjC("odd %k end %", {}), "odd %k end %");
}

TEST(Format, RealsBecomeIntegersAsThePhonesProcessorConvertsThem)
{
    // Toward zero within range; beyond it the nearest end of the 64-bit range; NaN is 0.
    struct Case {
        double real;
        const char* printed;
    };
    const Case cases[] = {
        { 2.9, "2" },
        { -2.9, "-2" },
        { 9007199254740992.0, "9007199254740992" },
        { 1e300, "9223372036854775807" },
        { 9223372036854775808.0, "9223372036854775807" },
        { -9223372036854775808.0, "-9223372036854775808" },
        { -1e300, "-9223372036854775808" },
        { std::numeric_limits<double>::infinity(), "9223372036854775807" },
        { -std::numeric_limits<double>::infinity(), "-9223372036854775808" },
        { std::numeric_limits<double>::quiet_NaN(), "0" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(foundation::formatObjC("%d", { c.real }), c.printed) << c.real;
    EXPECT_EQ(foundation::formatObjC("%x %c", { 1e300, std::nan("") }),
        std::string("7fffffffffffffff ") + '\0');
}

TEST(Collation, LocalizedCaseInsensitiveCompare)
{
    using foundation::localizedCaseInsensitiveCompare;
    EXPECT_EQ(localizedCaseInsensitiveCompare("camera", "Camera"), 0);
    EXPECT_LT(localizedCaseInsensitiveCompare("apple", "Banana"), 0);
    EXPECT_GT(localizedCaseInsensitiveCompare("Zebra", "apple"), 0);
    EXPECT_NE(
        localizedCaseInsensitiveCompare("resume", "r\xc3\xa9sum\xc3\xa9"), 0); // accents count
    EXPECT_LT(localizedCaseInsensitiveCompare("resume", "r\xc3\xa9sum\xc3\xa9"), 0);
    EXPECT_EQ(localizedCaseInsensitiveCompare("", ""), 0);
    EXPECT_EQ(localizedCaseInsensitiveCompare("a", "A", "sv_SE"), 0);
    EXPECT_EQ(localizedCaseInsensitiveCompare("a", "A", "not-a-locale"), 0);

    std::vector<std::string> names { "mail", "Photos", "camera", "\xc3\x89toile", "Etoile",
        "app Store" };
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return localizedCaseInsensitiveCompare(a, b) < 0;
    });
    EXPECT_EQ(names,
        (std::vector<std::string> {
            "app Store", "camera", "Etoile", "\xc3\x89toile", "mail", "Photos" }));
}

TEST(Collation, PlainCompareIsByCodePoint)
{
    using foundation::plainCompare;
    EXPECT_LT(plainCompare("B", "a"), 0);
    EXPECT_EQ(plainCompare("x", "x"), 0);
    EXPECT_GT(plainCompare("\xc3\xa9", "z"), 0);
    EXPECT_LT(plainCompare("ab", "abc"), 0);
}

TEST(Json, ConvertsBothWays)
{
    Value value
        = Value::dict({ { "b", true }, { "i", 1 }, { "r", 1.0 }, { "n", Value() }, { "s", "text" },
            { "d", Value::data({ 0, 1, 2, 255 }) }, { "a", Value::array({ 1, "x" }) } });
    nlohmann::json json = foundation::toJson(value);
    EXPECT_TRUE(json["b"].is_boolean());
    EXPECT_TRUE(json["i"].is_number_integer());
    EXPECT_TRUE(json["r"].is_number_float());
    EXPECT_TRUE(json["n"].is_null());
    EXPECT_EQ(json["d"]["$data"], "AAEC/w==");
    EXPECT_EQ(json.dump(),
        R"({"a":[1,"x"],"b":true,"d":{"$data":"AAEC/w=="},"i":1,"n":null,"r":1.0,"s":"text"})");

    auto back = foundation::fromJson(json);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(*back, value);
    EXPECT_TRUE(back->get("r").isReal());
    EXPECT_TRUE(back->get("i").isInteger());
    EXPECT_TRUE(back->get("b").isBoolean());
    EXPECT_TRUE(back->get("d").isData());
}

TEST(Json, RefusesWhatHasNoValueForm)
{
    EXPECT_FALSE(foundation::fromJson(nlohmann::json::parse(R"({"$data": "not base64!"})")));
    EXPECT_FALSE(foundation::fromJson(nlohmann::json::parse(R"([18446744073709551615])")));
    // An object with "$data" beside other keys is an ordinary dictionary.
    auto mixed = foundation::fromJson(nlohmann::json::parse(R"({"$data": "x", "y": 1})"));
    ASSERT_TRUE(mixed);
    EXPECT_TRUE(mixed->isDictionary());
}

// Text from outside is parsed without recursion and refused past maxJsonDepth levels, however
// deep it goes (a megabyte of brackets would overflow the stack of a recursive reader), and the
// error never quotes the text.
TEST(Json, ParsesOutsideTextWithinTheDepthLimit)
{
    auto nested = [](int levels, bool closed) {
        std::string text(static_cast<std::size_t>(levels), '[');
        if (closed)
            text.append(static_cast<std::size_t>(levels), ']');
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* error; // empty: parses
    };
    const Case cases[] = {
        { "at the limit", nested(foundation::maxJsonDepth, true), "" },
        { "one level too deep", nested(foundation::maxJsonDepth + 1, true),
            "nested deeper than 512 levels" },
        { "a megabyte deep", nested(1 << 20, true), "nested deeper than 512 levels" },
        { "a megabyte never closed", nested(1 << 20, false), "nested deeper than 512 levels" },
        { "not JSON", "{\"UniversalPassword\": 1234secret}", "not JSON (at byte 27)" },
    };
    for (const auto& c : cases) {
        auto parsed = foundation::valueFromJson(c.text);
        if (*c.error == '\0') {
            EXPECT_TRUE(parsed) << c.name << ": " << parsed.error().message;
        } else {
            ASSERT_FALSE(parsed) << c.name;
            EXPECT_EQ(parsed.error().message, c.error) << c.name;
            EXPECT_EQ(parsed.error().message.find("secret"), std::string::npos) << c.name;
        }
    }
    // Objects count as levels as arrays do.
    std::string objects;
    for (int i = 0; i <= foundation::maxJsonDepth; ++i)
        objects += "{\"k\":";
    objects += "1" + std::string(static_cast<std::size_t>(foundation::maxJsonDepth) + 1, '}');
    auto parsed = foundation::parseJson(objects);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().message, "nested deeper than 512 levels");
}

TEST(Base64, RoundTripsAndRejects)
{
    for (std::size_t n = 0; n < 10; ++n) {
        foundation::Data bytes;
        for (std::size_t i = 0; i < n; ++i)
            bytes.push_back(static_cast<std::uint8_t>(i * 37 + 5));
        auto text = foundation::encodeBase64(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(foundation::decodeBase64(text), bytes);
    }
    EXPECT_EQ(foundation::encodeBase64({ 'f', 'o', 'o', 'b' }), "Zm9vYg==");
    EXPECT_FALSE(foundation::decodeBase64("Zm9vYg="));
    EXPECT_FALSE(foundation::decodeBase64("Zm9v*g=="));
    EXPECT_FALSE(foundation::decodeBase64("Zm==Yg=="));
    EXPECT_EQ(foundation::decodeBase64("Zm9v\nYg=="), (foundation::Data { 'f', 'o', 'o', 'b' }));
}

TEST(Utf8, ValidatesAndRepairs)
{
    using foundation::isValidUtf8;
    using foundation::toValidUtf8;
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_TRUE(isValidUtf8("plain"));
    EXPECT_TRUE(isValidUtf8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbd"));
    EXPECT_FALSE(isValidUtf8("\xff"));
    EXPECT_FALSE(isValidUtf8("\xc3"));
    EXPECT_FALSE(isValidUtf8("\xc0\x80")); // overlong
    EXPECT_FALSE(isValidUtf8("\xed\xa0\x80")); // a surrogate
    EXPECT_FALSE(isValidUtf8("\xf4\x90\x80\x80")); // past U+10FFFF
    EXPECT_EQ(toValidUtf8("a\xff"
                          "b"),
        "a\xef\xbf\xbd"
        "b");
    EXPECT_EQ(toValidUtf8("ok \xc3\xa9"), "ok \xc3\xa9");
    EXPECT_TRUE(isValidUtf8(toValidUtf8("\xc0\x80\xed\xa0\x80\xf4\x90\x80\x80\xc3")));
}

TEST(Json, MalformedTextStillDumps)
{
    const Value value = Value::dict({ { "bad\xff", "text \xc3" } });
    EXPECT_EQ(foundation::toJson(value).dump(), "{\"bad\xef\xbf\xbd\":\"text \xef\xbf\xbd\"}");
}

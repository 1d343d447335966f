#include "sim/ScriptParser.h"

#include "foundation/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace sim {
namespace {

struct GoodLine {
    std::string line;
    std::string name;
    std::vector<std::string> arguments;
    std::optional<std::string> json {}; // the value, as JSON; nothing when the step has none

    friend void PrintTo(const GoodLine& line, std::ostream* out) { *out << line.line; }
};

class GoodLines : public ::testing::TestWithParam<GoodLine> { };

TEST_P(GoodLines, ReadAsTheirStep)
{
    const GoodLine& expected = GetParam();
    ParsedScript script = ScriptParser::parse(expected.line);

    ASSERT_TRUE(script.ok()) << script.error->reason;
    ASSERT_EQ(script.steps.size(), 1u);
    const Step& step = script.steps[0];
    EXPECT_EQ(step.line, 1);
    EXPECT_EQ(step.name, expected.name);
    EXPECT_EQ(step.arguments, expected.arguments);
    if (expected.json) {
        ASSERT_TRUE(step.value.has_value());
        EXPECT_EQ(foundation::toJson(*step.value), nlohmann::json::parse(*expected.json));
    } else {
        EXPECT_FALSE(step.value.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(ScriptParser, GoodLines,
    ::testing::Values(GoodLine { "home", "home", {} },
        GoodLine { "  \ttap   Enter  ", "tap", { "Enter" } },
        GoodLine { R"(open "Kestrum Pro")", "open", { "Kestrum Pro" } },
        GoodLine { R"(type "a \"b\" \\ c\n\t")", "type", { "a \"b\" \\ c\n\t" } },
        GoodLine { R"(type "")", "type", { "" } },
        GoodLine { "tap-at 160 240.5 # a comment", "tap-at", { "160", "240.5" } },
        GoodLine { "touch /var/a#b", "touch", { "/var/a#b" } },
        GoodLine { R"(device model "iPod touch")", "device model", { "iPod touch" } },
        GoodLine { "device version 5.1", "device version", { "5.1" } },
        GoodLine { "switch LockSelf off", "switch", { "LockSelf", "off" } },
        GoodLine { R"(expect alert "Password Error")", "expect alert", { "Password Error" } },
        GoodLine { R"(expect alert "T" "M")", "expect alert", { "T", "M" } },
        GoodLine { "expect buttons", "expect buttons", {} },
        GoodLine { R"(expect buttons "Enter" "Forgot Pass")", "expect buttons",
            { "Enter", "Forgot Pass" } },
        GoodLine { R"(expect tag -3 shown "12")", "expect tag", { "-3", "shown", "12" } },
        GoodLine { "expect tag 7 absent", "expect tag", { "7", "absent" } },
        GoodLine { "clear posted", "clear posted", {} },
        GoodLine { "shot 01-home.v2", "shot", { "01-home.v2" } },
        GoodLine { R"(set-setting UniversalPassword "1234")", "set-setting",
            { "UniversalPassword", R"("1234")" }, R"("1234")" },
        GoodLine { R"(set-setting Identifiers [{"BundleID": "x#1", "Password": "1"}] # c)",
            "set-setting", { "Identifiers", R"([{"BundleID": "x#1", "Password": "1"}])" },
            R"([{"BundleID": "x#1", "Password": "1"}])" },
        GoodLine { R"(set-setting K "a\"#b")", "set-setting", { "K", R"("a\"#b")" }, R"("a\"#b")" },
        GoodLine {
            "expect setting LockSelf absent  # gone", "expect setting", { "LockSelf", "absent" } },
        GoodLine {
            "expect setting LockSelf true", "expect setting", { "LockSelf", "true" }, "true" }));

struct BadLine {
    std::string line;
    std::string reason; // a part of the reason

    friend void PrintTo(const BadLine& line, std::ostream* out) { *out << line.line; }
};

class BadLines : public ::testing::TestWithParam<BadLine> { };

TEST_P(BadLines, AreScriptErrorsWithTheirReason)
{
    ParsedScript script = ScriptParser::parse(GetParam().line);

    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error->line, 1);
    EXPECT_NE(script.error->reason.find(GetParam().reason), std::string::npos)
        << script.error->reason;
}

INSTANTIATE_TEST_SUITE_P(ScriptParser, BadLines,
    ::testing::Values(BadLine { "fly away", "unknown step 'fly'" },
        BadLine { "expect nothing", "unknown step 'expect nothing'" },
        BadLine { "expect", "'expect' needs a second word, such as 'expect alert'" },
        BadLine { "tap", "missing TITLE; the step is: tap TITLE" },
        BadLine { "home now", "too many arguments" },
        BadLine { R"(tap "Enter)", "no closing quote" },
        BadLine { R"(tap "En"ter)", "followed by a blank" },
        BadLine { R"(tap En"ter")", "a quote inside a word" },
        BadLine { R"(type "\q")", "unknown escape \\q" },
        BadLine { "switch LockSelf maybe", "'maybe' is not one of on, off" },
        BadLine { "device model Android", "not one of iPhone, iPod touch, iPad" },
        BadLine { "device version six", "must be a version" },
        BadLine { "tap-at 160 abc", "Y must be a number" },
        BadLine { "tap-at 160 1e999", "Y must be a number" },
        BadLine { "wait -1", "number of seconds" },
        BadLine { "expect tag 1.5 shown", "whole number" },
        BadLine { R"(expect tag 4 hidden "x")", "only be expected of a shown view" },
        BadLine { "touch var/file", "absolute device path" },
        BadLine { "shot ../outside", "plain file name" },
        BadLine { "shot .hidden", "plain file name" },
        BadLine { "set-setting LockSelf", "missing JSON-VALUE" },
        BadLine { "set-setting LockSelf yes", "JSON-VALUE is not JSON" },
        BadLine { "set-setting LockSelf absent", "JSON-VALUE is not JSON" },
        BadLine { "set-setting Big 9223372036854775808", "no settings value" },
        BadLine { "set-setting Deep " + std::string(20000, '[') + std::string(20000, ']'),
            "JSON-VALUE is nested deeper than 512 levels" }));

TEST(ScriptParser, NumbersErrorsByTheirLineAcrossBlankAndCommentLines)
{
    ParsedScript script
        = ScriptParser::parse("# setup\r\n\r\nhome\r\n   # more\nwait 0.1\nbogus\nhome\n");

    ASSERT_FALSE(script.ok());
    EXPECT_EQ(script.error->line, 6);
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[1].line, 5);
}

TEST(ScriptParser, KeepsEachStepsSourceWithoutItsComment)
{
    ParsedScript script = ScriptParser::parse(
        "\xEF\xBB\xBF  expect setting K [1, 2]   # two\n  tap \"A b\"  # c\n");

    ASSERT_TRUE(script.ok()) << script.error->reason;
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].source, "expect setting K [1, 2]");
    EXPECT_EQ(script.steps[1].source, "tap \"A b\"");
}

TEST(ScriptParser, EmptyAndCommentOnlyScriptsHaveNoSteps)
{
    for (std::string_view text : { "", "\n\n", "# only a comment\n  \t\n" }) {
        ParsedScript script = ScriptParser::parse(text);
        EXPECT_TRUE(script.ok());
        EXPECT_TRUE(script.steps.empty());
    }
}

} // namespace
} // namespace sim

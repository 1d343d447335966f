// The password groups as values: what the page builds its sections from and writes back.

#include "pane/model/PasswordGroups.h"

#include <gtest/gtest.h>

namespace panetest {
namespace {

using foundation::Array;
using foundation::Value;
using kestrum::ApplicationListFile;
using kestrum::PasswordGroups;

Value record(const std::string& name, const std::string& bundleID)
{
    return Value::dict({ { "AppName", name }, { "BundleID", bundleID }, { "IsFolder", false } });
}

Value groupEntry(const std::string& bundleID, Value password)
{
    return Value::dict(
        { { "BundleID", bundleID }, { "Password", std::move(password) }, { "IsFolder", false } });
}

TEST(PasswordGroupsTest, ReverseArrayKeepsNothingAndShortArraysAsTheyAre)
{
    struct Case {
        std::optional<Array> given;
        std::optional<Array> reversed;
    };
    const Case cases[] = {
        { std::nullopt, std::nullopt },
        { Array {}, Array {} },
        { Array { "a" }, Array { "a" } },
        { Array { "a", "b", 3 }, Array { 3, "b", "a" } },
    };
    for (const Case& each : cases)
        EXPECT_EQ(PasswordGroups::reverseArray(each.given), each.reversed);
}

TEST(PasswordGroupsTest, GetAppDataFromIDFindsTheFirstRecordOfTheIdentifier)
{
    auto file = ApplicationListFile::withContents(Value::dict({ { "ApplicationData",
        Value::array({ "not a record", record("Notes", "com.apple.mobilenotes"),
            record("Second Notes", "com.apple.mobilenotes"),
            record("Maps", "com.apple.Maps") }) } }));
    EXPECT_EQ(PasswordGroups::getAppDataFromID(file, "com.apple.mobilenotes"),
        record("Notes", "com.apple.mobilenotes"));
    EXPECT_FALSE(PasswordGroups::getAppDataFromID(file, "com.apple.mobilenotes2"));
    EXPECT_FALSE(PasswordGroups::getAppDataFromID(file, std::nullopt));
    EXPECT_FALSE(
        PasswordGroups::getAppDataFromID(ApplicationListFile::missing(), "com.apple.Maps"));
}

TEST(PasswordGroupsTest, MovingNeedsTwoGroupsAndARowThatExists)
{
    Array groups { PasswordGroups::group("1234", { record("Notes", "n"), record("Maps", "m") }),
        PasswordGroups::group("77", { record("Camera", "c") }) };
    Array before = groups;
    EXPECT_FALSE(PasswordGroups::moveRecord(groups, 0, 0, 0, 1)) << "within one group";
    EXPECT_FALSE(PasswordGroups::moveRecord(groups, 0, 2, 1, 0)) << "no such row";
    EXPECT_FALSE(PasswordGroups::moveRecord(groups, 0, 0, 2, 0)) << "no such group";
    EXPECT_EQ(groups, before);

    ASSERT_TRUE(PasswordGroups::moveRecord(groups, 0, 1, 1, 9)) << "past the end appends";
    EXPECT_EQ(*PasswordGroups::recordsOf(groups[0]), (Array { record("Notes", "n") }));
    EXPECT_EQ(*PasswordGroups::recordsOf(groups[1]),
        (Array { record("Camera", "c"), record("Maps", "m") }));
}

TEST(PasswordGroupsTest, PasswordsInUseStartWithTheMainPasswordAndKeepTheEntriesOrder)
{
    Array identifiers { groupEntry("a", "77"), groupEntry("b", "1234"), groupEntry("c", "55"),
        groupEntry("d", "77"), Value("not an entry"), Value::dict({ { "BundleID", "e" } }) };
    EXPECT_EQ(PasswordGroups::passwordsInUse("1234", identifiers), (Array { "1234", "77", "55" }));
    EXPECT_EQ(PasswordGroups::passwordsInUse(1234, {}), (Array { "1234" }))
        << "the main password as text";
}

} // namespace
} // namespace panetest

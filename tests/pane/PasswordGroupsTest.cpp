// The password groups as values: what the page builds its sections from and writes back.

#include "pane/model/PasswordGroups.h"

#include <gtest/gtest.h>

namespace panetest {
namespace {

using foundation::Array;
using foundation::Value;
using kestrum::ApplicationListFile;
using kestrum::PasswordGroups;

// An application as the list file describes it. It carries the AppName, which the lock entries
// made by groupEntry lack, so build has to look the name up by BundleID.
Value record(const std::string& name, const std::string& bundleID)
{
    return Value::dict({ { "AppName", name }, { "BundleID", bundleID }, { "IsFolder", false } });
}

// A lock entry as the settings record holds it. The password is a Value so that a test can store
// it as text or as a number.
Value groupEntry(const std::string& bundleID, Value password)
{
    return Value::dict(
        { { "BundleID", bundleID }, { "Password", std::move(password) }, { "IsFolder", false } });
}

TEST(PasswordGroupsTest, ReverseArrayKeepsNothingAndShortArraysAsTheyAre)
{
    // Both sides are optional because "no array" and "an empty array" are different answers:
    // nullopt must come back as nullopt, not as an empty array.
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
    // The plain string at the front shows that elements which are no dictionaries are skipped. Two
    // records share the Notes identifier, and the earlier one has to win.
    auto file = ApplicationListFile::withContents(Value::dict({ { "ApplicationData",
        Value::array({ "not a record", record("Notes", "com.apple.mobilenotes"),
            record("Second Notes", "com.apple.mobilenotes"),
            record("Maps", "com.apple.Maps") }) } }));
    EXPECT_EQ(PasswordGroups::getAppDataFromID(file, "com.apple.mobilenotes"),
        record("Notes", "com.apple.mobilenotes"));
    // A stored identifier is a prefix of this one, so the lookup must compare whole identifiers.
    EXPECT_FALSE(PasswordGroups::getAppDataFromID(file, "com.apple.mobilenotes2"));
    EXPECT_FALSE(PasswordGroups::getAppDataFromID(file, std::nullopt));
    EXPECT_FALSE(
        PasswordGroups::getAppDataFromID(ApplicationListFile::missing(), "com.apple.Maps"));
}

// Each entry finds the file's first record of its bundle identifier; an application shows once
// in a group however many entries it has; passwords compare as printed ("1234" and 1234 are one).
TEST(PasswordGroupsTest, BuildGroupsEachPasswordsApplicationsOnceByTheFilesFirstRecord)
{
    // This record has an identifier but no AppName. An entry below locks it under "1234", yet it
    // is absent from the expected group: a record without a name gives no row.
    Value nameless = Value::dict({ { "BundleID", "com.example.nameless" } });
    auto file = ApplicationListFile::withContents(Value::dict({ { "ApplicationData",
        Value::array({ "not a record", record("Notes", "com.apple.mobilenotes"),
            record("Second Notes", "com.apple.mobilenotes"), record("maps", "com.apple.Maps"),
            record("Clock", "com.apple.mobiletimer"), nameless,
            record("Mail", "com.apple.mobilemail") }) } }));
    // Under "1111" Notes appears twice and must give one row, while the unlisted application has
    // no record and gives none. Mail's "9999" is not among the passwords, so Mail shows nowhere.
    // Notes also has an entry under "1234" and therefore belongs to two groups.
    const Array identifiers {
        groupEntry("com.apple.mobilenotes", "1111"),
        "not an entry",
        groupEntry("com.apple.Maps", 1234),
        groupEntry("com.apple.mobilenotes", "1111"),
        groupEntry("com.apple.mobiletimer", "1234"),
        groupEntry("com.example.nameless", "1234"),
        groupEntry("com.example.unlisted", "1111"),
        groupEntry("com.apple.mobilemail", "9999"),
        groupEntry("com.apple.mobilenotes", "1234"),
    };
    // One group comes out for each element, in this order, so the repeated "1234" gives two equal
    // groups. The number 1111 has to match entries stored as the text "1111", and "5555" has no
    // entry at all but still gets an empty group.
    const Array passwords { "1234", Value(1111), "5555", "1234" };
    // Rows are sorted by name without regard to case. The entries come as Maps, Clock, Notes and
    // the file lists Notes, maps, Clock; a case-sensitive sort would put "maps" after "Notes".
    const Array both { record("Clock", "com.apple.mobiletimer"), record("maps", "com.apple.Maps"),
        record("Notes", "com.apple.mobilenotes") };
    const Array expected {
        PasswordGroups::group("1234", both),
        PasswordGroups::group(1111, { record("Notes", "com.apple.mobilenotes") }),
        PasswordGroups::group("5555", {}),
        PasswordGroups::group("1234", both),
    };
    EXPECT_EQ(PasswordGroups::build(passwords, identifiers, file), expected);
    // Without a list file no identifier can be resolved, but the groups themselves stay, in the
    // same order and with no rows.
    EXPECT_EQ(PasswordGroups::build(passwords, identifiers, ApplicationListFile::missing()),
        (Array { PasswordGroups::group("1234", {}), PasswordGroups::group(1111, {}),
            PasswordGroups::group("5555", {}), PasswordGroups::group("1234", {}) }));
}

TEST(PasswordGroupsTest, MovingNeedsTwoGroupsAndARowThatExists)
{
    // The arguments of moveRecord are the source group and row, then the target group and row.
    // Group 0 has rows 0 and 1, so row 2 is the first that does not exist.
    Array groups { PasswordGroups::group("1234", { record("Notes", "n"), record("Maps", "m") }),
        PasswordGroups::group("77", { record("Camera", "c") }) };
    // A copy to compare with, because moveRecord edits the array in place and a refused move must
    // leave it untouched.
    Array before = groups;
    EXPECT_FALSE(PasswordGroups::moveRecord(groups, 0, 0, 0, 1)) << "within one group";
    EXPECT_FALSE(PasswordGroups::moveRecord(groups, 0, 2, 1, 0)) << "no such row";
    EXPECT_FALSE(PasswordGroups::moveRecord(groups, 0, 0, 2, 0)) << "no such group";
    EXPECT_EQ(groups, before);

    // Maps leaves row 1 of group 0. Target row 9 lies past the single row of group 1, so it lands
    // at row 1, after Camera.
    ASSERT_TRUE(PasswordGroups::moveRecord(groups, 0, 1, 1, 9)) << "past the end appends";
    EXPECT_EQ(*PasswordGroups::recordsOf(groups[0]), (Array { record("Notes", "n") }));
    EXPECT_EQ(*PasswordGroups::recordsOf(groups[1]),
        (Array { record("Camera", "c"), record("Maps", "m") }));
}

TEST(PasswordGroupsTest, PasswordsInUseStartWithTheMainPasswordAndKeepTheEntriesOrder)
{
    // "77" comes first and its repeat at "d" is dropped, "1234" is already there as the main
    // password, and the string and the entry without a Password add nothing. That leaves "1234",
    // "77", "55".
    Array identifiers { groupEntry("a", "77"), groupEntry("b", "1234"), groupEntry("c", "55"),
        groupEntry("d", "77"), Value("not an entry"), Value::dict({ { "BundleID", "e" } }) };
    EXPECT_EQ(PasswordGroups::passwordsInUse("1234", identifiers), (Array { "1234", "77", "55" }));
    // With no entries the main password still makes a list of one, and the number 1234 comes out
    // as text.
    EXPECT_EQ(PasswordGroups::passwordsInUse(1234, {}), (Array { "1234" }))
        << "the main password as text";
}

} // namespace
} // namespace panetest

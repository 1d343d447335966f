/*
 * Builds lock rules from settings dictionaries held in memory and compares their answers with
 * expected ones, without a device or a settings file. The helpers make single entries,
 * lockedRecord joins them with the main password, and the tests ask the resulting rules object
 * about locks, passwords, folders, hiding and switches. Rules take their whole record at
 * construction, so a test that needs another record constructs another object.
 */
#include "outside/SpringBoardLockerRules.h"

#include <gtest/gtest.h>

namespace {

using foundation::Value;
using outside::SpringBoardLockerRules;

// The password is a Value rather than text so that an entry can also hold a number, as Rock's does
// with 4321.
Value entry(const char* identifier, Value password, bool isFolder = false)
{
    return Value::dict({ { "BundleID", identifier }, { "Password", std::move(password) },
        { "IsFolder", isFolder } });
}

// Leaves the Password key out altogether instead of storing an empty value, so the rules meet an
// entry where the lookup finds no key.
Value entryWithoutPassword(const char* identifier)
{
    return Value::dict({ { "BundleID", identifier }, { "IsFolder", false } });
}

// The main password "1234" locks Camera and the Games folder; the custom password "77" locks
// Mail and Notes; Rock's entry stores its password as a number and Daily's has none, as a
// hand-edited file may.
SpringBoardLockerRules lockedRecord(Value universalPassword = "1234")
{
    return SpringBoardLockerRules(foundation::Dictionary {
        { "Identifiers",
            Value::array({ entry("com.apple.camera", "1234"), entry("Games", "1234", true),
                entry("com.apple.mobilemail", "77"), entry("com.apple.mobilenotes", "77"),
                entry("com.example.rock", 4321), entryWithoutPassword("com.example.daily") }) },
        { "UniversalPassword", std::move(universalPassword) },
    });
}

TEST(SpringBoardLockerRulesTest, EachItemOpensWithTheExactPasswordOfItsOwnEntry)
{
    struct Case {
        const char* item;
        const char* typed;
        bool opens;
    };
    // Each row names an item, the text typed and whether it opens. Rock shows the fallback: its
    // stored 4321 is a number, so typing "4321" fails and the main password "1234" opens it.
    // Daily, with no password of its own, falls back the same way.
    const Case cases[] = {
        { "com.apple.camera", "1234", true },
        { "com.apple.camera", "77", false }, // another group's password
        { "com.apple.camera", "12345", false }, { "com.apple.camera", "", false },
        { "Games", "1234", true }, { "com.apple.mobilemail", "77", true },
        { "com.apple.mobilemail", "1234", false }, // the main password opens only its group
        { "com.apple.mobilenotes", "77", true },
        // An entry without a text password asks for the main password, never for a word.
        { "com.example.rock", "4321", false }, { "com.example.rock", "1234", true },
        { "com.example.daily", "(null)", false }, { "com.example.daily", "", false },
        { "com.example.daily", "1234", true },
        { "com.apple.mobilesafari", "1234", false }, // not locked: no password opens a prompt
    };
    SpringBoardLockerRules rules = lockedRecord();
    for (const Case& c : cases)
        EXPECT_EQ(rules.opens(c.item, c.typed), c.opens) << c.item << " with " << c.typed;

    // Entries of folders and applications answer to the same call: Games is matched by its folder
    // name, Daily by its bundle identifier, although it stores no password.
    EXPECT_TRUE(rules.isLocked("Games"));
    EXPECT_TRUE(rules.isLocked("com.example.daily"));
    EXPECT_FALSE(rules.isLocked("Utilities"));
    EXPECT_FALSE(rules.isLocked("com.apple.mobilesafari"));
}

TEST(SpringBoardLockerRulesTest, WithoutAnyPasswordStoredAnEntryStaysLockedAndNothingOpensIt)
{
    // An empty Value takes the place of the default "1234", so Daily has neither its own password
    // nor a main one to fall back on.
    SpringBoardLockerRules rules = lockedRecord(Value());
    auto lock = rules.lockFor("com.example.daily");
    ASSERT_TRUE(lock);
    // Being locked and having a password are separate answers: the lock is there, but its password
    // is absent.
    EXPECT_FALSE(lock->password);
    // The absent password must not compare equal to empty text or to a printed null, otherwise
    // pressing Open on an empty field would unlock the item.
    for (const char* typed : { "", "(null)", "1234" })
        EXPECT_FALSE(rules.opens("com.example.daily", typed)) << typed;
}

TEST(SpringBoardLockerRulesTest, AMemberOfALockedFolderTakesTheFolderLockUnlessItHasItsOwn)
{
    SpringBoardLockerRules rules = lockedRecord();
    struct Case {
        const char* item;
        const char* folder;
        const char* owner; // null: not locked
    };
    const Case cases[] = {
        { "com.example.chess", "Games", "Games" },
        { "com.apple.mobilemail", "Games", "com.apple.mobilemail" }, // its own entry comes first
        { "com.example.chess", "Utilities", nullptr }, // the folder is not locked
        { "com.example.chess", "", nullptr },
    };
    for (const Case& c : cases) {
        auto lock = rules.lockFor(c.item, c.folder);
        // The assertion has to stop the test on a mismatch. Past it, a present lock implies a
        // non-null owner, so the comparison below never builds a string from null.
        ASSERT_EQ(lock.has_value(), c.owner != nullptr) << c.item << " in " << c.folder;
        if (lock) {
            EXPECT_EQ(lock->owner, c.owner) << c.item << " in " << c.folder;
        }
    }
    // Chess has no entry, so the password comes from the Games entry along with the ownership.
    EXPECT_EQ(rules.lockFor("com.example.chess", "Games")->password, "1234");
}

TEST(SpringBoardLockerRulesTest, MissingOrMalformedKeysLockAndHideNothing)
{
    // Three kinds of damage are tried: no keys at all, keys holding the wrong type, and a list
    // whose element is text instead of a dictionary. Each must read as an empty record.
    for (const foundation::Dictionary& record :
        {
            foundation::Dictionary {},
            foundation::Dictionary { { "Identifiers", "not a list" }, { "HiddenApplications", 7 } },
            foundation::Dictionary { { "Identifiers", Value::array({ Value("loose text") }) } },
        }) {
        SpringBoardLockerRules rules(record);
        EXPECT_FALSE(rules.isLocked("com.apple.camera"));
        EXPECT_FALSE(rules.isHiddenApplication("com.apple.camera"));
        EXPECT_FALSE(rules.isHiddenFolder("Newsstand"));
        EXPECT_FALSE(rules.fastLock());
        EXPECT_FALSE(rules.launchThenDeleteAppID());
        EXPECT_TRUE(rules.justLocked().empty());
    }
}

TEST(SpringBoardLockerRulesTest, HiddenApplicationsByBundleIdentifierAndFoldersByName)
{
    auto record = [](const char* name, const char* identifier, bool isFolder) {
        return Value::dict({ { "AppName", name }, { "BundleID", identifier },
            { "IsFolder", isFolder }, { "IconPath", "/somewhere.png" } });
    };
    // Rock's display name and identifier differ, which shows which field is compared; Newsstand
    // uses one word for both, so only IsFolder can tell the two questions apart.
    SpringBoardLockerRules rules(foundation::Dictionary { { "HiddenApplications",
        Value::array({ record("Rock", "com.example.rock", false),
            record("Newsstand", "Newsstand", true) }) } });

    EXPECT_TRUE(rules.isHiddenApplication("com.example.rock"));
    EXPECT_FALSE(rules.isHiddenApplication("Rock")); // names do not hide applications
    EXPECT_FALSE(rules.isHiddenApplication("Newsstand")); // a folder record hides no application
    EXPECT_TRUE(rules.isHiddenFolder("Newsstand"));
    EXPECT_FALSE(rules.isHiddenFolder("com.example.rock"));
    EXPECT_FALSE(rules.isHiddenFolder("Games"));
}

TEST(SpringBoardLockerRulesTest, SwitchesAndMessagesReadAsThePhoneReadsThem)
{
    // Switches are stored in mixed types on purpose: a boolean, the text "YES" and the numbers 0
    // and 1 must all be read as on or off.
    SpringBoardLockerRules rules(foundation::Dictionary {
        { "FastLock", true },
        { "DelayLock", "YES" },
        { "ShowNumbers", 0 },
        { "DontShowPasswordDelayBool", 1 },
        { "LaunchThenDeleteAppID", "com.example.rock" },
        { "TempAppCheck", Value::array({ Value("com.apple.camera"), Value("Games") }) },
        { "TempUnlock", false },
    });
    EXPECT_TRUE(rules.fastLock());
    EXPECT_TRUE(rules.delayLock());
    EXPECT_FALSE(rules.showNumbers());
    EXPECT_TRUE(rules.delayFlag());
    EXPECT_EQ(rules.launchThenDeleteAppID(), "com.example.rock");
    // The list comes back in stored order, and only because TempUnlock is false here.
    EXPECT_EQ(rules.justLocked(), (std::vector<std::string> { "com.apple.camera", "Games" }));

    // The same kind of list with TempUnlock true yields no newly locked items, so the flag decides
    // whether TempAppCheck counts.
    SpringBoardLockerRules unlocked(foundation::Dictionary {
        { "TempAppCheck", Value::array({ Value("com.apple.camera") }) }, { "TempUnlock", true } });
    EXPECT_TRUE(unlocked.justLocked().empty());
}

} // namespace

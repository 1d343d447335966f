// The home list's switches and guarded actions, as the owner meets them.
//
// Index:
//   - The switches: the enable flag file, the three record switches.
//   - The password-type change: the ways out that change nothing, the change itself, the
//     length of the new password.
//   - The change pages behind the current password.
//   - The reset: the ways out, the reset and restart, the next opening.

#include "PaneTest.h"
#include "contracts/Notifications.h"
#include "pane/pages/PasswordSettingsView.h"
#include "prefs/TableCell.h"
#include "store/SettingsKeys.h"
#include "support/WriteFaults.h"
#include "ui/Switch.h"
#include "ui/TextField.h"

namespace panetest {
namespace {

using Page = kestrum::KestrumProSettingsAppDelegate;
namespace Key = kestrum::SettingsKey;

constexpr std::string_view settingsApp = apps::SettingsApp::bundleIdentifier;
constexpr std::string_view homeScreen = apps::HomeScreenApp::bundleIdentifier;

// One thing the owner does with a prompt: tap a button or type text.
struct Act {
    enum Kind { Tap, Type } kind;
    // For Tap this is the label of the control, for Type the characters to enter.
    const char* text;
};

// What a prompt shows.
struct PromptLook {
    // Prompts can share a title and placeholder, as the two "Enter Your Password" prompts do, so
    // the tag is what tells for certain which one is up.
    int tag;
    const char* title;
    const char* message;
    std::vector<std::string> buttons;
    const char* placeholder; // null: no text field
};

class RootActionsTest : public PaneTest {
protected:
    // The flip goes through the list by specifier ID. A fatal assertion in a void helper leaves
    // just that helper, so the test that called it runs on with the failure recorded.
    void flip(const char* id, bool on)
    {
        auto flipped = lists().setSwitch(id, on);
        ASSERT_TRUE(flipped) << flipped.message;
    }

    // The state the switch of the row shows (its row is on screen after a flip).
    std::optional<bool> switchShows(const char* id)
    {
        auto cell = rootPage()->cachedCellForSpecifierID(id);
        // Without a cell or control the answer is nullopt, which equals neither true nor false. A
        // missing row therefore fails a comparison with false instead of passing for a switch that
        // is off.
        if (!cell || !cell->control())
            return std::nullopt;
        return cell->control()->isOn();
    }

    // Plays the acts in order and stops at the first one the driver can't do, so later text isn't
    // typed into the wrong prompt. The failure message carries the text of the act that failed.
    void play(const std::vector<Act>& acts)
    {
        for (const Act& act : acts) {
            auto done = act.kind == Act::Tap ? driver().tapControl(act.text)
                                             : driver().typeText(act.text);
            ASSERT_TRUE(done) << act.text << ": " << done.message;
        }
    }

    void expectPrompt(const PromptLook& look)
    {
        auto alert = topAlert();
        // Fatal, because the lines below dereference the alert.
        ASSERT_TRUE(alert) << look.title;
        EXPECT_EQ(alert->className(), "CustomPassAlertViewSettings");
        EXPECT_EQ(alert->tag(), look.tag);
        EXPECT_EQ(alert->title(), look.title);
        EXPECT_EQ(alert->message(), look.message);
        EXPECT_EQ(alert->buttonTitles(), look.buttons);
        // A null placeholder asks for a plain prompt, and the return comes before any text field
        // is looked up.
        if (!look.placeholder) {
            EXPECT_EQ(alert->alertViewStyle(), ui::AlertViewStyle::Default);
            return;
        }
        // Fatal as well: the next line dereferences the first text field, which is expected only
        // in the secure style.
        ASSERT_EQ(alert->alertViewStyle(), ui::AlertViewStyle::SecureTextInput);
        EXPECT_EQ(alert->textFieldAtIndex(0)->placeholder(), look.placeholder);
    }

    // Dereferences the top alert and its text field unchecked, so call it after expectPrompt has
    // accepted a prompt with a placeholder.
    ui::KeyboardType promptKeyboard() { return topAlert()->textFieldAtIndex(0)->keyboardType(); }

    // An information prompt with this title and message, or no alert at all for null.
    void expectInformation(const char* title, const char* message)
    {
        auto alert = topAlert();
        // With a null title the message is ignored, so callers can pass null for both.
        if (!title) {
            EXPECT_FALSE(alert) << "no prompt is left";
            return;
        }
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), title);
        EXPECT_EQ(alert->message(), message);
        EXPECT_EQ(alert->buttonTitles(), std::vector<std::string> { "Dismiss" });
    }

    // Asks the store to read again on each call and hands back a dictionary by value. Tests take
    // one before and one after an action, and may erase keys from their copies without touching
    // the stored record.
    foundation::Dictionary record() { return kestrum::SettingsStore::file().read().record; }
};

// --- The switches ---

TEST_F(RootActionsTest, TheEnableSwitchFollowsTheFlagFile)
{
    // Made before the list opens, so that the first check finds the switch on without a flip.
    fs().createEmptyFile(kestrum::paths::enableFlagFile);
    openHomeList();
    EXPECT_EQ(switchShows("EnableID"), true);
    auto enable = rootPage()->specifierForID("EnableID");
    EXPECT_EQ(rootPage()->getDylibSettings(*enable), Value("1"));

    flip("EnableID", false);
    EXPECT_FALSE(fs().exists(kestrum::paths::enableFlagFile));
    // The specifier fetched before the flip is used again, so the getter has to answer from the
    // present state and not from one kept since the list was opened.
    EXPECT_EQ(rootPage()->getDylibSettings(*enable), Value("0"));

    flip("EnableID", true);
    auto flag = fs().readFile(kestrum::paths::enableFlagFile);
    ASSERT_TRUE(flag.ok()) << "switching on makes the file";
    // The presence of the file carries the state; it has no content.
    EXPECT_TRUE(flag.bytes.empty());
}

struct RecordSwitch {
    const char* id;
    const char* key;

    friend std::ostream& operator<<(std::ostream& out, const RecordSwitch& c)
    {
        return out << c.id << " -> " << c.key;
    }
};

class RecordSwitchTest : public RootActionsTest,
                         public ::testing::WithParamInterface<RecordSwitch> { };

TEST_P(RecordSwitchTest, ShowsAndWritesItsOwnKey)
{
    const RecordSwitch& c = GetParam();
    openHomeList();
    // Opening the list may leave a value under the key, so it is removed and the rows are reloaded
    // to see how a missing key is shown.
    kestrum::SettingsStore::removeObjectForMyKey(std::string(c.key));
    rootPage()->reloadSpecifiers();
    EXPECT_EQ(switchShows(c.id), false) << "a missing key shows off";

    // Taken while the key is missing. After the flip the key is checked and then erased from the
    // second copy, which must leave the two equal: a write to any other key would show up here.
    foundation::Dictionary before = record();
    flip(c.id, true);
    foundation::Dictionary after = record();
    EXPECT_EQ(after[c.key], Value(true));
    // The kind of the stored value is checked apart from its equality with true.
    EXPECT_TRUE(after[c.key].isBoolean());
    after.erase(c.key);
    EXPECT_EQ(Value(after), Value(before)) << "every other key stays";

    // Reloading makes the row ask for its value again, so the check doesn't just see the control
    // as the flip left it.
    rootPage()->reloadSpecifiers();
    EXPECT_EQ(switchShows(c.id), true) << "read back from the record";
    flip(c.id, false);
    // Switching off stores false under the key; the key isn't removed.
    EXPECT_EQ(setting(c.key), Value(false));
}

// A switch the disk does not take is reported, shows what is stored (or whether the flag file
// is there) and takes the next flip once the disk is well again.
TEST_F(RootActionsTest, ASwitchTheDiskRefusesShowsTheTruthAndSaysSo)
{
    struct Case {
        const char* id;
        const char* key; // null: the enable flag file
    };
    const Case cases[] = {
        { "EnableID", nullptr },
        { "LockSelfID", Key::LockSelf },
        { "FastLockSetting", Key::FastLock },
        { "PhoneCall", Key::EnableOnPhone },
    };
    openHomeList();
    const std::string preferences = "/var/mobile/Library/Preferences";
    // Runs each of the four switches against each fault that applies to it, in one opened list.
    // The loop body therefore has to put back its own starting state every time round.
    for (const Case& c : cases) {
        // The flag file is made without a temporary file: only the bytes' faults reach it.
        auto faults = testsupport::fileWriteFaults();
        if (!c.key)
            std::erase_if(faults, [](const auto& fault) {
                // True means the fault is dropped, so for the flag file just the faults of the
                // Write step stay.
                return fault.step != device::FileSystemFaults::Step::Write;
            });
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(c.id) + " / " + fault.name);
            // Both kinds of switch start from off: the flag file is removed, and a record switch
            // has false stored. Removing the flag file for record switches too lets the check
            // below show that none of them makes it.
            fs().removeFile(kestrum::paths::enableFlagFile);
            if (c.key)
                writeSettings({ { c.key, false } });
            rootPage()->reloadSpecifiers();
            // Read after the starting state is written and before the fault is armed, so that
            // these are the bytes a refused write must leave behind.
            const foundation::Data before = fs().readFile(kestrum::paths::settingsFile).bytes;

            // Armed after the setup writes, which would otherwise meet the fault. Nothing disarms
            // it, yet the second flip below must succeed, so the test relies on the first flip
            // using it up.
            fault.arm(fs().faults());
            flip(c.id, true);
            expectInformation("Save Error", "Your change could not be saved.");
            // The flip moved the control to on; it has to be back at off, in line with what is
            // stored.
            EXPECT_EQ(switchShows(c.id), false);
            EXPECT_EQ(fs().readFile(kestrum::paths::settingsFile).bytes, before);
            EXPECT_FALSE(fs().exists(kestrum::paths::enableFlagFile));
            // The whole listing is compared, order included, so any leftover file in the folder
            // fails the test, whatever its name.
            EXPECT_EQ(fs().listDirectory(preferences),
                (std::vector<std::string> { "com.tovu.kestrum.pro.plist",
                    "com.tovu.kestrum.pro.plist.last-good", "com.tovu.kestrum.pro.plist.lock" }))
                << "no temporary file is left";
            // The error has to be closed first, or the check for no alert after the second flip
            // would find this one.
            ASSERT_TRUE(driver().tapControl("Dismiss"));

            flip(c.id, true);
            expectInformation(nullptr, nullptr);
            EXPECT_EQ(switchShows(c.id), true);
            if (c.key) {
                EXPECT_EQ(setting(c.key), Value(true));
            } else {
                EXPECT_TRUE(fs().exists(kestrum::paths::enableFlagFile));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HomeList, RecordSwitchTest,
    ::testing::Values(RecordSwitch { "LockSelfID", Key::LockSelf },
        RecordSwitch { "FastLockSetting", Key::FastLock },
        RecordSwitch { "PhoneCall", Key::EnableOnPhone }));

// --- The password-type change ---

const PromptLook typeWarning { Page::pasTag, "Warning",
    "If you change your password type all of your custom passwords will be removed.",
    { "Continue", "Cancel" }, nullptr };
const PromptLook typeCurrentPassword { Page::passwordSheetNumTag, "Enter Your Password",
    "Please enter your password to change your password type:", { "Enter", "Cancel" },
    "Enter Password" };
const PromptLook typeNewPassword { Page::passwordNumTag, "Enter New Password",
    "Please enter your new password:", { "Enter", "Cancel" }, "Enter New Password" };

// Title shared by the two error prompts below, for a wrong password and for a bad length.
constexpr const char* passwordError = "Password Error";
constexpr const char* incorrect = "Your password is incorrect.";
// Both bounds are inclusive: 2 and 15 characters are accepted, 1 and 16 are refused.
constexpr const char* wrongLength = "Your password must be between 2 and 15 characters.";

// A numeric main password "1234" with one application on it, one on a custom password, and a
// folder on the main password.
class PasswordTypeTest : public RootActionsTest {
protected:
    // The flag sets the stored type alone. The main password is "1234" either way, so tests of
    // both directions can type the same current password.
    void openWithGroups(bool numeric)
    {
        openHomeList("1234");
        // Written after the list is open, which is why the rows are reloaded at the end; otherwise
        // the type switch could still show the earlier value.
        writeSettings({ { Key::ShowNumbers, numeric },
            { Key::Identifiers,
                Value::array({ lockEntry("com.apple.camera", "1234"),
                    lockEntry("com.apple.mobilemail", "7777"),
                    lockEntry("Games", "1234", true) }) },
            { Key::CustomPasswords, Value::array({ "1234", "7777" }) } });
        rootPage()->reloadSpecifiers();
    }
};

struct WayOut {
    const char* name;
    // Played once the warning is up, so the first act answers the warning.
    std::vector<Act> acts;
    const char* errorMessage; // null: nothing is reported

    friend std::ostream& operator<<(std::ostream& out, const WayOut& c) { return out << c.name; }
};

class PasswordTypeWayOutTest : public PasswordTypeTest,
                               public ::testing::WithParamInterface<WayOut> { };

TEST_P(PasswordTypeWayOutTest, ChangesNothingAndPutsTheSwitchBack)
{
    openWithGroups(true);
    // The whole record is compared later, so a way out that altered the entries, the custom
    // passwords or the type would be noticed.
    foundation::Dictionary before = record();

    flip("NumberPassword", false);
    expectPrompt(typeWarning);
    play(GetParam().acts);

    expectInformation(GetParam().errorMessage ? passwordError : nullptr, GetParam().errorMessage);
    EXPECT_EQ(Value(record()), Value(before));
    // The switch is on for the numeric type. The flip turned it off, so leaving the change must
    // turn it on again.
    EXPECT_EQ(switchShows("NumberPassword"), true);
}

// The cancelled prompts are first filled with text that Enter would accept, "1234" and then
// "abcd", so it is Cancel that stops the change. The wrong password "123" is the beginning of the
// right one, which shows that a partial match isn't enough. The generated test names come from the
// name field, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryStep, PasswordTypeWayOutTest,
    ::testing::Values(WayOut { "CancelTheWarning", { { Act::Tap, "Cancel" } }, nullptr },
        WayOut { "CancelTheCurrentPassword",
            { { Act::Tap, "Continue" }, { Act::Type, "1234" }, { Act::Tap, "Cancel" } }, nullptr },
        WayOut { "WrongCurrentPassword",
            { { Act::Tap, "Continue" }, { Act::Type, "123" }, { Act::Tap, "Enter" } }, incorrect },
        WayOut { "CancelTheNewPassword",
            { { Act::Tap, "Continue" }, { Act::Type, "1234" }, { Act::Tap, "Enter" },
                { Act::Type, "abcd" }, { Act::Tap, "Cancel" } },
            nullptr },
        WayOut { "NewPasswordTooShort",
            { { Act::Tap, "Continue" }, { Act::Type, "1234" }, { Act::Tap, "Enter" },
                { Act::Type, "a" }, { Act::Tap, "Enter" } },
            wrongLength }),
    [](const auto& info) { return std::string(info.param.name); });

struct TypeChange {
    const char* name;
    bool numeric; // the stored type before the change
    const char* newPassword;
    // The prompt for the current password follows the type still stored, and the prompt for the
    // new one follows the type being chosen.
    ui::KeyboardType currentKeyboard;
    ui::KeyboardType newKeyboard;

    friend std::ostream& operator<<(std::ostream& out, const TypeChange& c)
    {
        return out << c.name;
    }
};

class TypeChangeTest : public PasswordTypeTest,
                       public ::testing::WithParamInterface<TypeChange> { };

TEST_P(TypeChangeTest, EveryLockEntryTakesTheNewPasswordAndCustomPasswordsGo)
{
    const TypeChange& c = GetParam();
    openWithGroups(c.numeric);
    foundation::Dictionary before = record();

    // The switch shows the numeric type, so the opposite of the stored value starts the change in
    // either direction.
    flip("NumberPassword", !c.numeric);
    // The acts are played in pieces so that each prompt can be examined before it is answered.
    play({ { Act::Tap, "Continue" } });
    expectPrompt(typeCurrentPassword);
    EXPECT_EQ(promptKeyboard(), c.currentKeyboard);
    play({ { Act::Type, "1234" }, { Act::Tap, "Enter" } });
    expectPrompt(typeNewPassword);
    EXPECT_EQ(promptKeyboard(), c.newKeyboard) << "the keyboard of the new type";
    play({ { Act::Type, c.newPassword }, { Act::Tap, "Enter" } });

    EXPECT_FALSE(topAlert());
    foundation::Dictionary after = record();
    EXPECT_EQ(after[Key::UniversalPassword], Value(c.newPassword));
    EXPECT_EQ(after[Key::ShowNumbers], Value(!c.numeric));
    // The mail entry had its own password "7777" and now has the new one like the others. The
    // folder entry keeps its folder mark.
    EXPECT_EQ(after[Key::Identifiers],
        Value::array({ lockEntry("com.apple.camera", c.newPassword),
            lockEntry("com.apple.mobilemail", c.newPassword),
            lockEntry("Games", c.newPassword, true) }));
    // The list held "1234" and "7777"; both go, and the new main password is its single item.
    EXPECT_EQ(after[Key::CustomPasswords], Value::array({ c.newPassword }));
    // The four keys that should change are taken out of both copies, and what remains must be
    // equal. A key added to the change on purpose has to be added here too.
    for (const char* changed :
        { Key::UniversalPassword, Key::ShowNumbers, Key::Identifiers, Key::CustomPasswords }) {
        after.erase(changed);
        before.erase(changed);
    }
    EXPECT_EQ(Value(after), Value(before)) << "the safety word and the switches stay";
    EXPECT_EQ(switchShows("NumberPassword"), !c.numeric);
    // Exactly one post: none would leave the guards with the old password, and a second would mean
    // the change was announced twice.
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 1)
        << "running guards are told of the new password";
}

// In the first case the stored type is numeric, so the switch goes from on to off, "1234" is asked
// for on the number pad and "abcd" on the default keyboard. The second case is the mirror image.
INSTANTIATE_TEST_SUITE_P(BothWays, TypeChangeTest,
    ::testing::Values(TypeChange { "NumericToText", true, "abcd", ui::KeyboardType::NumberPad,
                          ui::KeyboardType::Default },
        TypeChange { "TextToNumeric", false, "5678", ui::KeyboardType::Default,
            ui::KeyboardType::NumberPad }),
    [](const auto& info) { return std::string(info.param.name); });

struct NewLength {
    const char* name;
    std::string password;
    bool accepted;

    friend std::ostream& operator<<(std::ostream& out, const NewLength& c) { return out << c.name; }
};

class NewLengthTest : public PasswordTypeTest, public ::testing::WithParamInterface<NewLength> { };

TEST_P(NewLengthTest, TwoToFifteenCharactersAreAccepted)
{
    openWithGroups(true);
    flip("NumberPassword", false);
    play({ { Act::Tap, "Continue" }, { Act::Type, "1234" }, { Act::Tap, "Enter" } });
    // The act keeps a bare pointer into the parameter's string, which outlives the test body, so
    // it stays valid while the acts are played.
    play({ { Act::Type, GetParam().password.c_str() }, { Act::Tap, "Enter" } });

    if (GetParam().accepted) {
        expectInformation(nullptr, nullptr);
        EXPECT_EQ(setting(Key::UniversalPassword), Value(GetParam().password));
    } else {
        expectInformation(passwordError, wrongLength);
        // A refused length leaves both the old password and the old type, so the two can't come
        // apart.
        EXPECT_EQ(setting(Key::UniversalPassword), Value("1234"));
        EXPECT_EQ(setting(Key::ShowNumbers), Value(true));
    }
}

// One value on each side of both limits. In UTF-8 the accented password takes 30 bytes, so a check
// that counted bytes would refuse it although it has 15 characters.
INSTANTIATE_TEST_SUITE_P(Bounds, NewLengthTest,
    ::testing::Values(NewLength { "One", "a", false }, NewLength { "Two", "ab", true },
        NewLength { "Fifteen", std::string(15, 'x'), true },
        NewLength { "Sixteen", std::string(16, 'x'), false },
        // Characters are counted, not bytes: fifteen of two bytes each.
        NewLength { "FifteenAccented", "ééééééééééééééé", true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasswordTypeTest, AnUnreadableRecordKeepsTheTypeAndTheSwitch)
{
    // Starts from the text type, so the flip asks for the numeric one and a failure must bring the
    // switch back to off.
    openWithGroups(false);
    flip("NumberPassword", true);
    play({ { Act::Tap, "Continue" }, { Act::Type, "1234" }, { Act::Tap, "Enter" } });
    // The file is spoilt while the new password is asked: the store refuses to replace it.
    foundation::Data spoilt(64, 0x5a);
    // Fatal, because without the spoilt file the change would go through and the checks below
    // would mean nothing.
    ASSERT_TRUE(fs().writeFileAtomically(kestrum::paths::settingsFile, spoilt));
    // "5678" has an accepted length, so it is the store's refusal, and not the length check, that
    // stops the change.
    play({ { Act::Type, "5678" }, { Act::Tap, "Enter" } });

    EXPECT_EQ(fs().readFile(kestrum::paths::settingsFile).bytes, spoilt);
    EXPECT_EQ(switchShows("NumberPassword"), false)
        << "the switch does not claim the numeric type that was not stored";
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 0)
        << "no guard is told of a password not stored";
}

// --- The change pages ---

struct ChangeRow {
    const char* id;
    // The tag of the password prompt that this row puts up; the rows share the prompt's texts and
    // differ in the tag.
    int tag;
    const char* pageName;

    friend std::ostream& operator<<(std::ostream& out, const ChangeRow& c) { return out << c.id; }
};

class ChangePageRowTest : public RootActionsTest,
                          public ::testing::WithParamInterface<ChangeRow> { };

TEST_P(ChangePageRowTest, OpensOnlyAfterTheCurrentPassword)
{
    const ChangeRow& c = GetParam();
    openHomeList("1234");
    writeSettings({ { Key::ShowNumbers, true } });
    // Kept to compare by identity: after a wrong password or a cancel, the very same page must be
    // on top.
    auto home = topPage();

    ASSERT_TRUE(lists().tapSpecifier(c.id));
    expectPrompt({ c.tag, "Enter Your Password",
        "Please enter your password to continue:", { "Enter", "Cancel" }, "Enter Password" });
    EXPECT_EQ(promptKeyboard(), ui::KeyboardType::NumberPad);
    // One digit more than the right password, so a match on the first four digits would wrongly
    // open the page.
    play({ { Act::Type, "12345" }, { Act::Tap, "Enter" } });
    expectInformation(passwordError, incorrect);
    play({ { Act::Tap, "Dismiss" } });
    EXPECT_EQ(topPage(), home);

    // The error and the cancel both end the attempt, so each further try starts by tapping the row
    // again.
    ASSERT_TRUE(lists().tapSpecifier(c.id));
    // The right password is typed and then cancelled: the text in the field alone must not open
    // the page.
    play({ { Act::Type, "1234" }, { Act::Tap, "Cancel" } });
    EXPECT_FALSE(topAlert());
    EXPECT_EQ(topPage(), home);

    ASSERT_TRUE(lists().tapSpecifier(c.id));
    play({ { Act::Type, "1234" }, { Act::Tap, "Enter" } });
    // The cast gives null for a page of another class, so this checks the kind of page as well as
    // that something was pushed.
    auto page = std::dynamic_pointer_cast<kestrum::PasswordSettingsView>(topPage());
    ASSERT_TRUE(page) << "the change page is pushed";
    EXPECT_EQ(page->listName(), c.pageName);
    EXPECT_EQ(page->contentSize(), (gfx::Size { 320, 416 }));
    EXPECT_EQ(page->rootController(), settingsNavigation());
    EXPECT_EQ(settingsNavigation()->viewControllers().size(), 3u) << "Settings, root, change";
}

// Both rows lead to the same page class; the list name tells which of the two was opened.
INSTANTIATE_TEST_SUITE_P(HomeList, ChangePageRowTest,
    ::testing::Values(ChangeRow { "ChangePasswordID", Page::enterPassPasswordTag, "Password" },
        ChangeRow { "ChangeSafetyID", Page::enterPassSafetyWordTag, "Safety Word" }),
    [](const auto& info) { return std::string(info.param.id); });

// --- The reset ---

const PromptLook resetWarning { Page::resetWarningTag, "Warning",
    "If you continue, ALL of your settings will be deleted and reset to the defaults. After you "
    "enter your password on the next screen your device will respring. Then just open up Kestrum "
    "Pro and set everything up again.",
    { "Continue", "Cancel" }, nullptr };

// A process-local mark: a restarted process starts without it.
struct Mark {
    bool set { false };
};

class ResetTest : public RootActionsTest {
protected:
    // The home list of a text password "abcd", with locking on and the companion's data.
    void openHomeListWithData()
    {
        // Laid down before the list opens, together with the other files, so that a reset has
        // something to remove in each place it is expected to clear.
        fs().createEmptyFile(kestrum::paths::enableFlagFile);
        ASSERT_TRUE(fs().createEmptyFile(kestrum::paths::applicationListFile));
        ASSERT_TRUE(fs().createEmptyFile(
            std::string(kestrum::paths::companionDataFolder) + "/Icons/com.apple.camera.png"));
        openHomeList("abcd");
        // Makes "abcd" a text password, and so the reset prompt is expected to use the default
        // keyboard.
        writeSettings({ { Key::ShowNumbers, false } });
    }

    // True when the settings file, the enable flag file and the application list file all exist.
    bool everythingIsThere()
    {
        return fs().exists(kestrum::paths::settingsFile)
            && fs().exists(kestrum::paths::enableFlagFile)
            && fs().exists(kestrum::paths::applicationListFile);
    }
};

struct ResetWayOut {
    const char* name;
    std::vector<Act> acts;
    const char* errorMessage;

    friend std::ostream& operator<<(std::ostream& out, const ResetWayOut& c)
    {
        return out << c.name;
    }
};

class ResetWayOutTest : public ResetTest, public ::testing::WithParamInterface<ResetWayOut> { };

TEST_P(ResetWayOutTest, LeavesEverythingInPlace)
{
    openHomeListWithData();
    foundation::Dictionary before = record();
    play({ { Act::Tap, "Reset" } });
    expectPrompt(resetWarning);
    // The warning is already up, so the acts begin with its answer.
    play(GetParam().acts);

    expectInformation(GetParam().errorMessage ? passwordError : nullptr, GetParam().errorMessage);
    EXPECT_TRUE(everythingIsThere());
    EXPECT_EQ(Value(record()), Value(before));
    // A completed reset ends the Settings process, so finding it still running shows that no
    // restart took place.
    EXPECT_TRUE(device().process(settingsApp));
}

// "ABCD" differs from the stored "abcd" in case alone, so the comparison has to be case-sensitive.
// The cancelled prompt holds the right password, so nothing but Cancel prevents the reset.
INSTANTIATE_TEST_SUITE_P(EveryStep, ResetWayOutTest,
    ::testing::Values(ResetWayOut { "CancelTheWarning", { { Act::Tap, "Cancel" } }, nullptr },
        ResetWayOut { "CancelThePassword",
            { { Act::Tap, "Continue" }, { Act::Type, "abcd" }, { Act::Tap, "Cancel" } }, nullptr },
        ResetWayOut { "WrongPassword",
            { { Act::Tap, "Continue" }, { Act::Type, "ABCD" }, { Act::Tap, "Enter" } },
            incorrect }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResetTest, RemovesEverythingRestartsAndTheNextOpeningStartsAfresh)
{
    // Marks the home screen process that runs before the reset. A process started later gets a
    // fresh Mark, whose flag is false, which is how the two are told apart at the end.
    device().launch(std::string(homeScreen)).local<Mark>().set = true;
    // A bystander application, there to show that the restart ends other running processes too.
    device().launch("com.example.other");
    openHomeListWithData();
    play({ { Act::Tap, "Reset" } });
    play({ { Act::Tap, "Continue" } });
    expectPrompt({ Page::enterPassResetTag, "Enter Your Password",
        "Please enter your password to continue:", { "Enter", "Cancel" }, "Enter Password" });
    EXPECT_EQ(promptKeyboard(), ui::KeyboardType::Default) << "a text password";
    // Without this the later check that the copy is gone could pass just because there had never
    // been one.
    ASSERT_TRUE(fs().exists(kestrum::paths::settingsGoodCopy)) << "every write keeps a copy";
    play({ { Act::Type, "abcd" }, { Act::Tap, "Enter" } });

    EXPECT_FALSE(fs().exists(kestrum::paths::settingsFile));
    EXPECT_FALSE(fs().exists(kestrum::paths::settingsGoodCopy)) << "or the reset would be undone";
    EXPECT_FALSE(fs().exists(kestrum::paths::enableFlagFile));
    EXPECT_FALSE(fs().exists(kestrum::paths::companionDataFolder));
    EXPECT_TRUE(fs().exists(kestrum::paths::companionLibrary)) << "nothing else goes";
    EXPECT_FALSE(device().process(settingsApp)) << "Settings ends with the home screen";
    EXPECT_FALSE(device().process("com.example.other"));
    // Looked up again after the reset, since the process marked at the start is expected to have
    // ended.
    auto* home = device().process(homeScreen);
    ASSERT_TRUE(home) << "the home screen starts again";
    EXPECT_FALSE(home->local<Mark>().set) << "as a new process";
    // The reset relies on the restart and doesn't announce itself by this notification.
    EXPECT_EQ(darwinPosts("tovu.kestrumpro.update.all.settings"), 0) << "nothing is posted";

    // Settings ended with the reset, so it has to be launched again before the pane can be opened.
    launchSettings();
    openPane();
    EXPECT_TRUE(setting(Key::FirstOpened)) << "the record is seeded again";
    // The seeded record has no main password, so "abcd" hasn't survived the reset.
    EXPECT_FALSE(setting(Key::UniversalPassword));
    // The reset removed the flag file, so its presence here comes from the new opening.
    EXPECT_TRUE(fs().exists(kestrum::paths::enableFlagFile));
    EXPECT_TRUE(hasRow("Setup")) << "first-time setup is offered";
}

} // namespace
} // namespace panetest

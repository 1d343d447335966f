/*
 * Drives the page that changes either the safety word or the main password, from the owner's taps
 * down to the stored record. The fixture opens the page through the home list and the password
 * prompt and keeps it in a member that the helpers and tests share. A test then types, presses
 * return and moves the simulated clock before it looks at the record, the alert, the progress
 * panel, the posted notifications or the navigation stack. The clock matters: a safety word is
 * stored at once, but a password is stored 0.1 s after return, and a successful page closes 0.1 s
 * after its alert is dismissed.
 */
#include "pane/pages/PasswordSettingsView.h"

#include "PaneTest.h"
#include "contracts/Notifications.h"
#include "contracts/Paths.h"
#include "prefs/TableCell.h"
#include "prompt/CustomPassAlertViewSettings.h"
#include "store/SettingsKeys.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"

namespace panetest {
namespace {

using kestrum::PasswordSettingsView;
namespace Key = kestrum::SettingsKey;

// One class serves both pages and the list name tells them apart, so these names double as test
// parameters.
constexpr const char* safetyWordPage = PasswordSettingsView::safetyWordName;
constexpr const char* passwordPage = PasswordSettingsView::passwordName;

// The change page as the owner opens it: the home list's change row, then the current
// password "1234" (the record's safety word is "secret").
class ChangePageTest : public PaneTest {
protected:
    // Leaves `page` set to the pushed change page. The extra settings are written after the home
    // list is open but before the change row is tapped, so the page already finds them when it is
    // created. The prompt is answered with "1234", so extra settings must not replace the main
    // password; a test that needs another one writes it after this call.
    void openChangePage(const std::string& name, const foundation::Dictionary& extra = {})
    {
        openHomeList("1234");
        if (!extra.empty())
            writeSettings(extra);
        auto tapped
            = lists().tapSpecifier(name == safetyWordPage ? "ChangeSafetyID" : "ChangePasswordID");
        ASSERT_TRUE(tapped) << tapped.message;
        ASSERT_TRUE(driver().typeText("1234"));
        ASSERT_TRUE(driver().tapControl("Enter"));
        page = std::dynamic_pointer_cast<PasswordSettingsView>(topPage());
        ASSERT_TRUE(page) << "the change page is pushed";
        // Both pages have the same class, so the cast alone would not notice that the wrong row
        // had been opened.
        ASSERT_EQ(page->listName(), name);
    }

    // Types into the field that has the keyboard and presses return.
    void typeAndReturn(const std::string& text)
    {
        auto typed = driver().typeText(text);
        ASSERT_TRUE(typed) << typed.message;
        auto returned = driver().pressReturn();
        ASSERT_TRUE(returned) << returned.message;
    }

    // The text field of the page's first row, or null when that row has no specifier or its cell
    // has not been built yet.
    std::shared_ptr<ui::TextField> field()
    {
        auto specifier = page->specifierAtIndexPath({ 0, 0 });
        auto cell = specifier ? page->cachedCellForSpecifier(*specifier) : nullptr;
        return cell ? cell->textField() : nullptr;
    }

    // Also pins that "Dismiss" is the alert's sole button.
    void expectAlert(const std::string& title, const std::string& message)
    {
        auto alert = topAlert();
        ASSERT_TRUE(alert) << "an alert is shown";
        EXPECT_EQ(alert->title(), title);
        EXPECT_EQ(alert->message(), message);
        EXPECT_EQ(alert->buttonTitles(), std::vector<std::string> { "Dismiss" });
    }

    std::shared_ptr<PasswordSettingsView> page;
};

// --- Lengths, with the texts of both pages ---

struct LengthCase {
    const char* page;
    const char* typed;
    bool accepted;

    // Found by GoogleTest when it prints the parameter, so a failing case shows its page and typed
    // text instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const LengthCase& c)
    {
        return out << c.page << " \"" << c.typed << "\"";
    }
};

class ChangeLengthTest : public ChangePageTest,
                         public ::testing::WithParamInterface<LengthCase> { };

TEST_P(ChangeLengthTest, TwoToFifteenCharactersAreStoredOthersAreRefused)
{
    const LengthCase& c = GetParam();
    // Compared as text, because comparing the two char pointers would compare addresses.
    bool safety = std::string_view(c.page) == safetyWordPage;
    const char* key = safety ? Key::SafetyWord : Key::UniversalPassword;
    openChangePage(c.page);
    // Read before typing, since a refused value has to leave whatever was stored.
    auto before = setting(key);

    typeAndReturn(c.typed);
    // The password is stored 0.1 s after return. The safety word is already stored by then, so one
    // wait serves both pages.
    advance(0.1);

    if (c.accepted) {
        EXPECT_EQ(setting(key), Value(c.typed));
        if (safety)
            expectAlert("Success", "Safety Word Successfully Changed");
        else
            expectAlert("Success!", "Password Successfully Changed");
        // The titles and texts differ per page and so do the tags, which identify the success
        // alert by number.
        EXPECT_EQ(topAlert()->tag(),
            safety ? PasswordSettingsView::safetyWordSuccessTag
                   : PasswordSettingsView::passwordSuccessTag);
    } else {
        EXPECT_EQ(setting(key), before);
        if (safety)
            expectAlert(
                "Safety Word Error", "Your safety word must be between 2 and 15 characters.");
        else
            expectAlert("Password Error", "Your password must be between 2 and 15 characters.");
        // The information prompt has no answer: the page stays with the typed text.
        ASSERT_TRUE(driver().tapControl("Dismiss"));
        // Five times the 0.1 s after which a successful page closes, so a page that wrongly closed
        // would be gone by now.
        advance(0.5);
        EXPECT_EQ(topPage(), page);
        EXPECT_EQ(field()->text(), c.typed);
    }
}

// The cases sit on both sides of each limit: 1 refused and 2 accepted, 15 accepted and 16 refused.
// The last one is eight key symbols at two UTF-16 units each, which makes 16 and is refused
// although only eight characters show.
INSTANTIATE_TEST_SUITE_P(BothPages, ChangeLengthTest,
    ::testing::Values(LengthCase { safetyWordPage, "", false },
        LengthCase { safetyWordPage, "a", false }, LengthCase { safetyWordPage, "ab", true },
        LengthCase { safetyWordPage, "abcdefghijklmno", true },
        LengthCase { safetyWordPage, "abcdefghijklmnop", false },
        LengthCase { passwordPage, "5", false }, LengthCase { passwordPage, "56", true },
        LengthCase { passwordPage, "123456789012345", true },
        LengthCase { passwordPage, "1234567890123456", false },
        // Lengths count UTF-16 units: each of these characters counts two.
        LengthCase { passwordPage,
            "\U0001F511\U0001F511\U0001F511\U0001F511\U0001F511"
            "\U0001F511\U0001F511\U0001F511",
            false }));

// --- Timing of the two saves ---

TEST_F(ChangePageTest, TheSafetyWordIsSavedAtOnceWithoutAPanel)
{
    // The clock is never moved in this test, so the stored word and the alert must both be there
    // as soon as return is pressed.
    openChangePage(safetyWordPage);
    typeAndReturn("newword");

    EXPECT_EQ(setting(Key::SafetyWord), Value("newword"));
    EXPECT_FALSE(page->loadHud());
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "Success");
}

TEST_F(ChangePageTest, ThePasswordIsSavedUnderThePanelATenthOfASecondAfterReturn)
{
    openChangePage(passwordPage);
    typeAndReturn("5678");

    // No time has passed since return: the panel is up while the old password is still stored, and
    // neither the alert nor the notification has come. The test keeps its own reference to the
    // panel, because the page drops its one on removal and the checks further down still need the
    // object.
    auto hud = page->loadHud();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->isShown());
    EXPECT_EQ(hud->text(), "Saving Information...");
    EXPECT_EQ(hud->frame(), (gfx::Rect { 60, 100, 200, 160 }));
    EXPECT_EQ(hud->superview(), page->view());
    EXPECT_FALSE(field()->isEditing()) << "the keyboard goes away while the panel shows";
    EXPECT_EQ(setting(Key::UniversalPassword), Value("1234"));
    EXPECT_FALSE(topAlert());
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 0);

    // Exactly the delay of the save. The write, the notification and the removal of the panel all
    // have to happen within this step.
    advance(0.1);
    EXPECT_EQ(setting(Key::UniversalPassword), Value("5678"));
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 1)
        << "running guards are told after the write";
    EXPECT_FALSE(hud->isShown());
    EXPECT_FALSE(hud->superview());
    EXPECT_FALSE(page->loadHud());
}

TEST_F(ChangePageTest, ARefusedPasswordRemovesThePanelToo)
{
    openChangePage(passwordPage);
    // Even a one-character password brings the panel up, so the refusal has to take it down as
    // well as the success does.
    typeAndReturn("5");
    auto hud = page->loadHud();
    ASSERT_TRUE(hud);
    advance(0.1);
    EXPECT_FALSE(hud->isShown());
    EXPECT_FALSE(page->loadHud());
}

// --- The groups of the main password ---

TEST_F(ChangePageTest, EntriesOfTheOldMainPasswordMoveAndCustomPasswordsStay)
{
    // Two entries carry the old main password "1234" and must follow the change. "9999" is a
    // custom password, and "12345" merely begins with the old one, so passwords have to be
    // compared whole. The known passwords hold "1234" twice, and both must go.
    openChangePage(passwordPage,
        { { Key::Identifiers,
              Value::array({ lockEntry("com.apple.camera", "1234"),
                  lockEntry("com.apple.mobilemail", "9999"), lockEntry("Games", "1234", true),
                  lockEntry("com.apple.mobilesafari", "12345") }) },
            { Key::CustomPasswords, Value::array({ "1234", "9999", "1234", "12345" }) } });

    typeAndReturn("5678");
    advance(0.1);

    EXPECT_EQ(setting(Key::Identifiers),
        Value::array(
            { lockEntry("com.apple.camera", "5678"), lockEntry("com.apple.mobilemail", "9999"),
                lockEntry("Games", "5678", true), lockEntry("com.apple.mobilesafari", "12345") }));
    // From "1234", "9999", "1234", "12345" the old password is removed in both places, the others
    // keep their order and the new one is appended at the end.
    EXPECT_EQ(setting(Key::CustomPasswords), Value::array({ "9999", "12345", "5678" }));
    EXPECT_EQ(setting(Key::UniversalPassword), Value("5678"));
    EXPECT_EQ(setting(Key::SafetyWord), Value("secret"));
}

// Passwords compare as they print, whether stored as text or as a number.
TEST_F(ChangePageTest, TheOldMainPasswordGoesFromTheKnownPasswordsHoweverItIsStored)
{
    // The main password and the known one are each stored as text or as a number. The pair text
    // and text is covered by the test above.
    struct Case {
        const char* name;
        Value main;
        Value known;
    };
    const Case cases[] = {
        { "TextMainNumberKnown", Value("1234"), Value(std::int64_t { 1234 }) },
        { "NumberMainTextKnown", Value(std::int64_t { 1234 }), Value("1234") },
        { "NumberMainNumberKnown", Value(std::int64_t { 1234 }), Value(std::int64_t { 1234 }) },
    };
    // The rounds share one phone, so each has to undo what the previous one left: the stored
    // password, the alert and the open pages.
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The previous round ended with "5678" as the main password, and openChangePage answers
        // the prompt with "1234".
        writeSettings({ { Key::UniversalPassword, "1234" } });
        openChangePage(passwordPage,
            { { Key::Identifiers, Value::array({ lockEntry("com.apple.camera", "1234") }) },
                { Key::CustomPasswords, Value::array({ entry.known, Value("9999") }) } });
        // The main password takes the form under test only after the prompt has been answered, so
        // the page opens the same way in each round and the form matters just for the save.
        writeSettings({ { Key::UniversalPassword, entry.main } });

        typeAndReturn("5678");
        advance(0.1);

        EXPECT_EQ(setting(Key::CustomPasswords), Value::array({ "9999", "5678" }));
        EXPECT_EQ(
            setting(Key::Identifiers), Value::array({ lockEntry("com.apple.camera", "5678") }));
        // Dismissing the success closes the change page 0.1 s later. The home list is then popped
        // by hand, so that the next round can open it again from the beginning.
        ASSERT_TRUE(driver().tapControl("Dismiss"));
        advance(0.1);
        ASSERT_EQ(topPage(), rootPage());
        settingsNavigation()->popViewControllerAnimated(false);
    }
}

TEST_F(ChangePageTest, WithoutKnownPasswordsTheNewOneBecomesTheOnlyOne)
{
    openChangePage(passwordPage);
    // Removed after the page is open, because by then the record holds a list with "1234" in it,
    // as the test of the refused password shows. The save must cope with the missing key and
    // create the list.
    kestrum::SettingsStore::removeObjectForMyKey(std::string(Key::CustomPasswords));

    typeAndReturn("5678");
    advance(0.1);

    EXPECT_EQ(setting(Key::CustomPasswords), Value::array({ "5678" }));
}

TEST_F(ChangePageTest, ARefusedPasswordMovesNoGroup)
{
    Value entries = Value::array({ lockEntry("com.apple.camera", "1234") });
    openChangePage(passwordPage, { { Key::Identifiers, entries } });

    // Sixteen characters, one more than allowed.
    typeAndReturn("1234567890123456");
    advance(0.1);

    EXPECT_EQ(setting(Key::Identifiers), entries);
    // The known passwords are unchanged as well: the old one is not taken out and the refused one
    // is not added.
    EXPECT_EQ(setting(Key::CustomPasswords), Value::array({ "1234" }));
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 0);
}

TEST_F(ChangePageTest, APasswordTheStoreDoesNotWriteTellsNoGuard)
{
    openChangePage(passwordPage);
    // The file turns unreadable under the page; the store never writes over it.
    const std::string garbage = "not a record";
    // The file is replaced only now, because opening the page needs a readable record to check the
    // current password against.
    ASSERT_TRUE(fs().writeFileAtomically(
        kestrum::paths::settingsFile, foundation::Data(garbage.begin(), garbage.end())));
    typeAndReturn("5678");
    advance(0.1);
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), "Your password could not be saved.");
    // The notification depends on the write having succeeded, not merely on the new password
    // having an accepted length.
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 0);
}

// --- Keyboard and title ---

struct KeyboardCase {
    // The value stored under ShowNumbers, paired below with the keyboard the password field must
    // then show.
    bool showNumbers;
    ui::KeyboardType keyboard;
};

class ChangeKeyboardTest : public ChangePageTest,
                           public ::testing::WithParamInterface<KeyboardCase> { };

TEST_P(ChangeKeyboardTest, ThePasswordFieldFollowsThePasswordTypeAndHasTheKeyboardAtOnce)
{
    // Written before the page opens, so the field has the right keyboard from its first appearance
    // and the test need not reopen the page.
    openChangePage(passwordPage, { { Key::ShowNumbers, GetParam().showNumbers } });

    // Ties the specifier's identifier to the first row, which is the row field() looks at.
    EXPECT_EQ(page->specifierForID("Password"), page->specifierAtIndexPath({ 0, 0 }));
    auto password = field();
    ASSERT_TRUE(password);
    // The test has not tapped the field; the page gives it the keyboard by itself.
    EXPECT_TRUE(password->isEditing());
    EXPECT_EQ(password->keyboardType(), GetParam().keyboard);
    // Automatic capitals would change the first letter of a password without the owner typing it.
    EXPECT_EQ(password->autocapitalizationType(), ui::AutocapitalizationType::None);
    EXPECT_EQ(password->autocorrectionType(), ui::AutocorrectionType::Default);
    EXPECT_EQ(page->navigationItem()->title(), "Change Password");
}

// Numbers only gives the number pad; otherwise the keyboard offers ASCII characters.
INSTANTIATE_TEST_SUITE_P(PasswordTypes, ChangeKeyboardTest,
    ::testing::Values(KeyboardCase { true, ui::KeyboardType::NumberPad },
        KeyboardCase { false, ui::KeyboardType::ASCIICapable }));

TEST_F(ChangePageTest, TheSafetyWordPageKeepsItsOwnKeyboardWhateverThePasswordType)
{
    // This setting gives the password page the number pad, on which a word could not be typed, so
    // it must have no effect here.
    openChangePage(safetyWordPage, { { Key::ShowNumbers, true } });

    auto safety = field();
    ASSERT_TRUE(safety);
    EXPECT_TRUE(safety->isEditing());
    EXPECT_EQ(safety->keyboardType(), ui::KeyboardType::Default);
    EXPECT_FALSE(page->specifierForID("Password"));
    EXPECT_EQ(page->navigationItem()->title(), "Change Safety Word");
}

// --- Leaving ---

// --- What both pages do alike ---

class BothChangePagesTest : public ChangePageTest,
                            public ::testing::WithParamInterface<const char*> {
protected:
    // Compares the text of the parameter, not its address, to pick the wording expected for the
    // page.
    bool safetyWord() const { return std::string_view(GetParam()) == safetyWordPage; }
};

TEST_P(BothChangePagesTest, DismissingTheSuccessLeavesThePageATenthOfASecondLater)
{
    openChangePage(GetParam());
    EXPECT_TRUE(field()->isSecureTextEntry()) << "the new secret shows as bullets";
    typeAndReturn("5678");
    // Needed for the password page, whose success alert appears only after the delayed save; the
    // safety word's alert is already up.
    advance(0.1);
    ASSERT_TRUE(topAlert());

    // Leaving goes in two steps. The tap closes the alert and the keyboard at once, while the page
    // is still on top; the page is popped 0.1 s later.
    ASSERT_TRUE(driver().tapControl("Dismiss"));
    EXPECT_FALSE(topAlert());
    EXPECT_FALSE(field()->isEditing());
    EXPECT_EQ(topPage(), page);

    advance(0.1);
    EXPECT_EQ(topPage(), rootPage()) << "only the change page is popped";
    // The root page and the controller beneath it remain.
    EXPECT_EQ(settingsNavigation()->viewControllers().size(), 2u);
}

TEST_P(BothChangePagesTest, ASaveTheStoreRefusesIsNotReportedAsASuccess)
{
    openChangePage(
        GetParam(), { { Key::Identifiers, Value::array({ lockEntry("Games", "1234") }) } });
    // The file no longer holds a record the store can read, so it refuses to write over it.
    const std::string path(kestrum::SettingsFilePath);
    // Written after the page has opened, since the prompt could not check the current password
    // without a readable record. The bytes are kept to compare with the file afterwards.
    foundation::Data garbage { 'n', 'o', ' ', 'r', 'e', 'c', 'o', 'r', 'd' };
    ASSERT_TRUE(device().fileSystem().writeFileAtomically(path, garbage));

    typeAndReturn("5678");
    advance(0.1);

    if (safetyWord())
        expectAlert("Safety Word Error", "Your safety word could not be saved.");
    else
        expectAlert("Password Error", "Your password could not be saved.");
    EXPECT_FALSE(page->loadHud());
    // The refused save must leave the file byte for byte as it was, so that nothing in it is lost
    // to an overwrite.
    EXPECT_EQ(device().fileSystem().readFile(path).bytes, garbage);
    ASSERT_TRUE(driver().tapControl("Dismiss"));
    // Longer than the 0.1 s after which a success closes the page. Dismissing an error must not
    // start that countdown.
    advance(0.5);
    EXPECT_EQ(topPage(), page) << "the page stays";
}

INSTANTIATE_TEST_SUITE_P(
    SafetyWordAndPassword, BothChangePagesTest, ::testing::Values(safetyWordPage, passwordPage));

TEST_F(ChangePageTest, LeavingSettingsDismissesTheSuccessAndClosesThePage)
{
    openChangePage(safetyWordPage);
    typeAndReturn("newword");
    // Held by the test so that its visibility can still be checked after the page is gone.
    auto success = page->suc();
    ASSERT_TRUE(success && success->isVisible());

    // Home is pressed while the success alert is still up, so the alert is closed without its
    // button being tapped.
    ASSERT_TRUE(driver().pressHome());

    EXPECT_FALSE(success->isVisible());
    EXPECT_TRUE(application().panels().empty());
    // More goes than the change page: the home list is popped too, and just the bottom controller
    // stays. The saved safety word is not affected.
    EXPECT_EQ(settingsNavigation()->viewControllers().size(), 1u);
    EXPECT_EQ(setting(Key::SafetyWord), Value("newword"));
}

TEST_F(ChangePageTest, ClosingThePagesPopsOnlyChangePagesFromTheTop)
{
    openChangePage(passwordPage);
    // Puts a safety word page directly on top of the password page, which the home list's rows do
    // not do. The stack is now the bottom controller, the root page and two change pages, four in
    // all.
    page->pushController(PasswordSettingsView::create({ 320, 416 }, safetyWordPage), false);
    ASSERT_EQ(settingsNavigation()->viewControllers().size(), 4u);

    // One call has to pop both change pages and stop at the first controller of another kind. The
    // second call below finds none on top and must leave the stack alone.
    PasswordSettingsView::popAllControllers();

    EXPECT_EQ(topPage(), rootPage());
    EXPECT_EQ(settingsNavigation()->viewControllers().size(), 2u);
    PasswordSettingsView::popAllControllers();
    EXPECT_EQ(topPage(), rootPage()) << "the root page is no change page";
}

} // namespace
} // namespace panetest

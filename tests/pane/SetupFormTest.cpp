/*
 * Drives the Setup form through the taps, typing and clock steps of an owner, then checks the
 * record, the alerts and the notifications that follow. openSetup has to run first, since it fills
 * in wrapper and page, which other helpers read; fill and pressSave then act on the form, and
 * advance lets the deferred save run. Outcomes are read from the settings record, from the form's
 * own cells and from the panels the application shows. A parameterised suite covers accepted and
 * refused forms, and single tests cover a repeated save, a refused write, Cancel, the numeric
 * switch and popAllControllers.
 */
#include "PaneTest.h"
#include "contracts/Notifications.h"
#include "pane/pages/KestrumCustomSetupController.h"
#include "pane/pages/KestrumSetupController.h"
#include "prefs/Specifier.h"
#include "prefs/TableCell.h"
#include "store/SettingsKeys.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/Switch.h"
#include "ui/TextField.h"

#include <gmock/gmock.h>

namespace panetest {
namespace {

using kestrum::KestrumCustomSetupController;
using kestrum::KestrumSetupController;
namespace Key = kestrum::SettingsKey;

// Row identifiers of the form. They are not the keys grabStrings uses, which have no ID ending:
// the row SafetyWordID is read back as SafetyWord.
constexpr const char* safetyWordID = "SafetyWordID";
constexpr const char* passwordID = "PasswordID";
constexpr const char* confirmPasswordID = "ConfirmPasswordID";
constexpr const char* numericID = "NumericID";

// Put in the record before the setup opens, so a save that replaced the record instead of merging
// into it would show as a lost Identifiers value.
const Value seededCameraEntry = lockEntry("com.apple.camera", "9999");

// The setup as the owner opens it: the pane's start list, then its "Setup" row.
class SetupTest : public PaneTest {
protected:
    // Opens the setup over a seeded record that also holds a lock entry; `before` is merged
    // into the record just before the row is tapped.
    void openSetup(const foundation::Dictionary& before = {})
    {
        // The pane is opened before the entry is written, because opening it without a marked
        // record seeds one and would leave Identifiers empty.
        openPane();
        writeSettings({ { Key::Identifiers, Value::array({ seededCameraEntry }) } });
        if (!before.empty())
            writeSettings(before);
        auto tapped = lists().tapSpecifier("Setup");
        ASSERT_TRUE(tapped) << tapped.message;
        // Both casts give null for a controller of another type as well as for none, so the
        // asserts check presence and type together.
        wrapper = std::dynamic_pointer_cast<KestrumSetupController>(
            settingsNavigation()->presentedViewController());
        ASSERT_TRUE(wrapper) << "the setup wrapper is presented over Settings";
        page
            = std::dynamic_pointer_cast<KestrumCustomSetupController>(wrapper->topViewController());
        ASSERT_TRUE(page) << "the form is the wrapper's first page";
    }

    // Types each non-empty text into its field, the way the owner moves from field to field.
    void fill(
        const std::string& safetyWord, const std::string& password, const std::string& confirmation)
    {
        for (const auto& [id, text] :
            { std::pair { safetyWordID, safetyWord }, std::pair { passwordID, password },
                std::pair { confirmPasswordID, confirmation } }) {
            // An empty text leaves its row untapped, so the last non-empty one keeps the focus:
            // fill("", "1234", "12") ends in the confirmation field.
            if (text.empty())
                continue;
            // typeText names no field, so the tap has to come first to move the focus.
            ASSERT_TRUE(lists().tapSpecifier(id));
            auto typed = driver().typeText(text);
            ASSERT_TRUE(typed) << typed.message;
        }
    }

    // The press only shows the panel and schedules the save. Callers advance the clock to see the
    // outcome.
    void pressSave()
    {
        auto tapped = driver().tapControl("Save");
        ASSERT_TRUE(tapped) << tapped.message;
    }

    bool setupShown() { return settingsNavigation()->presentedViewController() == wrapper; }

    // What the cell holds is what was typed, which can differ from what the record holds, as after
    // a refused save.
    std::shared_ptr<prefs::TableCell> cell(const char* id)
    {
        return page->cachedCellForSpecifierID(id);
    }

    // Looks through the page's direct subviews rather than asking loadHud, so a second panel that
    // loadHud does not return would still be counted.
    std::vector<std::shared_ptr<ui::ProgressHUD>> panels()
    {
        std::vector<std::shared_ptr<ui::ProgressHUD>> found;
        for (const auto& view : page->view()->subviews()) {
            if (auto hud = std::dynamic_pointer_cast<ui::ProgressHUD>(view))
                found.push_back(hud);
        }
        return found;
    }

    // Reads the store again on each call, so two results can be compared to show that nothing
    // changed in between.
    foundation::Dictionary record() { return kestrum::SettingsStore::file().read().record; }

    // Filled in by openSetup rather than returned by it, because the fatal ASSERT macros work only
    // in functions that return void.
    std::shared_ptr<KestrumSetupController> wrapper;
    std::shared_ptr<KestrumCustomSetupController> page;
};

// --- Saving: the checks in their order, and the merge ---

struct SaveCase {
    // Becomes part of the generated test's name, so it must be unique within the suite and hold
    // only letters and digits.
    const char* name;
    std::string safetyWord;
    std::string password;
    std::string confirmation;
    // Empty for a form that is saved.
    std::string title;
    // Compared in full with the alert; not read when title is empty, since the test returns before
    // it gets there.
    std::string message;
};

const std::string missing = "You must fill out all of the text fields.";
// The limits are inclusive: the cases below have 2 and 15 characters accepted, 1 and 16 refused.
// The same holds for the password.
const std::string safetyLength = "Your safety word must be between 2 and 15 characters.";
const std::string passwordLength = "Your password must be between 2 and 15 characters.";
// Its alert has the title Password Error, as do the length error and a failed write, so only the
// message tells the three apart.
const std::string mismatch = "Your passwords do not match up, please re-enter them both.";

// googletest finds this overload by argument-dependent lookup and prints a failing case by its
// name; without it the struct would be printed as raw bytes.
void PrintTo(const SaveCase& form, std::ostream* out)
{
    *out << form.name;
}

// The fixture already derives from testing::Test through PaneTest, so only the parameter interface
// is added; TestWithParam would bring in a second Test base.
class SetupSaveTest : public SetupTest, public ::testing::WithParamInterface<SaveCase> { };

// Runs the whole path for each case: the press, the panel, the deferred save, then either a merged
// record and a closed setup or an alert over a form left as typed. The first failing check picks
// the alert, in the order missing text, safety word length, password length, match.
TEST_P(SetupSaveTest, ChecksTheFormThenMergesItOrSaysWhatIsWrong)
{
    const SaveCase& form = GetParam();
    openSetup();
    // The page changes its title and the password keyboards within half a second of opening;
    // waiting that out keeps the change from falling among the typing.
    advance(0.5);
    fill(form.safetyWord, form.password, form.confirmation);
    pressSave();
    ASSERT_EQ(panels().size(), 1u) << "the panel is up until the deferred save";
    // Even an empty form raises no alert at the press, because the checks belong to the deferred
    // save.
    EXPECT_FALSE(topAlert());

    advance(0.1);
    EXPECT_TRUE(panels().empty()) << "the panel is removed in every outcome";
    // The page can still be asked after the setup has closed, because the fixture holds its own
    // shared pointer to it.
    EXPECT_FALSE(page->loadHud());

    if (form.title.empty()) {
        // The root page greets the new owner when it shows again; the form says nothing.
        for (const auto& panel : application().panels()) {
            auto alert = std::dynamic_pointer_cast<ui::AlertView>(panel);
            ASSERT_TRUE(alert);
            // A notice of the root page, such as New Features, may be among these panels, so only
            // the three titles the form uses are ruled out.
            EXPECT_THAT(alert->title(),
                ::testing::Not(
                    ::testing::AnyOf("Missing Error", "Safety Word Error", "Password Error")));
        }
        EXPECT_FALSE(settingsNavigation()->presentedViewController()) << "the setup closed";
        EXPECT_EQ(setting(Key::SafetyWord), Value(form.safetyWord));
        EXPECT_EQ(setting(Key::UniversalPassword), Value(form.password));
        // The switch is not touched in these cases, so its opening state is stored, even for
        // LettersInNumericMode with its password abc1.
        EXPECT_EQ(setting(Key::ShowNumbers), Value(true));
        EXPECT_TRUE(setting(Key::ShowNumbers)->isBoolean());
        EXPECT_EQ(setting(Key::Identifiers), Value::array({ seededCameraEntry }))
            << "other keys stay";
        EXPECT_EQ(setting(Key::Version), Value("3.1.7"));
        EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 1)
            << "running guards are told of the password";
        return;
    }
    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isKindOfClass("CustomPassAlertViewSettings"));
    EXPECT_EQ(alert->alertViewStyle(), ui::AlertViewStyle::Default) << "no text field";
    EXPECT_EQ(alert->title(), form.title);
    EXPECT_EQ(alert->message(), form.message);
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string> { "Dismiss" });
    // openSetup wrote neither key, so finding one here would mean that a refused form was partly
    // stored.
    EXPECT_FALSE(setting(Key::UniversalPassword));
    EXPECT_FALSE(setting(Key::SafetyWord));
    EXPECT_TRUE(setupShown()) << "the form stays";
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 0);
    // A field left empty reads back as a default Value, not as an empty string: NoConfirmation
    // expects Value() for ConfirmPassword and Value("1234") for Password.
    Value typed = page->grabStrings();
    for (const auto& [key, text] :
        { std::pair { "SafetyWord", form.safetyWord }, std::pair { "Password", form.password },
            std::pair { "ConfirmPassword", form.confirmation } })
        EXPECT_EQ(typed.get(key), text.empty() ? Value() : Value(text)) << key << " kept";

    ASSERT_TRUE(driver().tapControl("Dismiss"));
    EXPECT_FALSE(topAlert());
    EXPECT_TRUE(setupShown());
}

// The two sides of the upper limit: fifteen is accepted for both words, and sixteen, one letter
// longer, is refused for either.
const std::string fifteen = "abcdefghijklmno";
const std::string sixteen = fifteen + "p";

// Cases that break two rules pin the order of the checks. MissingBeforeLength has a one-letter
// safety word and no confirmation and gets the missing message; LengthBeforeMatch has 1 against
// 12, which is both too short and unequal, and gets the length message.
INSTANTIATE_TEST_SUITE_P(Forms, SetupSaveTest,
    ::testing::Values(SaveCase { "NothingTyped", "", "", "", "Missing Error", missing },
        SaveCase { "NoSafetyWord", "", "1234", "1234", "Missing Error", missing },
        SaveCase { "NoConfirmation", "word", "1234", "", "Missing Error", missing },
        SaveCase { "MissingBeforeLength", "w", "1234", "", "Missing Error", missing },
        SaveCase { "SafetyWordOfOne", "w", "1234", "1234", "Safety Word Error", safetyLength },
        SaveCase {
            "SafetyWordOfSixteen", sixteen, "1234", "1234", "Safety Word Error", safetyLength },
        SaveCase {
            "SafetyWordBeforePasswords", "w", "1234", "5678", "Safety Word Error", safetyLength },
        SaveCase { "PasswordOfOne", "word", "1", "1", "Password Error", passwordLength },
        SaveCase { "LengthBeforeMatch", "word", "1", "12", "Password Error", passwordLength },
        SaveCase {
            "PasswordOfSixteen", "word", sixteen, sixteen, "Password Error", passwordLength },
        SaveCase { "Mismatch", "word", "1234", "1235", "Password Error", mismatch },
        SaveCase { "MismatchByCase", "word", "abcd", "ABCD", "Password Error", mismatch },
        SaveCase { "ShortestAccepted", "wo", "12", "12", "", "" },
        SaveCase { "LongestAccepted", fifteen, fifteen, fifteen, "", "" },
        // Lengths count characters (UTF-16 units), not bytes: 15 accented letters are 30 bytes.
        SaveCase { "AccentedFifteen", "ééééééééééééééé", "ünïcödé", "ünïcödé", "", "" },
        // The number pad is only offered: letters typed by other means are taken.
        SaveCase { "LettersInNumericMode", "word", "abc1", "abc1", "", "" }),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

TEST_F(SetupTest, ASecondSaveWhileThePanelIsUpMakesNoSecondPanel)
{
    // The form stays empty, so a save that runs ends in a Missing Error alert, and counting those
    // alerts counts the saves.
    openSetup();
    advance(0.5);
    pressSave();
    // Keeping the pointer lets the test show that the second press yields the same object, and
    // read its state after it has left the view.
    auto first = page->loadHud();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), "Saving Information...");
    EXPECT_EQ(first->frame(), (gfx::Rect { 60, 100, 200, 160 }));
    EXPECT_TRUE(first->isShown());

    pressSave();
    EXPECT_EQ(page->loadHud(), first);
    EXPECT_EQ(panels().size(), 1u);

    advance(0.1);
    EXPECT_TRUE(panels().empty());
    EXPECT_FALSE(first->isShown());
    // Each press scheduled its own deferred save, and each found the form empty.
    int missingAlerts = 0;
    for (const auto& panel : application().panels()) {
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(panel);
        // A match adds 1 and anything else 0; a panel that is not an alert casts to null and is
        // never asked for a title.
        missingAlerts += alert && alert->title() == "Missing Error";
    }
    EXPECT_EQ(missingAlerts, 2);
}

// --- Cancel ---

TEST_F(SetupTest, ASaveTheStoreRefusesLeavesTheSetupOpenWithWhatWasTyped)
{
    openSetup();
    advance(0.5);
    // These texts pass every check of the form, so the alert that follows can only come from the
    // write.
    fill("secret", "1234", "1234");
    // The file no longer holds a record the store can read, so it refuses to write over it.
    const std::string path(kestrum::SettingsFilePath);
    foundation::Data garbage { 'n', 'o', ' ', 'r', 'e', 'c', 'o', 'r', 'd' };
    // The file is spoiled only once the setup is open, because over an unreadable file the pane
    // shows no Setup row to tap.
    ASSERT_TRUE(device().fileSystem().writeFileAtomically(path, garbage));

    pressSave();
    advance(0.1);

    auto alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Password Error");
    EXPECT_EQ(alert->message(), "Your password could not be saved.");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string> { "Dismiss" });
    EXPECT_TRUE(panels().empty());
    EXPECT_EQ(device().fileSystem().readFile(path).bytes, garbage);
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 0)
        << "no guard is told of a password not stored";
    ASSERT_TRUE(driver().tapControl("Dismiss"));
    // Time passes after the dismissal so that a delayed closing of the setup would show.
    advance(0.5);
    EXPECT_TRUE(setupShown()) << "the form stays";
    EXPECT_EQ(cell(safetyWordID)->value(), Value("secret"));
    EXPECT_EQ(cell(passwordID)->value(), Value("1234"));
    EXPECT_EQ(cell(confirmPasswordID)->value(), Value("1234"));
}

TEST_F(SetupTest, CancelClosesTheSetupAndWritesNothing)
{
    openSetup();
    advance(0.5);
    fill("word", "1234", "1234");
    // Taken after the typing, so the comparison covers Cancel and the second that follows it.
    auto before = record();

    ASSERT_TRUE(driver().tapControl("Cancel"));
    EXPECT_FALSE(settingsNavigation()->presentedViewController());
    // Longer than the tenth of a second a deferred save takes, so a write still pending would have
    // happened by now.
    advance(1);
    EXPECT_EQ(record(), before);
    EXPECT_TRUE(hasRow("Setup")) << "the root page stays in its start state";
}

// --- The numeric switch and the keyboards ---

TEST_F(SetupTest, OpensWithTheSwitchOnAndGivesThePasswordsTheNumberPadHalfASecondLater)
{
    // With ShowNumbers false in the record, a switch that is on can only come from the form's own
    // default.
    openSetup({ { Key::ShowNumbers, false } });
    auto cancel = page->navigationItem()->leftBarButtonItem();
    auto save = page->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(cancel && save);
    EXPECT_EQ(cancel->title(), "Cancel");
    EXPECT_EQ(cancel->style(), ui::BarButtonItemStyle::Bordered);
    EXPECT_EQ(save->title(), "Save");
    EXPECT_EQ(save->style(), ui::BarButtonItemStyle::Done);
    EXPECT_TRUE(cell(numericID)->control()->isOn()) << "whatever ShowNumbers says";
    EXPECT_TRUE(page->isNumber());
    EXPECT_EQ(page->navigationItem()->title(), "Setup Kestrum Pro") << "the opening row's label";

    advance(0.5);
    EXPECT_EQ(page->navigationItem()->title(), "Setup Kestrum");
    for (const char* id : { passwordID, confirmPasswordID }) {
        // The specifier and the live text field are both checked: a new type on the specifier
        // alone would not show that the existing cell had changed.
        EXPECT_EQ(page->specifierForID(id)->keyboardType(), ui::KeyboardType::NumberPad) << id;
        EXPECT_EQ(cell(id)->textField()->keyboardType(), ui::KeyboardType::NumberPad) << id;
    }
    // Every field holds a secret, and shows bullets while it is typed.
    for (const char* id : { safetyWordID, passwordID, confirmPasswordID })
        EXPECT_TRUE(cell(id)->textField()->isSecureTextEntry()) << id;
}

// Goes to text and then back to numeric, typing passwords before each flip so that there is
// something to empty in both directions.
TEST_F(SetupTest, FlippingTheSwitchEmptiesBothPasswordsAndChangesTheirKeyboard)
{
    struct Flip {
        bool numeric;
        ui::KeyboardType keyboard;
    };
    openSetup();
    advance(0.5);
    for (Flip flip : { Flip { false, ui::KeyboardType::ASCIICapable },
             Flip { true, ui::KeyboardType::NumberPad } }) {
        SCOPED_TRACE(flip.numeric ? "numeric" : "text");
        // Only the first round types the safety word; the second relies on its still being in the
        // field, which the check after the flip confirms.
        fill(flip.numeric ? "" : "word", "1234", "12");
        // Makes sure an edit is in progress; otherwise the later check that editing has ended
        // would pass without proving anything.
        ASSERT_TRUE(cell(confirmPasswordID)->textField()->isEditing());

        ASSERT_TRUE(lists().setSwitch(numericID, flip.numeric));
        EXPECT_EQ(page->isNumber(), flip.numeric);
        EXPECT_FALSE(cell(confirmPasswordID)->textField()->isEditing());
        EXPECT_EQ(cell(safetyWordID)->value(), Value("word")) << "the safety word stays";
        for (const char* id : { passwordID, confirmPasswordID }) {
            auto specifier = page->specifierForID(id);
            auto field = cell(id)->textField();
            EXPECT_EQ(field->text(), "") << id;
            EXPECT_EQ(specifier->keyboardType(), flip.keyboard) << id;
            EXPECT_EQ(specifier->autoCapsType(), ui::AutocapitalizationType::None) << id;
            EXPECT_EQ(specifier->autoCorrectionType(), ui::AutocorrectionType::Default) << id;
            EXPECT_EQ(field->keyboardType(), flip.keyboard) << id;
            EXPECT_EQ(field->autocapitalizationType(), ui::AutocapitalizationType::None) << id;
        }
    }
}

TEST_F(SetupTest, ATextPasswordIsSavedAsOne)
{
    openSetup();
    advance(0.5);
    // The flip comes before the typing because it empties both password fields.
    ASSERT_TRUE(lists().setSwitch(numericID, false));
    fill("word", "abcd", "abcd");
    pressSave();
    advance(0.1);
    EXPECT_EQ(setting(Key::UniversalPassword), Value("abcd"));
    // The state of the switch is stored along with the password; left on, as in the parameterised
    // cases, it is stored as true.
    EXPECT_EQ(setting(Key::ShowNumbers), Value(false));
}

// --- Leaving the pane ---

TEST_F(SetupTest, PopAllControllersDismissesOnlyTheSetupWrapper)
{
    openSetup();
    fill("word", "1234", "");
    // A static call: it is given neither page nor wrapper and has to find what Settings presents.
    KestrumCustomSetupController::popAllControllers();
    EXPECT_FALSE(settingsNavigation()->presentedViewController());
    EXPECT_FALSE(setting(Key::SafetyWord)) << "the typed values are dropped";

    // A plain controller in the same place gives the second call something to find that is not the
    // setup wrapper, and it has to leave it alone.
    auto other = ui::ViewController::create();
    settingsNavigation()->presentViewController(other, false);
    KestrumCustomSetupController::popAllControllers();
    EXPECT_EQ(settingsNavigation()->presentedViewController(), other);
}

} // namespace
} // namespace panetest

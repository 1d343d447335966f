/*
 * Collects a safety word and a password typed twice, checks them and stores them in one write.
 * Creation loads the rows from KRSetupView and, half a second later, sets the numeric keyboard;
 * the password type row switches it again through setPasswordType. "Save" ends editing, shows a
 * panel and defers to actuallySaveData, which gathers the form from the live cells, reports the
 * first problem or saves and closes. m_isNumber links the two halves: the keyboard choice sets it
 * and the save stores it.
 */
#include "pane/pages/KestrumCustomSetupController.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Process.h"
#include "device/RunLoop.h"
#include "pane/model/PaneEdition.h"
#include "pane/model/PaneSettings.h"
#include "pane/model/PasswordLength.h"
#include "pane/widgets/InformationPrompt.h"
#include "pane/widgets/PageClosers.h"
#include "pane/widgets/SaveOutcome.h"
#include "prefs/Specifier.h"
#include "prefs/TableCell.h"
#include "store/SettingsKeys.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

namespace kestrum {

namespace {

// Rows of the form in section 1 of KRSetupView.
constexpr int formSection = 1;
// These row numbers and the two identifiers below must both match KRSetupView: clearing and
// collecting find a field by row, while the keyboard change finds it by identifier.
constexpr int safetyWordRow = 0;
constexpr int passwordRow = 1;
constexpr int confirmationRow = 2;

constexpr char passwordID[] = "PasswordID";
constexpr char confirmPasswordID[] = "ConfirmPasswordID";

// Keys of the collected form.
constexpr char formPassword[] = "Password";
constexpr char formConfirmPassword[] = "ConfirmPassword";
constexpr char formSafetyWord[] = "SafetyWord";
constexpr char formShowNumber[] = "ShowNumber";

constexpr double keyboardDelay = 0.5;

// What the form's errors say, in the iOS 6 pane and in the earlier editions.
struct FormTexts {
    const char* missingTitle;
    const char* missingMessage;
    const char* safetyWordTitle;
    const char* passwordTitle;
    const char* passwordLengthMessage;
    const char* mismatchMessage;
};

const FormTexts& formTexts()
{
    static constexpr FormTexts pane {
        .missingTitle = "Missing Error",
        .missingMessage = "You must fill out all of the text fields.",
        .safetyWordTitle = "Safety Word Error",
        .passwordTitle = "Password Error",
        .passwordLengthMessage = "Your password must be between 2 and 15 characters.",
        .mismatchMessage = "Your passwords do not match up, please re-enter them both.",
    };
    static constexpr FormTexts earlierEditions {
        .missingTitle = "Missing Error!",
        .missingMessage = "You must fill out all the text fields.",
        .safetyWordTitle = "Safety Word Error!",
        .passwordTitle = "Password Error!",
        .passwordLengthMessage = "Your password must be between 2 and 15 characters",
        .mismatchMessage
        = "Your passwords do not match up. Please make sure that your password is the "
          "same as your confirm password.",
    };
    return PaneEdition::isEarlier() ? earlierEditions : pane;
}

} // namespace

KestrumCustomSetupController::KestrumCustomSetupController()
    : prefs::ListController(className)
{
}

KestrumCustomSetupController::~KestrumCustomSetupController() = default;

void KestrumCustomSetupController::popAllControllers()
{
    PageClosers::closePagesOf(className);
}

void KestrumCustomSetupController::initForContentSize(gfx::Size size)
{
    prefs::ListController::initForContentSize(size);
    // Bound before the plist is loaded, so that a specifier naming one of these can find its
    // handler.
    bind("getPasswordType:",
        [this](prefs::Specifier& specifier) { return getPasswordType(specifier); });
    bind("setPasswordType:specifier:",
        [this](const foundation::Value& value, prefs::Specifier& specifier) {
            setPasswordType(value, specifier);
        });
    if (auto list = loadSpecifiersFromPlistName("KRSetupView"))
        setSpecifiers(*list);

    navigationItem()->setLeftBarButtonItem(barButton(
        "Cancel", ui::BarButtonItemStyle::Bordered, &KestrumCustomSetupController::doneWithPage));
    navigationItem()->setRightBarButtonItem(barButton(
        "Save", ui::BarButtonItemStyle::Done, &KestrumCustomSetupController::saveInformation));

    // Set at once, not only by the delayed call, so that a save within the first half second
    // already stores the numeric choice. It agrees with getPasswordType, which reports "1".
    m_isNumber = true;
    m_prompts.later(keyboardDelay, weakSelf(), &KestrumCustomSetupController::turnKeyboard);
}

void KestrumCustomSetupController::turnKeyboard()
{
    turnToNumeric(true);
    if (auto item = navigationItem())
        item->setTitle(navigationTitle());
}

std::string KestrumCustomSetupController::navigationTitle() const
{
    return "Setup Kestrum";
}

// Always answers with the numeric choice and does not read m_isNumber, so it gives the starting
// state of the form and not the current one.
foundation::Value KestrumCustomSetupController::getPasswordType(prefs::Specifier&)
{
    return "1";
}

void KestrumCustomSetupController::setPasswordType(
    const foundation::Value& value, prefs::Specifier&)
{
    turnToNumeric(value.boolValue());
}

// Switches both password rows to the number pad or the ASCII keyboard. Both are emptied each time,
// so letters typed before a switch to numeric cannot remain in a field whose keyboard has no
// letters. The safety word is left alone.
void KestrumCustomSetupController::turnToNumeric(bool numeric)
{
    m_isNumber = numeric;

    for (int row : { passwordRow, confirmationRow }) {
        if (auto cell = formCell(row))
            cell->setValue({});
        else if (auto specifier = formSpecifier(row))
            // Off screen: the row shows its specifier's own value when it comes back.
            specifier->performSetter({});
    }

    auto confirmation = formCell(confirmationRow);
    auto password = formCell(passwordRow);
    auto editing = [](const std::shared_ptr<prefs::TableCell>& cell) {
        return cell && cell->textField() && cell->textField()->isEditing();
    };
    // The active field gives up the keyboard before its type changes. One field at most is being
    // edited, so the second check is needed only when the first fails.
    if (editing(confirmation))
        confirmation->textField()->resignFirstResponder();
    else if (editing(password))
        password->textField()->resignFirstResponder();

    ui::KeyboardType keyboard
        = numeric ? ui::KeyboardType::NumberPad : ui::KeyboardType::ASCIICapable;
    for (const char* identifier : { passwordID, confirmPasswordID }) {
        auto specifier = specifierForID(identifier);
        if (!specifier)
            continue;
        // The keyboard type is set on the specifier, not on the cell, so the row has to be
        // reloaded to show it.
        specifier->setKeyboardType(
            keyboard, ui::AutocapitalizationType::None, ui::AutocorrectionType::Default);
        reloadSpecifier(*specifier);
    }
}

void KestrumCustomSetupController::saveInformation()
{
    // Whichever field is still being edited ends its editing before the values are collected. The
    // loop stops at the first one found, since no other can be active.
    for (int row : { confirmationRow, passwordRow, safetyWordRow }) {
        auto cell = formCell(row);
        auto field = cell ? cell->textField() : nullptr;
        if (field && field->isEditing()) {
            field->resignFirstResponder();
            break;
        }
    }

    m_loadHud.show(*view(), "Saving Information...");
    // Checking and saving wait until the panel has been drawn; run directly, they would hold up
    // the drawing and the panel might never be seen.
    ProgressPanel::runAfterDrawn(
        m_prompts, weakSelf(), &KestrumCustomSetupController::actuallySaveData);
}

// Builds a dictionary with a key for each field that has a value, plus the number flag, which is
// always set. A row without a cell or with a null value gets no key at all, and actuallySaveData
// relies on that to notice a gap.
foundation::Value KestrumCustomSetupController::grabStrings()
{
    foundation::Value form = foundation::Value::dict();
    auto collect = [&](int row, const char* key) {
        auto cell = formCell(row);
        if (!cell)
            return;
        foundation::Value value = cell->value();
        if (!value.isNull())
            form.set(key, value.description());
    };
    collect(passwordRow, formPassword);
    collect(confirmationRow, formConfirmPassword);
    collect(safetyWordRow, formSafetyWord);
    form.set(formShowNumber, m_isNumber);
    return form;
}

// The checks run from general to specific and stop at the first failure, so the owner sees one
// error at a time. The stored settings change only once all of them pass.
void KestrumCustomSetupController::actuallySaveData()
{
    foundation::Value form = grabStrings();
    std::string safetyWord = form.get(formSafetyWord).description();
    std::string password = form.get(formPassword).description();
    std::string confirmation = form.get(formConfirmPassword).description();

    const FormTexts& texts = formTexts();
    // Three fields and the number flag make 4. With the confirmation missing, for example, the
    // size is 3 and the form is refused here, before the texts read above are judged. A new form
    // key means changing this number.
    if (form.size() != 4)
        errorAlert(texts.missingMessage, texts.missingTitle);
    else if (!PasswordLength::isAcceptable(safetyWord))
        errorAlert("Your safety word must be between 2 and 15 characters.", texts.safetyWordTitle);
    else if (!PasswordLength::isAcceptable(password))
        errorAlert(texts.passwordLengthMessage, texts.passwordTitle);
    else if (password != confirmation)
        errorAlert(texts.mismatchMessage, texts.passwordTitle);
    else {
        // All three settings go in a single write, so there is one result to judge. The form's key
        // ShowNumber is stored under the settings key ShowNumbers.
        SettingsWrite written = PaneSettings::writeDictToSave(foundation::Dictionary {
            { SettingsKey::SafetyWord, safetyWord },
            { SettingsKey::UniversalPassword, password },
            { SettingsKey::ShowNumbers, form.get(formShowNumber) },
        });
        // A write the store refuses is reported and leaves the form open with what was typed,
        // as a wrong form does.
        if (SaveOutcome::passwordSaved(m_prompts, written)) {
            // Over an existing record the password may have changed under running guards.
            PaneSettings::passwordsChanged();
            // The earlier editions' locker keeps the passwords until told to read them again.
            if (PaneEdition::isEarlier())
                device::Process::current().device().darwinCenter().post(
                    darwin::earlier::reloadPasswords);
            doneWithPage();
        }
    }

    // Reached from every branch, so the panel comes down after an error, a refused write and a
    // successful save alike. An early return added above would leave it on screen.
    killLoadHud();
}

void KestrumCustomSetupController::doneWithPage()
{
    dismissViewControllerAnimated(true);
}

void KestrumCustomSetupController::viewDidDisappear(bool animated)
{
    prefs::ListController::viewDidDisappear(animated);
    // Closes the prompts and pending delayed calls if the page has really been left, so none of
    // them outlives it.
    m_prompts.closeIfLeft(*this);
}

void KestrumCustomSetupController::killLoadHud()
{
    m_loadHud.remove(true);
}

void KestrumCustomSetupController::errorAlert(
    const std::string& message, const std::string& withTitle)
{
    InformationPrompt::show(m_prompts, message, withTitle);
}

std::shared_ptr<prefs::Specifier> KestrumCustomSetupController::formSpecifier(int row) const
{
    return specifierAtIndexPath({ formSection, row });
}

// Null means either that the form has no such row or that its cell has not been made or kept;
// callers must allow for both. turnToNumeric then falls back on the specifier, while grabStrings
// leaves the field out.
std::shared_ptr<prefs::TableCell> KestrumCustomSetupController::formCell(int row)
{
    auto specifier = formSpecifier(row);
    return specifier ? cachedCellForSpecifier(*specifier) : nullptr;
}

} // namespace kestrum

/*
 * Takes a new safety word or a new main password from one text field, checks its length and writes
 * it to the settings. The safety word is written directly. The password first gets a loading
 * display, and the deferred actuallySavePassword then writes it together with the lock entries and
 * known passwords that depended on the old one. A rejected length or a failed write leaves the
 * page open, while answering a success prompt schedules removeController, which pops the page.
 */
#include "pane/pages/PasswordSettingsView.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Process.h"
#include "device/RunLoop.h"
#include "foundation/Format.h"
#include "pane/model/PaneEdition.h"
#include "pane/model/PaneSettings.h"
#include "pane/model/PasswordLength.h"
#include "pane/widgets/InformationPrompt.h"
#include "pane/widgets/PageClosers.h"
#include "pane/widgets/PanePrompt.h"
#include "pane/widgets/SaveOutcome.h"
#include "prefs/SettingsNavigation.h"
#include "prefs/Specifier.h"
#include "prefs/TableCell.h"
#include "store/SettingsKeys.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"

namespace kestrum {

namespace {

using foundation::Value;

constexpr const char* safetyWordList = "KRSafetyView";
constexpr const char* passwordList = "KRPasswordView";
constexpr const char* passwordSpecifierID = "Password";

// The field is the first row of the first section of either list.
constexpr ui::IndexPath fieldPath { 0, 0 };

constexpr double leaveDelay = 0.1;

// What the page's prompts say, in the iOS 6 pane and in the earlier editions.
struct ChangeTexts {
    const char* safetyWordErrorTitle;
    const char* passwordErrorTitle;
    const char* safetyWordSuccessTitle;
    const char* safetyWordSuccess;
    const char* passwordSuccess;
};

// Both tables are static, so the returned reference stays valid after the call. The edition is
// checked on each call.
const ChangeTexts& changeTexts()
{
    static constexpr ChangeTexts pane {
        .safetyWordErrorTitle = "Safety Word Error",
        .passwordErrorTitle = "Password Error",
        .safetyWordSuccessTitle = "Success",
        .safetyWordSuccess = "Safety Word Successfully Changed",
        .passwordSuccess = "Password Successfully Changed",
    };
    static constexpr ChangeTexts earlierEditions {
        .safetyWordErrorTitle = "Safety Word Error!",
        .passwordErrorTitle = "Password Error!",
        .safetyWordSuccessTitle = "Success!",
        .safetyWordSuccess = "Safety Word Successfully Changed.",
        .passwordSuccess = "Password Successfully Changed.",
    };
    return PaneEdition::isEarlier() ? earlierEditions : pane;
}

// Renders a value as text whatever its type, so a password stored as the number 1234 and one
// stored as the string "1234" compare equal in deleteOldPasswordAddNew.
std::string formatted(const Value& value)
{
    return foundation::formatObjC("%@", { value });
}

} // namespace

// Creation takes two steps because initForContentSize hands out weakSelf(), which needs a page
// already owned by a shared_ptr; the constructor would be too early for that.
std::shared_ptr<PasswordSettingsView> PasswordSettingsView::create(
    gfx::Size contentSize, std::string name)
{
    auto page = std::make_shared<PasswordSettingsView>();
    page->initForContentSize(contentSize, std::move(name));
    return page;
}

PasswordSettingsView::PasswordSettingsView()
    : prefs::ListController(className)
{
}

PasswordSettingsView::~PasswordSettingsView() = default;

void PasswordSettingsView::popAllControllers()
{
    PageClosers::closePagesOf(className);
}

void PasswordSettingsView::initForContentSize(gfx::Size size, std::string andName)
{
    prefs::ListController::initForContentSize(size);
    m_listName = std::move(andName);

    m_prompts.observeKillAlerts(weakSelf());
    // The earlier editions' lists save through a button row instead of the return key.
    bind("saveNewSafety", [this] { saveNewSafety(); });
    bind("saveNewPassword", [this] { saveNewPassword(); });

    if (auto list = loadSpecifiersFromPlistName(isSafetyWordPage() ? safetyWordList : passwordList))
        setSpecifiers(std::move(*list));

    // A list without this row skips the block. With ShowNumbers on, the row gets the number pad;
    // with it off or missing, the ASCII keyboard. The reload comes last so that the row is rebuilt
    // with the new keyboard settings.
    if (auto password = specifierForID(passwordSpecifierID)) {
        auto numeric = PaneSettings::getObjectWithKey(SettingsKey::ShowNumbers, true);
        password->setKeyboardType(numeric && numeric->boolValue() ? ui::KeyboardType::NumberPad
                                                                  : ui::KeyboardType::ASCIICapable,
            ui::AutocapitalizationType::None, ui::AutocorrectionType::Default);
        reloadSpecifier(*password);
    }
}

// A page created with the name "Password" gets the title "Change Password".
std::string PasswordSettingsView::navigationTitle() const
{
    return foundation::formatObjC("Change %@", { Value(m_listName) });
}

void PasswordSettingsView::viewWillAppear(bool animated)
{
    prefs::ListController::viewWillAppear(animated);
    setTitle(navigationTitle());
}

void PasswordSettingsView::viewDidAppear(bool animated)
{
    prefs::ListController::viewDidAppear(animated);
    // The keyboard is requested once the page is on screen; without a cell for the field, the page
    // just appears without it.
    if (auto cell = fieldCell())
        cell->becomeFirstResponder();
}

void PasswordSettingsView::_returnKeyPressed(const device::Notification&)
{
    // The earlier editions' page saves only through its button.
    if (PaneEdition::isEarlier())
        return;
    if (isSafetyWordPage())
        saveNewSafety();
    else
        saveNewPassword();
}

// --- Saving ---

void PasswordSettingsView::saveNewSafety()
{
    // The length is checked before anything is written, so a rejected word leaves the store
    // untouched and the page open for another try.
    std::string safetyWord = fieldText();
    if (!PasswordLength::isAcceptable(safetyWord)) {
        errorAlert("Your safety word must be between 2 and 15 characters.",
            changeTexts().safetyWordErrorTitle);
        return;
    }

    // A refused or failed write leaves the old safety word in place: the owner must not be
    // told it changed.
    if (!SaveOutcome::safetyWordSaved(m_prompts,
            PaneSettings::writeDictToSave(
                foundation::Dictionary { { SettingsKey::SafetyWord, safetyWord } })))
        return;

    m_prompts.show(sucSlot,
        makeSuccessAlert(changeTexts().safetyWordSuccessTitle, changeTexts().safetyWordSuccess,
            safetyWordSuccessTag));
}

// Only starts the save. Editing ends first, then the loading display goes up, and the real work
// waits until that display has been drawn; doing the work right here would hold up the drawing and
// the display would not be seen in time.
void PasswordSettingsView::saveNewPassword()
{
    resignField();

    m_loadHud.show(*view(), "Saving Information...");
    ProgressPanel::runAfterDrawn(
        m_prompts, weakSelf(), &PasswordSettingsView::actuallySavePassword);
}

void PasswordSettingsView::actuallySavePassword()
{
    // Read only now, after saveNewPassword has ended the editing, so this is the field's content
    // at the time of the deferred call.
    std::string password = fieldText();
    if (!PasswordLength::isAcceptable(password)) {
        // Saving ended the editing; the field had the keyboard before "Save", so it has it
        // under the prompt and gets it back when the prompt is answered.
        if (auto cell = fieldCell())
            cell->becomeFirstResponder();
        errorAlert(
            "Your password must be between 2 and 15 characters.", changeTexts().passwordErrorTitle);
    } else {
        // The groups are moved from the main password read before it is replaced; both land
        // in one write, so the record never holds entries of a password that is neither the
        // main one nor a known one.
        foundation::Dictionary changes = deleteOldPasswordAddNew(password);
        changes.insert_or_assign(SettingsKey::UniversalPassword, password);
        if (SaveOutcome::passwordSaved(m_prompts, PaneSettings::writeDictToSave(changes))) {
            // Announced only after a successful write, so nobody is told to pick up a password
            // that the store did not keep.
            PaneSettings::passwordsChanged();
            if (PaneEdition::isEarlier())
                device::Process::current().device().darwinCenter().post(
                    darwin::earlier::reloadPasswords);
            m_prompts.show(sucaSlot,
                makeSuccessAlert("Success!", changeTexts().passwordSuccess, passwordSuccessTag));
        }
    }

    // Reached on a rejected length, a failed write and a success alike, so the loading display
    // does not outlast the attempt.
    killLoadHud();
}

// Builds the changes without writing them. With old password "1111" and new password "2222",
// entries holding "1111" get "2222" and one holding "3333" keeps it, while the known list "1111",
// "3333" becomes "3333", "2222". It must run before the new password is written, because it reads
// the old one from the store.
foundation::Dictionary PasswordSettingsView::deleteOldPasswordAddNew(const std::string& newPassword)
{
    foundation::Dictionary changes;
    auto oldPassword = PaneSettings::getObjectWithKey(SettingsKey::UniversalPassword, false);

    // With no old password stored this matches nothing, so no entry moves and no known password is
    // dropped. A null password never matches either, which leaves entries without one alone.
    auto isOldPassword = [&](const Value& password) {
        return oldPassword && !password.isNull() && formatted(password) == formatted(*oldPassword);
    };

    auto identifiers = PaneSettings::getObjectWithKey(SettingsKey::Identifiers, false);
    if (identifiers && identifiers->isArray()) {
        // Works on a copy, so the new passwords reach the store only through the caller's write.
        // Elements that are not dictionaries stay in place unchanged.
        foundation::Array moved = *identifiers->asArray();
        for (Value& entry : moved) {
            if (entry.isDictionary() && isOldPassword(entry.get(LockEntryKey::Password)))
                entry.set(LockEntryKey::Password, newPassword);
        }
        // Without a stored array this key is left out of the changes, unlike CustomPasswords,
        // which is always included.
        changes.insert_or_assign(SettingsKey::Identifiers, std::move(moved));
    }

    foundation::Array known;
    auto customPasswords = PaneSettings::getObjectWithKey(SettingsKey::CustomPasswords, false);
    if (customPasswords && customPasswords->isArray()) {
        for (const Value& password : *customPasswords->asArray()) {
            if (!isOldPassword(password))
                known.push_back(password);
        }
    }
    // Every copy of the old password was skipped above, so saving the same password again still
    // leaves it in the list, added back once here.
    known.emplace_back(newPassword);
    changes.insert_or_assign(SettingsKey::CustomPasswords, std::move(known));
    return changes;
}

// --- Leaving ---

void PasswordSettingsView::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex)
{
    // A prompt closed without an answer keeps the page open.
    if (buttonIndex == PanePrompt::noAnswer)
        return;
    resignField();
    // The pop is scheduled with a weak reference, so the pending call does not keep the page
    // alive. The delay lets the prompt start closing before the page leaves.
    m_prompts.later(leaveDelay, weakSelf(), &PasswordSettingsView::removeController);
    alertView.dismissWithClickedButtonIndex(PanePrompt::noAnswer, true);
}

void PasswordSettingsView::removeController()
{
    auto navigation = prefs::SettingsNavigation::rootController();
    // The page may have gone already (the pane closed within the delay); popping then would
    // take another page with it.
    if (navigation && navigation->topViewController().get() == this)
        navigation->popViewControllerAnimated(true);
}

void PasswordSettingsView::killLoadHud()
{
    m_loadHud.remove();
}

void PasswordSettingsView::killAlerts()
{
    m_prompts.closeAll();
}

void PasswordSettingsView::viewDidDisappear(bool animated)
{
    prefs::ListController::viewDidDisappear(animated);
    m_prompts.closeIfLeft(*this);
}

void PasswordSettingsView::errorAlert(const std::string& message, const std::string& withTitle)
{
    InformationPrompt::show(m_prompts, message, withTitle);
}

// The page becomes the alert's delegate, and that is what makes "Dismiss" lead to
// removeController. errorAlert passes no delegate, so answering an error does not leave the page.
std::shared_ptr<ui::AlertView> PasswordSettingsView::makeSuccessAlert(
    std::string title, std::string message, int tag)
{
    auto alert = PanePrompt::create(std::move(title), std::move(message),
        std::static_pointer_cast<ui::AlertViewDelegate>(self()), { "Dismiss" });
    alert->setTag(tag);
    return alert;
}

// --- The field ---

std::shared_ptr<prefs::TableCell> PasswordSettingsView::fieldCell()
{
    // Null when the list has no such row or no cell is cached for it yet, so callers must check
    // the result.
    auto specifier = specifierAtIndexPath(fieldPath);
    return specifier ? cachedCellForSpecifier(*specifier) : nullptr;
}

// Prefers the cell, which holds what was typed, and falls back to the row's preference value when
// there is no cell. A null value, or no row at all, becomes an empty string, which the callers
// then put through the length check like other input.
std::string PasswordSettingsView::fieldText()
{
    Value value;
    if (auto cell = fieldCell())
        value = cell->value();
    else if (auto specifier = specifierAtIndexPath(fieldPath))
        value = readPreferenceValue(*specifier);
    return value.isNull() ? std::string() : formatted(value);
}

void PasswordSettingsView::resignField()
{
    auto cell = fieldCell();
    auto field = cell ? cell->textField() : nullptr;
    // A field that is not being edited is left alone, so this can be called repeatedly, as on
    // saving and again on leaving.
    if (field && field->isEditing())
        field->resignFirstResponder();
}

} // namespace kestrum

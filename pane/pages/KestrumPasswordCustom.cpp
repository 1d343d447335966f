/*
 * Sorts the locked applications into groups by password and lets the owner drag them from one
 * group to another. Nothing is loaded until the main password has been given; then loadHud puts up
 * a panel and loadAppsAndPassForTable fills m_customPassArray with the passwords and m_customArray
 * with the groups, which the table shows from section 1 on. Drags change only m_customArray until
 * "Save" writes the entries and then the password list, whereas a new password is stored at once
 * and the table reloaded. Slow steps run as delayed calls held by m_prompts, so that their panel
 * can be drawn first.
 */
#include "pane/pages/KestrumPasswordCustom.h"

#include "contracts/Notifications.h"
#include "device/DarwinNotificationCenter.h"
#include "device/Device.h"
#include "device/Process.h"
#include "device/RunLoop.h"
#include "foundation/Format.h"
#include "foundation/SecretText.h"
#include "pane/model/AppListBuilders.h"
#include "pane/model/ApplicationListFile.h"
#include "pane/model/PaneEdition.h"
#include "pane/model/PaneSettings.h"
#include "pane/model/PasswordGroups.h"
#include "pane/model/PasswordLength.h"
#include "pane/widgets/InformationPrompt.h"
#include "pane/widgets/PageClosers.h"
#include "pane/widgets/PanePrompt.h"
#include "pane/widgets/SaveOutcome.h"
#include "store/SettingsKeys.h"
#include "store/WrongAnswerFile.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include <algorithm>

namespace kestrum {

namespace {

using foundation::Array;
using foundation::Value;

// The add row has its own reuse identifier, so its picture and disclosure arrow never turn up on a
// recycled application row.
constexpr const char* addRowIdentifier = "AddCell";
constexpr const char* addingText = "Adding New Password...";
constexpr const char* loadingText = "Loading Locked Applications...";
constexpr const char* savingText = "Saving Information...";

// The earlier editions ask for the password a moment after the page is shown.
constexpr double earlierEditionQuestionDelay = 0.1;

// What the page's prompts say, in the iOS 6 pane and in the earlier editions.
struct PageTexts {
    const char* passwordToContinue;
    const char* newPassword;
    const char* errorTitle;
    const char* lengthMessage;
    const char* nothingLocked;
};

// The edition is asked on each call, but both sets of texts are static, so the returned reference
// stays valid.
const PageTexts& pageTexts()
{
    static constexpr PageTexts pane {
        .passwordToContinue = "Please enter your password to continue:",
        .newPassword = "Create a new password:",
        .errorTitle = "Password Error",
        .lengthMessage = "Your password must be between 2 and 15 characters.",
        .nothingLocked
        = "You need to lock an application first before setting any custom password.",
    };
    static constexpr PageTexts earlierEditions {
        .passwordToContinue = "Please enter your password to continue.",
        .newPassword = "Create a new password.",
        .errorTitle = "Password Error!",
        .lengthMessage = "Your password must be between 2 and 15 characters",
        .nothingLocked
        = "You need to lock an application first before setting any custom password(s).",
    };
    return PaneEdition::isEarlier() ? earlierEditions : pane;
}

// The stored array of the key; nothing when it is missing or not an array.
std::optional<Array> storedArray(const char* key)
{
    auto value = PaneSettings::setting(key);
    if (!value || !value->asArray())
        return std::nullopt;
    // Returned as a copy, because the array belongs to the local value, which is gone when the
    // function returns.
    return *value->asArray();
}

bool showsNumbers()
{
    auto value = PaneSettings::setting(SettingsKey::ShowNumbers, true);
    return value && value->boolValue();
}

// The typed answer (a field's text prints as itself with "%@"); wiped when it is let go.
foundation::SecretText typedText(ui::AlertView& alertView)
{
    // Prompts without a text field report to the same delegate, so the style is checked before
    // field 0 is read; for those the answer is empty.
    if (alertView.alertViewStyle() != ui::AlertViewStyle::SecureTextInput
        && alertView.alertViewStyle() != ui::AlertViewStyle::PlainTextInput)
        return {};
    return foundation::SecretText(alertView.textFieldAtIndex(0)->text());
}

} // namespace

KestrumPasswordCustom::KestrumPasswordCustom()
    : prefs::ViewController(className)
{
}

KestrumPasswordCustom::~KestrumPasswordCustom() = default;

void KestrumPasswordCustom::popAllControllers()
{
    PageClosers::closePagesOf(className);
}

void KestrumPasswordCustom::initForContentSize(gfx::Size size)
{
    prefs::ViewController::initForContentSize(size);
    m_homeTable
        = ui::TableView::create({ 0, 0, size.width, size.height }, ui::TableViewStyle::Grouped);
    m_homeTable->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self()));
    m_homeTable->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self()));
    // The table is in editing mode for good, since that is what gives the rows their drag handles.
    // Rows in this mode ignore taps unless selection during editing is allowed as well, and the
    // add row depends on taps.
    m_homeTable->setEditing(true);
    m_homeTable->setAllowsSelectionDuringEditing(true);

    m_prompts.observeKillAlerts(weakSelf());
    setTitle(navigationTitle());

    navigationItem()->setLeftBarButtonItem(
        barButton("Close", ui::BarButtonItemStyle::Bordered, &KestrumPasswordCustom::doneWithPage));
    navigationItem()->setRightBarButtonItem(
        barButton("Save", ui::BarButtonItemStyle::Done, &KestrumPasswordCustom::saveInformation));
}

void KestrumPasswordCustom::loadView()
{
    // If the view is wanted before initForContentSize has run, an empty table without delegate or
    // data source stands in.
    setView(m_homeTable ? std::static_pointer_cast<ui::View>(m_homeTable)
                        : ui::TableView::create({}, ui::TableViewStyle::Grouped));
}

std::string KestrumPasswordCustom::navigationTitle() const
{
    return pageTitle;
}

// The password question is put each time the page is about to appear, not just the first time.
void KestrumPasswordCustom::viewWillAppear(bool animated)
{
    prefs::ViewController::viewWillAppear(animated);
    if (auto wrapper = rootController())
        wrapper->navigationBar()->setBarStyle(ui::BarStyle::Black);
    if (PaneEdition::isEarlier())
        m_prompts.later(
            earlierEditionQuestionDelay, weakSelf(), &KestrumPasswordCustom::showLockScreen);
    else
        showLockScreen();
}

std::shared_ptr<ui::AlertView> KestrumPasswordCustom::makePasswordPrompt(
    const std::string& title, const std::string& message, std::vector<std::string> buttons, int tag)
{
    auto prompt = PanePrompt::create(title, message,
        std::static_pointer_cast<ui::AlertViewDelegate>(self()), std::move(buttons));
    // The keyboard follows the ShowNumbers setting: a number pad for numeric passwords, the
    // default keyboard otherwise.
    PanePrompt::addSecureField(*prompt, "Enter Password",
        showsNumbers() ? ui::KeyboardType::NumberPad : ui::KeyboardType::Default);
    // alertViewClickedButtonAtIndex tells the prompts apart by this tag alone.
    prompt->setTag(tag);
    return prompt;
}

std::string KestrumPasswordCustom::askingMessage()
{
    // Prefers the message the wrong-answer record has to give and uses the ordinary request when
    // it has none. The text is worked out anew for each question, so asking again after a wrong
    // answer shows the current message.
    return WrongAnswerFile::ofCurrentProcess().messageOr(pageTexts().passwordToContinue);
}

void KestrumPasswordCustom::showLockScreen()
{
    m_prompts.show(enterPassSlot,
        makePasswordPrompt(
            "Enter Your Password", askingMessage(), { "Enter", "Cancel" }, enterPassTag));
}

// --- Loading ---

void KestrumPasswordCustom::centreOnPage(ui::ProgressHUD& panel)
{
    if (auto page = view())
        panel.setCenter(page->center());
}

void KestrumPasswordCustom::loadHud(bool marker)
{
    // A panel still up from a load not finished yet gives way to this one rather than stay on
    // the page for good.
    m_loadHud.remove();
    // The marker is true after a password has been added and false on the first load. It picks the
    // panel's text here and is passed on as noReverse, which decides the order of the groups.
    m_loadHud.show(*view(), marker ? addingText : loadingText, loadingFrame);
    centreOnPage(*m_loadHud.hud());
    ProgressPanel::runAfterDrawn(m_prompts, [weakPage = weakSelf(), marker] {
        if (auto page = weakPage.lock())
            page->loadAppsAndPassForTable(marker);
    });
}

std::optional<Array> KestrumPasswordCustom::reverseArray(const std::optional<Array>& array)
{
    return PasswordGroups::reverseArray(array);
}

std::optional<Value> KestrumPasswordCustom::getAppDataFromID(
    const std::optional<std::string>& identifier)
{
    return PasswordGroups::getAppDataFromID(ApplicationListFile::read(), identifier);
}

void KestrumPasswordCustom::loadAppsAndPassForTable(bool noReverse)
{
    // Reads the password list, creating it when needed, puts it in display order and builds the
    // groups from it and the stored locked entries. It ends by removing the panel and reloading
    // the table, so it serves both the first load and the reload after an addition.
    std::optional<Array> passwords = storedArray(SettingsKey::CustomPasswords);
    // Tests for the key itself, not for a usable array. A missing key is filled with the main
    // password alone, or with an empty list if there is none; a value of another type is left in
    // the store and shown as no passwords.
    if (!PaneSettings::setting(SettingsKey::CustomPasswords)) {
        auto mainPassword = PaneSettings::setting(SettingsKey::UniversalPassword);
        passwords = mainPassword ? Array { *mainPassword } : Array();
        PaneSettings::writeDictToSave(
            foundation::Dictionary { { SettingsKey::CustomPasswords, Value(*passwords) } });
    }
    // The first load turns the stored order round, and a reload after an addition must not. Stored
    // [A, B] is shown as [B, A]; adding C stores [C, B, A], which is then read back as it stands,
    // with the new password first.
    m_customPassArray = (noReverse ? passwords : reverseArray(passwords)).value_or(Array());

    Array identifiers = storedArray(SettingsKey::Identifiers).value_or(Array());
    m_customArray
        = PasswordGroups::build(m_customPassArray, identifiers, ApplicationListFile::read());

    m_loadHud.remove();
    if (identifiers.empty()) {
        m_al.reset();
        // This notice names the page as its delegate but gets no tag, so dismissing it falls into
        // the branch for other prompts in alertViewClickedButtonAtIndex and closes the page.
        m_al = ui::AlertView::create("No Locked Apps", pageTexts().nothingLocked,
            std::static_pointer_cast<ui::AlertViewDelegate>(self()), "Dismiss");
        m_prompts.show(m_al);
    }
    m_homeTable->reloadData();
}

// --- Adding ---

void KestrumPasswordCustom::addNewPassword()
{
    m_prompts.show(newPasswordSlot,
        makePasswordPrompt(
            "New Password", pageTexts().newPassword, { "Create", "Cancel" }, newPasswordTag));
}

void KestrumPasswordCustom::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex)
{
    // The typed reference points into this object, so it has to live until the end of the method;
    // the comparison further down captures that reference too.
    const foundation::SecretText answer = typedText(alertView);
    const std::string& typed = answer.text();
    if (alertView.tag() == newPasswordTag) {
        // Cancelling a new password only ends the prompt, whereas cancelling the question for the
        // main password, below, closes the whole page.
        if (buttonIndex == 0)
            createPassword(typed);
        return;
    }
    if (buttonIndex != 0 || alertView.tag() != enterPassTag) {
        doneWithPage();
        return;
    }
    // Only the main password opens the page; a custom password is no way in.
    // While answers are refused the text is not compared; the question says how long to wait.
    auto verdict = WrongAnswerFile::ofCurrentProcess().judge(
        [&typed] { return PaneSettings::matchesStored(typed, SettingsKey::UniversalPassword); });
    // Loading takes two delayed steps: this one calls loadHud to put up the panel, and loadHud
    // schedules the reading itself.
    if (verdict == WrongAnswerFile::Verdict::Right)
        ProgressPanel::runAfterDrawn(m_prompts, [weakPage = weakSelf()] {
            if (auto page = weakPage.lock())
                page->loadHud(false);
        });
    else
        showLockScreen();
}

void KestrumPasswordCustom::createPassword(const std::string& typed)
{
    if (!PasswordLength::isAcceptable(typed)) {
        errorAlert(pageTexts().lengthMessage, pageTexts().errorTitle);
        return;
    }
    // Compares the printed form of each stored password, so one held as the number 1234 also
    // counts as a duplicate of the typed text "1234".
    bool known = std::any_of(m_customPassArray.begin(), m_customPassArray.end(),
        [&](const Value& password) { return password.description() == typed; });
    if (known) {
        errorAlert("You already created this password.", pageTexts().errorTitle);
        return;
    }
    // Goes in at the front before the write, because the whole array is what gets stored. That
    // also lets the failure branch undo it by erasing the first element.
    m_customPassArray.insert(m_customPassArray.begin(), Value(typed));
    SettingsWrite written = PaneSettings::writeDictToSave(
        foundation::Dictionary { { SettingsKey::CustomPasswords, Value(m_customPassArray) } });
    // A password the store did not keep is not shown as if it were.
    if (!SaveOutcome::passwordSaved(m_prompts, written)) {
        m_customPassArray.erase(m_customPassArray.begin());
        return;
    }
    ProgressPanel::runAfterDrawn(m_prompts, [weakPage = weakSelf()] {
        if (auto page = weakPage.lock())
            page->loadHud(true);
    });
}

// --- Saving and leaving ---

void KestrumPasswordCustom::saveInformation()
{
    // Must be read before show, which leaves a panel behind either way; only a panel that was not
    // up yet is centred.
    bool shown = static_cast<bool>(m_saveHud.hud());
    m_saveHud.show(*view(), savingText);
    if (!shown)
        centreOnPage(*m_saveHud.hud());
    ProgressPanel::runAfterDrawn(m_prompts, weakSelf(), &KestrumPasswordCustom::actuallySaveData);
}

void KestrumPasswordCustom::actuallySaveData()
{
    // Merges the groups into the entries as they are stored now, read afresh rather than kept from
    // the time of loading.
    Array identifiers = PasswordGroups::applyGroups(
        storedArray(SettingsKey::Identifiers).value_or(Array()), m_customArray);
    SettingsWrite written = PaneSettings::writeDictToSave(
        foundation::Dictionary { { SettingsKey::Identifiers, Value(std::move(identifiers)) } });
    bool saved = SaveOutcome::passwordSaved(m_prompts, written);
    // The entries hold the groups' passwords: running guards must ask for the new ones.
    if (saved)
        PaneSettings::passwordsChanged();
    // Runs only once the entries are stored, since it reads them back. If this second write fails,
    // the entries stay written, the failure is reported and the page remains open.
    saved = saved && checkForBlanks();
    // The panel goes before the outcome is looked at, so a failed save does not leave it covering
    // the page.
    killSaveHud();
    if (!saved)
        return;
    // Sent after both writes, because the notification carries no data and a listener has to read
    // the new passwords from the store.
    if (PaneEdition::isEarlier())
        device::Process::current().device().darwinCenter().post(darwin::earlier::reloadPasswords);
    doneWithPage();
}

// Rebuilds the stored password list from the main password and the stored entries, not from
// m_customPassArray, so the entries must be written before it is called. Returns false when the
// store did not keep the list.
bool KestrumPasswordCustom::checkForBlanks()
{
    auto mainPassword = PaneSettings::setting(SettingsKey::UniversalPassword);
    // Without a main password a null value is passed in its place.
    Array passwords = PasswordGroups::passwordsInUse(
        mainPassword.value_or(Value()), storedArray(SettingsKey::Identifiers).value_or(Array()));
    return SaveOutcome::passwordSaved(m_prompts,
        PaneSettings::writeDictToSave(foundation::Dictionary {
            { SettingsKey::CustomPasswords, Value(std::move(passwords)) } }));
}

void KestrumPasswordCustom::killSaveHud()
{
    m_saveHud.remove();
}

void KestrumPasswordCustom::doneWithPage()
{
    dismissViewControllerAnimated(true);
}

void KestrumPasswordCustom::killAlerts()
{
    m_prompts.closeAll();
}

void KestrumPasswordCustom::viewDidDisappear(bool animated)
{
    prefs::ViewController::viewDidDisappear(animated);
    // Delayed calls are held in m_prompts along with the prompts, so leaving for good also ends a
    // load or save that has not started.
    m_prompts.closeIfLeft(*this);
}

void KestrumPasswordCustom::errorAlert(const std::string& message, const std::string& withTitle)
{
    InformationPrompt::show(m_prompts, message, withTitle);
}

// --- The table ---

const Array* KestrumPasswordCustom::recordsInSection(int section) const
{
    // Section 0 is the add row, so section n shows group n - 1. With three groups, sections 1 to 3
    // give records, while 0 and 4 give null. The pointer leads into m_customArray and must not be
    // kept across a change to it.
    if (section < 1 || static_cast<std::size_t>(section) > m_customArray.size())
        return nullptr;
    return PasswordGroups::recordsOf(m_customArray[static_cast<std::size_t>(section - 1)]);
}

bool KestrumPasswordCustom::isLastSection(int section) const
{
    // With no groups the count is 0, and the first test keeps section 0 from passing as the last
    // group.
    return section >= 1 && static_cast<std::size_t>(section) == m_customArray.size();
}

int KestrumPasswordCustom::numberOfSectionsInTableView(ui::TableView&)
{
    // One more than the groups, for the add row: three groups make four sections, and an empty
    // page still has one.
    return static_cast<int>(m_customArray.size()) + 1;
}

int KestrumPasswordCustom::tableViewNumberOfRowsInSection(ui::TableView&, int section)
{
    if (section == 0)
        return 1;
    const Array* records = recordsInSection(section);
    return records ? static_cast<int>(records->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KestrumPasswordCustom::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path)
{
    if (path.section == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier(addRowIdentifier);
        if (!cell)
            cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, addRowIdentifier);
        cell->textLabel()->setText(addRowText);
        cell->imageView()->setImage(
            ui::Image::withContentsOfFile(PaneEdition::currentBundleFolder() + "/KestrumPlus.png"));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
        return cell;
    }

    auto cell = table.dequeueReusableCellWithIdentifier(recordCellIdentifier);
    if (!cell)
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, recordCellIdentifier);
    const Array* records = recordsInSection(path.section);
    // A path outside the groups still gets a cell, as the table needs one for every row it asks
    // about; its text and picture are simply not set.
    if (records && path.row >= 0 && static_cast<std::size_t>(path.row) < records->size()) {
        const Value& record = (*records)[static_cast<std::size_t>(path.row)];
        cell->textLabel()->setText(AppListBuilders::textOf(record, AppListBuilders::appNameKey));
        cell->imageView()->setImage(ui::Image::withContentsOfFile(
            AppListBuilders::textOf(record, AppListBuilders::iconPathKey)));
    }
    // Taps on application rows do nothing in tableViewDidSelectRowAtIndexPath, so they are not
    // highlighted either.
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::optional<std::string> KestrumPasswordCustom::tableViewTitleForHeaderInSection(
    ui::TableView&, int section)
{
    if (section < 1 || static_cast<std::size_t>(section) > m_customArray.size())
        return std::nullopt;
    // The heading of a group is its password, which makes the groups the drop targets for choosing
    // one.
    return PasswordGroups::passwordOf(m_customArray[static_cast<std::size_t>(section - 1)]);
}

std::optional<std::string> KestrumPasswordCustom::tableViewTitleForFooterInSection(
    ui::TableView&, int section)
{
    if (section == 0)
        return std::nullopt;
    return std::string();
}

bool KestrumPasswordCustom::tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    return path.section != 0;
}

bool KestrumPasswordCustom::tableViewCanMoveRowAtIndexPath(ui::TableView&, ui::IndexPath path)
{
    // The add row stays put; application rows can be dragged.
    return path.section != 0;
}

void KestrumPasswordCustom::tableViewMoveRowAtIndexPath(
    ui::TableView& table, ui::IndexPath from, ui::IndexPath to)
{
    // A drop on section 0 counts as a drop where the row was.
    if (to.section != 0 && to.section != from.section && from.section >= 1 && from.row >= 0
        && to.row >= 0) {
        // Both sections are shifted by one to become group positions: a move from section 2, row 0
        // to section 3, row 1 takes record 0 of group 1 to place 1 in group 2.
        PasswordGroups::moveRecord(m_customArray, static_cast<std::size_t>(from.section - 1),
            static_cast<std::size_t>(from.row), static_cast<std::size_t>(to.section - 1),
            static_cast<std::size_t>(to.row));
    }
    // Done for refused moves as well, so the rows on screen again match m_customArray whatever the
    // table drew during the drag.
    table.reloadData();
}

std::optional<double> KestrumPasswordCustom::tableViewHeightForFooterInSection(
    ui::TableView&, int section)
{
    return isLastSection(section) ? lastFooterHeight : 0;
}

std::shared_ptr<ui::View> KestrumPasswordCustom::tableViewViewForFooterInSection(
    ui::TableView&, int section)
{
    if (!isLastSection(section))
        return nullptr;
    return ui::View::create({ 0, 0, 320, lastFooterHeight });
}

ui::TableViewCellEditingStyle KestrumPasswordCustom::tableViewEditingStyleForRowAtIndexPath(
    ui::TableView&, ui::IndexPath)
{
    // No delete or insert control is wanted on a table that is always in editing mode. Together
    // with the refused indent below, this leaves the drag handle as the only visible sign of
    // editing.
    return ui::TableViewCellEditingStyle::None;
}

bool KestrumPasswordCustom::tableViewShouldIndentWhileEditingRowAtIndexPath(
    ui::TableView&, ui::IndexPath)
{
    return false;
}

ui::IndexPath KestrumPasswordCustom::tableViewTargetIndexPathForMoveFromRowAtIndexPath(
    ui::TableView&, ui::IndexPath from, ui::IndexPath proposed)
{
    // Returning the starting path refuses the drop. From section 2, row 1, both section 0 and
    // another row of section 2 send the row back, while section 3 is accepted; rows therefore
    // change group but are not reordered within one. tableViewMoveRowAtIndexPath applies the same
    // rule.
    if (proposed.section == 0 || proposed.section == from.section)
        return from;
    return proposed;
}

void KestrumPasswordCustom::tableViewDidSelectRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path)
{
    if (path.section != 0)
        return;
    // Clears the highlight at once, so the add row does not stay selected behind the prompt.
    table.deselectRowAtIndexPath(path, true);
    addNewPassword();
}

} // namespace kestrum

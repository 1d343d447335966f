/*
 * Covers what opening the pane does: the checks made before anything is written, the seeding of
 * the record, and the choice between the start list and the home list. The tests first put the
 * record, the device model or the installed components into the state they need and then open the
 * pane, because the opening acts on that state. leavePane allows a second opening within the same
 * Settings process. Results are read from the record, the root page's rows and the alert on top.
 */
#include "PaneTest.h"
#include "device/Log.h"
#include "foundation/PropertyList.h"
#include "store/SettingsKeys.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"

namespace panetest {
namespace {

namespace Key = kestrum::SettingsKey;
using kestrum::OutsideComponents;

// The rows shown while there is no main password. The whole list is compared, so an extra or
// misplaced row fails as well as a missing one.
const std::vector<std::string> startRows { "Title", "Setup", "Email" };

// Gives the reseeding test something to lose: Identifiers has to come back empty.
const Value cameraEntry = lockEntry("com.apple.camera");

class StartUpTest : public PaneTest {
protected:
    // Back to the Settings list, as the owner leaves the pane with the back button of the bar.
    void leavePane()
    {
        auto tapped = driver().tapControl("Settings");
        ASSERT_TRUE(tapped) << tapped.message;
        // Makes sure the page is really gone, so that a later openPane is a new opening and not
        // the page still on screen.
        ASSERT_FALSE(rootPage());
    }
};

TEST_F(StartUpTest, FirstOpeningSeedsTheRecordMakesTheFlagFileAndOffersSetup)
{
    // Launched separately from openPane, so that the missing file can be checked in between and
    // its creation put down to the opening.
    launchSettings();
    EXPECT_FALSE(fs().exists(kestrum::paths::settingsFile));
    openPane();

    EXPECT_TRUE(fs().exists(kestrum::paths::enableFlagFile));
    // This key marks a seeded record: a record without it is seeded again at the next opening,
    // while one that has it, even with another text such as "phone", is not.
    EXPECT_EQ(setting(Key::FirstOpened), Value(device().config().deviceName));
    EXPECT_EQ(setting(Key::iOS6), Value(device().config().systemVersion));
    EXPECT_EQ(setting(Key::Version), Value("3.1.7"));
    EXPECT_EQ(setting(Key::Identifiers), Value::array());
    EXPECT_EQ(setting(Key::ShowNumbers), Value(true));
    // Until a main password exists the pane locks itself and the guard's prompt has no button.
    EXPECT_EQ(setting(Key::LockSelf), Value(true));
    EXPECT_EQ(setting(Key::LaunchButton), Value(false));
    // The list is made from the main password, and there is none yet.
    EXPECT_FALSE(setting(Key::CustomPasswords));

    EXPECT_EQ(rowIdentifiers(), startRows);
    EXPECT_FALSE(topAlert()) << "no gate before there is a password";
    EXPECT_EQ(
        device().logLines(), (std::vector<std::string> { "Kestrum Pro Settings 3.1.7 Loaded" }));
}

TEST_F(StartUpTest, EveryOpeningWithoutAPasswordForcesTheSwitchesAgain)
{
    openPane();
    leavePane();
    // Both are set to the opposite of what the opening forces, so finding the forced values
    // afterwards shows that they were written again.
    writeSettings({ { Key::LockSelf, false }, { Key::LaunchButton, true } });

    openPane();
    EXPECT_EQ(setting(Key::LockSelf), Value(true));
    EXPECT_EQ(setting(Key::LaunchButton), Value(false));
    EXPECT_EQ(rowIdentifiers(), startRows);
    EXPECT_EQ(device().logLines().size(), 1u) << "the bundle loads once per process";

    // Once a password exists the switches are the owner's.
    leavePane();
    // The same two values as before, now beside a password. The record kept its marker from the
    // first opening, so no reseeding overwrites them either.
    writeSettings({ { Key::UniversalPassword, "1234" }, { Key::LockSelf, false },
        { Key::LaunchButton, true } });
    openPane();
    EXPECT_EQ(setting(Key::LockSelf), Value(false));
    EXPECT_EQ(setting(Key::LaunchButton), Value(true));
}

TEST_F(StartUpTest, ARecordWithoutItsMarkerIsSeededAgainKeepingThePasswords)
{
    launchSettings();
    // FirstOpened is absent, so the opening seeds this record. Identifiers and LockSelf are part
    // of the seed and are replaced; the password and the safety word are not, and stay.
    writeSettings({ { Key::UniversalPassword, "1234" }, { Key::SafetyWord, "secret" },
        { Key::Identifiers, Value::array({ cameraEntry }) }, { Key::LockSelf, false } });
    openPane();

    EXPECT_EQ(setting(Key::Identifiers), Value::array());
    EXPECT_EQ(setting(Key::LockSelf), Value(true)) << "the seed overwrites the switch";
    EXPECT_EQ(setting(Key::UniversalPassword), Value("1234"));
    EXPECT_EQ(setting(Key::SafetyWord), Value("secret"));
    EXPECT_EQ(setting(Key::CustomPasswords), Value::array({ "1234" }))
        << "the main password becomes the first custom password";
    // With a password present and LockSelf switched back on by the seed, the gate comes up at this
    // very opening.
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->tag(), kestrum::KestrumProSettingsAppDelegate::passwordSheetTag);
}

TEST_F(StartUpTest, AnExistingEmptyCustomPasswordListIsKept)
{
    launchSettings();
    // Only an absent CustomPasswords is filled from the main password: in the test above it became
    // a list of one, while here the empty array counts as present.
    writeSettings({ { Key::UniversalPassword, "1234" }, { Key::FirstOpened, "phone" },
        { Key::CustomPasswords, Value::array() }, { Key::LockSelf, false } });
    openPane();
    EXPECT_EQ(setting(Key::CustomPasswords), Value::array());
}

// One combination of installed components and the refusal it leads to. Where the pane opens,
// title, message and button are all null, and the test decides by title alone.
struct Refusal {
    const char* name;
    bool companion;
    bool lite;
    const char* title; // nullptr: the pane opens
    const char* message;
    const char* button;
};

class RefusalTest : public StartUpTest, public ::testing::WithParamInterface<Refusal> { };

TEST_P(RefusalTest, RequirementsAreCheckedBeforeAnythingIsWritten)
{
    const Refusal& refusal = GetParam();
    // The fixture starts with the companion installed and the lite edition absent, so only a
    // departure from that needs a change.
    if (!refusal.companion)
        OutsideComponents::uninstall(fs(), OutsideComponents::Component::Companion);
    if (refusal.lite)
        OutsideComponents::install(fs(), OutsideComponents::Component::LiteEdition);
    openPane();

    ASSERT_TRUE(rootPage()) << "the page opens in every case";
    if (refusal.title == nullptr) {
        EXPECT_FALSE(topAlert());
        EXPECT_EQ(rowIdentifiers(), startRows);
        return;
    }
    ASSERT_EQ(application().panels().size(), 1u) << "only one refusal is shown";
    auto alert = topAlert();
    EXPECT_EQ(alert->title(), refusal.title);
    EXPECT_EQ(alert->message(), refusal.message);
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string> { refusal.button }));
    EXPECT_TRUE(rootPage()->specifiers().empty());
    // A normal first opening makes both files, so their absence shows that the requirements were
    // checked before the seeding.
    EXPECT_FALSE(fs().exists(kestrum::paths::settingsFile));
    EXPECT_FALSE(fs().exists(kestrum::paths::enableFlagFile));

    // Dismissing the refusal answers nothing; the next opening checks again.
    ASSERT_TRUE(driver().tapControl(refusal.button));
    leavePane();
    openPane();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), refusal.title);
}

const char* const missingMessage
    = "You must have Inventorian installed via Cydia to use Kestrum Pro! If you have "
      "uninstalled it, please reinstall then setup Kestrum Pro again.";
const char* const liteMessage
    = "You must uninstall Kestrum Lite before you can safely setup and run Kestrum Pro. Please "
      "go into Cydia now and uninstall Kestrum Lite.";

// NoCompanionAndLite breaks both requirements and expects the companion's message alone, which
// fixes the order of the two checks.
INSTANTIATE_TEST_SUITE_P(Requirements, RefusalTest,
    ::testing::Values(Refusal { "CompanionAlone", true, false, nullptr, nullptr, nullptr },
        Refusal {
            "NoCompanion", false, false, "Missing Requirement!", missingMessage, "I Understand" },
        Refusal { "LiteBesideCompanion", true, true, "Error!", liteMessage, "Close" },
        Refusal { "NoCompanionAndLite", false, true, "Missing Requirement!", missingMessage,
            "I Understand" }),
    [](const auto& info) { return std::string(info.param.name); });

// A settings file the pane cannot read: the plain one an earlier edition left on a phone updated
// to this system, or a damaged one. Setup could not be saved over it, so the pane names the
// command that brings the record over and offers nothing else.
TEST_F(StartUpTest, AnUnreadableSettingsFileNamesTheUpgradeCommandAndIsLeftAsItIs)
{
    // A well-formed record with a password and its marker, but as a plain property list: the pane
    // has to treat it just like the damaged file.
    auto plainRecord = foundation::writePropertyList(
        Value::dict({ { "UniversalPassword", "1234" }, { "FirstOpened", "Found" } }),
        foundation::Format::Xml);
    ASSERT_TRUE(plainRecord);
    const std::string damaged = "not a settings record";
    const std::pair<const char*, foundation::Data> files[] = {
        { "an earlier edition's plain file", *plainRecord },
        { "a damaged file", foundation::Data(damaged.begin(), damaged.end()) },
    };
    // Both files go through one Settings process; leaving the pane at the end of a round makes the
    // next openPane read the file just written.
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(fs().writeFileAtomically(kestrum::paths::settingsFile, bytes));
        openPane();

        auto prompt = topAlert();
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->className(), "CustomPassAlertViewSettings");
        EXPECT_EQ(prompt->title(), "Settings Not Readable");
        // Only the command is looked for, so the wording around it can change without failing the
        // test.
        EXPECT_NE(prompt->message().find("\"kestrum-settings upgrade\""), std::string::npos);
        EXPECT_EQ(prompt->buttonTitles(), (std::vector<std::string> { "Dismiss" }));
        EXPECT_TRUE(rootPage()->specifiers().empty()) << "no setup that could not be saved";
        EXPECT_EQ(fs().readFile(kestrum::paths::settingsFile).bytes, bytes);
        EXPECT_FALSE(fs().exists(kestrum::paths::enableFlagFile));

        ASSERT_TRUE(driver().tapControl("Dismiss"));
        leavePane();
    }
}

TEST_F(StartUpTest, WithoutSelfLockingTheHomeListShowsAtOnce)
{
    openHomeList();
    EXPECT_FALSE(topAlert());
    auto page = rootPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->view()->viewWithTag(kestrum::KestrumProSettingsAppDelegate::splashTag));
    EXPECT_EQ(page->earlierEdition(), nullptr) << "the iOS 6 page makes no earlier-edition part";
    // PhoneCall belongs here because the fixture's default device is a phone; the model tests
    // below cover the others.
    for (const char* id :
        { "EnableID", "LockSelfID", "FastLockSetting", "PhoneCall", "NumberPassword", "LockAppsID",
            "LockedAppsID", "HideAppsID", "LaunchHiddenID", "CustomPasswordsID", "OtherSettingsID",
            "ChangePasswordID", "ChangeSafetyID", "ForgotPasswordID" })
        EXPECT_TRUE(hasRow(id)) << id;
    EXPECT_EQ(page->navigationItem()->title(), "Kestrum Pro");
    auto reset = page->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->title(), "Reset");
    EXPECT_EQ(reset->style(), ui::BarButtonItemStyle::Bordered);
    EXPECT_EQ(settingsNavigation()->navigationBar()->barStyle(), ui::BarStyle::Black);
}

struct PhoneRow {
    const char* model;
    bool shown;
};

class PhoneRowTest : public StartUpTest, public ::testing::WithParamInterface<PhoneRow> { };

TEST_P(PhoneRowTest, ThePhoneSwitchIsOnlyOnAPhone)
{
    device().config().model = GetParam().model;
    openHomeList();
    EXPECT_EQ(hasRow("PhoneCall"), GetParam().shown);
    // A row expected on every model shows that the list was built, so a missing PhoneCall cannot
    // be the result of an empty page.
    EXPECT_TRUE(hasRow("FastLockSetting"));
}

INSTANTIATE_TEST_SUITE_P(Models, PhoneRowTest,
    ::testing::Values(
        PhoneRow { "iPhone", true }, PhoneRow { "iPod touch", false }, PhoneRow { "iPad", false }),
    [](const auto& info) {
        // googletest accepts no spaces in a case name, so "iPod touch" becomes iPodtouch.
        std::string name = info.param.model;
        std::erase(name, ' ');
        return name;
    });

TEST_F(StartUpTest, FinishingSetupTurnsTheStartListIntoTheHomeList)
{
    // A model without the phone switch, to show that the list built after setup leaves out that
    // row just as the one built at opening does.
    device().config().model = "iPod touch";
    openPane();
    ASSERT_TRUE(lists().tapSpecifier("Setup"));
    ASSERT_TRUE(settingsNavigation()->presentedViewController());
    // What a successful setup leaves in the record, then the setup closes.
    writeSettings({ { Key::UniversalPassword, "1234" }, { Key::SafetyWord, "secret" } });
    // The dismissal has to follow the write: the root page looks for the password when it shows
    // again, and without one it would keep the start list.
    settingsNavigation()->dismissViewControllerAnimated(false);

    EXPECT_FALSE(hasRow("Setup"));
    EXPECT_FALSE(hasRow("Title"));
    EXPECT_FALSE(hasRow("Email"));
    EXPECT_TRUE(hasRow("LockAppsID"));
    EXPECT_FALSE(hasRow("PhoneCall"));
    EXPECT_EQ(rootPage()->navigationItem()->title(), "Kestrum Pro");
    ASSERT_TRUE(rootPage()->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(settingsNavigation()->navigationBar()->barStyle(), ui::BarStyle::Black);
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "New Features");
    EXPECT_EQ(topAlert()->buttonTitles(), (std::vector<std::string> { "Dismiss" }));
    EXPECT_EQ(topAlert()->className(), "CustomPassAlertViewSettings");

    // The notice is shown once: the start list is gone.
    ASSERT_TRUE(driver().tapControl("Dismiss"));
    // Opens and cancels another prompt over the home list, to see that closing it does not bring
    // the notice back.
    ASSERT_TRUE(lists().tapSpecifier("ForgotPasswordID"));
    ASSERT_TRUE(driver().tapControl("Cancel"));
    EXPECT_FALSE(topAlert());
}

} // namespace
} // namespace panetest

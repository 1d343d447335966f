// Locking and unlocking on the lock applications page: the questions, the warning prompt, fast
// mode, folders with and without LockAllFolder, and what the page tells the others.

#include "LockPageTest.h"

#include "pane/model/LockEntryChanges.h"
#include "pane/model/LockQuestions.h"
#include "pane/model/PaneNotifications.h"
#include "store/SettingsFile.h"
#include "store/SettingsKeys.h"
#include "support/SaveErrorPrompt.h"
#include "support/WriteFaults.h"
#include "ui/BarButtonItem.h"
#include "ui/DeviceInfo.h"
#include "ui/NavigationItem.h"

namespace panetest {
namespace {

namespace Key = kestrum::SettingsKey;
using kestrum::LockEntryChanges;

class LockPageOpenTest : public LockPageTest {
protected:
    std::shared_ptr<KestrumAllAppsController> openLoaded(const foundation::Dictionary& extra = {})
    {
        writeSmallPhone();
        auto page = lockPage.open(extra);
        lockPage.completeLoading();
        return page;
    }

    // Taps the tile and answers its question with the button.
    void answerQuestion(
        const std::string& name, const std::string& expectedTitle, int expectedTag, int button)
    {
        ASSERT_TRUE(lockPage.tapTile(name));
        auto sheet = topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), expectedTitle);
        EXPECT_EQ(sheet->tag(), expectedTag);
        EXPECT_EQ(sheet->actionSheetStyle(), ui::ActionSheetStyle::BlackOpaque);
        EXPECT_EQ(sheet->destructiveButtonIndex(), 1);
        sheet->clickButton(button);
        runUntilIdle();
    }

    // Names the "ReloadAppLockedOrNot" notices carried, from now on.
    void recordReloadNotices()
    {
        m_reloadObserver = device::Process::current().notificationCenter().addObserver(
            kestrum::notifications::reloadAppLockedOrNot,
            [this](const device::Notification& notice) {
                reloadNotices.push_back(notice.userInfo.description());
            });
    }

    std::vector<std::string> reloadNotices;

private:
    device::Subscription m_reloadObserver;
};

// The road of one lock on the page: the question, the entry with the main password, the
// changed identifiers for the locker, the guard's reload and the tile's badge; then back.
TEST_F(LockPageOpenTest, LockingAndUnlockingAnApplication)
{
    auto page = openLoaded();
    ASSERT_TRUE(page);
    recordReloadNotices();
    answerQuestion("Camera", "Would you like to lock Camera?", 69691, 0);
    EXPECT_EQ(lockEntries(), foundation::Array { lockEntry("com.apple.camera", "1234") });
    EXPECT_EQ(setting(Key::TempAppCheck), Value::array({ "com.apple.camera" }));
    EXPECT_EQ(setting(Key::TempUnlock), Value(false));
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 1);
    EXPECT_EQ(reloadNotices, std::vector<std::string> { "Camera" });
    EXPECT_TRUE(lockPage.tile(page, "Camera")->lockBadge());
    EXPECT_FALSE(lockPage.tile(page, "Mail")->lockBadge());

    answerQuestion("Camera", "Would you like to unlock Camera?", 42042, 1);
    EXPECT_EQ(lockEntries().size(), 1u) << "Cancel changes nothing";
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 1);

    answerQuestion("Camera", "Would you like to unlock Camera?", 42042, 0);
    EXPECT_TRUE(lockEntries().empty());
    EXPECT_EQ(setting(Key::TempAppCheck), Value::array({ "com.apple.camera" }));
    EXPECT_EQ(setting(Key::TempUnlock), Value(true));
    EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), 2);
    EXPECT_FALSE(lockPage.tile(page, "Camera")->isLocked());
}

// The locker learns which identifiers a lock changed before the entries are written, and of
// an unlock only after they are: each version of the settings file the device puts in place,
// as "changed identifiers (locked or unlocked) | lock entries".
TEST_F(LockPageOpenTest, WriteOrderOfLockingAndUnlocking)
{
    auto join = [](const std::optional<Value>& list, const char* field) {
        std::string text;
        if (list && list->asArray()) {
            for (const Value& item : *list->asArray())
                text += (text.empty() ? "" : ",") + (field ? item.get(field) : item).description();
        }
        return text.empty() ? std::string("none") : text;
    };
    struct Case {
        const char* tile;
        bool lockAllFolder;
        std::vector<std::string> locking;
        std::vector<std::string> unlocking;
    };
    const std::string folderMembers = "Utilities,com.apple.calculator,com.apple.mobilenotes";
    const Case cases[] = {
        { "Camera", false,
            { "com.apple.camera locked | none", "com.apple.camera locked | com.apple.camera" },
            { "com.apple.camera locked | none", "com.apple.camera unlocked | none" } },
        { "Utilities", true,
            { folderMembers + " locked | none", folderMembers + " locked | " + folderMembers },
            { folderMembers + " locked | none", folderMembers + " unlocked | none" } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.tile);
        auto page = openLoaded({ { Key::LockAllFolder, test.lockAllFolder } });
        ASSERT_TRUE(page);
        // Every version of the settings file the device puts in place while the owner answers.
        std::vector<foundation::Data> written;
        auto recording = [&] {
            written.clear();
            return fs().observeReplacements(
                [&written](std::string_view path, const foundation::Data& bytes) {
                    if (path == kestrum::paths::settingsFile)
                        written.push_back(bytes);
                });
        };
        auto versions = [&] {
            std::vector<std::string> states;
            auto codec
                = kestrum::SettingsFile::current(kestrum::SettingsFormat::EncryptedArchive).codec();
            for (const auto& bytes : written) {
                auto record = codec.decode(bytes);
                if (!record)
                    return std::vector<std::string> { "undecodable" };
                Value stored(*record);
                auto find = [&](const char* key) -> std::optional<Value> {
                    const Value* value = stored.find(key);
                    return value ? std::optional<Value>(*value) : std::nullopt;
                };
                states.push_back(join(find(Key::TempAppCheck), nullptr)
                    + (stored.get(Key::TempUnlock).boolValue() ? " unlocked | " : " locked | ")
                    + join(find(Key::Identifiers), "BundleID"));
            }
            return states;
        };
        {
            auto recorded = recording();
            answerQuestion(
                test.tile, std::string("Would you like to lock ") + test.tile + "?", 69691, 0);
            EXPECT_EQ(versions(), test.locking);
        }
        {
            auto recorded = recording();
            answerQuestion(
                test.tile, std::string("Would you like to unlock ") + test.tile + "?", 42042, 0);
            EXPECT_EQ(versions(), test.unlocking);
        }
        settingsNavigation()->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

// A lock or unlock the disk does not take. A failed first write stops the change: nothing is
// written, the owner is told, the tile and the page stay as they were. A lock whose entries
// fail after the locker's record of them is forgotten alike (the record names an application
// that is not locked, which asks nothing); an unlock whose record fails after the entries
// stands, as the entries are gone. Once the disk is well the same answer goes through.
TEST_F(LockPageOpenTest, AChangeTheDiskRefusesIsReportedAndForgotten)
{
    struct Case {
        const char* what;
        bool lock;
        std::size_t failingWrite; // 0 the first of the two, 1 the second
        bool reported;
    };
    const Case cases[] = {
        { "lock, the locker's record", true, 0, true },
        { "lock, the entries", true, 1, true },
        { "unlock, the entries", false, 0, true },
        { "unlock, the locker's record", false, 1, false },
    };
    auto page = openLoaded();
    ASSERT_TRUE(page);
    recordReloadNotices();
    auto answer = [&](bool lock) {
        answerQuestion("Camera",
            lock ? "Would you like to lock Camera?" : "Would you like to unlock Camera?",
            lock ? 69691 : 42042, 0);
    };
    const foundation::Array locked { lockEntry("com.apple.camera", "1234") };
    for (const Case& c : cases) {
        for (const auto& fault : testsupport::fileWriteFaults()) {
            SCOPED_TRACE(std::string(c.what) + " / " + fault.name);
            if (!c.lock)
                answer(true);
            const foundation::Array entriesBefore = lockEntries();
            const auto bytesBefore = fs().readFile(kestrum::paths::settingsFile).bytes;
            const int postsBefore = darwinPosts(kestrum::darwin::reloadPhotoCamera);
            reloadNotices.clear();

            fault.armSettingsWrite(fs().faults(), c.failingWrite);
            answer(c.lock);
            EXPECT_FALSE(fs().faults().armed(fault.step)) << "the fault struck";
            if (c.reported) {
                auto alert = topAlert();
                ASSERT_TRUE(alert);
                EXPECT_TRUE(testsupport::isSaveErrorPrompt(alert));
                EXPECT_EQ(lockEntries(), entriesBefore);
                if (c.failingWrite == 0) {
                    EXPECT_EQ(fs().readFile(kestrum::paths::settingsFile).bytes, bytesBefore);
                }
                EXPECT_EQ(page->identifiersArray(), entriesBefore) << "the page forgets it";
                EXPECT_EQ(lockPage.tile(page, "Camera")->isLocked(), !c.lock);
                EXPECT_EQ(darwinPosts(kestrum::darwin::reloadPhotoCamera), postsBefore);
                EXPECT_TRUE(reloadNotices.empty());
                ASSERT_TRUE(driver().tapControl("Dismiss"));
                answer(c.lock);
            }
            EXPECT_FALSE(topAlert());
            EXPECT_EQ(lockEntries(), c.lock ? locked : foundation::Array());
            EXPECT_EQ(page->identifiersArray(), lockEntries());
            EXPECT_EQ(lockPage.tile(page, "Camera")->isLocked(), c.lock);
            if (c.lock)
                answer(false);
        }
    }
}

// The two folder rules, as the owner meets them.
TEST_F(LockPageOpenTest, LockingAFolderFollowsLockAllFolder)
{
    struct Case {
        const char* what;
        bool lockAllFolder;
        foundation::Array expected;
    };
    const Case cases[] = {
        { "folder only", false, { lockEntry("Utilities", "1234", true) } },
        { "folder and members", true,
            { lockEntry("com.apple.calculator", "77"), lockEntry("Utilities", "1234", true),
                lockEntry("com.apple.calculator", "1234"),
                lockEntry("com.apple.mobilenotes", "1234") } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        foundation::Array before;
        if (test.lockAllFolder)
            before.push_back(lockEntry("com.apple.calculator", "77"));
        auto page = openLoaded(
            { { Key::LockAllFolder, test.lockAllFolder }, { Key::Identifiers, before } });
        ASSERT_TRUE(page);
        reloadNotices.clear();
        recordReloadNotices();
        answerQuestion("Utilities", "Would you like to lock Utilities?", 69691, 0);
        EXPECT_EQ(lockEntries(), test.expected);
        // Only the folder's tile redraws at once; the members' show theirs on the next opening.
        EXPECT_TRUE(lockPage.tile(page, "Utilities")->isLocked());
        EXPECT_FALSE(lockPage.tile(page, "Notes")->isLocked());
        EXPECT_EQ(reloadNotices, std::vector<std::string> { "Utilities" });

        answerQuestion("Utilities", "Would you like to unlock Utilities?", 42042, 0);
        EXPECT_TRUE(lockEntries().empty()) << "every member entry goes, whatever its password";
        settingsNavigation()->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

TEST(LockEntryChanges, FolderRules)
{
    LockEntryChanges::Target folder { "Utilities", true, { Value("a"), Value("b") } };
    struct Case {
        const char* what;
        bool lockAllFolderOnLock;
        bool lockAllFolderOnUnlock;
        foundation::Array lockedChanges;
        foundation::Array remaining;
        foundation::Array unlockedChanges;
    };
    const Case cases[] = {
        { "off, off", false, false, { "Utilities" }, { lockEntry("a", "9") }, { "Utilities" } },
        { "on, on", true, true, { "Utilities", "a", "b" }, {}, { "a", "Utilities", "a", "b" } },
        { "on, then switched off", true, false, { "Utilities", "a", "b" },
            { lockEntry("a", "9"), lockEntry("a", "1"), lockEntry("b", "1") }, { "Utilities" } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        foundation::Array identifiers { lockEntry("a", "9") };
        EXPECT_EQ(LockEntryChanges::lock(identifiers, folder, "1", test.lockAllFolderOnLock),
            test.lockedChanges);
        bool removed = false;
        EXPECT_EQ(
            LockEntryChanges::unlock(identifiers, folder, test.lockAllFolderOnUnlock, removed),
            test.unlockedChanges);
        EXPECT_TRUE(removed);
        EXPECT_EQ(identifiers, test.remaining);
    }
}

TEST(LockEntryChanges, UnlockingWhatIsNotLockedRemovesNothing)
{
    foundation::Array identifiers { lockEntry("a", "9") };
    bool removed = true;
    EXPECT_TRUE(LockEntryChanges::unlock(identifiers, { "z", false, {} }, true, removed).empty());
    EXPECT_FALSE(removed);
    EXPECT_EQ(identifiers.size(), 1u);
}

// Fast mode toggles at once, except for the warning names, which pass the warning and the
// question; the first press ever explains fast mode, once.
TEST_F(LockPageOpenTest, FastModeAndTheWarningPath)
{
    auto page = openLoaded();
    ASSERT_TRUE(page);
    auto fast = page->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->title(), "Fast");
    EXPECT_EQ(fast->style(), ui::BarButtonItemStyle::Bordered);

    ASSERT_TRUE(driver().tapControl("Fast"));
    EXPECT_TRUE(page->isFastMode());
    EXPECT_EQ(fast->style(), ui::BarButtonItemStyle::Done);
    auto notice = topAlert();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title(), "Fast Lock Mode");
    EXPECT_EQ(setting(Key::FastModeApps), Value("Touched"));
    notice->clickButton(0);

    ASSERT_TRUE(lockPage.tapTile("Camera"));
    EXPECT_FALSE(application().topPanel()) << "no question in fast mode";
    EXPECT_EQ(lockEntries(), foundation::Array { lockEntry("com.apple.camera", "1234") });
    ASSERT_TRUE(lockPage.tapTile("Camera"));
    EXPECT_TRUE(lockEntries().empty());

    ASSERT_TRUE(lockPage.tapTile("Settings"));
    auto warning = topAlert();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->title(), "Warning!");
    ASSERT_TRUE(driver().tapControl("Dismiss"));
    advance(0.05);
    EXPECT_FALSE(topSheet()) << "the question follows 0.1 s later";
    advance(0.05);
    ASSERT_TRUE(topSheet());
    EXPECT_EQ(topSheet()->title(), "Would you like to lock Settings?");
    topSheet()->clickButton(0);
    ASSERT_TRUE(lockPage.tapTile("Settings"));
    ASSERT_TRUE(topSheet()) << "unlocking a warning name skips the warning and asks";
    EXPECT_EQ(topSheet()->tag(), kestrum::LockQuestions::unlockSheetTag);
    topSheet()->clickButton(1);

    ASSERT_TRUE(driver().tapControl("Fast"));
    EXPECT_FALSE(page->isFastMode());
    EXPECT_EQ(fast->style(), ui::BarButtonItemStyle::Bordered);
    EXPECT_FALSE(topAlert()) << "the notice comes once";

    settingsNavigation()->popToRootViewControllerAnimated(false);
    auto next = lockPage.open();
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->isFastMode()) << "a new page starts with fast mode off";
    ASSERT_TRUE(driver().tapControl("Fast"));
    EXPECT_FALSE(topAlert()) << "nor on a new page";
}

// "KestrumKillAlerts" takes the questions away without acting; leaving detaches the tiles.
TEST_F(LockPageOpenTest, KillAlertsAndLeaving)
{
    auto page = openLoaded();
    ASSERT_TRUE(page);
    ASSERT_TRUE(lockPage.tapTile("Camera"));
    ASSERT_TRUE(topSheet());
    device::Process::current().notificationCenter().post(kestrum::notifications::killAlerts);
    EXPECT_FALSE(application().topPanel());
    EXPECT_TRUE(lockEntries().empty());

    auto camera = lockPage.tile(page, "Camera");
    ASSERT_TRUE(camera && camera->page());
    std::weak_ptr<KestrumAllAppsController> weak = page;
    page.reset();
    kestrum::KestrumAllAppsController::popAllControllers();
    runUntilIdle();
    EXPECT_FALSE(camera->page()) << "detached";
    EXPECT_FALSE(weak.lock()) << "nothing keeps the page once it is gone";
}

// A page popped without leaving Settings takes its open question and its due question with
// it: nothing shows over the home list, and no answer reaches the gone page.
TEST_F(LockPageOpenTest, APoppedPageTakesItsPromptsAndDueQuestionWithIt)
{
    auto page = openLoaded();
    ASSERT_TRUE(page);
    ASSERT_TRUE(lockPage.tapTile("Camera"));
    auto question = topSheet();
    ASSERT_TRUE(question);
    settingsNavigation()->popViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_FALSE(question->isVisible());
    EXPECT_FALSE(application().topPanel());

    settingsNavigation()->popToRootViewControllerAnimated(false);
    page = lockPage.open();
    ASSERT_TRUE(page);
    lockPage.completeLoading();
    ASSERT_TRUE(lockPage.tapTile("Settings"));
    ASSERT_TRUE(driver().tapControl("Dismiss"));
    std::weak_ptr<KestrumAllAppsController> weak = page;
    page.reset();
    settingsNavigation()->popViewControllerAnimated(false);
    advance(0.2);
    EXPECT_FALSE(application().topPanel()) << "the question due after the warning never comes";
    EXPECT_FALSE(weak.lock()) << "the due question does not keep the page";
    EXPECT_TRUE(lockEntries().empty());
}

// A page freed without disappearing (it was never pushed, so nothing detaches its tiles) is
// not kept alive by them: its destructor runs, and a tap on one of its tiles does nothing.
TEST_F(LockPageOpenTest, AFreedPageGoesAndItsTilesReachNothing)
{
    writeSmallPhone();
    openHomeList(); // the pane's bundle, and so the page's class, is loaded
    auto page = std::make_shared<KestrumAllAppsController>();
    page->initForContentSize(ui::DeviceInfo::screenBounds().size);
    device::Process::current().notificationCenter().post(
        kestrum::notifications::checkOnApplications);
    advance(LockPage::gridFade);
    auto camera = lockPage.tile(page, "Camera");
    ASSERT_TRUE(camera && camera->page());

    std::weak_ptr<KestrumAllAppsController> weak = page;
    page.reset();
    EXPECT_FALSE(weak.lock()) << "the tiles do not keep their page";
    EXPECT_FALSE(camera->page());

    camera->appButtonPressed();
    runUntilIdle();
    EXPECT_FALSE(application().topPanel()) << "no question";
    EXPECT_TRUE(lockEntries().empty());
}

} // namespace
} // namespace panetest

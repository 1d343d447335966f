// The guard's password prompt: its kinds, its two modes, and what a refusal takes away.

#include "GuardTest.h"
#include "gfx/Surface.h"
#include "guard/KestrumProAppDelegatePCM.h"
#include "guard/KestrumProPCDeleteAlert.h"
#include "ui/DeviceInfo.h"
#include "ui/Renderer.h"
#include "ui/ScreenCoverage.h"
#include "ui/TextField.h"

#include <algorithm>

namespace guardtest {
namespace {

using kestrum::KestrumProAppDelegatePCM;
using kestrum::KestrumProPCDeleteAlert;

class GuardPromptTest : public GuardTest {
protected:
    // Starts the test process on a record with these extra settings: Photos, Camera and Mail
    // locked, Mail with a password of its own.
    void start(foundation::Dictionary extra = {})
    {
        // The parameter is a copy that is completed here; a caller's own value under either of
        // these two keys would be overwritten.
        extra["UniversalPassword"] = "1234";
        // Mail's password differs from the main one, so a test can tell whether the entry or the
        // main password was used.
        extra["Identifiers"] = lockEntries({ { "com.apple.mobileslideshow", "1234" },
            { "com.apple.camera", "1234" }, { "com.apple.mobilemail", "MailPw" } });
        writeSettings(extra);
        enable();
        launch(plainApp);
    }

    // A prompt over a controller that presents a picker, the way the hooks make one.
    std::shared_ptr<KestrumProPCDeleteAlert> promptOverPresentation(bool withDelay = false)
    {
        m_root = showRoot();
        m_presented = std::make_shared<TestController>();
        // The four flags are, in order: Photos, inside the camera application, shown after the
        // delay, and Email.
        auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, withDelay, false);
        // Names the controller whose presented view a refusal takes away. The view presented next
        // is a plain controller, which the guard lets through even with these locks, so no second
        // prompt gets in the way.
        prompt->setPViewControl(m_root);
        m_root->presentViewController(m_presented, false);
        return prompt;
    }

    // Counts over the whole device log, which runs on from one process to the next; a test that
    // launches several times clears the log first.
    std::size_t logCount()
    {
        const auto& lines = device().logLines();
        return static_cast<std::size_t>(
            std::count(lines.begin(), lines.end(), KestrumProPCDeleteAlert::refusalLogLine));
    }

    // Overwritten by each call of promptOverPresentation(), so a test with two prompts must save
    // the first presenter itself.
    std::shared_ptr<TestController> m_root;
    std::shared_ptr<TestController> m_presented;
};

TEST_F(GuardPromptTest, KindGivesTitleAndExpectedPassword)
{
    struct Case {
        bool isPhotos, isEmail;
        const char* title;
        const char* password;
    };
    // Email wins over Photos when both flags are set, as the second row shows, and with neither
    // flag set the prompt is for the Camera.
    const Case cases[] = {
        { false, true, "To Access Email", "MailPw" },
        { true, true, "To Access Email", "MailPw" },
        { true, false, "To Access Photos", "1234" },
        { false, false, "To Access Camera", "1234" },
    };
    start();
    for (const Case& c : cases) {
        auto prompt
            = KestrumProPCDeleteAlert::initWithIsPhotos(c.isPhotos, false, false, c.isEmail);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(prompt->title(), c.title);
        EXPECT_EQ(prompt->expectedPassword(), c.password);
        EXPECT_EQ(prompt->message(), "Please enter your password:");
        EXPECT_TRUE(prompt->isVisible());
        // Takes the prompt down without counting as a refusal, so the next one is not stacked on
        // top of it.
        prompt->dismissWithoutAnswer(false);
    }
}

TEST_F(GuardPromptTest, WithoutAnEntryTheMainPasswordIsExpected)
{
    // Only the Camera has an entry. Its prompt expects "Cam", while the Photos prompt finds no
    // entry and falls back to "Main".
    writeSettings({ { "UniversalPassword", "Main" },
        { "Identifiers", lockEntries({ { "com.apple.camera", "Cam" } }) } });
    launch(plainApp);
    EXPECT_EQ(
        KestrumProPCDeleteAlert::initWithIsPhotos(false, false, false, false)->expectedPassword(),
        "Cam");
    EXPECT_EQ(
        KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false)->expectedPassword(),
        "Main");
}

TEST_F(GuardPromptTest, TypingModeAndButtonModeDifferInButtonsAndFieldDelegate)
{
    struct Case {
        bool launchButton, showNumbers;
        std::vector<std::string> buttons;
        ui::KeyboardType keyboard;
    };
    // LaunchButton decides between the modes and adds "Enter"; ShowNumbers decides the keyboard.
    const Case cases[] = {
        { false, false, { "Cancel" }, ui::KeyboardType::Default },
        { true, true, { "Cancel", "Enter" }, ui::KeyboardType::NumberPad },
    };
    for (const Case& c : cases) {
        start({ { "LaunchButton", c.launchButton }, { "ShowNumbers", c.showNumbers } });
        auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false);
        SCOPED_TRACE(c.launchButton);
        EXPECT_EQ(prompt->buttonTitles(), c.buttons);
        EXPECT_EQ(prompt->passField()->placeholder(), "Enter Password");
        EXPECT_EQ(prompt->passField()->keyboardType(), c.keyboard);
        EXPECT_TRUE(prompt->passField()->isSecureTextEntry());
        // Only typing mode listens to the field, because there each change of the text is compared
        // at once; in button mode the text is not judged before "Enter".
        EXPECT_EQ(prompt->passField()->delegate() != nullptr, !c.launchButton);
        // The prompt is its own alert delegate. The cast turns its pointer into the delegate base,
        // so that both sides have the same type.
        EXPECT_EQ(prompt->delegate().get(), static_cast<ui::AlertViewDelegate*>(prompt.get()));
        prompt->dismissWithoutAnswer(false);
        // Ends the process, so that the next start() launches a fresh one on the other mode's
        // settings.
        device().terminate(plainApp);
    }
}

// While the password is asked nothing of the screen shows: every point outside the box is black,
// wherever the box stands, and the box's grey outline is drawn over the black, not hidden by it.
TEST_F(GuardPromptTest, SurroundBlacksOutTheWholeScreenAndLeavesTheBoxsOutline)
{
    start();
    auto root = showRoot();
    // A white page behind the prompt makes any gap in the surround show; on a dark page a gap
    // could pass for covered.
    root->view()->setBackgroundColor(gfx::Color::white());
    auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false);
    const gfx::Rect shown = prompt->frame();
    const gfx::Rect screen = ui::DeviceInfo::screenBounds();
    struct Case {
        const char* name;
        double y;
    };
    // Only the height changes. In the last row the top is the screen's height less the box's, so
    // the box's lower edge meets the edge of the screen.
    const Case cases[] = {
        { "as shown", shown.y() },
        { "at the top", 0 },
        { "raised for a keyboard", 40 },
        { "at the bottom", screen.height() - shown.height() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt->setFrame({ shown.x(), c.y, shown.width(), shown.height() });
        // The frame is read back after it is set, so the coverage is measured round the box where
        // it really stands.
        const gfx::Rect box = prompt->frame();
        EXPECT_EQ(ui::ScreenCoverage::around(ui::Application::shared(), box).points, 0)
            << "points outside the box that are not black";
        gfx::Surface surface = ui::Renderer::renderScreen(ui::Application::shared());
        // The outline is stroked 1 to 3 points inside the box's left edge, halfway down.
        gfx::Pixel edge = surface.pixelAt({ box.x() + 2, box.midY() });
        // The outline is grey, with its channels alike, so red alone is enough to tell it from the
        // black surround.
        EXPECT_GT(edge.r, 80) << "the box's outline shows";
    }
}

TEST_F(GuardPromptTest, TypingClosesTheMomentTheTextMatchesAndKeepsTheView)
{
    start();
    auto prompt = promptOverPresentation();
    auto field = prompt->passField();
    // "123" is only a beginning of the password and leaves the prompt up; the "4" completes it and
    // closes the prompt with no button pressed.
    field->typeText("123");
    EXPECT_TRUE(prompt->isVisible());
    field->typeText("4");
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(m_root->presentedViewController(), m_presented);
    // A full second is well past the 0.2 s after which a refusal is logged, so a count of zero
    // means that none took place.
    device().advance(1);
    EXPECT_EQ(logCount(), 0u);
}

TEST_F(GuardPromptTest, TypingComparesTheChangeAsIfAppendedAtTheEnd)
{
    struct Case {
        const char* before;
        ui::TextRange range;
        const char* replacement;
        bool closes;
    };
    // The text compared is the old text followed by the replacement, wherever the range lies. "4"
    // put into "123" at position 1 would read 1423 in the field but is compared as 1234 and closes
    // the prompt. "3" put into "124" at position 2 would read 1234 but is compared as 1243 and
    // does not. Deleting the 5 of "12345" compares "12345" and leaves the prompt up.
    const Case cases[] = {
        // A character typed in the middle still counts as typed at the end.
        { "123", { 1, 0 }, "4", true },
        { "124", { 2, 0 }, "3", false },
        // A deletion compares the text as it was before it.
        { "1234", { 3, 1 }, "", true },
        { "12345", { 4, 1 }, "", false },
        // A paste into the empty field.
        { "", { 0, 0 }, "1234", true },
        // The whole text must match, not its start.
        { "", { 0, 0 }, "12345", false },
    };
    start();
    for (const Case& c : cases) {
        auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false);
        prompt->passField()->setText(c.before);
        // The answer is true in each case: the edit is let through whether or not it closes the
        // prompt.
        EXPECT_TRUE(
            prompt->shouldChangeCharactersInRange(*prompt->passField(), c.range, c.replacement));
        SCOPED_TRACE(std::string(c.before) + " + " + c.replacement);
        EXPECT_EQ(!prompt->isVisible(), c.closes);
        // Also called for prompts that have already closed, so it must do no harm there.
        prompt->dismissWithoutAnswer(false);
    }
}

TEST_F(GuardPromptTest, PasswordsAreCaseSensitiveAndTheEntrysOwn)
{
    start();
    auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(false, false, false, true);
    prompt->passField()->typeText("mailpw");
    EXPECT_TRUE(prompt->isVisible());
    // The field is emptied between attempts; otherwise the next text would be added to the last
    // one and compared as "mailpw1234".
    prompt->passField()->setText("");
    // The main password does not open Mail, because Mail's entry has a password of its own.
    prompt->passField()->typeText("1234");
    EXPECT_TRUE(prompt->isVisible());
    prompt->passField()->setText("");
    prompt->passField()->typeText("MailPw");
    EXPECT_FALSE(prompt->isVisible());
}

TEST_F(GuardPromptTest, ButtonModeAnswers)
{
    struct Case {
        const char* typed;
        int button;
        bool viewStays;
        bool wrongPasswordAlert;
        std::size_t logLines;
    };
    // Button 1 is "Enter" and button 0 "Cancel". "Cancel" refuses even with the right text in the
    // field, as in the third row, and only "Enter" with a wrong text brings up the second alert.
    const Case cases[] = {
        { "1234", 1, true, false, 0 },
        { "1233", 1, false, true, 1 },
        { "1234", 0, false, false, 1 },
        { "", 0, false, false, 1 },
    };
    for (const Case& c : cases) {
        start({ { "LaunchButton", true } });
        // The log keeps the lines of the earlier rounds, so it is emptied for the counts below to
        // belong to this case alone.
        device().clearLog();
        auto prompt = promptOverPresentation();
        prompt->passField()->typeText(c.typed);
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.button));
        // Typing alone does nothing in button mode.
        EXPECT_TRUE(prompt->isVisible());
        prompt->clickButton(c.button);
        EXPECT_FALSE(prompt->isVisible());
        EXPECT_EQ(m_root->presentedViewController() != nullptr, c.viewStays);
        auto alert = topAlert();
        EXPECT_EQ(alert != nullptr, c.wrongPasswordAlert);
        if (alert) {
            EXPECT_EQ(alert->title(), "Wrong Password!");
            EXPECT_EQ(alert->message(), "You entered the incorrect password.");
            EXPECT_EQ(alert->buttonTitles(), std::vector<std::string> { "Dismiss" });
            EXPECT_TRUE(alert->isMemberOfClass("CustomPassAlertViewPCM"));
            alert->clickButton(0);
        }
        // The two steps bracket the moment of the log line: nothing after 0.19 s, and the
        // refusal's line once 0.20 s have passed.
        device().advance(0.19);
        EXPECT_EQ(logCount(), 0u);
        device().advance(0.01);
        EXPECT_EQ(logCount(), c.logLines);
        device().terminate(plainApp);
    }
}

TEST_F(GuardPromptTest, RightPasswordUnderDelayLockSetsTheDelayFlag)
{
    struct Case {
        bool delayLock, launchButton;
    };
    // The right password is given by typing and by button under DelayLock, then by typing without
    // it, where the flag must stay false.
    for (Case c : { Case { true, false }, Case { true, true }, Case { false, false } }) {
        // The delay flag starts out false, so a true value at the end can only have been set by
        // the prompt.
        start({ { "DelayLock", c.delayLock }, { "LaunchButton", c.launchButton },
            { "DontShowPasswordDelayBool", false } });
        auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false);
        prompt->passField()->typeText("1234");
        // In button mode the typed text has no effect until "Enter" is pressed.
        if (c.launchButton)
            prompt->clickButton(1);
        SCOPED_TRACE(testing::Message() << c.delayLock << c.launchButton);
        EXPECT_EQ(setting("DontShowPasswordDelayBool"), Value(c.delayLock));
        device().terminate(plainApp);
    }
}

TEST_F(GuardPromptTest, PickerPromptsShowAfterTheDelay)
{
    start();
    auto prompt = promptOverPresentation(true);
    // Gives up the test's only strong reference, so the prompt survives until it shows only if the
    // guard itself holds on to it.
    std::weak_ptr<KestrumProPCDeleteAlert> weak = prompt;
    prompt.reset();
    // The presentation is there at once; the prompt 0.2 s later, kept alive meanwhile.
    EXPECT_EQ(m_root->presentedViewController(), m_presented);
    device().advance(0.19);
    // Checked before the pointer is used, because lock() on an expired one gives null.
    ASSERT_FALSE(weak.expired());
    EXPECT_FALSE(weak.lock()->isVisible());
    device().advance(0.01);
    EXPECT_TRUE(weak.lock()->isVisible());
}

TEST_F(GuardPromptTest, SuicideClosesEveryPromptAndTakesTheirViewsAway)
{
    start();
    auto first = promptOverPresentation();
    // The next call replaces m_root, so the first presenter is saved here and can still be
    // inspected afterwards.
    auto firstRoot = m_root;
    m_window.reset();
    auto second = promptOverPresentation();
    // This one is made with the delay and never shown, to see that a waiting prompt hears the
    // notice too.
    auto pending = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, true, false);
    device().clearLog();

    // Posted in the process's own notification center, not in the Darwin one that reaches other
    // processes.
    device::Process::current().notificationCenter().post(
        KestrumProPCDeleteAlert::suicideNotification);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(firstRoot->presentedViewController(), nullptr);
    EXPECT_EQ(m_root->presentedViewController(), nullptr);
    // This wait covers both delays: the waiting prompt would have shown by now, and the refusals
    // have been logged.
    device().advance(0.2);
    // The prompt waiting for its show never comes; a closed prompt hears no second notice.
    EXPECT_FALSE(pending->isVisible());
    // Three lines for three prompts: the one that was never shown counts as refused as well.
    EXPECT_EQ(logCount(), 3u);
    // A prompt still listening would log a fourth line.
    device::Process::current().notificationCenter().post(
        KestrumProPCDeleteAlert::suicideNotification);
    device().advance(0.2);
    EXPECT_EQ(logCount(), 3u);
}

// What a refusal takes away, by the first rule that applies.
TEST_F(GuardPromptTest, RefusalTakesAwayByTheFirstRuleThatApplies)
{
    // One process serves the four blocks below. Each block sets up its own window or controllers
    // and a prompt whose flags and presenter lead to a different rule.
    start();

    // The application's first window's root controller dismisses what it presents.
    {
        auto root = showRoot();
        root->presentViewController(std::make_shared<TestController>(), false);
        auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false);
        prompt->setShouldKillTopApplication(true);
        prompt->setPViewControl(root);
        prompt->clickButton(0);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    // Inside the camera application the page dismisses its album.
    {
        // The process launched here is the plain application, so the camera page's class is
        // registered by hand before a page is made.
        TestCameraPage::registerClasses();
        auto page = showRoot<TestCameraPage>();
        page->presentViewController(std::make_shared<TestController>(), false);
        // The second flag places the prompt inside the camera application, which selects the
        // page's own album dismissal.
        auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, true, false, false);
        prompt->setPViewControl(page);
        prompt->clickButton(0);
        EXPECT_EQ(page->albumDismissals, 1);
        EXPECT_EQ(page->presentedViewController(), nullptr);
    }
    // The wallpaper album pages are popped down to the first page of another class.
    {
        auto navigation = ui::NavigationController::create(std::make_shared<TestController>());
        m_window = ui::Window::create();
        m_window->setRootViewController(navigation);
        m_window->makeKeyAndVisible();
        auto list = std::make_shared<TestController>("WallpaperAlbumController");
        auto album = std::make_shared<TestController>("WallpaperAlbumController");
        navigation->pushViewController(list, false);
        // The stack now holds three pages: a plain one and two of the album class.
        navigation->pushViewController(album, false);
        auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false);
        prompt->setPViewControl(album);
        prompt->clickButton(0);
        // Popping only the prompt's own page would leave two; both album pages must go, down to
        // the plain page at the bottom.
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    }
    // The presenting controller dismisses what it presents; else the last view controller.
    {
        auto root = showRoot();
        root->presentViewController(std::make_shared<TestController>(), false);
        // No flag for the application or the camera is set and the presenter is a plain
        // controller, so the earlier rules do not apply.
        auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false);
        prompt->setPViewControl(root);
        prompt->clickButton(0);
        EXPECT_EQ(root->presentedViewController(), nullptr);

        root->presentViewController(std::make_shared<TestController>(), false);
        KestrumProAppDelegatePCM::setPCLastViewController(root);
        // This prompt is given no presenter, so the refusal falls back to the controller recorded
        // on the line before.
        KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false)->clickButton(0);
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

TEST_F(GuardPromptTest, RefusalWithNothingToTakeAwayStillCloses)
{
    start();
    auto root = showRoot();
    root->presentViewController(std::make_shared<TestController>(), false);
    // Neither a presenter nor a last view controller is set in this test. The refusal then closes
    // the prompt and leaves the presented view where it is.
    auto prompt = KestrumProPCDeleteAlert::initWithIsPhotos(true, false, false, false);
    prompt->clickButton(0);
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_NE(root->presentedViewController(), nullptr);
}

} // namespace
} // namespace guardtest

namespace guardtest {
namespace {

// Under DelayLock one right password quiets the guard in every process.
TEST_F(GuardPromptTest, DelayLockRightPasswordStopsPromptsEverywhere)
{
    lock({ "com.apple.mobileslideshow", "com.apple.mobilemail" }, { { "DelayLock", true } });
    enable();
    // Both processes are running before the password is given. The plain application is launched
    // last and is therefore the current one.
    launch(fetchingApp);
    launch(plainApp);
    auto root = showRoot();
    root->presentViewController(
        std::make_shared<TestController>("MFMailComposeViewController"), false);
    auto prompt = std::dynamic_pointer_cast<KestrumProPCDeleteAlert>(topAlert());
    ASSERT_NE(prompt, nullptr);
    // Closing on this text shows that typing mode is in use and that the entry written by lock()
    // expects 1234.
    prompt->passField()->typeText("1234");
    ASSERT_FALSE(prompt->isVisible());
    root->dismissViewControllerAnimated(false);

    // Photos is locked as well, so this library picker would ask after the delay if the flag were
    // not set.
    root->presentViewController(picker(0), false);
    device().advance(KestrumProPCDeleteAlert::showDelay);
    EXPECT_EQ(topAlert(), nullptr);

    // This process has not asked for a password itself, and the test posts no notice to it; it has
    // to find the flag that the other one set.
    enter(fetchingApp);
    auto album = std::make_shared<TestFetchingAlbum>();
    album->setupFetchRequest();
    EXPECT_EQ(topAlert(), nullptr);
    // With the prompt left out, the original fetch still runs exactly once.
    EXPECT_EQ(album->fetches, 1);
}

} // namespace
} // namespace guardtest

#include "UiTest.h"
#include "device/Device.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"
#include "ui/ProgressView.h"
#include "ui/ScrollView.h"
#include "ui/Switch.h"
#include "ui/TextField.h"
#include "ui/TextFieldDelegate.h"

#include <cairo.h>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using ui::ControlEvent;

using ControlsTest = uitest::UiTest;

TEST_F(ControlsTest, ButtonActsOnTouchUpInsideOnly)
{
    auto screen = showScreen();
    auto button = ui::Button::create(ui::ButtonType::Custom, { 10, 10, 35, 35 });
    screen->addSubview(button);
    int taps = 0;
    button->addAction(ControlEvent::TouchUpInside, [&] { ++taps; });

    // Screen point (20, 40) is (10, 20) in the view below the status bar.
    EXPECT_TRUE(driver().tapPoint({ 20, 40 }));
    EXPECT_EQ(taps, 1);

    // A touch that begins inside and ends outside is no tap.
    ASSERT_TRUE(button->touchBegan({ 5, 5 }));
    button->touchEnded({ 200, 200 });
    EXPECT_EQ(taps, 1);

    button->setEnabled(false);
    driver().tapPoint({ 20, 40 });
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(driver().tapControl("nothing"));
}

TEST_F(ControlsTest, DriverReachesOnlyWhatAnOwnerCould)
{
    auto screen = showScreen();
    auto scroller = ui::ScrollView::create({ 0, 0, 320, 416 });
    scroller->setContentSize({ 320, 1000 });
    screen->addSubview(scroller);
    auto far = ui::Button::create(ui::ButtonType::Custom, { 10, 900, 60, 60 });
    far->setAccessibilityLabel("Far");
    scroller->addSubview(far);
    int taps = 0;
    far->addAction(ControlEvent::TouchUpInside, [&] { ++taps; });

    EXPECT_TRUE(driver().tapControl("Far"));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(scroller->contentOffset().y, 960 - 416) << "scrolled into sight first";

    scroller->setUserInteractionEnabled(false);
    EXPECT_FALSE(driver().tapControl("Far"));
    scroller->setUserInteractionEnabled(true);
    far->setHidden(true);
    EXPECT_FALSE(driver().tapControl("Far"));
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlsTest, DriverTapsOnlyWhatAFingerCouldAndSaysWhatIsInTheWay)
{
    struct Case {
        const char* what;
        std::function<void(ui::View& screen, ui::View& box, ui::Button& button)> arrange;
        const char* failure; // nullptr: the tap goes through
    };
    const Case cases[] = {
        { "in plain sight", [](ui::View&, ui::View&, ui::Button&) {}, nullptr },
        { "under a view that takes no touches",
            [](ui::View& screen, ui::View&, ui::Button&) {
                auto glass = ui::View::create({ 0, 0, 320, 200 });
                glass->setUserInteractionEnabled(false);
                screen.addSubview(glass);
            },
            nullptr },
        { "hidden", [](ui::View&, ui::View&, ui::Button& button) { button.setHidden(true); },
            "is hidden" },
        { "in a hidden view", [](ui::View&, ui::View& box, ui::Button&) { box.setAlpha(0); },
            "lies in a hidden UIView" },
        { "disabled", [](ui::View&, ui::View&, ui::Button& button) { button.setEnabled(false); },
            "is disabled" },
        { "in a view taking no touches",
            [](ui::View&, ui::View& box, ui::Button&) { box.setUserInteractionEnabled(false); },
            "lies in a UIView that takes no touches" },
        { "covered by a view taking the touch",
            [](ui::View& screen, ui::View&, ui::Button&) {
                screen.addSubview(ui::View::create({ 0, 0, 320, 200 }));
            },
            "UIView is in front of UIButton \"Go\"" },
        { "below the window",
            [](ui::View&, ui::View& box, ui::Button&) {
                box.setFrame({ 0, 600, 320, 100 });
            },
            "lies outside the window" },
        { "outside a view that clips it",
            [](ui::View&, ui::View& box, ui::Button&) {
                box.setFrame({ 0, 0, 320, 20 });
                box.setClipsToBounds(true);
            },
            "lies outside the shown part of its UIView" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        auto screen = showScreen();
        auto box = ui::View::create({ 0, 0, 320, 100 });
        screen->addSubview(box);
        auto button = ui::Button::create(ui::ButtonType::RoundedRect, { 10, 30, 100, 40 });
        button->setTitle("Go", ui::ControlState::Normal);
        box->addSubview(button);
        int taps = 0;
        button->addAction(ControlEvent::TouchUpInside, [&] { ++taps; });
        test.arrange(*screen, *box, *button);

        auto tapped = driver().tapControl("Go");
        if (test.failure == nullptr) {
            EXPECT_TRUE(tapped) << tapped.message;
            EXPECT_EQ(taps, 1);
        } else {
            EXPECT_FALSE(tapped);
            EXPECT_NE(tapped.message.find(test.failure), std::string::npos) << tapped.message;
            EXPECT_EQ(taps, 0);
        }
        window->setHidden(true);
    }
}

TEST_F(ControlsTest, ButtonGlowsOnlyWhileTouched)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, { 0, 0, 35, 35 });
    button->setShowsTouchWhenHighlighted(true);
    button->setTitle("Normal");
    button->setTitle("Pressed", ui::ControlState::Highlighted);
    EXPECT_EQ(button->currentTitle(), "Normal");
    button->touchBegan({ 1, 1 });
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->currentTitle(), "Pressed");
    button->touchEnded({ 1, 1 });
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->currentTitle(), "Normal");
    // A state without its own title falls back to the normal one.
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "Normal");
}

TEST_F(ControlsTest, ActionsMayReleaseTheirButton)
{
    auto screen = showScreen();
    auto button = ui::Button::create(ui::ButtonType::RoundedRect, { 0, 0, 100, 40 });
    button->setTitle("Close");
    screen->addSubview(button);
    std::weak_ptr<ui::Button> weak = button;
    button->addAction(ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock())
            self->removeFromSuperview();
    });
    button.reset();
    EXPECT_TRUE(driver().tapControl("Close"));
    EXPECT_TRUE(weak.expired());
}

TEST_F(ControlsTest, SwitchFlipsOnTapAndReportsOnlyTouches)
{
    auto screen = showScreen();
    auto control = ui::Switch::create({ 200, 10, 10, 10 });
    control->setAccessibilityLabel("Enable");
    screen->addSubview(control);
    EXPECT_EQ(control->frame().size, ui::Switch::standardSize);
    std::vector<bool> changes;
    control->addAction(ControlEvent::ValueChanged, [&] { changes.push_back(control->isOn()); });

    control->setOn(true);
    EXPECT_TRUE(changes.empty()) << "a value set by code is no touch";

    EXPECT_TRUE(driver().setSwitch("Enable", true));
    EXPECT_TRUE(changes.empty()) << "the switch already showed on";
    EXPECT_TRUE(driver().setSwitch("Enable", false));
    EXPECT_TRUE(driver().tapControl("Enable"));
    EXPECT_EQ(changes, (std::vector<bool> { false, true }));
    EXPECT_FALSE(driver().setSwitch("Missing", true));
}

// Records every question a field asks and refuses the edits it is told to.
struct RecordingFieldDelegate : ui::TextFieldDelegate {
    struct Edit {
        std::string textBefore;
        ui::TextRange range;
        std::string replacement;
        bool operator==(const Edit&) const = default;
    };
    std::vector<Edit> edits;
    bool allow = true;
    bool allowReturn = true;
    int returns = 0;

    bool shouldChangeCharactersInRange(
        ui::TextField& field, ui::TextRange range, const std::string& replacement) override
    {
        edits.push_back({ field.text(), range, replacement });
        return allow;
    }
    bool textFieldShouldReturn(ui::TextField&) override
    {
        ++returns;
        return allowReturn;
    }
};

TEST_F(ControlsTest, TypingAsksTheDelegateForEveryKey)
{
    auto screen = showScreen();
    auto field = ui::TextField::create({ 10, 10, 200, 30 });
    screen->addSubview(field);
    auto delegate = std::make_shared<RecordingFieldDelegate>();
    field->setDelegate(delegate);

    EXPECT_FALSE(driver().typeText("x")) << "no field has the keyboard yet";
    driver().tapPoint({ 20, 40 });
    ASSERT_TRUE(field->isFirstResponder());

    driver().typeText("a\xF0\x9F\x98\x80"); // "a" and one character outside the basic plane
    driver().deleteBackward();
    driver().deleteBackward();
    driver().deleteBackward(); // an empty field asks nothing
    using Edit = RecordingFieldDelegate::Edit;
    const std::vector<Edit> expected {
        { "", { 0, 0 }, "a" },
        { "a", { 1, 0 }, "\xF0\x9F\x98\x80" },
        { "a\xF0\x9F\x98\x80", { 1, 2 }, "" },
        { "a", { 0, 1 }, "" },
    };
    EXPECT_EQ(delegate->edits, expected);
    EXPECT_EQ(field->text(), "");

    delegate->allow = false;
    driver().typeText("no");
    EXPECT_EQ(field->text(), "") << "refused edits change nothing";
}

TEST_F(ControlsTest, ReturnKeyAsksTheDelegateBeforeActing)
{
    auto field = ui::TextField::create();
    auto screen = showScreen();
    screen->addSubview(field);
    auto delegate = std::make_shared<RecordingFieldDelegate>();
    field->setDelegate(delegate);
    int exits = 0;
    field->addAction(ControlEvent::EditingDidEndOnExit, [&] { ++exits; });
    field->becomeFirstResponder();

    delegate->allowReturn = false;
    driver().pressReturn();
    EXPECT_EQ(exits, 0);
    delegate->allowReturn = true;
    driver().pressReturn();
    EXPECT_EQ(delegate->returns, 2);
    EXPECT_EQ(exits, 1);

    // Without a delegate (or once it is gone) everything is allowed.
    delegate.reset();
    driver().typeText("ok");
    EXPECT_EQ(field->text(), "ok");
}

TEST_F(ControlsTest, KeyboardFocusMovesBetweenFields)
{
    auto screen = showScreen();
    auto first = ui::TextField::create({ 0, 0, 100, 30 });
    auto second = ui::TextField::create({ 0, 40, 100, 30 });
    screen->addSubview(first);
    screen->addSubview(second);
    std::vector<std::string> events;
    first->addAction(ControlEvent::EditingDidEnd, [&] { events.push_back("first ended"); });
    second->addAction(ControlEvent::EditingDidBegin, [&] { events.push_back("second began"); });

    first->becomeFirstResponder();
    second->becomeFirstResponder();
    EXPECT_EQ(events, (std::vector<std::string> { "first ended", "second began" }));
    EXPECT_FALSE(first->isEditing());
    EXPECT_EQ(application().firstResponder(), second);

    second->removeFromSuperview();
    EXPECT_EQ(application().firstResponder(), nullptr)
        << "a field leaving the screen loses the keyboard";
}

TEST_F(ControlsTest, SecureTextIsMaskedInTheDump)
{
    auto field = ui::TextField::create();
    field->setSecureTextEntry(true);
    field->setText("s3cr\xC3\xA9t");
    field->setPlaceholder("Enter Password");
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    nlohmann::ordered_json entry;
    field->dumpProperties(entry);
    EXPECT_EQ(entry["text"], "\u2022\u2022\u2022\u2022\u2022\u2022");
    EXPECT_EQ(entry["placeholder"], "Enter Password");
    EXPECT_EQ(entry["keyboardType"], 4);
    EXPECT_EQ(field->text(), "s3cr\xC3\xA9t");
}

TEST_F(ControlsTest, ImagesComeFromDevicePathsOrNotAtAll)
{
    const std::string path = "/System/Library/Artwork/Badge.png";
    ASSERT_TRUE(device().fileSystem().createDirectories("/System/Library/Artwork"));
    auto host = device().fileSystem().hostPath(path);
    ASSERT_TRUE(host);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 29, 17);
    ASSERT_EQ(cairo_surface_write_to_png(surface, host->c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);

    auto image = ui::Image::withContentsOfFile(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (gfx::Size { 29, 17 }));
    auto view = ui::ImageView::create(image);
    EXPECT_EQ(view->frame(), (gfx::Rect { 0, 0, 29, 17 }));
    EXPECT_FALSE(view->isUserInteractionEnabled());

    EXPECT_EQ(ui::Image::withContentsOfFile("/System/Library/Artwork/Missing.png"), nullptr);
    const std::string text = "not a png";
    ASSERT_TRUE(device().fileSystem().writeFileAtomically(
        "/System/Library/Artwork/Text.png", foundation::Data(text.begin(), text.end())));
    EXPECT_EQ(ui::Image::withContentsOfFile("/System/Library/Artwork/Text.png"), nullptr);
    EXPECT_EQ(ui::Image::withContentsOfFile("/../../etc/passwd"), nullptr);
}

TEST_F(ControlsTest, ProgressPanelShowsInAViewAndGoesAway)
{
    auto page = ui::View::create({ 0, 0, 320, 416 });
    auto other = ui::View::create();
    page->addSubview(other);
    auto hud = ui::ProgressHUD::create({ 60, 100, 200, 160 });
    hud->setText("Saving Information...");
    hud->showInView(*page);
    EXPECT_TRUE(hud->isShown());
    EXPECT_EQ(page->subviews().back(), hud);
    hud->done();
    EXPECT_TRUE(hud->isDone());
    hud->hide();
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_FALSE(hud->isShown());

    auto bar = ui::ProgressView::create();
    bar->setProgress(1.4);
    EXPECT_EQ(bar->progress(), 1.0);
}

} // namespace

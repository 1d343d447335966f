#include "ui/Renderer.h"

#include "RenderTest.h"
#include "device/Device.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ScrollView.h"
#include "ui/render/StatusBar.h"
#include "ui/render/TextFieldPainter.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using rendertest::RenderTest;

const gfx::Pixel white { 255, 255, 255, 255 };
const gfx::Pixel red { 255, 0, 0, 255 };
const gfx::Pixel green { 0, 255, 0, 255 };

// A view that fills everything it may draw on, whatever rectangle it is given, and notes
// the rectangle.
class FloodView : public ui::View {
public:
    using View::View;
    void drawRect(gfx::Context& context, gfx::Rect rect) override
    {
        drawnRect = rect;
        ++draws;
        context.setFillColor(gfx::Color::green());
        context.fillRect({ -1000, -1000, 3000, 3000 });
    }
    gfx::Rect drawnRect;
    int draws { 0 };
};

// A view that paints itself blue and then clears its middle.
class ClearingView : public ui::View {
public:
    using View::View;
    void drawRect(gfx::Context& context, gfx::Rect rect) override
    {
        context.setFillColor(gfx::Color::blue());
        context.fillRect(rect);
        context.clearRect(rect.inset(rect.width() / 4, rect.height() / 4));
    }
};

std::shared_ptr<ui::View> colored(gfx::Rect frame, gfx::Color color)
{
    auto view = ui::View::create(frame);
    view->setBackgroundColor(color);
    return view;
}

::testing::AssertionResult near(gfx::Pixel actual, gfx::Pixel expected)
{
    auto off = [](int a, int b) { return std::abs(a - b) > 2; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)
        || off(actual.a, expected.a))
        return ::testing::AssertionFailure()
            << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
            << int(actual.a) << ") instead of (" << int(expected.r) << ", " << int(expected.g)
            << ", " << int(expected.b) << ", " << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

struct Probe {
    gfx::Point point;
    gfx::Pixel expected;
};

struct TreeCase {
    const char* name;
    // Fills the white 100 × 100 root.
    std::function<void(ui::View& root)> build;
    std::vector<Probe> probes;
};

TEST_F(RenderTest, ViewTreesDrawByFrameAlphaHiddenAndClipping)
{
    const TreeCase cases[] = {
        { "a subview sits at its frame within its superview",
            [](ui::View& root) {
                auto parent = ui::View::create({ 10, 10, 40, 40 });
                root.addSubview(parent);
                parent->addSubview(colored({ 10, 10, 10, 10 }, gfx::Color::red()));
            },
            { { { 25, 25 }, red }, { { 15, 15 }, white }, { { 35, 35 }, white } } },
        { "a hidden view draws nothing, nor do its subviews",
            [](ui::View& root) {
                auto hidden = colored({ 0, 0, 100, 100 }, gfx::Color::red());
                hidden->addSubview(colored({ 0, 0, 50, 50 }, gfx::Color::green()));
                hidden->setHidden(true);
                root.addSubview(hidden);
            },
            { { { 20, 20 }, white }, { { 70, 70 }, white } } },
        { "a view with alpha 0 draws nothing",
            [](ui::View& root) {
                auto clear = colored({ 0, 0, 100, 100 }, gfx::Color::red());
                clear->setAlpha(0);
                root.addSubview(clear);
            },
            { { { 50, 50 }, white } } },
        { "half alpha blends with what lies below",
            [](ui::View& root) {
                auto half = colored({ 0, 0, 100, 100 }, gfx::Color::red());
                half->setAlpha(0.5);
                root.addSubview(half);
            },
            { { { 50, 50 }, { 255, 128, 128, 255 } } } },
        { "alpha blends a subtree once, so its overlapping subviews do not show through",
            [](ui::View& root) {
                auto group = ui::View::create({ 0, 0, 100, 100 });
                group->setAlpha(0.5);
                group->addSubview(colored({ 0, 0, 60, 60 }, gfx::Color::red()));
                group->addSubview(colored({ 40, 40, 60, 60 }, gfx::Color::blue()));
                root.addSubview(group);
            },
            { { { 50, 50 }, { 128, 128, 255, 255 } }, { { 20, 20 }, { 255, 128, 128, 255 } } } },
        { "subviews outside the bounds show when the view does not clip",
            [](ui::View& root) {
                auto small = ui::View::create({ 0, 0, 20, 20 });
                small->addSubview(colored({ 30, 30, 20, 20 }, gfx::Color::red()));
                root.addSubview(small);
            },
            { { { 35, 35 }, red } } },
        { "a view that clips to its bounds cuts its subviews there",
            [](ui::View& root) {
                auto small = ui::View::create({ 0, 0, 20, 20 });
                small->setClipsToBounds(true);
                small->addSubview(colored({ 10, 10, 40, 40 }, gfx::Color::red()));
                root.addSubview(small);
            },
            { { { 15, 15 }, red }, { { 35, 35 }, white } } },
        { "a view's own drawing stays within its bounds",
            [](ui::View& root) {
                root.addSubview(std::make_shared<FloodView>(gfx::Rect { 10, 10, 20, 20 }));
            },
            { { { 15, 15 }, green }, { { 50, 50 }, white }, { { 5, 5 }, white } } },
        { "clearing in drawRect clears only the view's own drawing, down to what is below",
            [](ui::View& root) {
                root.addSubview(colored({ 0, 0, 100, 100 }, gfx::Color::red()));
                root.addSubview(std::make_shared<ClearingView>(gfx::Rect { 20, 20, 40, 40 }));
            },
            { { { 40, 40 }, red }, { { 22, 22 }, { 0, 0, 255, 255 } } } },
        { "clearing in drawRect leaves the view's background",
            [](ui::View& root) {
                auto clearing = std::make_shared<ClearingView>(gfx::Rect { 20, 20, 40, 40 });
                clearing->setBackgroundColor(gfx::Color::green());
                root.addSubview(clearing);
            },
            { { { 40, 40 }, green }, { { 22, 22 }, { 0, 0, 255, 255 } } } },
        { "the bounds origin shifts the content, as a scroll view scrolls",
            [](ui::View& root) {
                auto scroller = ui::ScrollView::create({ 0, 0, 100, 50 });
                scroller->setContentSize({ 100, 200 });
                scroller->addSubview(colored({ 0, 60, 100, 10 }, gfx::Color::red()));
                scroller->setContentOffset({ 0, 55 });
                root.addSubview(scroller);
            },
            { { { 50, 7 }, red }, { { 50, 65 }, white } } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto root = colored({ 0, 0, 100, 100 }, gfx::Color::white());
        test.build(*root);
        gfx::Surface surface = ui::Renderer::renderView(*root);
        for (const auto& probe : test.probes) {
            SCOPED_TRACE(::testing::Message() << "at " << probe.point.x << ", " << probe.point.y);
            EXPECT_TRUE(near(surface.pixelAt(probe.point), probe.expected));
        }
    }
}

TEST_F(RenderTest, DrawRectGetsTheBoundsAndTheDisplayRequestEnds)
{
    auto scroller = ui::ScrollView::create({ 0, 0, 100, 100 });
    auto flood = std::make_shared<FloodView>(gfx::Rect { 5, 5, 30, 40 });
    scroller->addSubview(flood);
    flood->setBounds({ { 2, 3 }, { 30, 40 } });
    ASSERT_TRUE(flood->needsDisplay());

    ui::Renderer::renderView(*scroller);
    EXPECT_EQ(flood->drawnRect, (gfx::Rect { 2, 3, 30, 40 }));
    EXPECT_EQ(flood->draws, 1);
    EXPECT_FALSE(flood->needsDisplay());
}

TEST_F(RenderTest, ScreenHasTheDeviceSizeAtTheScale)
{
    auto page = showPage();
    page->addSubview(colored({ 0, 0, 320, 100 }, gfx::Color::red()));
    for (double scale : { 1.0, 2.0 }) {
        SCOPED_TRACE(scale);
        gfx::Surface screen = ui::Renderer::renderScreen(application(), scale);
        EXPECT_EQ(screen.pixelWidth(), 320 * scale);
        EXPECT_EQ(screen.pixelHeight(), 568 * scale);
        // The page starts below the status bar.
        EXPECT_TRUE(near(screen.pixelAt({ 160, 25 }), red));
        EXPECT_TRUE(near(screen.pixelAt({ 160, 300 }), white));
        EXPECT_FALSE(near(screen.pixelAt({ 100, 10 }), red));
    }
}

TEST_F(RenderTest, PanelsDimTheScreenAndOnlyTheLastAlertShows)
{
    class CountingAlert : public ui::AlertView {
    public:
        void drawRect(gfx::Context&, gfx::Rect) override { ++draws; }
        int draws { 0 };
    };
    showPage();
    auto sheet = ui::ActionSheet::create("Choose", {}, "Cancel");
    sheet->showInView(*application().keyWindow());
    gfx::Surface withSheet = ui::Renderer::renderScreen(application());
    // White under the sheet's even shade.
    EXPECT_TRUE(near(withSheet.pixelAt({ 160, 100 }), { 153, 153, 153, 255 }));

    auto first = std::make_shared<CountingAlert>();
    first->setTitle("First");
    first->addButtonWithTitle("OK");
    first->show();
    auto second = std::make_shared<CountingAlert>();
    second->setTitle("Second");
    second->addButtonWithTitle("OK");
    second->show();
    ui::Renderer::renderScreen(application());
    EXPECT_EQ(first->draws, 0);
    EXPECT_EQ(second->draws, 1);

    second->dismissWithClickedButtonIndex(0, false);
    ui::Renderer::renderScreen(application());
    EXPECT_EQ(first->draws, 1);
}

TEST_F(RenderTest, ImageButtonsAddedToPanelsDrawTheirImage)
{
    // A red square image on a custom button, as a page puts its own button into a prompt.
    gfx::Surface square({ 35, 35 });
    {
        gfx::Context context = square.context();
        context.setFillColor(gfx::Color::red());
        context.fillRect({ 0, 0, 35, 35 });
    }
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::ModalPanel>(ui::View& page)> show;
        bool touched;
        gfx::Pixel expected;
    };
    const Case cases[] = {
        { "in an alert",
            [](ui::View&) {
                auto alert = ui::AlertView::create("Locked", "Enter your password", {}, "OK");
                alert->show();
                return alert;
            },
            false, red },
        { "in an alert, glowing while touched",
            [](ui::View&) {
                auto alert = ui::AlertView::create("Locked", "Enter your password", {}, "OK");
                alert->show();
                return alert;
            },
            true, { 255, 217, 217, 255 } },
        { "in an action sheet",
            [](ui::View& page) {
                auto sheet = ui::ActionSheet::create("Choose", {}, "Cancel");
                sheet->showInView(page);
                return sheet;
            },
            false, red },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto page = showPage();
        auto panel = test.show(*page);
        auto button = ui::Button::create(ui::ButtonType::Custom, { 10, 3, 35, 35 });
        button->setImage(ui::Image::withBitmap(square.toImage(), "Square.png"));
        button->setShowsTouchWhenHighlighted(true);
        button->setHighlighted(test.touched);
        panel->addSubview(button);

        gfx::Surface screen = ui::Renderer::renderScreen(application());
        gfx::Point middle = button->convertPointToView({ 17.5, 17.5 }, nullptr);
        EXPECT_TRUE(near(screen.pixelAt(middle), test.expected));
        panel->dismissWithClickedButtonIndex(0, false);
    }
}

TEST_F(RenderTest, ScreenIsWrittenAsPng)
{
    showPage();
    auto path = root() / "screen.png";
    ASSERT_TRUE(ui::Renderer::writeScreenPng(application(), path, 2));
    auto image = gfx::Image::loadPng(path, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->pixelHeight(), 1136);

    EXPECT_FALSE(ui::Renderer::writeScreenPng(application(), root() / "missing" / "screen.png"));
}

TEST(StatusBarClock, RunsFromNineFortyOneWithTheDeviceClock)
{
    const std::pair<double, const char*> cases[] = {
        { 0, "9:41 AM" },
        { 59.9, "9:41 AM" },
        { 60, "9:42 AM" },
        { 19 * 60, "10:00 AM" },
        { (2 * 60 + 19) * 60, "12:00 PM" },
        { (3 * 60 + 19) * 60 + 5 * 60, "1:05 PM" },
        { (14 * 60 + 19) * 60, "12:00 AM" },
        { 24 * 3600 + 60, "9:42 AM" },
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ui::render::StatusBar::timeText(seconds), text) << seconds << " s";
}

TEST(SecureTextMask, OneBulletPerCharacter)
{
    const std::pair<const char*, const char*> cases[] = {
        { "", "" },
        { "abc", "\u2022\u2022\u2022" },
        // Characters of two, three and four bytes are one bullet each.
        { "\u00e9\u20ac\U0001F600", "\u2022\u2022\u2022" },
    };
    for (const auto& [text, masked] : cases)
        EXPECT_EQ(ui::render::TextFieldPainter::maskedText(text), masked) << text;
}

} // namespace

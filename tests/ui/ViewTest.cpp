#include "ui/View.h"

#include "UiTest.h"
#include "ui/Label.h"
#include "ui/Window.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using ViewTest = uitest::UiTest;
using ui::View;

TEST_F(ViewTest, AnswersClassQuestionsAsThePhone)
{
    auto view = View::create();
    auto label = ui::Label::create();
    EXPECT_EQ(view->className(), "UIView");
    EXPECT_EQ(label->className(), "UILabel");
    EXPECT_TRUE(label->isKindOfClass("UIView"));
    EXPECT_TRUE(label->isKindOfClass("UIResponder"));
    EXPECT_FALSE(view->isKindOfClass("UILabel"));
    EXPECT_FALSE(label->isMemberOfClass("UIView"));
}

TEST_F(ViewTest, ParentOwnsChildrenAndChildrenPointBackWeakly)
{
    auto child = View::create();
    {
        auto parent = View::create();
        parent->addSubview(child);
        EXPECT_EQ(child->superview(), parent);
    }
    EXPECT_EQ(child->superview(), nullptr);

    std::weak_ptr<View> orphan;
    {
        auto parent = View::create();
        auto owned = View::create();
        orphan = owned;
        parent->addSubview(owned);
        owned.reset();
        EXPECT_FALSE(orphan.expired()) << "the parent keeps its child alive";
    }
    EXPECT_TRUE(orphan.expired());
}

TEST_F(ViewTest, AddingMovesTheViewAndKeepsOrder)
{
    auto first = View::create();
    auto second = View::create();
    auto a = View::create();
    auto b = View::create();
    auto c = View::create();
    first->addSubview(a);
    first->addSubview(b);
    first->addSubview(c);
    second->addSubview(b);
    EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<View>> { a, c }));
    EXPECT_EQ(b->superview(), second);

    first->bringSubviewToFront(*a);
    EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<View>> { c, a }));
    first->sendSubviewToBack(*a);
    EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<View>> { a, c }));
    first->insertSubview(b, 1);
    EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<View>> { a, b, c }));
    b->removeFromSuperview();
    EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<View>> { a, c }));
    EXPECT_EQ(b->superview(), nullptr);
}

TEST_F(ViewTest, RefusesToAddItselfOrAnAncestor)
{
    auto parent = View::create();
    auto child = View::create();
    parent->addSubview(child);
    EXPECT_THROW(child->addSubview(parent), std::invalid_argument);
    EXPECT_THROW(parent->addSubview(parent), std::invalid_argument);
    EXPECT_EQ(child->superview(), parent);
}

TEST_F(ViewTest, ViewWithTagFindsItselfFirstThenDepthFirst)
{
    auto root = View::create();
    auto branch = View::create();
    auto deep = View::create();
    auto later = View::create();
    branch->setTag(7);
    deep->setTag(42);
    later->setTag(42);
    root->addSubview(branch);
    branch->addSubview(deep);
    root->addSubview(later);
    EXPECT_EQ(root->viewWithTag(42), deep);
    EXPECT_EQ(branch->viewWithTag(7), branch);
    EXPECT_EQ(root->viewWithTag(99), nullptr);
}

TEST_F(ViewTest, FrameBoundsAndCentreStayConsistent)
{
    auto view = View::create({ 0, 0, 320, 505 });
    EXPECT_EQ(view->center(), (gfx::Point { 160, 252.5 }));
    // Shrinking to a zero-size frame at the former centre, as a splash image does.
    view->setFrame({ view->center(), {} });
    EXPECT_EQ(view->frame(), (gfx::Rect { 160, 252.5, 0, 0 }));

    auto box = View::create({ 10, 20, 100, 50 });
    box->setBounds({ 0, 0, 40, 10 });
    EXPECT_EQ(box->frame(), (gfx::Rect { 40, 40, 40, 10 })) << "a new bounds size keeps the centre";
    box->setCenter({ 0, 0 });
    EXPECT_EQ(box->frame(), (gfx::Rect { -20, -5, 40, 10 }));
    box->setAlpha(1.5);
    EXPECT_EQ(box->alpha(), 1.0);
    box->setAlpha(-1);
    EXPECT_EQ(box->alpha(), 0.0);
}

TEST_F(ViewTest, ConvertsPointsThroughFramesAndScrollOffsets)
{
    auto root = View::create({ 0, 0, 320, 480 });
    auto scroller = View::create({ 10, 100, 300, 200 });
    auto content = View::create({ 20, 500, 50, 50 });
    root->addSubview(scroller);
    scroller->addSubview(content);
    scroller->setBounds({ 0, 450, 300, 200 }); // scrolled down by 450

    gfx::Point inRoot = content->convertPointToView({ 5, 5 }, root.get());
    EXPECT_EQ(inRoot, (gfx::Point { 35, 155 }));
    EXPECT_EQ(content->convertPointFromView(inRoot, root.get()), (gfx::Point { 5, 5 }));
    EXPECT_EQ(root->convertPointToView({ 35, 155 }, content.get()), (gfx::Point { 5, 5 }));
}

TEST_F(ViewTest, HitTestPrefersLaterSubviewsAndSkipsViewsThatTakeNoTouches)
{
    auto root = View::create({ 0, 0, 100, 100 });
    auto back = View::create({ 0, 0, 100, 100 });
    auto front = View::create({ 0, 0, 50, 50 });
    root->addSubview(back);
    root->addSubview(front);
    EXPECT_EQ(root->hitTest({ 10, 10 }), front);
    EXPECT_EQ(root->hitTest({ 60, 60 }), back);
    EXPECT_EQ(root->hitTest({ 100, 100 }), nullptr) << "the far edges are outside";

    struct Case {
        const char* what;
        void (*apply)(View&);
    };
    const Case cases[] = {
        { "hidden", [](View& view) { view.setHidden(true); } },
        { "transparent", [](View& view) { view.setAlpha(0); } },
        { "not interactive", [](View& view) { view.setUserInteractionEnabled(false); } },
    };
    for (const auto& c : cases) {
        auto shield = View::create({ 0, 0, 50, 50 });
        root->addSubview(shield);
        c.apply(*shield);
        EXPECT_EQ(root->hitTest({ 10, 10 }), front) << c.what;
        shield->removeFromSuperview();
    }
    // A label takes no touches by default: the view under it does.
    auto label = ui::Label::create({ 0, 0, 50, 50 }, "text");
    root->addSubview(label);
    EXPECT_EQ(root->hitTest({ 10, 10 }), front);
}

TEST_F(ViewTest, LayoutRunsOnceWhenAskedAndReachesSubviews)
{
    struct Counting : View {
        int layouts = 0;
        void layoutSubviews() override { ++layouts; }
    };
    auto parent = std::make_shared<Counting>();
    auto child = std::make_shared<Counting>();
    parent->addSubview(child);
    parent->layoutIfNeeded();
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_EQ(child->layouts, 1);
    child->setFrame({ 0, 0, 5, 5 }); // a new size asks for layout
    parent->layoutIfNeeded();
    EXPECT_EQ(parent->layouts, 1);
    EXPECT_EQ(child->layouts, 2);
}

TEST_F(ViewTest, WindowIsFoundFromAnyDescendant)
{
    auto window = ui::Window::create();
    auto view = View::create();
    auto inner = View::create();
    view->addSubview(inner);
    EXPECT_EQ(inner->window(), nullptr);
    window->addSubview(view);
    EXPECT_EQ(inner->window(), window.get());
    EXPECT_EQ(window->frame(), (gfx::Rect { 0, 0, 320, 568 }));
}

} // namespace

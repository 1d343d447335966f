#include "UiTest.h"
#include "gfx/TextLayout.h"
#include "runtime/Message.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationButton.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using ui::NavigationController;
using ui::ViewController;

using Log = std::vector<std::string>;

// A page that writes down every appearance call it gets.
struct Page : ViewController {
    Page(std::string name, Log& log)
        : name(std::move(name))
        , log(log)
    {
        setTitle(this->name);
    }

    std::string name;
    Log& log;
    std::function<void()> onWillDisappear;

protected:
    void viewWillAppear(bool) override { log.push_back(name + " willAppear"); }
    void viewDidAppear(bool) override { log.push_back(name + " didAppear"); }
    void viewWillDisappear(bool) override
    {
        log.push_back(name + " willDisappear");
        if (onWillDisappear)
            onWillDisappear();
    }
    void viewDidDisappear(bool) override { log.push_back(name + " didDisappear"); }
};

class NavigationTest : public uitest::UiTest {
protected:
    std::shared_ptr<Page> page(std::string name)
    {
        return std::make_shared<Page>(std::move(name), log);
    }

    // A navigation controller with the given root, as the window's root, on screen.
    std::shared_ptr<NavigationController> showNavigation(std::shared_ptr<ViewController> root)
    {
        auto navigation = NavigationController::create(std::move(root));
        window = ui::Window::create();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        log.clear();
        return navigation;
    }

    Log log;
};

TEST_F(NavigationTest, PushAndPopCallInThePhonesOrder)
{
    auto a = page("A");
    auto navigation = showNavigation(a);
    auto b = page("B");
    std::string topDuringCall;
    a->onWillDisappear = [&] {
        topDuringCall = std::static_pointer_cast<Page>(navigation->topViewController())->name;
    };
    navigation->pushViewController(b, true);
    EXPECT_EQ(log, (Log { "A willDisappear", "B willAppear", "A didDisappear", "B didAppear" }));
    EXPECT_EQ(topDuringCall, "B") << "the stack changes before the calls";
    EXPECT_EQ(b->navigationController(), navigation);
    EXPECT_EQ(b->view()->superview(), navigation->view());
    EXPECT_EQ(a->view()->superview(), nullptr);

    log.clear();
    EXPECT_TRUE(driver().tapControl("A")) << "the back button is titled after the page below";
    EXPECT_EQ(log, (Log { "B willDisappear", "A willAppear", "B didDisappear", "A didAppear" }));
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr) << "the root stays";
}

TEST_F(NavigationTest, PopToRootTellsOnlyTheControllersOnScreen)
{
    auto a = page("A");
    auto navigation = showNavigation(a);
    navigation->pushViewController(page("B"), false);
    navigation->pushViewController(page("C"), false);
    log.clear();
    auto popped = navigation->popToRootViewControllerAnimated(false);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(std::static_pointer_cast<Page>(popped[0])->name, "B");
    EXPECT_EQ(log, (Log { "C willDisappear", "A willAppear", "C didDisappear", "A didAppear" }));
    EXPECT_EQ(navigation->topViewController(), a);
}

TEST_F(NavigationTest, ControllersOffScreenHearNothingUntilShown)
{
    auto navigation = NavigationController::create(page("A"));
    navigation->pushViewController(page("B"), false);
    EXPECT_TRUE(log.empty());
    window = ui::Window::create();
    window->setRootViewController(navigation);
    EXPECT_TRUE(log.empty());
    window->makeKeyAndVisible();
    EXPECT_EQ(log, (Log { "B willAppear", "B didAppear" }));
    EXPECT_EQ(application().keyWindow(), window);
    log.clear();
    window->close();
    EXPECT_EQ(log, (Log { "B willDisappear", "B didDisappear" }));
    EXPECT_EQ(application().topWindow(), nullptr);
}

TEST_F(NavigationTest, ModalPresentationAndDismissal)
{
    auto a = page("A");
    auto settings = showNavigation(a);
    auto form = page("Form");
    auto wrapper = NavigationController::create(form);

    a->presentModalViewController(wrapper, true);
    EXPECT_EQ(
        log, (Log { "A willDisappear", "Form willAppear", "Form didAppear", "A didDisappear" }));
    EXPECT_EQ(settings->presentedViewController(), wrapper) << "the outermost container presents";
    EXPECT_EQ(settings->modalViewController(), wrapper);
    EXPECT_EQ(a->presentedViewController(), wrapper);
    EXPECT_EQ(wrapper->presentingViewController(), settings);
    EXPECT_EQ(form->presentingViewController(), settings);
    EXPECT_EQ(wrapper->view()->superview(), window);
    EXPECT_EQ(settings->view()->superview(), nullptr);
    EXPECT_EQ(window->frontViewController(), form) << "through the presentation and its stack";

    // One presentation at a time; a shown controller cannot be presented.
    settings->presentViewController(page("Other"), false);
    EXPECT_EQ(settings->presentedViewController(), wrapper);
    EXPECT_THROW(settings->presentViewController(a, false), std::invalid_argument);

    // The page inside the wrapper closes it.
    log.clear();
    bool completed = false;
    form->dismissViewControllerAnimated(false, [&] { completed = true; });
    EXPECT_EQ(
        log, (Log { "Form willDisappear", "A willAppear", "A didAppear", "Form didDisappear" }));
    EXPECT_TRUE(completed);
    EXPECT_EQ(settings->presentedViewController(), nullptr);
    EXPECT_EQ(wrapper->presentingViewController(), nullptr);
    EXPECT_EQ(settings->view()->superview(), window);
    EXPECT_EQ(wrapper->view()->superview(), nullptr);
    EXPECT_EQ(window->frontViewController(), a);
}

TEST_F(NavigationTest, StackRefusesControllersThatHaveAParent)
{
    auto a = page("A");
    auto navigation = showNavigation(a);
    auto b = page("B");
    navigation->pushViewController(b, false);
    EXPECT_THROW(navigation->pushViewController(b, false), std::invalid_argument);
    EXPECT_THROW(NavigationController::create(a), std::invalid_argument);
}

TEST_F(NavigationTest, BarShowsTheTopItemAndRunsEnabledButtons)
{
    auto a = page("A");
    auto navigation = showNavigation(a);
    int resets = 0;
    auto reset
        = ui::BarButtonItem::create("Reset", ui::BarButtonItemStyle::Bordered, [&] { ++resets; });
    a->navigationItem()->setRightBarButtonItem(reset);
    EXPECT_TRUE(driver().tapControl("Reset"));
    reset->setEnabled(false);
    EXPECT_FALSE(driver().tapControl("Reset"));
    EXPECT_EQ(resets, 1);

    a->setTitle("Kestrum Pro");
    EXPECT_EQ(navigation->navigationBar()->title(), "Kestrum Pro");
    navigation->navigationBar()->setBarStyle(ui::BarStyle::Black);
    EXPECT_EQ(navigation->navigationBar()->barStyle(), ui::BarStyle::Black);

    // A pushed page with its own left button shows no back button.
    auto b = page("B");
    b->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::create("Done",
        ui::BarButtonItemStyle::Done, [&] { navigation->popViewControllerAnimated(true); }));
    navigation->pushViewController(b, true);
    EXPECT_FALSE(driver().tapControl("Kestrum Pro"));
    EXPECT_FALSE(driver().tapControl("Reset")) << "the buttons of the page below are gone";
    EXPECT_TRUE(driver().tapControl("Done"));
    EXPECT_EQ(navigation->topViewController(), a);
}

TEST_F(NavigationTest, TitleIsCentredClearOfTheButtonsAndCutOnlyWhenItCannotFit)
{
    enum class Place { Centred, OffCentre, Cut };
    struct Case {
        std::string below; // the item under the top one, giving a back button; empty for none
        std::string title;
        std::string left;
        std::string right;
        Place place;
    };
    const Case cases[] = {
        { "", "Custom Passwords", "Close", "Save", Place::Centred },
        { "", "All Locked Apps", "Done", "Unlock All", Place::OffCentre },
        { "Settings", "Lock Apps", "", "Edit", Place::Centred },
        { "Kestrum Pro", "Lock Apps", "", "Edit", Place::OffCentre },
        { "Settings", "Locked Applications And Folders", "", "Unlock All", Place::Cut },
    };
    auto textWidth = [](const std::string& text, const gfx::Font& font) {
        return gfx::TextLayout::measure(text, font, {}).width;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto bar = std::make_shared<ui::NavigationBar>(gfx::Rect { 0, 0, 320, 44 });
        std::vector<std::shared_ptr<ui::NavigationItem>> items;
        if (!c.below.empty())
            items.push_back(std::make_shared<ui::NavigationItem>(c.below));
        auto top = std::make_shared<ui::NavigationItem>(c.title);
        if (!c.left.empty())
            top->setLeftBarButtonItem(
                ui::BarButtonItem::create(c.left, ui::BarButtonItemStyle::Bordered));
        if (!c.right.empty())
            top->setRightBarButtonItem(
                ui::BarButtonItem::create(c.right, ui::BarButtonItemStyle::Bordered));
        items.push_back(top);
        bar->setItems(items);

        gfx::Rect title = bar->titleFrame();
        ASSERT_FALSE(title.isEmpty());
        ASSERT_EQ(bar->subviews().size(), 2u);
        double roomLeft = 0;
        double roomRight = 320;
        for (const auto& view : bar->subviews()) {
            auto& button = static_cast<ui::NavigationButton&>(*view);
            gfx::Rect frame = button.frame();
            EXPECT_GE(frame.width(),
                textWidth(button.item()->title(), ui::NavigationBar::buttonFont())
                    + 2 * ui::NavigationBar::buttonTitlePadding)
                << button.item()->title() << " has room for its title";
            EXPECT_FALSE(frame.intersects(title)) << button.item()->title();
            if (frame.midX() < 160)
                roomLeft = frame.maxX();
            else
                roomRight = frame.minX();
        }
        double full = textWidth(c.title, ui::NavigationBar::titleFont());
        switch (c.place) {
        case Place::Centred:
            EXPECT_EQ(title.width(), full);
            EXPECT_NEAR(title.midX(), 160, 0.5);
            break;
        case Place::OffCentre:
            EXPECT_EQ(title.width(), full);
            EXPECT_GT(std::abs(title.midX() - 160), 0.5);
            EXPECT_TRUE(title.minX() - roomLeft == 8 || roomRight - title.maxX() == 8)
                << "moved only as far as keeps it clear of a button";
            break;
        case Place::Cut:
            EXPECT_LT(title.width(), full);
            EXPECT_EQ(title.minX() - roomLeft, 8);
            EXPECT_EQ(roomRight - title.maxX(), 8);
            break;
        }
    }
}

TEST_F(NavigationTest, ReplacedAppearanceMethodStillReachesThePage)
{
    auto a = page("A");
    auto navigation = showNavigation(a);
    auto* controllerClass = process().runtime().getClass("UIViewController");
    ASSERT_NE(controllerClass, nullptr);
    runtime::Implementation<ViewController::AppearanceSignature> previous;
    std::vector<std::string> seen;
    runtime::hookMessage<ViewController::AppearanceSignature>(
        *controllerClass, "viewDidAppear:",
        [&](runtime::Object& self, bool animated) {
            seen.push_back(self.className());
            previous(self, animated);
        },
        &previous);
    navigation->pushViewController(page("B"), false);
    EXPECT_EQ(seen, (std::vector<std::string> { "UIViewController" }));
    EXPECT_EQ(log.back(), "B didAppear");

    // Presentation goes through the runtime too.
    runtime::Implementation<ViewController::PresentSignature> present;
    int intercepted = 0;
    runtime::hookMessage<ViewController::PresentSignature>(
        *controllerClass, "presentViewController:animated:completion:",
        [&](runtime::Object& self, std::shared_ptr<ViewController> controller, bool animated,
            ViewController::Completion completion) {
            ++intercepted;
            present(self, std::move(controller), animated, std::move(completion));
        },
        &present);
    a->presentModalViewController(page("Modal"), false);
    EXPECT_EQ(intercepted, 1);
    EXPECT_TRUE(navigation->presentedViewController());
}

} // namespace

/*
 * Reads the front application's alert and controllers from inside its process and hands them back
 * as plain strings and numbers. Each look enters the process through run() and carries its result
 * out in a captured local, so a phone without a front process gives an empty result, or for
 * layers() just the application line. prompt() and notice() share topAlert() and differ in the
 * alert style they accept. tookAway() needs no device: it compares two lists that layers() made
 * before and after a refusal. pointsShowingAround() draws the screen twice and counts the
 * differences.
 */
#include "sim/guardreport/GuardReportScreen.h"

#include "device/Device.h"
#include "device/Process.h"
#include "gfx/Surface.h"
#include "outside/SpringBoardLockerPrompt.h"
#include "prompt/CustomPassAlertViewPCM.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/DeviceInfo.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Renderer.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <algorithm>

namespace sim {

namespace {

// The locker's prompt and the guard's carry runtime classes of their own (the guard's is a
// kind of the shared prompt view under the guard's name), so the class tells who asks.
GuardAsker askerOf(const ui::AlertView& alert)
{
    if (alert.isKindOfClass(outside::SpringBoardLockerPrompt::className))
        return GuardAsker::Locker;
    if (alert.isKindOfClass(kestrum::CustomPassAlertViewPCM::className))
        return GuardAsker::Guard;
    // Also the answer for a plain notice, since topAlert() asks for the asker of whichever alert
    // it accepts.
    return GuardAsker::Other;
}

// The quotes tell a title from a class name: a page without a title appears as its bare class
// name.
std::string pageName(ui::ViewController& page)
{
    const std::string& title = page.navigationItem()->title();
    return title.empty() ? page.className() : "\"" + title + "\"";
}

// One layer for a presented controller; a presented navigation stack reads as its pages.
std::string presentedName(ui::ViewController& controller)
{
    // A stack with the pages "A" and "B" reads as the class name followed by ("A" > "B"); a stack
    // without pages gets no brackets.
    std::string name = "the presented " + controller.className();
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(&controller)) {
        std::string pages;
        for (const auto& child : navigation->viewControllers())
            pages += (pages.empty() ? "" : " > ") + pageName(*child);
        if (!pages.empty())
            name += " (" + pages + ")";
    }
    return name;
}

// Adds the root's pages first and then each presented controller, outermost last. tookAway()
// compares the lists from the front, so this order has to stay the same between two looks.
void addLayers(ui::Application& application, std::vector<std::string>& layers)
{
    auto window = application.topWindow();
    if (!window || !window->rootViewController())
        return;
    auto controller = window->rootViewController();
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
        for (const auto& child : navigation->viewControllers())
            layers.push_back(pageName(*child));
    } else {
        layers.push_back(pageName(*controller));
    }
    for (auto presented = controller->presentedViewController(); presented;
         presented = presented->presentedViewController()) {
        // A controller that names itself as the one it presents would keep the walk going forever.
        if (presented == controller)
            break;
        layers.push_back(presentedName(*presented));
        controller = presented;
    }
}

} // namespace

namespace {

// The alert on top of the front application, with a text field or without one.
std::optional<GuardPrompt> topAlert(device::Device& device, bool withField)
{
    device::Process* process = device.frontProcess();
    if (!process)
        return std::nullopt;
    std::optional<GuardPrompt> found;
    process->run([&] {
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(
            process->local<ui::Application>().topPanel());
        // Both sides are booleans, so the test rejects the kind not asked for: a Default alert
        // gives false, which differs from true when prompt() calls and equals false when notice()
        // calls.
        if (!alert || (alert->alertViewStyle() != ui::AlertViewStyle::Default) != withField)
            return;
        GuardPrompt prompt { askerOf(*alert), device.frontApplication(), alert->title(), {}, {} };
        // A negative index means the alert has no cancel button. Raising it to 0 makes the first
        // button the refusing one, which puts the single button of a notice into cancelTitle. With
        // cancel at 0 and a second button at 1, the second becomes confirmTitle; with more buttons
        // the last one that isn't cancel stays.
        const int cancel = std::max(alert->cancelButtonIndex(), 0);
        for (int index = 0; index < alert->numberOfButtons(); ++index) {
            std::string title = alert->buttonTitleAtIndex(index).value_or(std::string());
            (index == cancel ? prompt.cancelTitle : prompt.confirmTitle) = std::move(title);
        }
        found = std::move(prompt);
    });
    return found;
}

// The controller whose view shows what the way reaches: the front window's root for an
// application in front, the presented controller of the class, or the page of the title.
std::shared_ptr<ui::ViewController> guardedController(
    ui::Application& application, const GuardView& view)
{
    auto window = application.topWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root)
        return nullptr;
    // The root comes first, followed by whatever is presented over it, so the search below meets
    // the lowest match first.
    std::vector<std::shared_ptr<ui::ViewController>> chain { root };
    for (auto presented = root->presentedViewController(); presented && presented != chain.back();
         presented = presented->presentedViewController())
        chain.push_back(presented);
    for (const auto& controller : chain) {
        switch (view.kind) {
        case GuardView::Kind::Front:
            return root;
        case GuardView::Kind::Presented:
            // The root is left out because it was not presented, even when its class matches.
            if (controller != root && controller->isKindOfClass(view.argument))
                return controller;
            break;
        case GuardView::Kind::Title:
            if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller)) {
                for (const auto& page : navigation->viewControllers()) {
                    if (page->navigationItem()->title() == view.argument)
                        return page;
                }
            } else if (controller->navigationItem()->title() == view.argument) {
                return controller;
            }
            break;
        // No controller stands for this kind of view, so pointsShowingAround() gives nothing and
        // the row can't become a gap through visibleBehindPrompt().
        case GuardView::Kind::NewestPicture:
            return nullptr;
        }
    }
    return nullptr;
}

// Compares the three colours with a tolerance of 4 each, so tiny drawing differences don't count
// as content: 100 and 104 are the same, 100 and 105 are not. Taking the values as int keeps the
// subtraction from wrapping below zero.
bool samePixel(const gfx::Pixel& a, const gfx::Pixel& b)
{
    const auto near = [](int x, int y) { return x - y <= 4 && y - x <= 4; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b);
}

} // namespace

std::optional<int> GuardReportScreen::pointsShowingAround(
    device::Device& device, const GuardView& view)
{
    device::Process* process = device.frontProcess();
    if (!process)
        return std::nullopt;
    std::optional<int> points;
    process->run([&] {
        auto& application = process->local<ui::Application>();
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(application.topPanel());
        auto controller = guardedController(application, view);
        if (!alert || !controller)
            return;
        const std::shared_ptr<ui::View> content = controller->view();
        // A view that is already hidden changes nothing when hidden again, and leaving here also
        // means that showing it below restores the state it was found in.
        if (!content || content->isHidden())
            return;
        // The prompt is in both pictures, so what differs comes from taking the view away.
        const gfx::Surface with = ui::Renderer::renderScreen(application);
        content->setHidden(true);
        const gfx::Surface without = ui::Renderer::renderScreen(application);
        content->setHidden(false);
        const gfx::Rect screen = ui::DeviceInfo::screenBounds();
        const gfx::Rect box = alert->frame();
        int changed = 0;
        // Samples the middle of every second point in both directions: at a width of 320, x runs
        // from 0.5 to 318.5, which is 160 samples a line. The result is therefore a count of
        // samples, about a quarter of the area that changed.
        for (double y = 0.5; y < screen.height(); y += 2) {
            for (double x = 0.5; x < screen.width(); x += 2) {
                if (!box.contains({ x, y })
                    && !samePixel(with.pixelAt({ x, y }), without.pixelAt({ x, y })))
                    ++changed;
            }
        }
        // Set even when nothing changed: 0 means measured and fully covered, while an empty
        // optional means not measured.
        points = changed;
    });
    return points;
}

std::optional<GuardPrompt> GuardReportScreen::prompt(device::Device& device)
{
    return topAlert(device, true);
}

std::optional<GuardPrompt> GuardReportScreen::notice(device::Device& device)
{
    return topAlert(device, false);
}

std::vector<std::string> GuardReportScreen::layers(device::Device& device)
{
    std::vector<std::string> layers { "the application " + device.frontApplication() };
    if (device::Process* process = device.frontProcess())
        process->run([&] { addLayers(process->local<ui::Application>(), layers); });
    return layers;
}

// Everything from the first difference on counts as taken away, even a layer that appears again
// later in the second look. With A, B, C before and A, B after, the text is "C"; layers that are
// new in the second look are not mentioned.
std::string GuardReportScreen::tookAway(
    const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    auto [kept, _] = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
    std::string text;
    for (auto layer = kept; layer != before.end(); ++layer)
        text += (text.empty() ? "" : ", ") + *layer;
    return text.empty() ? "nothing" : text;
}

} // namespace sim

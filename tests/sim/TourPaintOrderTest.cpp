// Every picture of the tour is painted in the order the screen dump lists its views: the
// windows back to front, each view before its subviews, subviews back to front, then the
// panels bottom to top. What the dump marks hidden or fully transparent is not painted, and
// neither is anything inside it. A view painted out of that order (or not painted, or painted
// when the dump says it cannot be seen) makes the picture show what the dump does not.

#include "device/Device.h"
#include "device/Process.h"
#include "gfx/Surface.h"
#include "sim/DeviceSession.h"
#include "sim/ScenarioRunner.h"
#include "sim/ScriptParser.h"
#include "sim/demo/Demo.h"
#include "sim/demo/TourScripts.h"
#include "ui/Application.h"
#include "ui/DeviceInfo.h"
#include "ui/Renderer.h"
#include "ui/ScreenDump.h"
#include "ui/View.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace sim {
namespace {

// One view as both sides can name it: its depth in its tree, class, frame and tag.
std::string describe(int depth, const std::string& className, gfx::Rect frame, int tag)
{
    std::ostringstream text;
    text << std::string(static_cast<std::size_t>(depth) * 2, ' ') << className << " [" << frame.x()
         << ", " << frame.y() << ", " << frame.width() << ", " << frame.height() << "] tag " << tag;
    return text.str();
}

void collectShown(const nlohmann::ordered_json& view, int depth, std::vector<std::string>& out)
{
    if (view.at("hidden").get<bool>() || view.at("alpha").get<double>() <= 0)
        return;
    const auto& frame = view.at("frame");
    out.push_back(describe(depth, view.at("class").get<std::string>(),
        { frame[0].get<double>(), frame[1].get<double>(), frame[2].get<double>(),
            frame[3].get<double>() },
        view.at("tag").get<int>()));
    if (view.contains("subviews")) {
        for (const auto& subview : view.at("subviews"))
            collectShown(subview, depth + 1, out);
    }
}

// The views the dump says can be seen, in its order.
std::vector<std::string> dumpOrder(ui::Application& application)
{
    nlohmann::ordered_json dump = ui::ScreenDump::capture(application);
    std::vector<std::string> order;
    for (const auto& window : dump.at("windows"))
        collectShown(window.at("view"), 0, order);
    // The keyboard is listed on its own, though it lies in the system's window, one level down.
    if (dump.contains("keyboard"))
        collectShown(dump.at("keyboard"), 1, order);
    for (const auto& panel : dump.at("panels"))
        collectShown(panel, 0, order);
    return order;
}

// The views the renderer paints for the screen, in the order it paints them.
std::vector<std::string> paintOrder(ui::Application& application)
{
    std::vector<std::string> order;
    ui::Renderer renderer;
    renderer.setPaintObserver([&](const ui::View& view) {
        int depth = 0;
        for (auto above = view.superview(); above; above = above->superview())
            ++depth;
        order.push_back(describe(depth, view.className(), view.frame(), view.tag()));
    });
    gfx::Surface surface(ui::DeviceInfo::screenBounds().size, 1);
    gfx::Context context = surface.context();
    renderer.drawScreen(context, application);
    return order;
}

// Where the two orders part, with the lines before it for context.
std::string firstDifference(
    const std::vector<std::string>& painted, const std::vector<std::string>& dumped)
{
    std::size_t index = 0;
    while (index < painted.size() && index < dumped.size() && painted[index] == dumped[index])
        ++index;
    std::string text;
    for (std::size_t line = index > 3 ? index - 3 : 0; line < index; ++line)
        text += "  both:    " + painted[line] + '\n';
    text += "  painted: " + (index < painted.size() ? painted[index] : "(nothing more)") + '\n';
    text += "  dumped:  " + (index < dumped.size() ? dumped[index] : "(nothing more)") + '\n';
    return text;
}

TEST(TourPaintOrder, EveryPictureIsPaintedInTheDumpsOrder)
{
    auto session = DeviceSession::open({ std::nullopt, std::nullopt, false });
    ASSERT_TRUE(session.ok()) << session.error().message;
    device::Device& device = (*session)->device();
    std::ostringstream out;
    std::ostringstream err;
    ScenarioRunner runner(device, { "tour", std::nullopt, false, 1 }, out, err);

    int pictures = 0;
    for (const Demo::Chapter& chapter : Demo::chapters()) {
        auto script = TourScripts::find(chapter.script);
        ASSERT_TRUE(script) << chapter.script;
        ParsedScript parsed = ScriptParser::parse(*script);
        ASSERT_TRUE(parsed.ok()) << chapter.script << ": " << parsed.error->reason;
        runner.continueWith(std::string(chapter.script), std::nullopt);
        for (const Step& step : parsed.steps) {
            if (step.name != "shot") {
                ASSERT_EQ(runner.play({ step }), ScenarioRunner::Outcome::Passed) << err.str();
                continue;
            }
            device::Process* front = device.frontProcess();
            ASSERT_NE(front, nullptr) << step.source;
            device::Process::Scope inProcess(*front);
            auto& application = front->local<ui::Application>();
            auto dumped = dumpOrder(application);
            auto painted = paintOrder(application);
            EXPECT_TRUE(painted == dumped)
                << chapter.name << "/" << step.argument(0) << " parts from its dump:\n"
                << firstDifference(painted, dumped);
            ++pictures;
        }
    }
    EXPECT_GT(pictures, 0);
}

} // namespace
} // namespace sim

// Drawing whole screens at 2x against a floor of cairo and pango drawing the same scene, built
// here in the same program and timed in the same loop:
//
// - HomeScreen: the home screen of a new phone (wallpaper, the icons of its first page with
//   their names, the dock, the page dots, the status bar) drawn by ui::Renderer;
// - HomeScreenWithAlert: the same screen with a password alert over it (the shade under the
//   alert, the panel, its title, message and two buttons).
//
// The floor draws the same pictures and texts directly: the wallpaper, each icon's picture and
// its name with its one-point shadow, the dock and dots, the status bar's texts, and for the
// alert an even shade, a rounded panel, its texts and two rounded buttons. It skips what only
// the view tree costs (walking it, laying out, each view's state saved and restored).
//
// HomeScreenPng and HomeScreenQuickPng encode the home screen's picture at 2x, as cairo writes a
// PNG file and as the served phone sends it (gfx::Surface::quickPngBytes), each reporting the
// bytes it made ("bytes").
//
// Each drawing benchmark reports its own time per screen and, as counters, the floor's CPU time per
// screen ("floor_ms") and the ratio of the two CPU times ("x_floor"). The screen is drawn again
// and again on the same views, as the phone redraws a screen.

#include "BenchPhone.h"
#include "apps/HomeScreenApp.h"
#include "apps/HomeScreenArtwork.h"
#include "apps/NewPhone.h"
#include "apps/SBIcon.h"
#include "apps/SBIconView.h"
#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/DeviceInfo.h"
#include "ui/Image.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double pictureScale = 2;

// What the floor draws for one icon: its picture and its name, in screen points.
struct IconScene {
    std::optional<gfx::Image> picture;
    gfx::Rect pictureFrame;
    std::string name;
    gfx::Rect nameFrame;
};

void collectIcons(const ui::View& view, std::vector<IconScene>& icons)
{
    if (view.isHidden())
        return;
    if (const auto* icon = dynamic_cast<const apps::SBIconView*>(&view)) {
        gfx::Rect frame = icon->convertRectToView(icon->bounds(), nullptr);
        double inset = (frame.width() - apps::HomeScreenArtwork::iconSize) / 2;
        IconScene scene;
        if (auto image = ui::Image::withContentsOfFile(icon->icon()->item().iconPath))
            scene.picture = image->bitmap();
        scene.pictureFrame = { frame.x() + inset, frame.y(), apps::HomeScreenArtwork::iconSize,
            apps::HomeScreenArtwork::iconSize };
        scene.name = icon->label();
        scene.nameFrame
            = { frame.x(), frame.y() + apps::HomeScreenArtwork::iconSize + 2, frame.width(), 16 };
        icons.push_back(std::move(scene));
        return;
    }
    for (const auto& subview : view.subviews())
        collectIcons(*subview, icons);
}

// The phone with its home screen in front, and what the floor needs to draw the same screen.
class HomeScreenBench {
public:
    HomeScreenBench()
    {
        if (!apps::NewPhone::prepare(m_device.device()))
            bench::TemporaryDevice::fail("cannot prepare a new phone");
        apps::HomeScreenApp::install(m_device.device());
        m_device.enter(apps::HomeScreenApp::bundleIdentifier);
        application().windows().front()->layoutIfNeeded();
        m_wallpaper
            = apps::HomeScreenArtwork::wallpaper(ui::DeviceInfo::screenBounds().size).toImage();
        for (const auto& window : application().windows())
            collectIcons(*window, m_icons);
    }

    ui::Application& application() { return ui::Application::shared(); }

    void showAlert()
    {
        m_alert = ui::AlertView::create(
            "Camera", "Enter your password:", {}, std::string("Cancel"), { "OK" });
        m_alert->show();
    }

    void drawFloor(gfx::Context& context, bool withAlert) const
    {
        gfx::Rect screen = ui::DeviceInfo::screenBounds();
        context.setFillColor(gfx::Color::black());
        context.fillRect(screen);
        context.drawImage(*m_wallpaper, screen);
        context.setFillColor(gfx::Color::white(1, 0.22));
        context.fillRect({ 0, screen.height() - 96, screen.width(), 96 });
        for (int dot = 0; dot < 2; ++dot) {
            context.setFillColor(gfx::Color::white(1, dot == 0 ? 1.0 : 0.4));
            context.fillEllipseInRect({ 144.0 + 16 * dot, screen.height() - 112, 7, 7 });
        }
        gfx::Font nameFont = gfx::Font::boldSystem(11);
        for (const auto& icon : m_icons) {
            if (icon.picture)
                context.drawImage(*icon.picture, icon.pictureFrame);
            context.setFillColor(gfx::Color::black().withAlpha(0.75));
            context.drawText(icon.name, icon.nameFrame.offset(0, 1), nameFont,
                gfx::TextAlignment::Center, gfx::LineBreakMode::MiddleTruncation);
            context.setFillColor(gfx::Color::white());
            context.drawText(icon.name, icon.nameFrame, nameFont, gfx::TextAlignment::Center,
                gfx::LineBreakMode::MiddleTruncation);
        }
        context.setFillColor(gfx::Color::white(0.8));
        context.fillRect({ 0, 0, screen.width(), 20 });
        context.setFillColor(gfx::Color::black());
        context.drawText("Carrier", { 20, 2, 80, 16 }, gfx::Font::boldSystem(12));
        context.drawText(
            "9:41 AM", { 110, 2, 100, 16 }, gfx::Font::boldSystem(14), gfx::TextAlignment::Center);
        context.fillRect({ 290, 6, 22, 9 });
        if (!withAlert)
            return;
        context.setFillColor(gfx::Color::black().withAlpha(0.45));
        context.fillRect(screen);
        gfx::Rect panel { 18, 200, 284, 140 };
        context.beginPath();
        context.addRoundedRect(panel, 10);
        context.setFillColor(gfx::Color::rgb(0.05, 0.13, 0.33, 0.9));
        context.fillPath();
        context.setFillColor(gfx::Color::white());
        context.drawText(
            "Camera", { 30, 216, 260, 22 }, gfx::Font::boldSystem(18), gfx::TextAlignment::Center);
        context.drawText("Enter your password:", { 30, 244, 260, 40 }, gfx::Font::system(16),
            gfx::TextAlignment::Center, gfx::LineBreakMode::WordWrap);
        for (double x : { 29.0, 163.0 }) {
            gfx::Rect button { x, 290, 127, 43 };
            context.beginPath();
            context.addRoundedRect(button, 6);
            context.setFillColor(gfx::Color::white(1, 0.25));
            context.fillPath();
            context.setFillColor(gfx::Color::white());
            context.drawText(x < 100 ? "Cancel" : "OK", button.inset(4, 11),
                gfx::Font::boldSystem(18), gfx::TextAlignment::Center);
        }
    }

private:
    bench::TemporaryDevice m_device;
    std::optional<gfx::Image> m_wallpaper;
    std::vector<IconScene> m_icons;
    std::shared_ptr<ui::AlertView> m_alert;
};

// CPU time of this thread, so other programs on the machine do not weigh on the ratio.
double cpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void drawScreens(benchmark::State& state, bool withAlert)
{
    HomeScreenBench phone;
    if (withAlert)
        phone.showAlert();
    double project = 0;
    double floor = 0;
    for (auto _ : state) {
        double start = cpuMilliseconds();
        gfx::Surface screen = ui::Renderer::renderScreen(phone.application(), pictureScale);
        benchmark::DoNotOptimize(screen);
        project += cpuMilliseconds() - start;

        state.PauseTiming();
        start = cpuMilliseconds();
        gfx::Surface bare(ui::DeviceInfo::screenBounds().size, pictureScale);
        gfx::Context context = bare.context();
        phone.drawFloor(context, withAlert);
        benchmark::DoNotOptimize(bare);
        floor += cpuMilliseconds() - start;
        state.ResumeTiming();
    }
    auto runs = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor / runs;
    state.counters["x_floor"] = floor > 0 ? project / floor : 0;
}

void HomeScreen(benchmark::State& state)
{
    drawScreens(state, false);
}

void HomeScreenWithAlert(benchmark::State& state)
{
    drawScreens(state, true);
}

void encodeScreens(benchmark::State& state, bool quick)
{
    HomeScreenBench phone;
    gfx::Surface screen = ui::Renderer::renderScreen(phone.application(), pictureScale);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = quick ? screen.quickPngBytes() : screen.pngBytes();
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void HomeScreenPng(benchmark::State& state)
{
    encodeScreens(state, false);
}

void HomeScreenQuickPng(benchmark::State& state)
{
    encodeScreens(state, true);
}

} // namespace

BENCHMARK(HomeScreenPng)->Unit(benchmark::kMillisecond);
BENCHMARK(HomeScreenQuickPng)->Unit(benchmark::kMillisecond);
BENCHMARK(HomeScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(HomeScreenWithAlert)->Unit(benchmark::kMillisecond);

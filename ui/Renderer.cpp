#include "ui/Renderer.h"

#include "device/Device.h"
#include "device/Process.h"
#include "gfx/Context.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/DeviceInfo.h"
#include "ui/Keyboard.h"
#include "ui/NavigationBar.h"
#include "ui/Window.h"
#include "ui/render/PanelDimming.h"
#include "ui/render/StandardLooks.h"
#include "ui/render/StatusBar.h"

#include <cairo.h>
#include <optional>

namespace ui {

namespace {

// The first visible navigation bar in the view's tree, depth first.
const NavigationBar* firstNavigationBar(const View& view)
{
    if (view.isHidden() || view.alpha() <= 0)
        return nullptr;
    if (const auto* bar = dynamic_cast<const NavigationBar*>(&view))
        return bar;
    for (const auto& subview : view.subviews()) {
        if (const auto* bar = firstNavigationBar(*subview))
            return bar;
    }
    return nullptr;
}

// The status bar is black over a screen whose bar at the top is black, grey otherwise.
render::StatusBar::Style statusBarStyle(const Application& application)
{
    auto top = application.topWindow();
    const NavigationBar* bar = top ? firstNavigationBar(*top) : nullptr;
    if (bar && bar->barStyle() != BarStyle::Default)
        return render::StatusBar::Style::Black;
    return render::StatusBar::Style::Grey;
}

// Collects what is drawn during its life on a layer of its own, then lays that layer over
// what lies below with the given opacity. Clearing inside the layer clears only the layer.
class Layer {
public:
    explicit Layer(gfx::Context& context, double opacity = 1)
        : m_cairo(context.cairo())
        , m_opacity(opacity)
    {
        cairo_push_group(m_cairo);
    }
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer()
    {
        cairo_pop_group_to_source(m_cairo);
        cairo_paint_with_alpha(m_cairo, m_opacity);
    }

private:
    cairo_t* m_cairo;
    double m_opacity;
};

} // namespace

Renderer::Renderer()
    : m_looks(std::make_unique<render::StandardLooks>())
{
}

Renderer::~Renderer() = default;

void Renderer::drawView(gfx::Context& context, View& view) const
{
    if (view.isHidden() || view.alpha() <= 0)
        return;
    // Drawing may be the last thing that holds the view (a drawRect that removes it).
    auto keep = view.shared_from_this();
    if (m_paintObserver)
        m_paintObserver(view);
    const render::Painter& painter = m_looks->painterFor(view);
    gfx::Rect frame = view.frame();
    gfx::Rect bounds = view.bounds();

    auto scope = context.saveState();
    context.translate(frame.x(), frame.y());
    context.translate(-bounds.x(), -bounds.y());
    // A translucent view is drawn whole and blended once, so its overlapping subviews do not
    // show through each other.
    std::optional<Layer> translucent;
    if (view.alpha() < 1)
        translucent.emplace(context, view.alpha());

    {
        auto own = context.saveState();
        context.clipToRect(bounds);
        {
            auto step = context.saveState();
            painter.paintBackground(context, view, bounds);
        }
        {
            auto step = context.saveState();
            painter.paint(context, view, bounds);
        }
        if (view.mayDrawOwnContent()) {
            // The view's own drawing goes into its own layer, as into its backing store on
            // the phone: a drawRect that clears a rectangle makes that part of the view
            // transparent and shows what lies below the view, its background and look. A
            // view whose drawRect is the empty default is known after its first drawing and
            // gets no layer from then on.
            Layer content(context);
            auto step = context.saveState();
            view.drawRect(context, bounds);
        }
    }
    view.clearNeedsDisplay();

    {
        auto children = context.saveState();
        if (view.clipsToBounds())
            context.clipToRect(bounds);
        // A copy: drawing a subview must not disturb the walk if it changes the tree.
        auto subviews = view.subviews();
        for (const auto& subview : subviews)
            drawView(context, *subview);
    }

    {
        auto over = context.saveState();
        context.clipToRect(bounds);
        painter.paintOver(context, view, bounds);
    }
}

void Renderer::drawScreen(gfx::Context& context, Application& application) const
{
    device::Process::Scope inProcess(application.process());
    gfx::Rect screen = DeviceInfo::screenBounds();
    {
        auto scope = context.saveState();
        context.setFillColor(gfx::Color::black());
        context.fillRect(screen);
    }
    // Copies: what is drawn must not change the lists being walked.
    auto windows = application.windows();
    // The keyboard's window is the system's: clear, at the screen's origin, holding only the
    // keyboard. The keyboard is drawn over the application's windows, as the dump lists it.
    auto keyboard = application.keyboard();
    const Window* keyboardWindow = keyboard ? keyboard->window() : nullptr;
    for (const auto& window : windows) {
        if (window.get() == keyboardWindow)
            continue;
        window->layoutIfNeeded();
        drawView(context, *window);
    }
    if (keyboard && keyboardWindow && !keyboardWindow->isHidden()) {
        keyboard->layoutIfNeeded();
        auto scope = context.saveState();
        gfx::Rect origin = keyboardWindow->frame();
        context.translate(origin.x(), origin.y());
        drawView(context, *keyboard);
    }

    {
        auto scope = context.saveState();
        render::StatusBar::paint(context, { 0, 0, screen.width(), Window::statusBarHeight },
            statusBarStyle(application),
            render::StatusBar::timeText(application.process().device().now()));
    }

    auto panels = application.panels();
    std::shared_ptr<ModalPanel> topAlert;
    for (const auto& panel : panels) {
        if (dynamic_cast<AlertView*>(panel.get()))
            topAlert = panel;
    }
    for (const auto& panel : panels) {
        bool alert = dynamic_cast<AlertView*>(panel.get()) != nullptr;
        if (alert && panel != topAlert)
            continue;
        panel->layoutIfNeeded();
        if (alert)
            render::PanelDimming::paintUnderAlert(context, screen);
        else
            render::PanelDimming::paintUnderSheet(context, screen);
        drawView(context, *panel);
    }
}

gfx::Surface Renderer::renderView(View& view, double scale)
{
    view.layoutIfNeeded();
    gfx::Rect frame = view.frame();
    gfx::Surface surface(frame.size, scale);
    gfx::Context context = surface.context();
    context.translate(-frame.x(), -frame.y());
    Renderer().drawView(context, view);
    return surface;
}

gfx::Surface Renderer::renderScreen(Application& application, double scale)
{
    device::Process::Scope inProcess(application.process());
    gfx::Surface surface(DeviceInfo::screenBounds().size, scale);
    gfx::Context context = surface.context();
    Renderer().drawScreen(context, application);
    return surface;
}

bool Renderer::writeScreenPng(
    Application& application, const std::filesystem::path& path, double scale)
{
    return renderScreen(application, scale).writePng(path);
}

} // namespace ui

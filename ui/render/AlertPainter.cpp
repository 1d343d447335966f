#include "ui/render/AlertPainter.h"

#include "ui/AlertView.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/render/Shapes.h"

namespace ui::render {

namespace {

constexpr double panelRadius = 10;
constexpr double edgeWidth = 2;
constexpr double glossHeight = 28;

} // namespace

bool AlertPainter::isAlertBackground(const View& view)
{
    const auto* imageView = dynamic_cast<const ImageView*>(&view);
    if (!imageView || !imageView->image() || imageView->image()->path() != backgroundImageName)
        return false;
    return dynamic_cast<AlertView*>(view.superview().get()) != nullptr;
}

void AlertPainter::paint(gfx::Context& context, View&, gfx::Rect bounds) const
{
    gfx::Rect panel = bounds.inset(edgeWidth / 2, edgeWidth / 2);
    context.beginPath();
    Shapes::addRoundedRect(context, panel, Shapes::Corners::all(panelRadius));
    Shapes::fillVertical(context, panel,
        { gfx::Color::rgb(0.20, 0.28, 0.48, 0.96), gfx::Color::rgb(0.07, 0.13, 0.32, 0.96),
            gfx::Color::rgb(0.04, 0.09, 0.26, 0.96) });

    // The gloss: a light band whose lower edge bows down, over the top of the panel.
    {
        auto scope = context.saveState();
        context.beginPath();
        Shapes::addRoundedRect(context, panel, Shapes::Corners::all(panelRadius));
        context.clip();
        gfx::Rect band { panel.minX() - panel.width() * 0.25, panel.minY() - glossHeight * 2.2,
            panel.width() * 1.5, glossHeight * 3.2 };
        context.beginPath();
        context.addEllipseInRect(band);
        Shapes::fillVertical(context, { band.minX(), panel.minY(), band.width(), glossHeight },
            { gfx::Color::white(1, 0.32), gfx::Color::white(1, 0.10) });
    }

    auto scope = context.saveState();
    context.setLineWidth(edgeWidth);
    context.setStrokeColor(gfx::Color::white(0.92, 0.9));
    context.beginPath();
    Shapes::addRoundedRect(context, panel, Shapes::Corners::all(panelRadius));
    context.strokePath();
}

} // namespace ui::render

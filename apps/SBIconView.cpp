/*
 * Draws one icon and routes its touches. create makes the view, then build loads the picture and
 * adds the name as a label, while drawRect paints the picture and, when a close action is set, the
 * close box. That one action decides the drawing, the touch handling and the dump, so the box is
 * not shown without something to run.
 */
#include "apps/SBIconView.h"

#include "apps/HomeScreenArtwork.h"
#include "apps/SBIcon.h"
#include "apps/SpringBoardClasses.h"
#include "gfx/Context.h"
#include "ui/Image.h"
#include "ui/Label.h"

#include <nlohmann/json.hpp>

namespace apps {

namespace {

constexpr double pictureInset = (SBIconView::width - HomeScreenArtwork::iconSize) / 2;
constexpr double closeBoxSize = 24;

} // namespace

std::shared_ptr<SBIconView> SBIconView::create(std::shared_ptr<SBIcon> icon, gfx::Point origin)
{
    // build waits until make_shared is done, because a view has no shared owner inside its
    // constructor. A view constructed without create has neither picture nor name.
    auto view = std::make_shared<SBIconView>(std::move(icon), origin);
    view->build();
    return view;
}

SBIconView::SBIconView(std::shared_ptr<SBIcon> icon, gfx::Point origin)
    : ui::View({ origin.x, origin.y, width, height })
    , m_icon(std::move(icon))
{
    setObjectClass(springBoardClass("SBIconView"));
    // Reads m_icon, as the parameter is empty after the move; the icon must not be null.
    setAccessibilityLabel(m_icon->displayName());
}

const std::string& SBIconView::label() const
{
    return m_icon->displayName();
}

void SBIconView::build()
{
    m_picture = ui::Image::withContentsOfFile(m_icon->item().iconPath);
    auto name = ui::Label::create({ 0, HomeScreenArtwork::iconSize + 2, width, 16 }, label());
    name->setBackgroundColor(gfx::Color::clear());
    name->setTextColor(gfx::Color::white());
    name->setFont(gfx::Font::boldSystem(11));
    name->setTextAlignment(ui::TextAlignment::Center);
    // A name too long for the icon keeps its size and loses its middle, as on the phone.
    name->setLineBreakMode(ui::LineBreakMode::MiddleTruncation);
    name->setShadowColor(gfx::Color::black().withAlpha(0.75));
    name->setShadowOffset({ 0, 1 });
    name->setUserInteractionEnabled(false);
    addSubview(name);
}

void SBIconView::setCloseBoxAction(std::function<void()> action)
{
    m_closeAction = std::move(action);
    // The box is painted by drawRect and is no subview, so a change needs a redraw.
    setNeedsDisplay();
}

gfx::Rect SBIconView::closeBoxFrame() const
{
    // A third of the box, 24 / 3 = 8 points, hangs over the picture's left edge. It stays within
    // the view while the inset is at least 8, that is for pictures up to 60 wide.
    return { pictureInset - closeBoxSize / 3, 0, closeBoxSize, closeBoxSize };
}

void SBIconView::tap()
{
    if (m_tapAction)
        m_tapAction();
}

void SBIconView::tapCloseBox()
{
    if (m_closeAction)
        m_closeAction();
}

bool SBIconView::touchBegan(gfx::Point)
{
    return true;
}

void SBIconView::touchEnded(gfx::Point location)
{
    // The box overlaps the picture, so it is tested first; otherwise closing would run the tap
    // action. What counts is where the finger lifts.
    if (m_closeAction && closeBoxFrame().contains(location)) {
        tapCloseBox();
        return;
    }
    if (pointInside(location))
        tap();
}

void SBIconView::drawRect(gfx::Context& context, gfx::Rect)
{
    const gfx::Rect picture { pictureInset, 0, HomeScreenArtwork::iconSize,
        HomeScreenArtwork::iconSize };
    if (m_picture) {
        context.drawImage(m_picture->bitmap(), picture);
    } else {
        // A missing picture shows as an empty rounded square, so the icon can still be found.
        context.beginPath();
        context.addRoundedRect(picture, HomeScreenArtwork::iconSize * 0.18);
        context.setFillColor(gfx::Color::white(0.6, 0.6));
        context.fillPath();
    }
    if (!m_closeAction)
        return;
    // The close box: a dark disc with a white rim and a white cross, over the picture's corner.
    const gfx::Rect box = closeBoxFrame();
    context.setFillColor(gfx::Color::white());
    context.fillEllipseInRect(box);
    const gfx::Rect inner { box.x() + 2, box.y() + 2, box.width() - 4, box.height() - 4 };
    context.setFillColor(gfx::Color::white(0.1));
    context.fillEllipseInRect(inner);
    context.setStrokeColor(gfx::Color::white());
    context.setLineWidth(2.5);
    // The inner disc is 24 - 4 = 20 wide, so d is 5 and the cross spans 10 by 10 points around the
    // centre.
    const double d = inner.width() * 0.25;
    context.beginPath();
    context.moveTo(inner.midX() - d, inner.midY() - d);
    context.addLineTo(inner.midX() + d, inner.midY() + d);
    context.moveTo(inner.midX() + d, inner.midY() - d);
    context.addLineTo(inner.midX() - d, inner.midY() + d);
    context.strokePath();
}

void SBIconView::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["label"] = label();
    entry["identifier"] = m_icon->displayIdentifier();
    entry["image"] = m_icon->item().iconPath;
    // The folder and closeBox keys are written only when true, so a reader must take a missing key
    // as false.
    if (m_icon->isFolderIcon())
        entry["folder"] = true;
    if (showsCloseBox())
        entry["closeBox"] = true;
}

} // namespace apps

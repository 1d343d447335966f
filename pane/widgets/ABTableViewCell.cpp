/*
 * Keeps a table cell covered by a single drawing view and passes frame changes and redraw requests
 * on to it. The constructor makes that view but cannot add it, so create(), setFrame() and
 * layoutSubviews() each call attachContentView(), and later calls find it already in place.
 */
#include "pane/widgets/ABTableViewCell.h"

#include "device/Process.h"
#include "pane/widgets/ABTableViewCellView.h"
#include "runtime/Runtime.h"

#include <algorithm>

namespace kestrum {

std::shared_ptr<ABTableViewCell> ABTableViewCell::create(
    ui::TableViewCellStyle style, std::string reuseIdentifier)
{
    auto cell = std::make_shared<ABTableViewCell>(style, std::move(reuseIdentifier));
    cell->attachContentView();
    return cell;
}

ABTableViewCell::ABTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
    , m_contentView(std::make_shared<ABTableViewCellView>())
{
    setObjectClass(
        device::Process::current().runtime().registerClass(className, "UITableViewCell"));
    m_contentView->setOpaque(true);
}

void ABTableViewCell::attachContentView()
{
    // While a constructor runs, no shared_ptr owns the cell and weak_from_this() is expired; the
    // call then does nothing and leaves the work to a later one.
    if (m_contentView->superview() || weak_from_this().expired())
        return;
    addSubview(m_contentView);
}

void ABTableViewCell::drawContentView(gfx::Context&, gfx::Rect)
{
}

void ABTableViewCell::setFrame(gfx::Rect frame)
{
    ui::TableViewCell::setFrame(frame);
    attachContentView();
    // Read after the base has taken the new frame. A height of 44 gives the view 43; a height of 0
    // stays 0 instead of becoming -1.
    gfx::Rect area = bounds();
    // The bottom point is left to the separator line.
    area.size.height = std::max(0.0, area.height() - 1);
    m_contentView->setFrame(area);
}

void ABTableViewCell::setNeedsDisplay()
{
    ui::TableViewCell::setNeedsDisplay();
    // Called from the base's constructor too, before the content view exists.
    if (m_contentView)
        m_contentView->setNeedsDisplay();
}

void ABTableViewCell::layoutSubviews()
{
    attachContentView();
    ui::TableViewCell::layoutSubviews();
}

} // namespace kestrum

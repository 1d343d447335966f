/*
 * Forwards each draw to the superview when that is an ABTableViewCell; looking the cell up every
 * time means the view keeps no pointer to its owner.
 */
#include "pane/widgets/ABTableViewCellView.h"

#include "device/Process.h"
#include "pane/widgets/ABTableViewCell.h"
#include "runtime/Runtime.h"

namespace kestrum {

ABTableViewCellView::ABTableViewCellView(gfx::Rect frame)
    : ui::View(frame)
{
    setObjectClass(device::Process::current().runtime().registerClass(className, "UIView"));
}

void ABTableViewCellView::drawRect(gfx::Context& context, gfx::Rect rect)
{
    if (auto cell = std::dynamic_pointer_cast<ABTableViewCell>(superview()))
        cell->drawContentView(context, rect);
}

} // namespace kestrum

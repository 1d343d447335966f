#pragma once

// Finds the painter of a view's standard look by what the view is: the most particular kind
// first (a navigation bar's button before buttons in general, an alert's or a sheet's
// button before other buttons, a table before other scroll views). Only the buttons a panel
// made for its button titles take the panel's button look; any other button added to a
// panel looks as its type does anywhere else. A view of no standard kind only has its
// background filled.

#include "ui/render/ActionSheetPainter.h"
#include "ui/render/AlertButtonPainter.h"
#include "ui/render/AlertPainter.h"
#include "ui/render/BarButtonPainter.h"
#include "ui/render/ButtonPainter.h"
#include "ui/render/ImageViewPainter.h"
#include "ui/render/LabelPainter.h"
#include "ui/render/NavigationBarPainter.h"
#include "ui/render/Painter.h"
#include "ui/render/ProgressHUDPainter.h"
#include "ui/render/ProgressViewPainter.h"
#include "ui/render/SheetButtonPainter.h"
#include "ui/render/SwitchPainter.h"
#include "ui/render/TableCellPainter.h"
#include "ui/render/TablePainter.h"
#include "ui/render/TextFieldPainter.h"

namespace ui::render {

class StandardLooks {
public:
    const Painter& painterFor(const View&) const;

private:
    Painter m_plain;
    ActionSheetPainter m_actionSheet;
    AlertButtonPainter m_alertButton;
    AlertPainter m_alert;
    BarButtonPainter m_barButton;
    ButtonPainter m_button;
    ImageViewPainter m_imageView;
    LabelPainter m_label;
    NavigationBarPainter m_navigationBar;
    ProgressHUDPainter m_progressHUD;
    ProgressViewPainter m_progressView;
    SheetButtonPainter m_sheetButton;
    SwitchPainter m_switch;
    TableCellPainter m_tableCell;
    TablePainter m_table;
    TextFieldPainter m_textField;
};

} // namespace ui::render

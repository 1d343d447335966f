#include "ui/render/StandardLooks.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationButton.h"
#include "ui/ProgressHUD.h"
#include "ui/ProgressView.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

#include <algorithm>

namespace ui::render {

namespace {

// True for a button the panel made for one of its button titles. Other buttons a panel
// carries (a page may add its own, such as an image button) keep the look of their type.
bool isPanelButton(const View& view, const ModalPanel& panel)
{
    const auto& buttons = panel.buttonViews();
    return std::any_of(buttons.begin(), buttons.end(),
        [&view](const std::shared_ptr<Button>& button) { return button.get() == &view; });
}

} // namespace

const Painter& StandardLooks::painterFor(const View& view) const
{
    if (dynamic_cast<const NavigationButton*>(&view))
        return m_barButton;
    if (dynamic_cast<const Button*>(&view)) {
        auto parent = view.superview();
        const auto* panel = dynamic_cast<const ModalPanel*>(parent.get());
        if (!panel || !isPanelButton(view, *panel))
            return m_button;
        if (dynamic_cast<const AlertView*>(panel))
            return m_alertButton;
        if (dynamic_cast<const ActionSheet*>(panel))
            return m_sheetButton;
        return m_button;
    }
    if (dynamic_cast<const Switch*>(&view))
        return m_switch;
    if (dynamic_cast<const TextField*>(&view))
        return m_textField;
    if (dynamic_cast<const Label*>(&view))
        return m_label;
    if (dynamic_cast<const ImageView*>(&view))
        return AlertPainter::isAlertBackground(view) ? static_cast<const Painter&>(m_alert)
                                                     : m_imageView;
    if (dynamic_cast<const NavigationBar*>(&view))
        return m_navigationBar;
    if (dynamic_cast<const TableView*>(&view))
        return m_table;
    if (dynamic_cast<const TableViewCell*>(&view))
        return m_tableCell;
    if (dynamic_cast<const ActionSheet*>(&view))
        return m_actionSheet;
    if (dynamic_cast<const ProgressHUD*>(&view))
        return m_progressHUD;
    if (dynamic_cast<const ProgressView*>(&view))
        return m_progressView;
    return m_plain;
}

} // namespace ui::render

/*
 * Builds a panel of stacked buttons under an optional title and reports the chosen button to a
 * delegate. Buttons are known by their index in the order they were added, and the destructive and
 * cancel roles are such indexes, so the order of adding decides both the stacking and the number
 * the delegate receives. Layout runs a single cursor down the panel, and where it ends becomes the
 * panel's height.
 */
#include "ui/ActionSheet.h"

#include "gfx/TextLayout.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/Button.h"
#include "ui/Classes.h"
#include "ui/DeviceInfo.h"
#include "ui/Label.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ui {

namespace {

constexpr double buttonHeight = 44;
constexpr double buttonGap = 8;
constexpr double sideMargin = 20;
// A floor for the title's height: a measured text shorter than this still takes 20.
constexpr double oneLineTitleHeight = 20;

} // namespace

// The destructive button is added first, then the others, then cancel. With all three kinds and
// two others, destructive is 0, the others 1 and 2, cancel 3; without a destructive title the
// others start at 0.
std::shared_ptr<ActionSheet> ActionSheet::create(std::string title,
    std::weak_ptr<ActionSheetDelegate> delegate, std::optional<std::string> cancelButtonTitle,
    std::optional<std::string> destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
{
    auto sheet = std::make_shared<ActionSheet>();
    sheet->setTitle(std::move(title));
    sheet->setDelegate(std::move(delegate));
    if (destructiveButtonTitle)
        sheet->setDestructiveButtonIndex(
            sheet->addButtonWithTitle(std::move(*destructiveButtonTitle)));
    for (auto& other : otherButtonTitles)
        sheet->addButtonWithTitle(std::move(other));
    if (cancelButtonTitle)
        sheet->setCancelButtonIndex(sheet->addButtonWithTitle(std::move(*cancelButtonTitle)));
    return sheet;
}

ActionSheet::ActionSheet()
{
    setObjectClass(uiClass("UIActionSheet"));
}

// A call while the sheet is visible changes nothing, so m_view keeps the view of the first call.
void ActionSheet::showInView(View& view)
{
    if (isVisible())
        return;
    m_view = view.weak_from_this();
    present();
}

void ActionSheet::answer(int index)
{
    // The delegate is held weakly: if it is gone the answer is dropped, and the lock keeps it
    // alive during the call.
    if (auto delegate = m_delegate.lock())
        delegate->actionSheetClickedButtonAtIndex(*this, index);
}

void ActionSheet::layoutPanel()
{
    bool dark
        = m_style == ActionSheetStyle::BlackOpaque || m_style == ActionSheetStyle::BlackTranslucent;
    setBackgroundColor(dark
            ? gfx::Color::black().withAlpha(m_style == ActionSheetStyle::BlackOpaque ? 1 : 0.8)
            : gfx::Color::rgb(0.35, 0.39, 0.47, 0.9));
    gfx::Rect screen = DeviceInfo::screenBounds();
    double width = screen.width();
    double y = 12;
    // The label is made once and reused by later layouts, which refresh only its text and frame.
    if (!m_titleLabel) {
        m_titleLabel = Label::create();
        m_titleLabel->setFont(gfx::Font::system(13));
        m_titleLabel->setTextColor(gfx::Color::white(0.85));
        m_titleLabel->setBackgroundColor(gfx::Color::clear());
        m_titleLabel->setTextAlignment(TextAlignment::Center);
        m_titleLabel->setNumberOfLines(0);
        insertSubview(m_titleLabel, 0);
    }
    m_titleLabel->setText(m_title);
    if (!m_title.empty()) {
        // The title wraps at words and the sheet grows by the lines it takes, as measured
        // with the layout the label is drawn with.
        double textWidth = width - 2 * sideMargin;
        gfx::TextLayout::Options options;
        options.width = textWidth;
        double titleHeight = std::max(oneLineTitleHeight,
            gfx::TextLayout::measure(m_title, m_titleLabel->font(), options).height);
        m_titleLabel->setFrame({ sideMargin, y, textWidth, titleHeight });
        y += titleHeight + 12;
    } else {
        m_titleLabel->setFrame({ sideMargin, y, width - 2 * sideMargin, 0 });
    }
    makeButtonViews();
    const auto& buttons = buttonViews();
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        // The cancel button stands a little apart from the others.
        if (static_cast<int>(index) == cancelButtonIndex() && index > 0)
            y += buttonGap;
        buttons[index]->setFrame({ sideMargin, y, width - 2 * sideMargin, buttonHeight });
        y += buttonHeight + buttonGap;
    }
    // Without a title, a button and a cancel button stand at 12 and 72 (12 + 52 + 8), so y ends at
    // 124 + 8 = 132 and the panel fills the lowest 132 of the screen.
    y += 8;
    setFrame({ 0, screen.height() - y, width, y });
}

void ActionSheet::dumpProperties(nlohmann::ordered_json& entry) const
{
    entry["title"] = m_title;
    entry["buttons"] = buttonTitles();
    entry["destructiveButtonIndex"] = m_destructiveButtonIndex;
    entry["cancelButtonIndex"] = cancelButtonIndex();
    // Written as the enum's number, so reordering ActionSheetStyle changes the dump.
    entry["style"] = static_cast<int>(m_style);
}

} // namespace ui

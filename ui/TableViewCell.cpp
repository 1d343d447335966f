/*
 * Builds the content of one table row and lays it out. The content view, labels and image view are
 * made the first time they are asked for, so the rest of the code tests the stored pointers, where
 * null means the row never used that part. Changes to the editing state or the delete confirmation
 * pass through one helper, which tells the transition hooks only when something really changed.
 * Layout then fits the content view between the edit control on the left and the accessory or
 * reorder control on the right, and places image and text inside it.
 */
#include "ui/TableViewCell.h"

#include "ui/Classes.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <tuple>

namespace ui {

namespace {

constexpr double accessoryWidth = 20;
constexpr double margin = 10;

} // namespace

std::shared_ptr<TableViewCell> TableViewCell::create(
    TableViewCellStyle style, std::string reuseIdentifier)
{
    return std::make_shared<TableViewCell>(style, std::move(reuseIdentifier));
}

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View({ 0, 0, 320, 44 })
    , m_style(style)
    , m_reuseIdentifier(std::move(reuseIdentifier))
{
    setObjectClass(uiClass("UITableViewCell"));
    setBackgroundColor(gfx::Color::white());
}

const std::shared_ptr<View>& TableViewCell::contentView()
{
    // Made on first use: a view can take subviews only once a shared_ptr owns it.
    if (!m_contentView) {
        m_contentView = View::create(bounds());
        m_contentView->setBackgroundColor(gfx::Color::clear());
        m_contentView->setOpaque(false);
        // Index 0 keeps the content view behind subviews added earlier, such as an accessory view
        // set before any label was asked for.
        insertSubview(m_contentView, 0);
    }
    return m_contentView;
}

std::shared_ptr<Label> TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = Label::create();
        m_textLabel->setFont(
            gfx::Font::boldSystem(m_style == TableViewCellStyle::Subtitle ? 18 : 20));
        m_textLabel->setBackgroundColor(gfx::Color::clear());
        contentView()->addSubview(m_textLabel);
        setNeedsLayout();
    }
    return m_textLabel;
}

// Null for the Default style, so callers must check the result before using it.
std::shared_ptr<Label> TableViewCell::detailTextLabel()
{
    if (m_style == TableViewCellStyle::Default)
        return nullptr;
    if (!m_detailTextLabel) {
        m_detailTextLabel = Label::create();
        m_detailTextLabel->setFont(
            gfx::Font::system(m_style == TableViewCellStyle::Subtitle ? 14 : 17));
        m_detailTextLabel->setBackgroundColor(gfx::Color::clear());
        m_detailTextLabel->setTextColor(m_style == TableViewCellStyle::Value1
                ? gfx::Color::rgb(0.22, 0.33, 0.53)
                : gfx::Color::gray());
        // A value beside the label sits at the cell's right edge.
        if (m_style == TableViewCellStyle::Value1)
            m_detailTextLabel->setTextAlignment(TextAlignment::Right);
        contentView()->addSubview(m_detailTextLabel);
        setNeedsLayout();
    }
    return m_detailTextLabel;
}

std::shared_ptr<ImageView> TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = ImageView::create();
        contentView()->insertSubview(m_imageView, 0);
        setNeedsLayout();
    }
    return m_imageView;
}

// The accessibility label wins over the visible text. Reading the stored pointer, not textLabel(),
// keeps this const and avoids making a label just to find it empty.
std::string TableViewCell::label() const
{
    if (!accessibilityLabel().empty())
        return accessibilityLabel();
    return m_textLabel ? m_textLabel->text() : std::string();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    m_accessoryType = type;
    setNeedsLayout();
    setNeedsDisplay();
}

// The old view has to leave the cell before its pointer is overwritten. Passing null just removes
// it.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    if (m_accessoryView)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    if (m_accessoryView)
        addSubview(m_accessoryView);
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void TableViewCell::setEditing(bool editing, bool)
{
    if (editing == m_editing)
        return;
    // Leaving editing also drops the confirmation inside the same change, so the hooks run once
    // for both.
    transition([&] {
        m_editing = editing;
        if (!editing)
            m_showingDeleteConfirmation = false;
    });
}

void TableViewCell::setShowsReorderControl(bool shows)
{
    m_showsReorderControl = shows;
    setNeedsLayout();
}

// Editing alone does not set the edit control bit: a row in editing mode with style None reports
// no edit control. The confirmation bit does not depend on editing.
unsigned TableViewCell::transitionState() const
{
    unsigned state = TableViewCellState::Default;
    if (m_editing && m_editingStyle != TableViewCellEditingStyle::None)
        state |= TableViewCellState::ShowingEditControl;
    if (m_showingDeleteConfirmation)
        state |= TableViewCellState::ShowingDeleteConfirmation;
    return state;
}

// Runs the change, then compares the three fields rather than the state bits. A row with style
// None that enters editing keeps the same bits but still gets its hooks and a new layout, which it
// needs because editing hides the accessory view. Both hooks run after the fields have their new
// values.
template <class Change> void TableViewCell::transition(Change&& change)
{
    auto before = std::tuple(m_editing, m_showingDeleteConfirmation, m_editingStyle);
    change();
    if (std::tuple(m_editing, m_showingDeleteConfirmation, m_editingStyle) == before)
        return;
    unsigned state = transitionState();
    willTransitionToState(state);
    setNeedsLayout();
    didTransitionToState(state);
}

void TableViewCell::setEditingState(
    bool editing, TableViewCellEditingStyle style, bool indent, bool showsReorderControl)
{
    // These two are stored before the transition, so the hooks already see them.
    m_shouldIndentWhileEditing = indent;
    m_showsReorderControl = showsReorderControl;
    transition([&] {
        m_editing = editing;
        m_editingStyle = style;
        if (!editing)
            m_showingDeleteConfirmation = false;
    });
}

void TableViewCell::setShowingDeleteConfirmation(bool showing, std::string title)
{
    // The title is ignored when hiding, and the last one shown is kept.
    if (showing)
        m_deleteConfirmationTitle = std::move(title);
    transition([&] { m_showingDeleteConfirmation = showing; });
}

// Clears only selection and highlight. Texts, image, accessory and editing state stay from the
// previous row, so whoever fills the cell must set each of them again.
void TableViewCell::prepareForReuse()
{
    m_selected = false;
    m_highlighted = false;
    setNeedsDisplay();
}

void TableViewCell::willTransitionToState(unsigned)
{
    // The redraw for an editing change is requested here; the transition itself asks only for
    // layout.
    setNeedsDisplay();
}

void TableViewCell::didTransitionToState(unsigned)
{
}

void TableViewCell::layoutSubviews()
{
    // The content view lies between the edit control and whatever sits at the right.
    gfx::Rect area = bounds();
    double left = 0;
    double right = area.width();
    if (m_editing && m_editingStyle != TableViewCellEditingStyle::None
        && m_shouldIndentWhileEditing)
        left += editControlWidth;
    if (m_editing && m_showsReorderControl)
        right -= reorderControlWidth;
    // Accessories take room only outside editing. In a cell 320 wide, an accessory view 40 wide
    // sits at x 270 and the content ends at 260; a standard accessory type leaves 290.
    if (!m_editing) {
        if (m_accessoryView) {
            gfx::Size size = m_accessoryView->frame().size;
            m_accessoryView->setFrame({ right - margin - size.width,
                (area.height() - size.height) / 2, size.width, size.height });
            right -= size.width + 2 * margin;
        } else if (m_accessoryType != TableViewCellAccessoryType::None) {
            right -= accessoryWidth + margin;
        }
    }
    if (m_accessoryView)
        m_accessoryView->setHidden(m_editing);
    // Calling the getter makes the content view if needed, which the direct use of the pointer
    // below relies on. The width stops at zero in a cell too narrow for its controls.
    contentView()->setFrame({ left, 0, std::max(0.0, right - left), area.height() });

    double textX = margin;
    gfx::Rect content = m_contentView->bounds();
    if (m_imageView && m_imageView->image()) {
        gfx::Size size = m_imageView->image()->size();
        double room = std::max(0.0, content.height() - 2 * imageVerticalMargin);
        if (size.width > room || size.height > room) {
            // Scaling by the longer side fits the image in a square of the available height,
            // keeping its proportions: with 40 points of room, 80 by 60 becomes 40 by 30. An image
            // with one zero side shrinks to nothing.
            double scale
                = size.width > 0 && size.height > 0 ? room / std::max(size.width, size.height) : 0;
            size = { size.width * scale, size.height * scale };
        }
        m_imageView->setFrame(
            { margin, (content.height() - size.height) / 2, size.width, size.height });
        textX = margin + size.width + margin;
    }
    double textWidth = std::max(0.0, content.width() - textX - margin);
    // Stacked lines: in a cell 44 high the title spans 2 to 24 and the detail 22 to 42.
    if (m_style == TableViewCellStyle::Subtitle && m_detailTextLabel) {
        if (m_textLabel)
            m_textLabel->setFrame({ textX, 2, textWidth, content.height() / 2 });
        m_detailTextLabel->setFrame(
            { textX, content.height() / 2, textWidth, content.height() / 2 - 2 });
    } else if (m_detailTextLabel) {
        if (m_textLabel)
            m_textLabel->setFrame({ textX, 0, textWidth / 2, content.height() });
        // Other styles split the text width in halves: from x 10 with 270 points, the detail
        // starts at 145.
        m_detailTextLabel->setFrame({ textX + textWidth / 2, 0, textWidth / 2, content.height() });
    } else if (m_textLabel) {
        m_textLabel->setFrame({ textX, 0, textWidth, content.height() });
    }
}

void TableViewCell::dumpProperties(nlohmann::ordered_json& entry) const
{
    // The position is written only while the cell sits directly in a table that still counts it
    // among its cells.
    if (auto table = std::dynamic_pointer_cast<TableView>(superview())) {
        if (auto path = table->indexPathForCell(*this))
            entry["indexPath"] = { path->section, path->row };
    }
    entry["label"] = label();
    if (m_detailTextLabel)
        entry["detail"] = m_detailTextLabel->text();
    if (m_accessoryType != TableViewCellAccessoryType::None)
        entry["accessory"] = static_cast<int>(m_accessoryType);
    entry["selected"] = m_selected;
    if (m_editing) {
        entry["editingStyle"] = static_cast<int>(m_editingStyle);
        if (m_showingDeleteConfirmation)
            entry["deleteConfirmation"] = m_deleteConfirmationTitle;
    }
}

} // namespace ui

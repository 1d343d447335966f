#pragma once

// One row of a table. Content goes into the content view (the labels and the
// image view are made there on first use); the table sets the cell's frame,
// editing state and selection. A cell with a reuse identifier is kept by its
// table when it scrolls off or is reloaded and handed out again by
// dequeueReusableCellWithIdentifier, after prepareForReuse().

#include "ui/View.h"

namespace ui {

// With the phone's numbering.
enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellAccessoryType {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3,
};
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2 };
enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };

// Bits of the state a cell moves into (willTransitionToState).
namespace TableViewCellState {
constexpr unsigned Default = 0;
constexpr unsigned ShowingEditControl = 1u << 0;
constexpr unsigned ShowingDeleteConfirmation = 1u << 1;
} // namespace TableViewCellState

class TableViewCell : public View {
public:
    static std::shared_ptr<TableViewCell> create(
        TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    explicit TableViewCell(
        TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    TableViewCellStyle style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }

    // The editing controls' columns: the edit control at the left (the content is indented
    // by its width, and a tap in it works the control) and the reorder grip at the right.
    static constexpr double editControlWidth = 32;
    static constexpr double reorderControlWidth = 32;

    // An image keeps this far from the row's top and bottom: a larger one is scaled down,
    // keeping its shape, so a 44-point row shows at most a 30-point icon.
    static constexpr double imageVerticalMargin = 7;

    // The view the row's content goes into (made on first use).
    const std::shared_ptr<View>& contentView();
    std::shared_ptr<Label> textLabel();
    // Null for the default style, which has no detail text.
    std::shared_ptr<Label> detailTextLabel();
    // At the left of the content, centred from top to bottom, within the margins.
    std::shared_ptr<ImageView> imageView();
    // The text the owner finds the row by: the accessibility label when set,
    // else the text label's text.
    std::string label() const;

    TableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // A view shown at the right instead of the accessory type's mark.
    const std::shared_ptr<View>& accessoryView() const { return m_accessoryView; }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { m_selectionStyle = style; }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted, bool animated = false);

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);
    TableViewCellEditingStyle editingStyle() const { return m_editingStyle; }
    bool showingDeleteConfirmation() const { return m_showingDeleteConfirmation; }
    const std::string& deleteConfirmationTitle() const { return m_deleteConfirmationTitle; }
    bool shouldIndentWhileEditing() const { return m_shouldIndentWhileEditing; }
    bool showsReorderControl() const { return m_showsReorderControl; }
    void setShowsReorderControl(bool shows);

    // Resets what a reused cell shows; the default clears the selection state.
    virtual void prepareForReuse();
    // The cell is about to show, or stop showing, its edit control or delete
    // confirmation (a mask of TableViewCellState bits). Asks for a redraw.
    virtual void willTransitionToState(unsigned state);
    virtual void didTransitionToState(unsigned state);

    void layoutSubviews() override;
    void dumpProperties(nlohmann::ordered_json& entry) const override;

private:
    friend class TableView;

    unsigned transitionState() const;
    void setEditingState(
        bool editing, TableViewCellEditingStyle style, bool indent, bool showsReorderControl);
    void setShowingDeleteConfirmation(bool showing, std::string title = {});
    // Applies a state change between the transition calls.
    template <class Change> void transition(Change&& change);

    TableViewCellStyle m_style;
    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailTextLabel;
    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<View> m_accessoryView;
    TableViewCellAccessoryType m_accessoryType { TableViewCellAccessoryType::None };
    TableViewCellSelectionStyle m_selectionStyle { TableViewCellSelectionStyle::Blue };
    TableViewCellEditingStyle m_editingStyle { TableViewCellEditingStyle::None };
    bool m_selected { false };
    bool m_highlighted { false };
    bool m_editing { false };
    bool m_showingDeleteConfirmation { false };
    bool m_shouldIndentWhileEditing { true };
    bool m_showsReorderControl { false };
    std::string m_deleteConfirmationTitle;
};

} // namespace ui

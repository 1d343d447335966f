#pragma once

// The cell of one specifier's row (the phone's PSTableCell): its label, and
// by kind a switch, a text field, or the disclosure mark of a link.
//
// The cell shows its specifier in refreshCellContentsWithSpecifier(), which is
// sent through the runtime (selector "refreshCellContentsWithSpecifier:" on
// PSTableCell) so a loaded library can replace it; the list page sends it
// whenever it gives a cell a row and when a specifier is reloaded.
//
// What the owner changes goes to the specifier (Specifier::performSetter,
// which calls the page's setter): a flipped switch at once, a text when the
// field stops editing and when the return key is pressed. The return key
// then posts returnKeyPressedNotification in the process, with the cell as
// sender and { "identifier", "value" } as user info; the list page that
// shows the cell hears it as ListController::_returnKeyPressed().

#include "foundation/Value.h"
#include "prefs/CellKind.h"
#include "prefs/Forward.h"
#include "ui/TableViewCell.h"
#include "ui/TextFieldDelegate.h"

#include <memory>
#include <string>

namespace runtime {
class Class;
}

namespace prefs {

class TableCell : public ui::TableViewCell, public ui::TextFieldDelegate {
public:
    using RefreshSignature = void(Specifier&);
    static constexpr const char* refreshSelector = "refreshCellContentsWithSpecifier:";
    static constexpr const char* returnKeyPressedNotification
        = "PSTableCellReturnKeyPressedNotification";

    // Defines the replaceable refresh on the PSTableCell class object.
    static void defineMethods(runtime::Class& tableCellClass);
    // Cells of one kind share a reuse identifier: the kind's name.
    static std::string reuseIdentifierFor(CellKind kind);

    explicit TableCell(CellKind kind);
    ~TableCell() override;

    CellKind kind() const { return m_kind; }
    const std::shared_ptr<Specifier>& specifier() const { return m_specifier; }
    // The specifier whose row the cell shows; refresh to show it.
    void setSpecifier(std::shared_ptr<Specifier> specifier) { m_specifier = std::move(specifier); }
    // Shows the specifier: label, image, value and keyboard (see above).
    void refreshCellContentsWithSpecifier(Specifier& specifier);

    // The switch of a switch cell, the field of a text cell; null otherwise.
    std::shared_ptr<ui::Switch> control();
    std::shared_ptr<ui::TextField> textField();

    // What the cell holds: a switch's state, a field's text (null when the
    // field is empty); null for other kinds.
    foundation::Value value() const;
    // Shows the value. A specifier without a getter keeps its value itself,
    // so for one the value becomes the specifier's too and a reload shows it
    // again.
    void setValue(const foundation::Value& value);

    // A text cell passes the keyboard focus to and from its field.
    bool canBecomeFirstResponder() const override { return isTextCell(m_kind); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void layoutSubviews() override;
    // Adds the identifier of the specifier shown ("specifier").
    void dumpProperties(nlohmann::ordered_json& entry) const override;

    // The field's delegate.
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    // The framework's own refresh, which a replacement calls on.
    virtual void showSpecifier(Specifier& specifier);

private:
    void ownerChanged(const foundation::Value& value);

    CellKind m_kind;
    std::shared_ptr<Specifier> m_specifier;
    std::shared_ptr<ui::Switch> m_switch;
    std::shared_ptr<ui::TextField> m_field;
    bool m_showsIcon { false };
};

} // namespace prefs

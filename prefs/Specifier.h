#pragma once

// One row of a list page (or the group that starts a section): an
// identifier, a label, a cell kind, the keyboard settings of a text field,
// the names of the selectors that read, write and act on its value, the
// class of the page it leads to, and free properties ("default",
// "placeholder", "footerText", "icon", ...).
//
// A specifier reads and writes its value through its target, the list page
// that shows it: the page calls what it bound to the getter and setter names
// (ListController::bind). A specifier without a getter keeps its value
// itself, in the property "value".
//
// Specifiers are shared objects: a page hands out the same specifier it
// shows, and changing it (say its keyboard) and reloading it changes the row.

#include "foundation/Value.h"
#include "prefs/CellKind.h"
#include "prefs/Forward.h"
#include "runtime/Object.h"
#include "ui/TextField.h"

#include <memory>
#include <string>
#include <string_view>

namespace prefs {

class Specifier : public runtime::Object {
public:
    // Property keys the framework itself reads.
    static constexpr const char* valueKey = "value";
    static constexpr const char* defaultKey = "default";
    static constexpr const char* placeholderKey = "placeholder";
    static constexpr const char* footerTextKey = "footerText";
    // The device path of the row's image.
    static constexpr const char* iconKey = "icon";
    // For a link to a setup wrapper: the class of the wrapper's first page.
    static constexpr const char* paneKey = "pane";

    static std::shared_ptr<Specifier> create(
        std::string label, CellKind kind, std::string identifier = {});

    Specifier(std::string label, CellKind kind, std::string identifier = {});

    // The identifier given, or else the label, as on the phone.
    const std::string& identifier() const { return m_identifier.empty() ? m_label : m_identifier; }
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }
    const std::string& label() const { return m_label; }
    void setLabel(std::string label) { m_label = std::move(label); }
    CellKind cellKind() const { return m_kind; }

    // Selector names, empty when there is none.
    const std::string& getter() const { return m_getter; }
    void setGetter(std::string selector) { m_getter = std::move(selector); }
    const std::string& setter() const { return m_setter; }
    void setSetter(std::string selector) { m_setter = std::move(selector); }
    const std::string& action() const { return m_action; }
    void setAction(std::string selector) { m_action = std::move(selector); }

    // The class of the page a link opens (a page, or a setup wrapper).
    const std::string& detailControllerClass() const { return m_detail; }
    void setDetailControllerClass(std::string className) { m_detail = std::move(className); }

    // --- Properties ---
    // Null when absent.
    foundation::Value property(std::string_view key) const;
    void setProperty(std::string_view key, foundation::Value value);
    void removeProperty(std::string_view key);
    const foundation::Value& properties() const { return m_properties; }

    // --- Text fields ---
    ui::KeyboardType keyboardType() const { return m_keyboardType; }
    ui::AutocapitalizationType autoCapsType() const { return m_autoCaps; }
    ui::AutocorrectionType autoCorrectionType() const { return m_autoCorrection; }
    // Takes effect in the row's cell when the specifier is reloaded.
    void setKeyboardType(ui::KeyboardType keyboard, ui::AutocapitalizationType autoCaps,
        ui::AutocorrectionType autoCorrection);

    // --- Value ---
    // The page that binds the specifier's selectors (not owned).
    std::shared_ptr<ListController> target() const { return m_target.lock(); }
    void setTarget(std::weak_ptr<ListController> target) { m_target = std::move(target); }
    // The value shown: the target's getter's answer (the "default" property
    // when it answers null), or without a getter the specifier's own value.
    foundation::Value performGetter();
    // The owner changed the value: the target's setter, or without a setter
    // the specifier's own value.
    void performSetter(const foundation::Value& value);
    // The value the specifier keeps itself, else its "default" property.
    foundation::Value ownValue() const;

private:
    std::string m_identifier;
    std::string m_label;
    CellKind m_kind;
    std::string m_getter;
    std::string m_setter;
    std::string m_action;
    std::string m_detail;
    foundation::Value m_properties { foundation::Value::dict() };
    ui::KeyboardType m_keyboardType { ui::KeyboardType::Default };
    ui::AutocapitalizationType m_autoCaps { ui::AutocapitalizationType::Sentences };
    ui::AutocorrectionType m_autoCorrection { ui::AutocorrectionType::Default };
    std::weak_ptr<ListController> m_target;
};

} // namespace prefs

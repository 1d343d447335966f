#include "prefs/TableCell.h"

#include "device/Process.h"
#include "prefs/Classes.h"
#include "prefs/Specifier.h"
#include "runtime/Message.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TextField.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace prefs {

namespace {

constexpr double margin = 10;
constexpr double labelWidth = 100;
constexpr double fieldHeight = 22;

const char* classOfKind(CellKind kind)
{
    if (kind == CellKind::Switch)
        return "PSSwitchTableCell";
    if (isTextCell(kind))
        return "PSEditableTableCell";
    return "PSTableCell";
}

} // namespace

void TableCell::defineMethods(runtime::Class& tableCellClass)
{
    // A replacement already installed (by a library) stays in place.
    if (tableCellClass.ownMethod(refreshSelector) != nullptr)
        return;
    runtime::defineMethod<RefreshSignature>(
        tableCellClass, refreshSelector, [](runtime::Object& self, Specifier& specifier) {
            static_cast<TableCell&>(self).showSpecifier(specifier);
        });
}

std::string TableCell::reuseIdentifierFor(CellKind kind)
{
    return std::string(cellKindName(kind));
}

TableCell::TableCell(CellKind kind)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifierFor(kind))
    , m_kind(kind)
{
    setObjectClass(loadedClass(classOfKind(kind)));
}

TableCell::~TableCell() = default;

void TableCell::refreshCellContentsWithSpecifier(Specifier& specifier)
{
    runtime::send<RefreshSignature>(*this, refreshSelector, specifier);
}

std::shared_ptr<ui::Switch> TableCell::control()
{
    if (m_kind != CellKind::Switch)
        return nullptr;
    // Made on first use: a view can take subviews only once a shared_ptr owns it.
    if (!m_switch) {
        m_switch = ui::Switch::create(
            { 0, 0, ui::Switch::standardSize.width, ui::Switch::standardSize.height });
        std::weak_ptr<View> weakSelf = weak_from_this();
        m_switch->addAction(ui::ControlEvent::ValueChanged, [weakSelf] {
            auto self = std::static_pointer_cast<TableCell>(weakSelf.lock());
            if (self && self->m_switch)
                self->ownerChanged(foundation::Value(self->m_switch->isOn()));
        });
        setAccessoryView(m_switch);
    }
    return m_switch;
}

std::shared_ptr<ui::TextField> TableCell::textField()
{
    if (!isTextCell(m_kind))
        return nullptr;
    if (!m_field) {
        m_field = ui::TextField::create();
        m_field->setDelegate(std::static_pointer_cast<TableCell>(shared_from_this()));
        contentView()->addSubview(m_field);
        setNeedsLayout();
    }
    return m_field;
}

foundation::Value TableCell::value() const
{
    if (m_switch)
        return m_switch->isOn();
    if (m_field && !m_field->text().empty())
        return m_field->text();
    return {};
}

void TableCell::setValue(const foundation::Value& value)
{
    if (auto toggle = control())
        toggle->setOn(value.boolValue());
    else if (auto field = textField())
        field->setText(value.isNull() ? std::string() : value.description());
    else
        return;
    if (m_specifier && m_specifier->getter().empty())
        m_specifier->setProperty(Specifier::valueKey, value);
}

void TableCell::showSpecifier(Specifier& specifier)
{
    textLabel()->setText(specifier.label());
    // A reused cell drops the image of its former row.
    auto icon = specifier.property(Specifier::iconKey).asString();
    if (icon || m_showsIcon)
        imageView()->setImage(icon ? ui::Image::withContentsOfFile(*icon) : nullptr);
    m_showsIcon = icon.has_value();

    switch (m_kind) {
    case CellKind::Switch:
        setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        control()->setOn(specifier.performGetter().boolValue());
        break;
    case CellKind::EditText:
    case CellKind::SecureEditText: {
        setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto field = textField();
        field->setSecureTextEntry(m_kind == CellKind::SecureEditText);
        field->setPlaceholder(
            specifier.property(Specifier::placeholderKey).asString().value_or(""));
        field->setKeyboardType(specifier.keyboardType());
        field->setAutocapitalizationType(specifier.autoCapsType());
        field->setAutocorrectionType(specifier.autoCorrectionType());
        auto value = specifier.performGetter();
        field->setText(value.isNull() ? std::string() : value.description());
        break;
    }
    case CellKind::Link:
        setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
        setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        break;
    case CellKind::Button:
        setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
        setAccessoryType(ui::TableViewCellAccessoryType::None);
        break;
    case CellKind::StaticText:
    case CellKind::Group:
        setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        break;
    }
    setNeedsLayout();
    setNeedsDisplay();
}

bool TableCell::becomeFirstResponder()
{
    auto field = textField();
    return field && field->becomeFirstResponder();
}

bool TableCell::resignFirstResponder()
{
    return m_field && m_field->resignFirstResponder();
}

void TableCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    if (!m_field)
        return;
    gfx::Rect content = contentView()->bounds();
    auto label = textLabel();
    double x = label->frame().minX();
    if (!label->text().empty()) {
        gfx::Rect frame = label->frame();
        label->setFrame(
            { frame.minX(), frame.minY(), std::min(labelWidth, frame.width()), frame.height() });
        x = label->frame().maxX() + margin;
    }
    m_field->setFrame({ x, (content.height() - fieldHeight) / 2,
        std::max(0.0, content.width() - x - margin), fieldHeight });
}

void TableCell::dumpProperties(nlohmann::ordered_json& entry) const
{
    ui::TableViewCell::dumpProperties(entry);
    if (m_specifier)
        entry["specifier"] = m_specifier->identifier();
}

void TableCell::ownerChanged(const foundation::Value& value)
{
    if (!m_specifier)
        return;
    auto self = shared_from_this();
    auto specifier = m_specifier;
    specifier->performSetter(value);
}

void TableCell::textFieldDidEndEditing(ui::TextField& field)
{
    ownerChanged(field.text());
}

bool TableCell::textFieldShouldReturn(ui::TextField& field)
{
    auto self = shared_from_this();
    ownerChanged(field.text());
    auto userInfo = foundation::Value::dict({ { "value", field.text() } });
    if (m_specifier)
        userInfo.set("identifier", m_specifier->identifier());
    device::Process::current().notificationCenter().post(
        returnKeyPressedNotification, static_cast<const void*>(this), std::move(userInfo));
    return true;
}

} // namespace prefs

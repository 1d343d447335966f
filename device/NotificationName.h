#pragma once

// The name of a notification, in-process or Darwin: a text compared exactly, byte for byte.
// Both centres take their names as this type, their records of deliveries and posts carry it,
// and the names shared with other components are constants of it (contracts/Notifications.h).
//
// A name is made implicitly from a string literal, a string_view or a string, and reads as a
// string_view or a string, so call sites write a name as text or as a constant alike:
//
//     center.post("KestrumKillAlerts");
//     center.post(kestrum::darwin::updateAllSettings);
//     std::string text = notification.name;

#include <string>
#include <string_view>
#include <utility>

namespace device {

class NotificationName {
public:
    NotificationName(const char* text)
        : m_text(text)
    {
    }
    NotificationName(std::string_view text)
        : m_text(text)
    {
    }
    NotificationName(std::string text)
        : m_text(std::move(text))
    {
    }

    const std::string& text() const { return m_text; }
    operator std::string_view() const { return m_text; }
    operator const std::string&() const { return m_text; }

    // One comparison for every spelling of the other side (a name, a literal, a string or a
    // string_view); a second overload would make `name == "literal"` ambiguous.
    friend bool operator==(const NotificationName& name, std::string_view text)
    {
        return name.m_text == text;
    }

private:
    std::string m_text;
};

} // namespace device

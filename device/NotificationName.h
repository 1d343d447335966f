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

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

namespace device {

class NotificationName;

// What a name compares with as text: anything that reads as a string_view but is not a name.
template <typename Text>
concept NameSpelling
    = std::convertible_to<const Text&, std::string_view> && !std::same_as<Text, NotificationName>;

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

    friend bool operator==(const NotificationName& a, const NotificationName& b)
    {
        return a.m_text == b.m_text;
    }
    // Any other spelling of the other side (a literal, a string or a string_view) is compared
    // as text, without making a name of it first; a template, so that it matches those exactly
    // and `name == "literal"` never has two equally good candidates.
    template <NameSpelling Text>
    friend bool operator==(const NotificationName& name, const Text& text)
    {
        return name.m_text == std::string_view(text);
    }

private:
    std::string m_text;
};

} // namespace device

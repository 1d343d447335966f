#pragma once

// The locker's reading of one settings record: which applications and folders
// are locked and with which password, which are hidden from the home screen,
// and the owner's switches the locker follows. A plain value: the locker makes
// a new one each time it reads the record, and every question is answered from
// that reading alone.

#include "foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace outside {

class SpringBoardLockerRules {
public:
    // Nothing locked, nothing hidden, every switch off.
    SpringBoardLockerRules() = default;
    explicit SpringBoardLockerRules(foundation::Dictionary record);

    // What guards one item: the first lock entry naming it (an application's bundle identifier or
    // a folder's name), or for an application without an entry of its own, the entry of the
    // folder that holds it.
    struct Lock {
        // The identifier whose entry applies: the item itself or its folder.
        std::string owner;
        // The one text that opens it. An entry without a text password of its own asks for the
        // main password; nothing opens it when no main password is stored either.
        std::optional<std::string> password;
    };
    // folder: the name of the home-screen folder holding the application, empty when none does.
    std::optional<Lock> lockFor(std::string_view identifier, std::string_view folder = {}) const;
    bool isLocked(std::string_view identifier) const { return lockFor(identifier).has_value(); }
    // True only for the exact password of the item's own entry (or of its entry's main password
    // fallback): a custom password opens its own group and nothing else, and the main password
    // does not open an item of another group.
    bool opens(std::string_view identifier, std::string_view typed) const;

    // Hidden applications are named by bundle identifier, a hidden folder (the Newsstand folder)
    // by its name.
    bool isHiddenApplication(std::string_view bundleIdentifier) const;
    bool isHiddenFolder(std::string_view folderName) const;

    bool fastLock() const;
    bool delayLock() const;
    bool showNumbers() const;
    // The shared delay flag: set after a correct password while the delay is on.
    bool delayFlag() const;

    // The hidden application the owner asked to start, as text; nothing when the key is missing.
    std::optional<std::string> launchThenDeleteAppID() const;

    // The items the latest lock change locked (TempAppCheck while TempUnlock is off); empty
    // after an unlock.
    std::vector<std::string> justLocked() const;

    const foundation::Dictionary& record() const { return m_record; }

private:
    std::optional<std::string> passwordOf(const foundation::Value& entry) const;
    bool flag(std::string_view key) const;
    const foundation::Array* array(std::string_view key) const;

    foundation::Dictionary m_record;
};

} // namespace outside

#pragma once

// The companion's application list file (kestrum::paths::applicationListFile) as the pane
// reads it: whether it exists, and the records of its ApplicationData. The earlier editions have
// no companion: the locker gathers ApplicationData into the settings record itself, so there the
// list is the settings record's ApplicationData (the record always counting as there).
//
// A file that exists but cannot be read, is not a property list or whose root is not a
// dictionary reads as an existing file without records, as the phone's dictionary reading
// answers nothing for it; so does an ApplicationData that is not an array.

#include "foundation/Value.h"

namespace kestrum {

class ApplicationListFile {
public:
    // Reads the list of the current process's edition through its device.
    static ApplicationListFile read();
    // A file that is not there.
    static ApplicationListFile missing() { return ApplicationListFile(false, {}); }
    // A file that exists with these contents (its root, as read).
    static ApplicationListFile withContents(foundation::Value root)
    {
        return ApplicationListFile(true, std::move(root));
    }

    bool exists() const { return m_exists; }
    // The ApplicationData array as stored (its elements unchecked); null when the file is
    // missing or holds none.
    const foundation::Array* applicationData() const;

private:
    ApplicationListFile(bool exists, foundation::Value root)
        : m_exists(exists)
        , m_root(std::move(root))
    {
    }

    bool m_exists { false };
    foundation::Value m_root;
};

} // namespace kestrum

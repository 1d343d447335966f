#pragma once

// The home screen's icon model: the installed applications and the folders as the home screen
// shows them, read from the device (the installation list and the icon state). One per home
// screen process.
//
// "isIconVisible:" (bool(const std::string&), an application's bundle identifier or a
// folder's name) is sent through the runtime for every icon each time the home screen lays
// out, so a library loaded into the home screen can hide icons by replacing it; it answers
// true unless replaced.

#include "apps/HomeScreenItem.h"
#include "apps/HomeScreenLayout.h"
#include "apps/InstalledApplications.h"
#include "runtime/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace device {
class Process;
}

namespace apps {

class SBIcon;

class SBIconModel : public runtime::Object {
public:
    // "applicationIconForDisplayIdentifier:": the icon of an installed application, null for
    // anything else; in the types of the lower layers, so a library can send it.
    using IconSignature = std::shared_ptr<runtime::Object>(const std::string&);

    explicit SBIconModel(device::Process& process);

    // The model of the current process, which must be the home screen's
    // (std::logic_error otherwise).
    static SBIconModel& shared();

    bool isIconVisible(const std::string& identifier);
    // Through the runtime.
    std::shared_ptr<SBIcon> applicationIconForDisplayIdentifier(const std::string& identifier);

    // Every application and folder of the home screen, shown or not, in home-screen order:
    // page by page and place by place, each folder followed by its members, then the dock.
    std::vector<HomeScreenItem> items() const;

    // Reads the installed applications and the icon state from the device again. A file that
    // cannot be read keeps what was read before and is logged.
    void reload();

    const HomeScreenLayout& layout() const { return m_layout; }
    const InstalledApplications& applications() const { return m_applications; }
    // The item of an application (bundle identifier) or folder (name); Kind tells which.
    std::optional<HomeScreenItem> item(std::string_view identifier) const;

    // Device path of a folder's icon picture, drawn by the home screen when it lays out.
    static std::string folderIconPath(std::string_view folderName);

    // Defines the class's replaceable methods on its class object.
    static void defineMethods(runtime::Class&);

private:
    // The installed application when this device can show it (one needing a telephone shows
    // on an iPhone only); null otherwise.
    const InstalledApplication* present(std::string_view bundleIdentifier) const;
    HomeScreenItem applicationItem(
        const std::string& bundleIdentifier, std::string folder, int page) const;
    HomeScreenItem folderItem(const HomeScreenLayout::Folder&, int page) const;

    device::Process& m_process;
    InstalledApplications m_applications;
    HomeScreenLayout m_layout;
};

} // namespace apps

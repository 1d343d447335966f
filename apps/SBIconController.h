#pragma once

// The home screen's icon controller: lays the icons out from the icon model (asking
// "isIconVisible:" for every one), opens and closes folders, and keeps the home screen's view
// up to date. One per home screen process.
//
// Sent through the runtime so libraries loaded into the home screen can replace them:
//   "relayout"     void()                           reads the model again and lays out;
//   "openFolder:"  void(const std::string& name)    opens the folder (a tap on it comes here).

#include "apps/ShownIcons.h"
#include "runtime/Forward.h"
#include "runtime/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace device {
class Process;
}

namespace apps {

class HomeScreenView;
class SBIconModel;

class SBIconController : public runtime::Object {
public:
    explicit SBIconController(device::Process& process);
    ~SBIconController() override;

    // The controller of the current process, which must be the home screen's
    // (std::logic_error otherwise).
    static SBIconController& shared();

    void relayout();
    void openFolder(const std::string& folderName);
    // Closes the open folder, if any (a tap outside it, the home button, a launch).
    void closeFolder();

    // What the last layout shows, and the folder open now (empty: none).
    const ShownIcons& shownIcons() const { return m_shown; }
    const std::string& openFolderName() const { return m_openFolder; }

    // The view the controller keeps up to date; it does not own it (its window does).
    void setView(std::weak_ptr<HomeScreenView> view);
    std::shared_ptr<HomeScreenView> view() const { return m_view.lock(); }

    // Defines the class's replaceable methods on its class object.
    static void defineMethods(runtime::Class&);

private:
    // The implementations in place until a library replaces them.
    void layOut();
    void showFolder(const std::string& folderName);
    // Whether the folder of that name is shown on a page.
    bool shownFolder(std::string_view name) const;
    void updateView();
    // Paints every folder's icon from its members' pictures, where the model says it lies.
    void writeFolderIcons(SBIconModel& model);

    ShownIcons m_shown;
    std::string m_openFolder;
    std::weak_ptr<HomeScreenView> m_view;
};

} // namespace apps

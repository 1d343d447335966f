/*
 * Turns the icon model's list into what the home screen's view shows, and remembers which folder
 * is open. The public relayout and openFolder send runtime messages; the bodies registered for
 * them work on m_shown and m_openFolder, and each change ends in updateView, which hands both to
 * the view. A layout runs in a fixed order: reload the model, paint the folder icons, sort the
 * visible items, then drop an open folder that is gone.
 */
#include "apps/SBIconController.h"

#include "apps/HomeScreenArtwork.h"
#include "apps/HomeScreenView.h"
#include "apps/SBIconModel.h"
#include "apps/SpringBoardClasses.h"
#include "device/Device.h"
#include "device/Process.h"
#include "gfx/Image.h"
#include "runtime/Message.h"

namespace apps {

SBIconController::SBIconController(device::Process&)
    : runtime::Object(springBoardClass("SBIconController"))
{
}

SBIconController::~SBIconController() = default;

SBIconController& SBIconController::shared()
{
    return homeScreenObject<SBIconController>("the icon controller");
}

// The bodies call layOut and showFolder, not relayout and openFolder, which would send the same
// message again without end.
void SBIconController::defineMethods(runtime::Class& cls)
{
    runtime::defineMethod<void()>(cls, "relayout",
        [](runtime::Object& self) { static_cast<SBIconController&>(self).layOut(); });
    runtime::defineMethod<void(const std::string&)>(
        cls, "openFolder:", [](runtime::Object& self, const std::string& name) {
            static_cast<SBIconController&>(self).showFolder(name);
        });
}

void SBIconController::relayout()
{
    runtime::send<void()>(*this, "relayout");
}

void SBIconController::openFolder(const std::string& folderName)
{
    runtime::send<void(const std::string&)>(*this, "openFolder:", folderName);
}

void SBIconController::closeFolder()
{
    if (m_openFolder.empty())
        return;
    m_openFolder.clear();
    updateView();
}

void SBIconController::setView(std::weak_ptr<HomeScreenView> view)
{
    m_view = std::move(view);
    updateView();
}

void SBIconController::layOut()
{
    SBIconModel& model = SBIconModel::shared();
    model.reload();
    writeFolderIcons(model);

    // A page keeps its place even when every icon on it is hidden, as the owner arranged it.
    ShownIcons shown;
    // With three pages and every icon of the second hidden, pages[1] stays empty and the third
    // keeps index 2. The resize also keeps item.page in range below.
    shown.pages.resize(model.layout().pages.size());
    for (HomeScreenItem& item : model.items()) {
        if (!model.isIconVisible(item.identifier))
            continue;
        // The dock test must come before the page branch: a dock item carries page -1, which is no
        // index into pages.
        if (!item.folder.empty())
            shown.folderMembers[item.folder].push_back(std::move(item));
        else if (item.isInDock())
            shown.dock.push_back(std::move(item));
        else
            shown.pages[static_cast<std::size_t>(item.page)].push_back(std::move(item));
    }
    // Replaced before the check below, since shownFolder searches m_shown.
    m_shown = std::move(shown);
    // A folder that is no longer shown cannot stay open.
    if (!m_openFolder.empty() && !shownFolder(m_openFolder))
        m_openFolder.clear();
    updateView();
}

void SBIconController::writeFolderIcons(SBIconModel& model)
{
    device::Device& device = device::Process::current().device();
    device::FileSystem& fileSystem = device.fileSystem();
    for (const HomeScreenItem& item : model.items()) {
        if (!item.isFolder())
            continue;
        // A hidden application's picture leaves its folder's icon along with its own icon.
        std::vector<gfx::Image> members;
        for (const std::string& member : item.members) {
            if (!model.isIconVisible(member))
                continue;
            // A member without an item, a host path or a readable PNG is left out, and the icon is
            // painted from the rest.
            auto application = model.item(member);
            auto host = application ? fileSystem.hostPath(application->iconPath) : std::nullopt;
            if (auto picture = host ? gfx::Image::loadPng(*host) : std::nullopt)
                members.push_back(*picture);
        }
        // Cuts the file name off: "/a/b.png" gives "/a".
        std::string folder = item.iconPath.substr(0, item.iconPath.rfind('/'));
        fileSystem.createDirectories(folder);
        auto png = HomeScreenArtwork::folderIcon(members).pngBytes();
        if (!png || !fileSystem.writeFileAtomically(item.iconPath, *png))
            device.log("SpringBoard: cannot write " + item.iconPath);
    }
}

bool SBIconController::shownFolder(std::string_view name) const
{
    for (const auto& icons : m_shown.pages) {
        for (const auto& icon : icons) {
            if (icon.isFolder() && icon.name == name)
                return true;
        }
    }
    return false;
}

// An unknown or hidden folder name changes nothing, so a folder already open stays open.
void SBIconController::showFolder(const std::string& folderName)
{
    if (!shownFolder(folderName))
        return;
    m_openFolder = folderName;
    updateView();
}

// Does nothing once the view is gone; setView shows the kept state to the next one.
void SBIconController::updateView()
{
    if (auto view = m_view.lock())
        view->show(m_shown, m_openFolder);
}

} // namespace apps

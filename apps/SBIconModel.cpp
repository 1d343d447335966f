/*
 * Joins two device records, the installed applications and the icon state, into one flat list of
 * home screen items. reload fills both members, and items builds the list from them afresh on each
 * call, with present filtering out applications that are not installed or that the device cannot
 * show. item searches that list, and the icon message wraps its answer in an SBIcon. Hidden icons
 * stay in the list; callers ask isIconVisible themselves.
 */
#include "apps/SBIconModel.h"

#include "apps/SBIcon.h"
#include "apps/SpringBoardClasses.h"
#include "device/Device.h"
#include "device/Process.h"
#include "runtime/Message.h"

namespace apps {

namespace {

// The folder name made safe as one file name: separators and a leading dot would reach
// outside the folder of pictures.
std::string fileNameFor(std::string_view name)
{
    // "a/b" becomes "a_b", ".x" becomes "_.x" and an empty name becomes "_".
    std::string result(name);
    for (char& c : result) {
        if (c == '/' || c == '\\')
            c = '_';
    }
    if (result.empty() || result.front() == '.')
        result.insert(result.begin(), '_');
    return result;
}

} // namespace

SBIconModel::SBIconModel(device::Process& process)
    : runtime::Object(springBoardClass("SBIconModel"))
    , m_process(process)
{
    reload();
}

SBIconModel& SBIconModel::shared()
{
    return homeScreenObject<SBIconModel>("the icon model");
}

void SBIconModel::defineMethods(runtime::Class& cls)
{
    runtime::defineMethod<bool(const std::string&)>(
        cls, "isIconVisible:", [](runtime::Object&, const std::string&) { return true; });
    runtime::defineMethod<IconSignature>(cls, "applicationIconForDisplayIdentifier:",
        [](runtime::Object& self,
            const std::string& identifier) -> std::shared_ptr<runtime::Object> {
            auto item = static_cast<SBIconModel&>(self).item(identifier);
            // Folders are items too, but this message answers for applications alone.
            if (!item || item->isFolder())
                return nullptr;
            return SBIcon::create(std::move(*item));
        });
}

std::shared_ptr<SBIcon> SBIconModel::applicationIconForDisplayIdentifier(
    const std::string& identifier)
{
    // The cast is unchecked, so a replacement must answer an SBIcon or null.
    return std::static_pointer_cast<SBIcon>(
        runtime::send<IconSignature>(*this, "applicationIconForDisplayIdentifier:", identifier));
}

bool SBIconModel::isIconVisible(const std::string& identifier)
{
    return runtime::send<bool(const std::string&)>(*this, "isIconVisible:", identifier);
}

void SBIconModel::reload()
{
    device::Device& device = m_process.device();
    // The two reads stand alone: if only one succeeds, the layout may name applications missing
    // from the list, which present then filters out.
    if (auto applications = InstalledApplications::read(device.fileSystem()))
        m_applications = std::move(*applications);
    else
        device.log("SpringBoard: " + applications.error().message);
    if (auto layout = HomeScreenLayout::read(device.fileSystem()))
        m_layout = std::move(*layout);
    else
        device.log("SpringBoard: " + layout.error().message);
}

const InstalledApplication* SBIconModel::present(std::string_view bundleIdentifier) const
{
    const InstalledApplication* application = m_applications.find(bundleIdentifier);
    if (!application)
        return nullptr;
    // The only capability a model can lack here: the telephone of an iPhone.
    for (const std::string& capability : application->requiredCapabilities) {
        if (capability == "telephony" && m_process.device().config().model != "iPhone")
            return nullptr;
    }
    return application;
}

std::string SBIconModel::folderIconPath(std::string_view folderName)
{
    return "/var/mobile/Library/SpringBoard/FolderIcons/" + fileNameFor(folderName) + ".png";
}

HomeScreenItem SBIconModel::applicationItem(
    const std::string& bundleIdentifier, std::string folder, int page) const
{
    // The result of find is not checked here: call this only for an identifier that present has
    // accepted.
    const InstalledApplication* application = m_applications.find(bundleIdentifier);
    return { HomeScreenItem::Kind::Application, application->name, bundleIdentifier,
        application->iconPath(), std::move(folder), page, {} };
}

HomeScreenItem SBIconModel::folderItem(const HomeScreenLayout::Folder& folder, int page) const
{
    // The name doubles as the identifier, so it is what "isIconVisible:" is asked about. A folder
    // stays an item even with no members left.
    HomeScreenItem item { HomeScreenItem::Kind::Folder, folder.name, folder.name,
        folderIconPath(folder.name), {}, page, {} };
    for (const std::string& member : folder.members) {
        if (present(member))
            item.members.push_back(member);
    }
    return item;
}

std::vector<HomeScreenItem> SBIconModel::items() const
{
    // Page 0 holding A and a folder G of B and C, with D in the dock, gives A, G, B, C, D; B and C
    // carry folder G and page 0, D carries page -1.
    std::vector<HomeScreenItem> result;
    for (std::size_t index = 0; index < m_layout.pages.size(); ++index) {
        const int page = static_cast<int>(index);
        for (const HomeScreenLayout::Slot& slot : m_layout.pages[index]) {
            if (const auto* identifier = std::get_if<std::string>(&slot)) {
                if (present(*identifier))
                    result.push_back(applicationItem(*identifier, {}, page));
                continue;
            }
            const auto& folder = std::get<HomeScreenLayout::Folder>(slot);
            result.push_back(folderItem(folder, page));
            // Copied because push_back may move the storage of result, and back() changes with
            // each member added.
            const std::vector<std::string> members = result.back().members;
            for (const std::string& member : members)
                result.push_back(applicationItem(member, folder.name, page));
        }
    }
    for (const std::string& identifier : m_layout.dock) {
        if (present(identifier))
            result.push_back(applicationItem(identifier, {}, -1));
    }
    return result;
}

std::optional<HomeScreenItem> SBIconModel::item(std::string_view identifier) const
{
    // Each call builds the whole list, so the match can be moved out of it; the first match wins.
    for (HomeScreenItem& item : items()) {
        if (item.identifier == identifier)
            return std::move(item);
    }
    return std::nullopt;
}

} // namespace apps

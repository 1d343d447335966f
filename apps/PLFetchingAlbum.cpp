/*
 * Fills an album's list of picture paths from the Camera Roll through a runtime message rather
 * than a direct call.
 */
#include "apps/PLFetchingAlbum.h"

#include "apps/PhotoLibraryClasses.h"
#include "device/Device.h"
#include "device/Process.h"
#include "runtime/Message.h"
#include "ui/CameraRoll.h"

namespace apps {

void PLFetchingAlbum::defineMethods(runtime::Class& cls)
{
    // The whole list is replaced, so fetching again never duplicates pictures.
    runtime::defineMethod<void()>(cls, "setupFetchRequest", [](runtime::Object& self) {
        static_cast<PLFetchingAlbum&>(self).m_photoPaths
            = ui::CameraRoll::photoPaths(device::Process::current().device().fileSystem());
    });
}

std::shared_ptr<PLFetchingAlbum> PLFetchingAlbum::create()
{
    return std::make_shared<PLFetchingAlbum>();
}

PLFetchingAlbum::PLFetchingAlbum()
    : runtime::Object(albumClass("PLFetchingAlbum"))
{
}

void PLFetchingAlbum::setupFetchRequest()
{
    // Sending instead of calling lets a method replaced on the class take effect here.
    runtime::send<void()>(*this, "setupFetchRequest");
}

} // namespace apps

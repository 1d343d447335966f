#include "ui/Image.h"

#include "device/Device.h"
#include "device/FileSystem.h"
#include "device/Process.h"
#include "ui/Classes.h"

namespace ui {

std::shared_ptr<Image> Image::withContentsOfFile(const std::string& devicePath)
{
    auto hostPath = device::Process::current().device().fileSystem().hostPath(devicePath);
    if (!hostPath)
        return nullptr;
    auto bitmap = gfx::Image::loadPng(*hostPath);
    if (!bitmap)
        return nullptr;
    return std::make_shared<Image>(std::move(*bitmap), devicePath);
}

std::shared_ptr<Image> Image::withBitmap(gfx::Image bitmap, std::string name)
{
    return std::make_shared<Image>(std::move(bitmap), std::move(name));
}

Image::Image(gfx::Image bitmap, std::string path)
    : runtime::Object(uiClass("UIImage"))
    , m_bitmap(std::move(bitmap))
    , m_path(std::move(path))
{
}

} // namespace ui

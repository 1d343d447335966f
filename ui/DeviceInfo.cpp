#include "ui/DeviceInfo.h"

#include "device/Device.h"
#include "device/Process.h"
#include "ui/Classes.h"

namespace ui {

std::shared_ptr<DeviceInfo> DeviceInfo::currentDevice()
{
    const auto& config = device::Process::current().device().config();
    return std::make_shared<DeviceInfo>(config.model, config.systemVersion, config.deviceName);
}

gfx::Rect DeviceInfo::screenBounds()
{
    const auto& config = device::Process::current().device().config();
    return { 0, 0, static_cast<double>(config.screenWidth),
        static_cast<double>(config.screenHeight) };
}

DeviceInfo::DeviceInfo(std::string model, std::string systemVersion, std::string name)
    : runtime::Object(uiClass("UIDevice"))
    , m_model(std::move(model))
    , m_systemVersion(std::move(systemVersion))
    , m_name(std::move(name))
{
}

} // namespace ui

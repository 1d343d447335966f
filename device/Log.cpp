#include "device/Log.h"

#include "device/Device.h"
#include "device/Process.h"
#include "foundation/Format.h"

namespace device {

void log(std::string_view format, const std::vector<foundation::Value>& args)
{
    Process::current().device().log(foundation::formatObjC(format, args));
}

} // namespace device

#pragma once

// The log as the product writes it: a "%@"-style format with its arguments,
// formatted as the phone formats log lines and kept by the device of
// Process::current() (echoed to stderr when the device is asked to).

#include "foundation/Value.h"

#include <string_view>
#include <vector>

namespace device {

void log(std::string_view format, const std::vector<foundation::Value>& args = {});

} // namespace device

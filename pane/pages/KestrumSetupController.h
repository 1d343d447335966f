#pragma once

// The modal wrapper of the first-time setup form. The row that opens it names
// this class as its detail class and "KestrumCustomSetupController" as its
// "pane", the form page the wrapper carries.
//
// A SetupWrapper: the page closes it itself (after a successful save, or on "Cancel").

#include "pane/pages/SetupWrapper.h"

namespace kestrum {

using KestrumSetupController = SetupWrapper<"KestrumSetupController">;

} // namespace kestrum

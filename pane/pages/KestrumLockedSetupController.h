#pragma once

// The modal wrapper of the locked applications page. The home list's "Locked Applications"
// row names this class as its detail class and "KestrumCustomLockedSetupController" as its
// "pane", the page the wrapper carries.
//
// A SetupWrapper: the page closes it itself ("Done", the last row unlocked, Unlock All, the
// nothing-locked prompt).

#include "pane/pages/SetupWrapper.h"

namespace kestrum {

using KestrumLockedSetupController = SetupWrapper<"KestrumLockedSetupController">;

} // namespace kestrum

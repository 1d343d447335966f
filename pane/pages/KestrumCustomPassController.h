#pragma once

// The modal wrapper of the custom passwords page. The home list's "Custom Passwords" row names
// this class as its detail class and "KestrumPasswordCustom" as its "pane", the page the
// wrapper carries.
//
// A SetupWrapper: the page closes it itself ("Close", the end of a save, a refusal at the identity
// prompt).

#include "pane/pages/SetupWrapper.h"

namespace kestrum {

using KestrumCustomPassController = SetupWrapper<"KestrumCustomPassController">;

} // namespace kestrum

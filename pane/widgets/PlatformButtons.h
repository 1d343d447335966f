#pragma once

// The navigation-bar button method of the platform's page class on some systems. A page whose
// class answers to it has its buttons put in the bar for it, so the pane's pages add their own
// only where the method is missing (the system the pane is built for has none).

namespace kestrum {

inline constexpr char platformButtonsSelector[] = "showLeftButton:withStyle:rightButton:withStyle:";

} // namespace kestrum

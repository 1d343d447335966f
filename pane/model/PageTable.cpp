/*
 * Holds the page classes in a constant table and hands it out whole or one line by name. The
 * helpers pushed() and inWrapper() set a line's closing and its wrapper together, so the two
 * agree. Callers get views into the table, which stay valid for the life of the process.
 */
#include "pane/model/PageTable.h"

#include <algorithm>

namespace kestrum {

namespace {

constexpr bool relayedProgress = true;

constexpr PageTable::Line pushed(const char* page, bool relayed = false)
{
    return { page, PageTable::Closing::Popped, nullptr, relayed };
}

constexpr PageTable::Line inWrapper(const char* page, const char* wrapper)
{
    return { page, PageTable::Closing::WrapperDismissed, wrapper, false };
}

// The place of a line matters: whoever walks lines() closes pages in this order.
constexpr PageTable::Line pageLines[] = {
    pushed("KestrumSettingsController"),
    pushed("PasswordSettingsView"),
    inWrapper("KestrumCustomLockedSetupController", "KestrumLockedSetupController"),
    pushed("KestrumAllAppsController", relayedProgress),
    inWrapper("KestrumCustomSetupController", "KestrumSetupController"),
    pushed("KestrumHideAppsController", relayedProgress),
    pushed("KestrumShowAndLaunchHiddenApps"),
    pushed("KestrumProSettingsAppDelegate"),
    inWrapper("KestrumPasswordCustom", "KestrumCustomPassController"),
};

} // namespace

std::span<const PageTable::Line> PageTable::lines()
{
    return pageLines;
}

const PageTable::Line* PageTable::line(std::string_view pageClass)
{
    // Comparing with a string_view compares the text, not the pointer, so the name may come from
    // any buffer.
    auto found = std::find_if(std::begin(pageLines), std::end(pageLines),
        [&](const Line& line) { return line.page == pageClass; });
    return found == std::end(pageLines) ? nullptr : found;
}

} // namespace kestrum

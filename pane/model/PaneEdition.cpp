/*
 * Keeps the loaded edition in storage local to the process and builds a bundle's name and folder
 * from an edition. setCurrent() has to run before pages ask, since current() answers the default
 * until then.
 */
#include "pane/model/PaneEdition.h"

#include "device/Process.h"

namespace kestrum {

namespace {

// The edition a process loaded, kept with the process.
struct LoadedEdition {
    PaneEdition::Kind kind { PaneEdition::Kind::iOS6 };
};

} // namespace

PaneEdition::Kind PaneEdition::current()
{
    return device::Process::current().local<LoadedEdition>().kind;
}

void PaneEdition::setCurrent(Kind kind)
{
    device::Process::current().local<LoadedEdition>().kind = kind;
}

const char* PaneEdition::bundleName(Kind kind)
{
    switch (kind) {
    case Kind::iOS4:
        return "KestrumProSettings4";
    case Kind::iOS5:
        return "KestrumProSettings5";
    case Kind::iOS6:
        // Leaves the switch for the shared return below, which also answers for a value outside
        // the listed kinds.
        break;
    }
    return "KestrumProSettings6";
}

std::string PaneEdition::bundleFolder(Kind kind)
{
    return std::string("/System/Library/PreferenceBundles/") + bundleName(kind) + ".bundle";
}

} // namespace kestrum

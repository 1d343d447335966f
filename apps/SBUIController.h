#pragma once

// The home screen's interface controller: brings applications to the front. One per home
// screen process.
//
// "activateApplication:" (void(const std::string& bundleIdentifier)) is sent through the
// runtime, and every way an application comes forward from the home screen goes through it:
// a tap on its icon (grid, dock, open folder), a tap in the app switcher, and a start asked
// by another component. A library loaded into the home screen can put itself in that road by
// replacing it.

#include "runtime/Forward.h"
#include "runtime/Object.h"

#include <string>

namespace device {
class Process;
}

namespace apps {

class SBUIController : public runtime::Object {
public:
    explicit SBUIController(device::Process& process);

    // The controller of the current process, which must be the home screen's
    // (std::logic_error otherwise).
    static SBUIController& shared();

    void activateApplication(const std::string& bundleIdentifier);

    // Defines the class's replaceable methods on its class object.
    static void defineMethods(runtime::Class&);

private:
    // Launches the application when it is not running, brings it to the front and makes it
    // active; an identifier that is not installed or registered does nothing.
    void bringForward(const std::string& bundleIdentifier);

    device::Process& m_process;
};

} // namespace apps

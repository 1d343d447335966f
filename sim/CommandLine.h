#pragma once

// kestrum-sim: runs the device.
//
//   kestrum-sim run SCRIPT [--root DIR] [--shots DIR] [--passphrase P]
//       plays a scenario script; exit 0 when every step passed, 1 at the first failed step,
//       2 on a script error (or when the script or device cannot be opened)
//   kestrum-sim demo [NAME] [--list] [--shots DIR] [--scale N] [--passphrase P]
//       plays the tour (or its chapter NAME) on a fresh device and writes a picture of every
//       step; --list lists the chapters
//   kestrum-sim dump [--root DIR] [--passphrase P]
//       launches Settings and prints the screen dump (JSON)
//   kestrum-sim steps
//       lists the steps of the scenario language with a help line each
//   kestrum-sim serve [--root DIR] [--port N] [--host ADDRESS] [--passphrase P]
//       serves the live phone as a web page until Ctrl-C (see ServeCommand)
//   kestrum-sim guard-report [--root DIR] [--json] [--shots DIR] [--passphrase P]
//       takes every way to photos, the camera and mail on copies of the device and reports who
//       asked for the password; exit 1 when a way to something locked does not ask (see
//       GuardReportCommand)
//
// Without --root the device lives in a fresh temporary folder, removed at exit; a --root
// folder is reused as it is (made, and prepared as a new phone, when missing). The device log
// is echoed to standard error.

#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

class CommandLine {
public:
    // Runs one command line (without the program name) and answers the exit status.
    static int run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
};

} // namespace sim

#pragma once

// `kestrum-sim serve`: the live phone as a web page. Opens the phone as `run` does, listens on
// the host and port (127.0.0.1 unless told otherwise), prints the one address with its access
// token, and serves until SIGINT or SIGTERM, running the device clock with real time while a
// page is open. On the way out the server stops and a temporary phone folder is removed.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace sim {

class ServeCommand {
public:
    struct Options {
        std::optional<std::filesystem::path> root; // nothing: a fresh phone in a temporary folder
        std::optional<std::string> passphrase;
        std::string host { "127.0.0.1" };
        int port { 8765 }; // 0: any free port
    };

    // Serves until a stop signal; answers the exit status (2 when it cannot start).
    static int run(const Options&, std::ostream& out, std::ostream& err);
};

} // namespace sim

#pragma once

// The HTTP server of the served phone: cpp-httplib's server with the limits a page and its
// tabs need. A request is read within a short time (a half-sent one gives up its worker soon),
// the workers outnumber the update streams the routes allow, the listening socket queues more
// than a handful of connections, and it never shares its port with another server.

#include <chrono>
#include <cstddef>
#include <httplib.h>
#include <string>

namespace sim {

class ServeServer : public httplib::Server {
public:
    struct Options {
        // Worker threads: each connection holds one while it is served, an update stream for as
        // long as it is open.
        std::size_t workers { 32 };
        // How long a request may take to arrive, between any two reads of it.
        std::chrono::milliseconds readTimeout { std::chrono::seconds(2) };
        // How long an idle kept-alive connection holds its worker.
        std::chrono::seconds keepAlive { 2 };
        // Connections the kernel queues before the server accepts them.
        int backlog { 128 };
    };

    ServeServer();
    explicit ServeServer(Options);

    // Binds to the host and port (0: any free port) and answers the port, or -1 with errno
    // saying why (EADDRINUSE for a port another server holds).
    int bindTo(const std::string& host, int port);

private:
    Options m_options;
};

} // namespace sim

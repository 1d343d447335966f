#pragma once

// The HTTP interface of the served phone, on cpp-httplib. Every request must carry the access
// token (the `token` query parameter, or the X-Kestrum-Token header) or it is answered 403;
// request bodies above the limit are answered 413 however they are sent, and every error has the
// one shape {"error": "..."}. Nothing a request sends names a host path: device paths in pasted
// scripts go through the device's confined file system.
//
//   GET  /                  the page (sim/serve/web/index.html)
//   GET  /app.js, /app.css  its script and style sheet
//   GET  /screen.png        the screen at two pixels a point (?download=1: as an attachment)
//   GET  /favicon.ico       the page's icon (the one address without the token)
//   GET  /api/events        the change numbers as server-sent events, the first at once
//   GET  /api/panels        the side panels (?passwords=shown: passwords in the clear)
//   POST /api/tap           {"x", "y"} in screen points
//   POST /api/drag          {"x1", "y1", "x2", "y2", "seconds"}: a finger drawn across the screen
//   POST /api/type          {"text"}
//   POST /api/press         {"button": backspace|return|home|switcher|sleep-wake|lock|unlock|wait}
//   POST /api/script        the body is a scenario script, played as `kestrum-sim run` plays it
//   POST /api/record        {"on": true|false, "new": true|false}: pause, resume or start anew
//   POST /api/record/expect adds expect lines for what is shown now
//   GET  /api/recording     the recording as a .scenario file
//   POST /api/new-phone     {"model", "version"}

#include <chrono>
#include <cstddef>

namespace httplib {
class Server;
}

namespace sim {

class LiveSession;
class ServeToken;

class ServeRoutes {
public:
    struct Limits {
        std::size_t bodyBytes { 1 << 20 };
        // Update streams open at once; each holds one of the server's workers.
        int streams { 16 };
        // How long a stream stays silent before it shows that it lives.
        std::chrono::milliseconds heartbeat { std::chrono::seconds(2) };
    };

    // Puts the routes on the server. The session and the token must outlive it.
    static void install(httplib::Server&, LiveSession&, const ServeToken&, Limits);
    static void install(httplib::Server&, LiveSession&, const ServeToken&);
};

} // namespace sim

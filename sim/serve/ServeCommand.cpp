#include "sim/serve/ServeCommand.h"

#include "sim/serve/LiveSession.h"
#include "sim/serve/ServeRoutes.h"
#include "sim/serve/ServeServer.h"
#include "sim/serve/ServeToken.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <ostream>
#include <sys/prctl.h>
#include <thread>

namespace sim {

namespace {

constexpr int cannotStart = 2;
constexpr long pumpNanoseconds = 15'000'000; // how often the clock catches up with real time

// The stop signals are blocked in every thread (the server's threads inherit the mask) and taken
// by the serving loop alone, between two pumps of the clock; so no handler runs at an odd moment.
class StopSignals {
public:
    StopSignals()
    {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGINT);
        sigaddset(&m_signals, SIGTERM);
        sigset_t blocked = m_signals;
        // A browser that goes away mid-answer must not end the server.
        sigaddset(&blocked, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &blocked, &m_previous);
    }
    ~StopSignals() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Waits up to the time for a stop signal; true when one came.
    bool waitFor(long nanoseconds)
    {
        timespec timeout { 0, nanoseconds };
        return sigtimedwait(&m_signals, nullptr, &timeout) > 0;
    }

private:
    sigset_t m_signals {};
    sigset_t m_previous {};
};

} // namespace

int ServeCommand::run(const Options& options, std::ostream& out, std::ostream& err)
{
    // Before anything can start a thread, so that every thread has the signals blocked.
    StopSignals signals;
    auto token = ServeToken::generate();
    if (!token) {
        err << "kestrum-sim: " << token.error().message << '\n';
        return cannotStart;
    }
    DeviceSession::Options device;
    device.root = options.root;
    device.passphrase = options.passphrase;
    auto opened = LiveSession::open(device);
    if (!opened) {
        err << "kestrum-sim: " << opened.error().message << '\n';
        return cannotStart;
    }
    std::unique_ptr<LiveSession> session = std::move(*opened);

    ServeServer server;
    ServeRoutes::install(server, *session, *token);
    int port = server.bindTo(options.host, options.port);
    if (port <= 0) {
        // The bind's own error is in errno ("Address already in use" for a port another server
        // holds).
        const int reason = errno;
        err << "kestrum-sim: cannot listen on " << options.host << " port " << options.port;
        if (reason != 0)
            err << ": " << std::strerror(reason);
        err << '\n';
        return cannotStart;
    }
    std::string host
        = options.host.find(':') == std::string::npos ? options.host : "[" + options.host + "]";
    if (options.host != "127.0.0.1" && options.host != "::1" && options.host != "localhost")
        err << "kestrum-sim: listening on " << options.host
            << ": whoever reaches it with the address below can use the phone\n";
    out << "Serving the phone at http://" << host << ':' << port << "/?token=" << token->text()
        << "\nPress Ctrl-C to stop." << std::endl;

    // Typed passwords pass through this process: no core dump of it is ever written.
    ::prctl(PR_SET_DUMPABLE, 0);
    std::thread listener([&server] { server.listen_after_bind(); });
    while (!signals.waitFor(pumpNanoseconds))
        session->pump();

    session->feed().close(); // update streams end at once
    server.stop();
    listener.join();
    session.reset(); // the phone, and its temporary folder, go now
    out << "Stopped." << std::endl;
    return 0;
}

} // namespace sim

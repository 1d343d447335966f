#include "sim/serve/ServeServer.h"

#include <cerrno>
#include <memory>
#include <sys/socket.h>

namespace sim {

ServeServer::ServeServer()
    : ServeServer(Options {})
{
}

ServeServer::ServeServer(Options options)
    : m_options(options)
{
    // httplib takes the queue it is handed and deletes it when it stops.
    new_task_queue = [workers = options.workers] {
        return std::make_unique<httplib::ThreadPool>(workers).release();
    };
    set_read_timeout(options.readTimeout);
    set_keep_alive_timeout(options.keepAlive.count());
    // The socket may take over a port left in TIME_WAIT, but never share one with another
    // server: httplib's default also sets SO_REUSEPORT, with which a second server on the same
    // port starts too and the requests land at random on either.
    set_socket_options([](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
}

int ServeServer::bindTo(const std::string& host, int port)
{
    errno = 0;
    int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
        return -1;
    // httplib listens with a backlog of 5; listening again on the bound socket raises it.
    if (::listen(svr_sock_, m_options.backlog) != 0)
        return -1;
    return bound;
}

} // namespace sim

/*
 * Runs a real HTTP server on a loopback port so that tests can exercise network code against
 * scripted replies. The constructor binds the port and starts the accept thread; requests then
 * reach Serve, which records the target and looks up a handler by path. Tests register handlers
 * from their own thread while server threads read them, so one mutex guards the handlers, the
 * record and the stop flag. Destruction wakes delayed replies before it joins the accept thread.
 */
#include "support/loopback_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testsupport {

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::string, Handler> handlers;
    std::vector<std::string> received;

    void Serve(const httplib::Request& req, httplib::Response& res) {
        Handler handler;
        {
            // The handler is copied out and run after the lock is released. A delayed reply locks
            // this same mutex, so calling it from inside this block would deadlock.
            std::lock_guard lock(mutex);
            // Recorded before the lookup, so requests answered with 404 are listed too, query
            // string included.
            received.push_back(req.target);
            if (auto it = handlers.find(req.path); it != handlers.end()) handler = it->second;
        }
        Reply reply{404, "not found"};
        if (handler) {
            try {
                reply = handler(Request{req.path, req.target});
            } catch (const std::exception& e) {
                reply = Reply{500, e.what()};
            }
        }
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
    }
};

LoopbackServer::LoopbackServer() : impl(std::make_unique<Impl>()) {
    auto& server = impl->server;
    server.set_keep_alive_max_count(1);
    // Returning Handled here skips the library's own routing, so one function answers whatever the
    // HTTP method.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        impl->Serve(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
    portNumber = server.bind_to_any_port("127.0.0.1");
    if (portNumber <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
    impl->thread = std::thread([this] {
        // The server writes with plain send(): a client that hung up would raise SIGPIPE and end
        // the test program. Blocked here, it is blocked on every worker this thread starts.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        impl->server.listen_after_bind();
    });
    // stop() is a no-op before the accept loop runs, so wait for it (connections queue meanwhile).
    for (int i = 0; i < 5000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
        // The flag is set under the mutex so that a delayed reply cannot check it, miss the change
        // and then sleep through the notification.
        std::lock_guard lock(impl->mutex);
        impl->stopped = true;
    }
    impl->stopping.notify_all();
    impl->server.stop();
    if (impl->thread.joinable()) impl->thread.join();
}

void LoopbackServer::Handle(const std::string& path, Handler handler) {
    std::lock_guard lock(impl->mutex);
    impl->handlers[path] = std::move(handler);
}

void LoopbackServer::Answer(const std::string& path, int status, std::string body) {
    // The reply is stored in the handler, so repeated requests get the same answer until the path
    // is registered again.
    Handle(path, [reply = Reply{status, std::move(body)}](const Request&) { return reply; });
}

void LoopbackServer::AnswerSlowly(const std::string& path, std::chrono::milliseconds delay, Reply reply) {
    Impl* state = impl.get();
    Handle(path, [state, delay, reply](const Request&) {
        std::unique_lock lock(state->mutex);
        // Waiting releases the mutex, so other requests are served during the delay. It ends after
        // the full delay or as soon as the server stops, and the reply is returned either way.
        state->stopping.wait_for(lock, delay, [state] { return state->stopped; });
        return reply;
    });
}

std::string LoopbackServer::Url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(portNumber) + pathAndQuery;
}

std::vector<std::string> LoopbackServer::Received() const {
    std::lock_guard lock(impl->mutex);
    return impl->received;
}

int RefusingPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("RefusingPort: socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads back which one it was.
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("RefusingPort: bind failed");
    }
    // Bound but never listening, and closed: connecting is refused.
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace testsupport

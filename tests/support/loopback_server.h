#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// An HTTP server on 127.0.0.1 at a port the system picks, serving on background threads from
// construction to destruction. Handlers may be registered at any time; a path without one
// answers 404. Connections are closed after each answer, so stopping never waits for idle ones.
class LoopbackServer {
public:
    struct Request {
        std::string path;    // without the query
        std::string target;  // path and query as sent
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
    };
    using Handler = std::function<Reply(const Request&)>;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Handle(const std::string& path, Handler handler);
    // A fixed answer.
    void Answer(const std::string& path, int status, std::string body);
    // Answers only after `delay` (to make clients time out). Stopping the server cuts the wait short.
    void AnswerSlowly(const std::string& path, std::chrono::milliseconds delay, Reply reply);

    int port() const { return portNumber; }
    // "http://127.0.0.1:<port>" + pathAndQuery (which starts with '/').
    std::string Url(const std::string& pathAndQuery) const;
    // Targets of the requests received so far, in order of arrival.
    std::vector<std::string> Received() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    int portNumber = 0;
};

// A port on 127.0.0.1 where nothing listens: bound by the system's choice, then closed again.
int RefusingPort();

}  // namespace testsupport

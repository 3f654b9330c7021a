#pragma once

#include <string>

namespace engine {

// How a finished request went wrong, if it did.
enum class HttpErrorKind {
    None,        // an answer below 400 arrived in full
    Connection,  // no (complete) answer: refused, unresolved host, timeout, malformed address, aborted
    Protocol,    // the server answered with a status of 400 or more
};

// State of one GET as a transport reports it.
//
// Error texts (empty when fine):
//   status >= 400           "HTTP/1.1 404 Not Found" (standard reason phrase; "HTTP/1.1 599" when unknown)
//   refused / unreachable   "Cannot connect to destination host"
//   host not found          "Cannot resolve destination host"
//   no answer in time       "Request timeout"
//   bad address             "Malformed URL" / "Unsupported protocol"
//   cancelled by the engine "Request aborted"
//   anything else           the transport's own short description
struct HttpResult {
    bool done = false;
    std::string error;
    HttpErrorKind errorKind = HttpErrorKind::None;
    int statusCode = 0;  // 0 while no status line has arrived
    std::string body;
};

// The text and kind a finished request gets for an answer with this status (empty/None below 400).
std::string HttpStatusError(int statusCode);
void ApplyHttpStatus(HttpResult& result);

// Starts GETs and reports their completion when polled. Main thread only; no call blocks.
//
// Life of a request: Start gives an id; Poll advances everything once (the only place results
// change, apart from a failure Start detects itself, e.g. a malformed address); Result reads the
// current state; Cancel ends the caller's interest: a running request is stopped at once and its
// result never arrives, and a finished one is forgotten (its body freed). Every started id is
// given to Cancel exactly once when the caller is through with it.
class IHttpTransport {
public:
    virtual ~IHttpTransport() = default;

    // timeoutSeconds <= 0: no time limit. Returns an id > 0, never reused by this transport.
    virtual int Start(const std::string& url, double timeoutSeconds) = 0;
    virtual void Poll() = 0;
    // False for an id this transport does not know (never started, or already cancelled).
    virtual bool Result(int id, HttpResult& out) = 0;
    virtual void Cancel(int id) = 0;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/net/http_transport.h"

namespace engine {

// One HTTP GET, advanced by WebRequests::Update once per frame (main thread only).
//
// Get starts the request at once and hands back the only owner. Its fields change only inside
// WebRequests::Update (or at Get, for a failure found before anything is sent, such as a malformed
// address), so a frame reads one consistent state. Dropping the last pointer before the request
// is done cancels it; hand it to WebRequests::Forget to let it finish unattended instead.
class WebRequest {
public:
    // timeoutSeconds <= 0: no time limit of the request's own.
    static std::shared_ptr<WebRequest> Get(const std::string& url, double timeoutSeconds = 0);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return address; }
    bool isDone() const { return result.done; }
    // Empty when fine; texts as documented at HttpResult (http_transport.h).
    const std::string& error() const { return result.error; }
    // No (complete) answer: refused, unresolved, timed out, bad address, aborted.
    bool isConnectionError() const { return result.errorKind == HttpErrorKind::Connection; }
    // An answer with a status of 400 or more.
    bool isProtocolError() const { return result.errorKind == HttpErrorKind::Protocol; }
    // The answer's status; 0 while there is none.
    int responseCode() const { return result.statusCode; }
    // The answer's body (also for error statuses); empty until done.
    const std::string& text() const { return result.body; }

    // Cancels a running request: it is done at once with the error "Request aborted" and the
    // transport's answer never arrives. No effect on a finished request.
    void Abort();

private:
    friend class WebRequests;
    WebRequest(std::string url, std::shared_ptr<IHttpTransport> transport);
    // Takes the transport's result if there is one; true once done.
    bool Advance();
    void Release();

    std::string address;
    std::shared_ptr<IHttpTransport> transport;  // the one this request was started on
    int id = 0;                                 // 0 once the transport has forgotten it
    HttpResult result;
};

// The registry behind WebRequest. Process-wide state; ProcessState::ResetAll aborts everything in
// flight and goes back to the default transport.
class WebRequests {
public:
    // nullptr: the default, a CurlTransport made when first needed. Requests in flight on the
    // previous transport are aborted. Tests set a RecordingTransport in SetUp.
    static void SetTransport(std::shared_ptr<IHttpTransport> transport);
    static std::shared_ptr<IHttpTransport> Transport();

    // Advances every request once: one transport Poll, then each request takes its result.
    // The frame loop calls it once per frame, before the per-frame hooks run.
    static void Update();

    // Starts a GET that nobody holds; Update runs it to completion and then lets it go.
    static void SendAndForget(const std::string& url, double timeoutSeconds = 0);
    // Keeps a started request running to completion although its owner lets go of it.
    static void Forget(std::shared_ptr<WebRequest> request);

    // Requests started and not yet done (held or forgotten).
    static int InFlightCount();
};

}  // namespace engine

#include "engine/net/web_request.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/net/curl_transport.h"

namespace engine {
namespace {
struct WebState {
    std::shared_ptr<IHttpTransport> transport;
    // Held requests are owned by their callers; weak, so dropping the owner is all it takes.
    std::vector<std::weak_ptr<WebRequest>> requests;
    std::vector<std::shared_ptr<WebRequest>> forgotten;
};

void AbortAll(WebState& s) {
    // Swapped out first: aborting drops pointers, which may run destructors.
    auto requests = std::move(s.requests);
    auto forgotten = std::move(s.forgotten);
    s.requests.clear();
    s.forgotten.clear();
    for (auto& weak : requests)
        if (auto r = weak.lock()) r->Abort();
    for (auto& r : forgotten) r->Abort();
}

WebState& State() {
    static WebState s;
    static const bool registered = [] {
        ProcessState::RegisterReset([] {
            AbortAll(s);
            s.transport.reset();
        });
        return true;
    }();
    (void)registered;
    return s;
}
}  // namespace

WebRequest::WebRequest(std::string url, std::shared_ptr<IHttpTransport> t)
    : address(std::move(url)), transport(std::move(t)) {}

WebRequest::~WebRequest() { Release(); }

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, double timeoutSeconds) {
    auto& s = State();
    std::shared_ptr<IHttpTransport> t = WebRequests::Transport();
    std::shared_ptr<WebRequest> request(new WebRequest(url, t));
    request->id = t->Start(url, timeoutSeconds);
    // A transport may fail a request inside Start (bad address); callers check right away.
    request->Advance();
    if (!request->isDone()) s.requests.push_back(request);
    return request;
}

bool WebRequest::Advance() {
    if (result.done) return true;
    if (id == 0) return false;
    HttpResult r;
    if (!transport->Result(id, r)) {
        // The transport lost it (it should not): finish rather than hang for ever.
        r = HttpResult{};
        r.done = true;
        r.error = "Request lost";
        r.errorKind = HttpErrorKind::Connection;
    }
    if (!r.done) return false;
    result = std::move(r);
    Release();
    return true;
}

void WebRequest::Release() {
    if (id == 0) return;
    int releasing = id;
    id = 0;
    transport->Cancel(releasing);
}

void WebRequest::Abort() {
    if (result.done) return;
    Release();
    result = HttpResult{};
    result.done = true;
    result.error = "Request aborted";
    result.errorKind = HttpErrorKind::Connection;
}

void WebRequests::SetTransport(std::shared_ptr<IHttpTransport> transport) {
    auto& s = State();
    AbortAll(s);
    s.transport = std::move(transport);
}

std::shared_ptr<IHttpTransport> WebRequests::Transport() {
    auto& s = State();
    if (!s.transport) s.transport = std::make_shared<CurlTransport>();
    return s.transport;
}

void WebRequests::Update() {
    auto& s = State();
    if (s.requests.empty() && s.forgotten.empty()) return;
    try {
        // A local copy keeps the transport alive through its own Poll whatever happens meanwhile.
        std::shared_ptr<IHttpTransport> t = s.transport;
        if (t) t->Poll();
        // Index loops: a log line from the transport may reach a listener that starts a request.
        for (size_t i = 0; i < s.requests.size();) {
            std::shared_ptr<WebRequest> r = s.requests[i].lock();
            if (!r || r->Advance()) {
                s.requests.erase(s.requests.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        // Forgotten requests sit in `requests` too and were advanced just now.
        std::erase_if(s.forgotten, [](const std::shared_ptr<WebRequest>& r) { return r->isDone(); });
    } catch (const std::exception& e) {
        Log::Error(std::string("WebRequests::Update failed: ") + e.what());
    }
}

void WebRequests::SendAndForget(const std::string& url, double timeoutSeconds) {
    Forget(WebRequest::Get(url, timeoutSeconds));
}

void WebRequests::Forget(std::shared_ptr<WebRequest> request) {
    if (!request || request->isDone()) return;
    // It stays in `requests` as well (weakly), which is where Update advances it.
    State().forgotten.push_back(std::move(request));
}

int WebRequests::InFlightCount() {
    auto& s = State();
    int n = 0;
    for (auto& weak : s.requests)
        if (auto r = weak.lock(); r && !r->isDone()) ++n;
    return n;
}

}  // namespace engine

#include "engine/net/curl_transport.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>
#include <new>

#include "engine/core/log.h"

namespace engine {

struct CurlTransport::Transfer {
    CURL* easy = nullptr;  // null once finished: the handle is released as soon as it is done
    HttpResult result;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) Log::Error(std::string("curl_global_init failed: ") + curl_easy_strerror(code));
    });
}

std::string ErrorText(CURLcode code, const char* detail) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return "Cannot connect to destination host";
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "Cannot resolve destination host";
        case CURLE_OPERATION_TIMEDOUT:
            return "Request timeout";
        case CURLE_URL_MALFORMAT:
            return "Malformed URL";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "Unsupported protocol";
        default:
            break;
    }
    return detail && *detail ? detail : curl_easy_strerror(code);
}

// Only http and https go out; the address is checked here so that a bad one fails at Start.
bool CheckUrl(const std::string& url, std::string& error) {
    CURLU* parsed = curl_url();
    if (!parsed) {
        error = "Out of memory";
        return false;
    }
    bool ok = false;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        error = "Malformed URL";
    } else {
        char* scheme = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme &&
            (std::string(scheme) == "http" || std::string(scheme) == "https")) {
            ok = true;
        } else {
            error = "Unsupported protocol";
        }
        curl_free(scheme);
    }
    curl_url_cleanup(parsed);
    return ok;
}
}  // namespace

// Called by libcurl; must not throw across the C boundary.
size_t CurlTransport::WriteBody(char* data, size_t size, size_t count, void* transfer) {
    auto* t = static_cast<Transfer*>(transfer);
    size_t bytes = size * count;
    if (t->result.body.size() + bytes > kMaxBodyBytes) {
        t->tooLarge = true;
        return 0;  // anything short of `bytes` makes libcurl stop with CURLE_WRITE_ERROR
    }
    try {
        t->result.body.append(data, bytes);
    } catch (const std::bad_alloc&) {
        t->tooLarge = true;
        return 0;
    }
    return bytes;
}

CurlTransport::CurlTransport() {
    InitCurlOnce();
    multi = curl_multi_init();
    if (!multi) Log::Error("CurlTransport: curl_multi_init failed; every request will fail");
}

CurlTransport::~CurlTransport() {
    for (auto& [id, t] : transfers) {
        if (!t->easy) continue;
        if (multi) curl_multi_remove_handle(static_cast<CURLM*>(multi), t->easy);
        curl_easy_cleanup(t->easy);
    }
    transfers.clear();
    if (multi) curl_multi_cleanup(static_cast<CURLM*>(multi));
}

int CurlTransport::Start(const std::string& url, double timeoutSeconds) {
    int id = nextId++;
    auto t = std::make_unique<Transfer>();
    Transfer& tr = *t;
    transfers.emplace(id, std::move(t));

    auto failNow = [&tr](std::string error) {
        tr.result.done = true;
        tr.result.error = std::move(error);
        tr.result.errorKind = HttpErrorKind::Connection;
    };
    std::string urlError;
    if (!CheckUrl(url, urlError)) {
        failNow(urlError);
        return id;
    }
    if (!multi) {
        failNow("Cannot start request");
        return id;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        failNow("Cannot start request");
        return id;
    }
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // No signals: the threaded resolver needs no alarm, and signals would reach the whole game.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Cancelling while a name is being looked up would otherwise wait for the lookup thread.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &tr);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, tr.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &tr);
    if (timeoutSeconds > 0) {
        // At least 1 ms: 0 would mean "no limit" to libcurl.
        double ms = std::ceil(timeoutSeconds * 1000.0);
        long timeoutMs = ms > 2e9 ? 2000000000L : static_cast<long>(ms);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs < 1 ? 1L : timeoutMs);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        failNow("Cannot start request");
        return id;
    }
    tr.easy = easy;
    return id;
}

void CurlTransport::Finish(Transfer& t, int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.result.statusCode = static_cast<int>(status);
    t.result.done = true;
    if (code == CURLE_OK) {
        ApplyHttpStatus(t.result);
    } else {
        t.result.error = t.tooLarge ? "Response too large" : ErrorText(code, t.errorBuffer);
        t.result.errorKind = HttpErrorKind::Connection;
    }
    curl_multi_remove_handle(static_cast<CURLM*>(multi), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
}

void CurlTransport::Poll() {
    if (!multi) return;
    auto* m = static_cast<CURLM*>(multi);
    int running = 0;
    CURLMcode mc = curl_multi_perform(m, &running);
    if (mc != CURLM_OK) Log::Error(std::string("CurlTransport: ") + curl_multi_strerror(mc));
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Copy before Finish: the message belongs to the handle that Finish frees.
        CURL* easy = msg->easy_handle;
        CURLcode code = msg->data.result;
        Transfer* t = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (t && t->easy == easy) Finish(*t, code);
    }
}

bool CurlTransport::Result(int id, HttpResult& out) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return false;
    const HttpResult& r = it->second->result;
    if (r.done) {
        out = r;
    } else {
        // A partial body is of no use to anybody; copying it every frame would only cost.
        out = HttpResult{};
        out.statusCode = r.statusCode;
    }
    return true;
}

void CurlTransport::Cancel(int id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    Transfer& t = *it->second;
    if (t.easy) {
        // Removed and freed now, so nothing of it can finish into a later Poll.
        curl_multi_remove_handle(static_cast<CURLM*>(multi), t.easy);
        curl_easy_cleanup(t.easy);
    }
    transfers.erase(it);
}

int CurlTransport::RunningCount() const {
    int n = 0;
    for (auto& [id, t] : transfers) n += t->easy != nullptr;
    return n;
}

}  // namespace engine

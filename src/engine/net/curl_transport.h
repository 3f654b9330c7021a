#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "engine/net/http_transport.h"

namespace engine {

// The real transport: libcurl's multi interface, no threads of ours. Start only sets a transfer
// up; each Poll runs one non-blocking curl_multi_perform and collects what finished. Redirects are
// not followed (a 3xx answer is reported as it came). libcurl's global set-up runs once per
// process, on the first construction, and is never undone.
class CurlTransport : public IHttpTransport {
public:
    // Bodies larger than this end the transfer with an error instead of exhausting memory.
    static constexpr size_t kMaxBodyBytes = 64u << 20;

    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    int Start(const std::string& url, double timeoutSeconds) override;
    void Poll() override;
    bool Result(int id, HttpResult& out) override;
    void Cancel(int id) override;

    // Transfers still running (not yet finished, not cancelled).
    int RunningCount() const;

private:
    struct Transfer;
    static size_t WriteBody(char* data, size_t size, size_t count, void* transfer);
    void Finish(Transfer& t, int curlCode);

    void* multi = nullptr;  // CURLM*, kept opaque so that callers need no curl headers
    std::map<int, std::unique_ptr<Transfer>> transfers;
    int nextId = 1;
};

}  // namespace engine

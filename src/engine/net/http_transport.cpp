/*
 * Turns an HTTP status code into the error text and error kind that a finished request carries.
 * ApplyHttpStatus asks HttpStatusError for the text, which in turn looks up a phrase in
 * ReasonPhrase. An empty text is the sign between them that the status is no error.
 */
#include "engine/net/http_transport.h"

namespace engine {
namespace {
const char* ReasonPhrase(int code) {
    switch (code) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 402:
            return "Payment Required";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 406:
            return "Not Acceptable";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        case 505:
            return "HTTP Version Not Supported";
        default:
            // Null tells HttpStatusError to leave out the phrase and the space before it, so 418
            // becomes "HTTP/1.1 418".
            return nullptr;
    }
}
}  // namespace

std::string HttpStatusError(int statusCode) {
    // Also catches 0, the value while no status line has arrived.
    if (statusCode < 400) return {};
    std::string text = "HTTP/1.1 " + std::to_string(statusCode);
    if (const char* reason = ReasonPhrase(statusCode)) {
        text += ' ';
        text += reason;
    }
    return text;
}

void ApplyHttpStatus(HttpResult& result) {
    std::string error = HttpStatusError(result.statusCode);
    // Returns without resetting error and errorKind, so whatever the result already held there
    // stays.
    if (error.empty()) return;
    result.error = std::move(error);
    result.errorKind = HttpErrorKind::Protocol;
}

}  // namespace engine

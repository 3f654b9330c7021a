#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/net/http_transport.h"

namespace engine {

// A scriptable transport for tests. Records every request; answers come from a script chosen when
// the request starts (exact address first, then the longest matching prefix, then the default,
// which is 200 with an empty body) and arrive on the first Poll after Start, like a real answer
// that is quick. A held answer waits until it is released; Answer::Never() waits for ever.
class RecordingTransport : public IHttpTransport {
public:
    struct Answer {
        int statusCode = 200;
        std::string body;
        // Empty: "" for statuses below 400, HttpStatusError(status) above. Set: a connection
        // failure with this text (statusCode is then usually 0).
        std::string error;
        bool hold = false;     // pending until Release / ReleaseAll
        bool atStart = false;  // finished inside Start (as a malformed address is)

        static Answer Ok(std::string body);
        static Answer Status(int statusCode, std::string body = "");
        static Answer Failure(std::string error = "Cannot connect to destination host");
        static Answer Timeout();  // the failure the real transport reports when time runs out
        static Answer Held(Answer answer);
        static Answer AtStart(Answer answer);
        static Answer Never();
    };

    struct Request {
        int id = 0;
        std::string url;
        double timeoutSeconds = 0;
        bool done = false;
        bool cancelled = false;  // cancelled while still running
        bool released = false;   // the caller called Cancel (finished or not)
    };

    void AnswerUrl(const std::string& url, Answer answer);
    void AnswerPrefix(const std::string& prefix, Answer answer);
    void AnswerDefault(Answer answer);

    // Lets a held request finish on the next Poll; `answer` replaces the scripted one if given.
    void Release(int id);
    void Release(int id, Answer answer);
    void ReleaseAll();

    // Every address requested, in order (cancelled ones included).
    std::vector<std::string> Urls() const;
    // Addresses of requests cancelled before they finished, in order of cancelling.
    const std::vector<std::string>& CancelledUrls() const { return cancelled; }
    const std::vector<Request>& Requests() const { return requests; }
    // Started, not finished, not cancelled.
    int PendingCount() const;
    int PollCount() const { return polls; }
    // Forgets the record of requests made so far (the script stays).
    void ClearRecord();

    int Start(const std::string& url, double timeoutSeconds) override;
    void Poll() override;
    bool Result(int id, HttpResult& out) override;
    void Cancel(int id) override;

private:
    struct Live {
        Answer answer;
        HttpResult result;
        bool released = false;  // a held answer may go
    };
    const Answer& Pick(const std::string& url) const;
    static HttpResult Complete(const Answer& answer);
    Request* Find(int id);

    std::map<std::string, Answer> exact;
    std::map<std::string, Answer> prefixes;
    Answer fallback;
    std::map<int, Live> live;
    std::vector<Request> requests;
    std::vector<std::string> cancelled;
    int nextId = 1;
    int polls = 0;
};

}  // namespace engine

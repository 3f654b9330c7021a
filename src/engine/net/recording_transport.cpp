/*
 * Answers GETs from a script instead of a network. Start copies the picked Answer into an entry of
 * `live`, Poll turns that entry into an HttpResult, Result copies it out and Cancel erases it.
 * Because of the copy, script changes after Start don't reach a running request. `requests` is a
 * separate log that outlasts the live entries and can be cleared while they still run.
 */
#include "engine/net/recording_transport.h"

#include <utility>

namespace engine {

RecordingTransport::Answer RecordingTransport::Answer::Ok(std::string body) {
    Answer a;
    a.body = std::move(body);
    return a;
}

RecordingTransport::Answer RecordingTransport::Answer::Status(int statusCode, std::string body) {
    Answer a;
    a.statusCode = statusCode;
    a.body = std::move(body);
    return a;
}

RecordingTransport::Answer RecordingTransport::Answer::Failure(std::string error) {
    Answer a;
    // No status line arrives in a failed connection, so the default of 200 has to be replaced.
    a.statusCode = 0;
    a.error = std::move(error);
    return a;
}

RecordingTransport::Answer RecordingTransport::Answer::Timeout() { return Failure("Request timeout"); }

// The parameter is a copy, so any other answer can be wrapped, as in Held(Timeout()), and the
// original stays unheld.
RecordingTransport::Answer RecordingTransport::Answer::Held(Answer answer) {
    answer.hold = true;
    return answer;
}

RecordingTransport::Answer RecordingTransport::Answer::AtStart(Answer answer) {
    answer.atStart = true;
    return answer;
}

// A held default answer: if Release or ReleaseAll does reach it, it finishes as 200 with an empty
// body.
RecordingTransport::Answer RecordingTransport::Answer::Never() { return Held(Answer{}); }

void RecordingTransport::AnswerUrl(const std::string& url, Answer answer) { exact[url] = std::move(answer); }

void RecordingTransport::AnswerPrefix(const std::string& prefix, Answer answer) {
    prefixes[prefix] = std::move(answer);
}

void RecordingTransport::AnswerDefault(Answer answer) { fallback = std::move(answer); }

const RecordingTransport::Answer& RecordingTransport::Pick(const std::string& url) const {
    if (auto it = exact.find(url); it != exact.end()) return it->second;
    const Answer* best = nullptr;
    size_t bestLength = 0;
    for (auto& [prefix, answer] : prefixes) {
        // The test of `best` lets an empty prefix match too, since its length 0 is not greater
        // than the initial 0. If prefixes of 9 and 12 characters both match, the one with 12 wins.
        if (url.starts_with(prefix) && (!best || prefix.size() > bestLength)) {
            best = &answer;
            bestLength = prefix.size();
        }
    }
    return best ? *best : fallback;
}

HttpResult RecordingTransport::Complete(const Answer& answer) {
    HttpResult r;
    r.done = true;
    r.statusCode = answer.statusCode;
    r.body = answer.body;
    // A set error text decides the kind whatever the status is: an answer with 404 and an error
    // counts as a connection failure, not a protocol error.
    if (!answer.error.empty()) {
        r.error = answer.error;
        r.errorKind = HttpErrorKind::Connection;
    } else {
        ApplyHttpStatus(r);
    }
    return r;
}

RecordingTransport::Request* RecordingTransport::Find(int id) {
    for (auto& r : requests)
        if (r.id == id) return &r;
    return nullptr;
}

int RecordingTransport::Start(const std::string& url, double timeoutSeconds) {
    int id = nextId++;
    Live entry;
    entry.answer = Pick(url);
    Request record;
    record.id = id;
    record.url = url;
    record.timeoutSeconds = timeoutSeconds;
    // Checked before any hold, so an answer with both flags finishes here and is never pending.
    if (entry.answer.atStart) {
        entry.result = Complete(entry.answer);
        record.done = true;
    }
    live.emplace(id, std::move(entry));
    requests.push_back(std::move(record));
    return id;
}

void RecordingTransport::Poll() {
    ++polls;
    for (auto& [id, entry] : live) {
        // Finished entries are skipped so that a result stays the same from poll to poll until
        // Cancel.
        if (entry.result.done || (entry.answer.hold && !entry.released)) continue;
        entry.result = Complete(entry.answer);
        // The record may be gone although the entry is live, because ClearRecord empties only the
        // log.
        if (Request* r = Find(id)) r->done = true;
    }
}

bool RecordingTransport::Result(int id, HttpResult& out) {
    auto it = live.find(id);
    if (it == live.end()) return false;
    out = it->second.result;
    return true;
}

void RecordingTransport::Cancel(int id) {
    auto it = live.find(id);
    if (it == live.end()) return;
    Request* r = Find(id);
    // This flag in the record notes that the caller let go; the flag of the same name in Live
    // opens a held answer.
    if (r) r->released = true;
    if (!it->second.result.done) {
        if (r) {
            r->cancelled = true;
            cancelled.push_back(r->url);
        }
    }
    // Erased last, as the lines above still read the entry. A second Cancel for the id then finds
    // nothing and changes no record.
    live.erase(it);
}

void RecordingTransport::Release(int id) {
    if (auto it = live.find(id); it != live.end()) it->second.released = true;
}

void RecordingTransport::Release(int id, Answer answer) {
    auto it = live.find(id);
    // Poll never completes an entry twice, so a new answer for a finished request could not take
    // effect.
    if (it == live.end() || it->second.result.done) return;
    it->second.answer = std::move(answer);
    // Set even if the new answer is itself marked as held, so it still arrives on the next Poll.
    it->second.released = true;
}

void RecordingTransport::ReleaseAll() {
    // Reaches only the requests live now; a held one started later waits for its own release.
    for (auto& [id, entry] : live) entry.released = true;
}

std::vector<std::string> RecordingTransport::Urls() const {
    std::vector<std::string> urls;
    urls.reserve(requests.size());
    for (auto& r : requests) urls.push_back(r.url);
    return urls;
}

int RecordingTransport::PendingCount() const {
    int n = 0;
    for (auto& [id, entry] : live) n += !entry.result.done;
    return n;
}

// Live entries and nextId are left alone: running requests still finish, PendingCount still counts
// them, and no id is used twice.
void RecordingTransport::ClearRecord() {
    requests.clear();
    cancelled.clear();
    polls = 0;
}

}  // namespace engine

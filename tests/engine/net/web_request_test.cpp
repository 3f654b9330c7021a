/*
 * Follows requests through the process-wide WebRequests registry, first on a scripted transport
 * and then on libcurl with a loopback server. Get starts a request on the current transport, and
 * Update carries finished results into the request objects. Abort, dropping the last owner,
 * swapping the transport or a global reset ends a request early and cancels it on its transport.
 * Since the registry is shared state, both fixtures reset it before and after the test body.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/net/curl_transport.h"
#include "engine/net/recording_transport.h"
#include "support/loopback_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Answer = RecordingTransport::Answer;

// Requests against the scripted transport: what the registry does with them.
class WebRequestTest : public ::testing::Test {
protected:
    // The reset has to come before SetTransport, because it puts the default transport back and
    // would undo the installation. The test keeps its own shared pointer, so it can still inspect
    // the scripted transport after the registry has dropped it.
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
        transport = std::make_shared<RecordingTransport>();
        WebRequests::SetTransport(transport);
    }
    // Without this the scripted transport would stay installed after the test ends.
    void TearDown() override { ProcessState::ResetAll(); }

    std::shared_ptr<RecordingTransport> transport;
};

TEST_F(WebRequestTest, ChangesOnlyInUpdate) {
    transport->AnswerUrl("http://a/", Answer::Ok("body"));
    auto request = WebRequest::Get("http://a/", 30);
    // Get alone leaves the request unfinished even though its answer is already scripted, so
    // callers see its state change at the Update call.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->responseCode(), 0);
    // Using at() throws if nothing was started, where plain indexing of an empty list would be
    // undefined.
    EXPECT_EQ(transport->Requests().at(0).timeoutSeconds, 30);
    WebRequests::Update();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "body");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
    EXPECT_FALSE(request->isConnectionError() || request->isProtocolError());
    EXPECT_TRUE(transport->Requests()[0].released) << "a finished request is let go by the transport at once";
    EXPECT_EQ(WebRequests::InFlightCount(), 0);
}

TEST_F(WebRequestTest, ErrorKinds) {
    transport->AnswerUrl("http://missing/", Answer::Status(404, "no such file"));
    transport->AnswerUrl("http://down/", Answer::Failure());
    auto missing = WebRequest::Get("http://missing/");
    auto down = WebRequest::Get("http://down/");
    // One Update completes both requests. The HTTP error keeps its status and body, while the
    // failed connection has code 0.
    WebRequests::Update();
    EXPECT_EQ(missing->error(), "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(missing->isProtocolError());
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(missing->text(), "no such file");
    EXPECT_EQ(down->error(), "Cannot connect to destination host");
    EXPECT_TRUE(down->isConnectionError());
    EXPECT_EQ(down->responseCode(), 0);
}

TEST_F(WebRequestTest, FailureFoundAtStartShowsRightAfterGet) {
    transport->AnswerUrl("bad", Answer::AtStart(Answer::Failure("Malformed URL")));
    auto request = WebRequest::Get("bad");
    // A result already present when the transport starts the request is taken over inside Get. The
    // request therefore never waits for an Update and does not count as in flight.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Malformed URL");
    EXPECT_EQ(WebRequests::InFlightCount(), 0);
}

TEST_F(WebRequestTest, AbortBeforeTheAnswer) {
    // Held is used instead of Never so that a real answer exists to be released after the abort.
    transport->AnswerUrl("http://slow/", Answer::Held(Answer::Ok("late")));
    auto request = WebRequest::Get("http://slow/");
    WebRequests::Update();
    request->Abort();
    // Abort finishes the request on the spot, with no Update in between.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_TRUE(request->isConnectionError());
    EXPECT_EQ(transport->CancelledUrls(), std::vector<std::string>{"http://slow/"});
    // Tries to deliver the late answer. The request must keep its aborted state and empty text.
    transport->ReleaseAll();
    WebRequests::Update();
    EXPECT_EQ(request->text(), "") << "the answer of an aborted request never arrives";
    request->Abort();  // no effect once done
    EXPECT_EQ(transport->CancelledUrls().size(), 1u);
}

TEST_F(WebRequestTest, DroppingTheOwnerCancelsButNotOnceDone) {
    transport->AnswerUrl("http://slow/", Answer::Never());
    auto running = WebRequest::Get("http://slow/");
    // No rule matches this URL, so the transport's built-in default answer completes it in the
    // next Update.
    auto finished = WebRequest::Get("http://quick/");
    WebRequests::Update();
    // This pointer is the sole owner, as the registry does not keep an ordinary request alive.
    // Destroying the request while it is running cancels it, whereas the finished one below leaves
    // no cancel record.
    running.reset();
    finished.reset();
    EXPECT_EQ(transport->CancelledUrls(), std::vector<std::string>{"http://slow/"});
    // The registry must cope with an Update after the owners have gone, and count nothing as in
    // flight.
    WebRequests::Update();
    EXPECT_EQ(WebRequests::InFlightCount(), 0);
    EXPECT_EQ(transport->PendingCount(), 0);
}

TEST_F(WebRequestTest, ForgottenRequestsRunToCompletion) {
    // Held answers keep both requests in flight across the first Update, so early cancellation
    // would show up.
    transport->AnswerPrefix("http://log/", Answer::Held(Answer::Ok("")));
    WebRequests::SendAndForget("http://log/?type=config_loaded");
    auto held = WebRequest::Get("http://log/?type=ads_shown");
    // Hands a request that already has an owner to the registry, which leads to the same state as
    // SendAndForget.
    WebRequests::Forget(held);
    // A weak pointer lets the test observe destruction without keeping the request alive itself.
    std::weak_ptr<WebRequest> watch = held;
    held.reset();
    WebRequests::Update();
    // Both still count although no caller owns them: once forgotten, a request is kept by the
    // registry until it completes.
    EXPECT_EQ(WebRequests::InFlightCount(), 2);
    EXPECT_TRUE(transport->CancelledUrls().empty());

    transport->ReleaseAll();
    WebRequests::Update();
    EXPECT_EQ(WebRequests::InFlightCount(), 0);
    EXPECT_TRUE(watch.expired()) << "a finished forgotten request is let go";
    EXPECT_TRUE(transport->CancelledUrls().empty());
    EXPECT_EQ(transport->PendingCount(), 0);
    EXPECT_EQ(transport->Urls(),
              (std::vector<std::string>{"http://log/?type=config_loaded", "http://log/?type=ads_shown"}));
}

TEST_F(WebRequestTest, ResetAbortsEverythingAndRestoresTheDefaultTransport) {
    transport->AnswerDefault(Answer::Never());
    auto held = WebRequest::Get("http://held/");
    WebRequests::SendAndForget("http://forgotten/");
    ProcessState::ResetAll();
    // The test still owns this request, so it stays readable after the reset and reports the
    // abort.
    EXPECT_TRUE(held->isDone());
    EXPECT_EQ(held->error(), "Request aborted");
    // The reset reaches owned and forgotten requests alike, and cancels them in the order they
    // were started.
    EXPECT_EQ(transport->CancelledUrls(), (std::vector<std::string>{"http://held/", "http://forgotten/"}));
    EXPECT_EQ(WebRequests::InFlightCount(), 0);
    // Checks the concrete type, as the reset must drop the scripted transport and leave a libcurl
    // one in its place.
    EXPECT_NE(dynamic_cast<CurlTransport*>(WebRequests::Transport().get()), nullptr);
}

TEST_F(WebRequestTest, SwappingTheTransportAbortsRequestsOnTheOldOne) {
    transport->AnswerDefault(Answer::Never());
    auto held = WebRequest::Get("http://held/");
    auto next = std::make_shared<RecordingTransport>();
    // The swap itself aborts what is running on the old transport, without waiting for an Update.
    WebRequests::SetTransport(next);
    EXPECT_EQ(held->error(), "Request aborted");
    EXPECT_EQ(transport->PendingCount(), 0);
    auto fresh = WebRequest::Get("http://fresh/");
    WebRequests::Update();
    EXPECT_TRUE(fresh->isDone());
    // Only the new request appears here, so the aborted one is not sent again on the new
    // transport.
    EXPECT_EQ(next->Urls(), std::vector<std::string>{"http://fresh/"});
}

// The same requests end to end: the default transport (libcurl) against a loopback server.
class WebRequestCurlTest : public ::testing::Test {
protected:
    // No transport is installed after the reset, which leaves the libcurl default in use.
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
    void TearDown() override { ProcessState::ResetAll(); }

    // Steps frames until done; bounded by iterations, not by time.
    static void UpdateUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so one that already holds costs no Update. A
        // thousand sleeps of 5 ms allow at least 5 seconds.
        for (int i = 0; i < 1000 && !done(); ++i) {
            WebRequests::Update();
            std::this_thread::sleep_for(5ms);
        }
        // A failed ASSERT returns from this helper only, so the calling test carries on with its
        // own checks.
        ASSERT_TRUE(done()) << "never finished";
    }

    testsupport::LoopbackServer server;
};

TEST_F(WebRequestCurlTest, Answer) {
    server.Answer("/app.json", 200, "{\"a\":1}");
    auto request = WebRequest::Get(server.Url("/app.json?lang=en"), 30);
    UpdateUntil([&] { return request->isDone(); });
    EXPECT_EQ(request->text(), "{\"a\":1}");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
}

TEST_F(WebRequestCurlTest, NotFound) {
    // Nothing is registered for this path, and the server answers unknown paths with 404.
    auto request = WebRequest::Get(server.Url("/nothing-here"), 30);
    UpdateUntil([&] { return request->isDone(); });
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
    EXPECT_TRUE(request->isProtocolError());
}

TEST_F(WebRequestCurlTest, RefusedAndTimedOut) {
    server.AnswerSlowly("/slow", 5s, {200, "too late"});
    auto refused =
        WebRequest::Get("http://127.0.0.1:" + std::to_string(testsupport::RefusingPort()) + "/", 30);
    auto slow = WebRequest::Get(server.Url("/slow"), 0.3);
    // Both requests advance through the same Update calls. The wait ends when the 0.3 s timeout
    // expires, well before the 5 s answer.
    UpdateUntil([&] { return refused->isDone() && slow->isDone(); });
    EXPECT_EQ(refused->error(), "Cannot connect to destination host");
    EXPECT_EQ(slow->error(), "Request timeout");
    EXPECT_TRUE(refused->isConnectionError() && slow->isConnectionError());
    EXPECT_EQ(slow->responseCode(), 0);
}

TEST_F(WebRequestCurlTest, AbortBeforeTheAnswer) {
    server.AnswerSlowly("/slow", 300ms, {200, "too late"});
    auto request = WebRequest::Get(server.Url("/slow"));
    // Waits until the server has the request, so the abort hits a transfer that is really under
    // way.
    UpdateUntil([&] { return !server.Received().empty(); });
    request->Abort();
    EXPECT_EQ(request->error(), "Request aborted");
    // A borrowed pointer: it stays valid as long as the registry keeps this transport installed.
    auto* curl = dynamic_cast<CurlTransport*>(WebRequests::Transport().get());
    ASSERT_NE(curl, nullptr);
    EXPECT_EQ(curl->RunningCount(), 0);
    // Outlast the server's delay: the answer, had it been kept, would arrive now.
    auto after = WebRequest::Get(server.Url("/slow"));
    UpdateUntil([&] { return after->isDone(); });
    EXPECT_EQ(after->text(), "too late");
    EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestCurlTest, FireAndForgetIsAdvancedToCompletion) {
    server.Answer("/log", 200, "ok");
    WebRequests::SendAndForget(server.Url("/log?category=app_config&msg=source%20cached"));
    // The request counts as in flight immediately, though the caller has no handle to it. The
    // count is therefore the way to see it finish.
    EXPECT_EQ(WebRequests::InFlightCount(), 1);
    UpdateUntil([] { return WebRequests::InFlightCount() == 0; });
    // The query arrives exactly as given: "%20" is neither decoded nor escaped a second time to
    // "%2520".
    EXPECT_EQ(server.Received(), std::vector<std::string>{"/log?category=app_config&msg=source%20cached"});
}

}  // namespace
}  // namespace engine

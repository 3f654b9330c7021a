/*
 * Runs CurlTransport over real sockets against a loopback server and checks what each kind of
 * outcome leaves in HttpResult. A test scripts the server, gets an id from Start, then alternates
 * Poll and Result until the done flag is set. Timeouts, refusals, bad addresses and cancellation
 * take the same route, so the id is the only link between a request and its outcome.
 */
#include "engine/net/curl_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "support/loopback_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testsupport::LoopbackServer;

class CurlTransportTest : public ::testing::Test {
protected:
    // Global state is reset before the test body runs, so settings left by an earlier test cannot
    // change the outcome.
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }

    // Polls until the request is done; bounded by iterations, not by time.
    HttpResult PollUntilDone(int id) {
        // Result returning false means the id is unknown, which differs from a known request that
        // is still running. The 1000 rounds sleep 5 ms each, so a stuck request fails after at
        // least 5 seconds. ADD_FAILURE is used because the ASSERT macros need a void function.
        HttpResult r;
        for (int i = 0; i < 1000; ++i) {
            transport.Poll();
            if (!transport.Result(id, r)) {
                ADD_FAILURE() << "request " << id << " unknown";
                return r;
            }
            if (r.done) return r;
            std::this_thread::sleep_for(5ms);
        }
        ADD_FAILURE() << "request " << id << " never finished";
        return r;
    }

    // Members are destroyed in reverse order, so the transport goes first and drops its transfers
    // while the server still exists.
    LoopbackServer server;
    CurlTransport transport;
};

TEST_F(CurlTransportTest, DeliversBodyAndStatus) {
    server.Answer("/config.json", 200, "{\"info\":{}}");
    int id = transport.Start(server.Url("/config.json?lang=en&production_app_id=1559"), 5);
    HttpResult r = PollUntilDone(id);
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_EQ(r.body, "{\"info\":{}}");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.errorKind, HttpErrorKind::None);
    // The answer was registered for the bare path, yet the request matches with its query, and the
    // server records the full target.
    EXPECT_EQ(server.Received(), std::vector<std::string>{"/config.json?lang=en&production_app_id=1559"});
    EXPECT_EQ(transport.RunningCount(), 0) << "the handle is released as soon as the answer is in";
}

TEST_F(CurlTransportTest, ErrorStatusIsDoneWithProtocolError) {
    struct Case {
        int status;
        std::string error;
    };
    // The reason phrase is part of the error text for 404 and 500, while 418 gives just "HTTP/1.1
    // 418" with no trailing space.
    for (const auto& c : {Case{404, "HTTP/1.1 404 Not Found"},
                          Case{500, "HTTP/1.1 500 Internal Server Error"}, Case{418, "HTTP/1.1 418"}}) {
        // Every round registers the same path again, so the latest answer has to replace the one
        // before it.
        server.Answer("/status", c.status, "sorry");
        HttpResult r = PollUntilDone(transport.Start(server.Url("/status"), 5));
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.errorKind, HttpErrorKind::Protocol);
        EXPECT_EQ(r.body, "sorry") << "the body of an error answer is kept";
    }
}

TEST_F(CurlTransportTest, RedirectIsReportedNotFollowed) {
    server.Handle("/moved", [](const LoopbackServer::Request&) {
        return LoopbackServer::Reply{302, "elsewhere"};
    });
    HttpResult r = PollUntilDone(transport.Start(server.Url("/moved"), 5));
    EXPECT_EQ(r.statusCode, 302);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(server.Received().size(), 1u);
}

TEST_F(CurlTransportTest, RefusedConnection) {
    int port = testsupport::RefusingPort();
    HttpResult r = PollUntilDone(transport.Start("http://127.0.0.1:" + std::to_string(port) + "/x", 5));
    EXPECT_EQ(r.error, "Cannot connect to destination host");
    EXPECT_EQ(r.errorKind, HttpErrorKind::Connection);
    // No status line was ever received, so the code stays 0. That separates this outcome from an
    // HTTP error.
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_EQ(r.body, "");
}

TEST_F(CurlTransportTest, TimesOutWhenTheServerIsSlow) {
    server.AnswerSlowly("/slow", 5s, {200, "too late"});
    // The limit is in fractional seconds: 0.3 s expires long before the 5 s answer.
    HttpResult r = PollUntilDone(transport.Start(server.Url("/slow"), 0.3));
    EXPECT_EQ(r.error, "Request timeout");
    EXPECT_EQ(r.errorKind, HttpErrorKind::Connection);
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_EQ(r.body, "");
}

TEST_F(CurlTransportTest, BadAddressFailsInsideStart) {
    for (const std::string url : {"not a url", "ftp://127.0.0.1/file", ""}) {
        int id = transport.Start(url, 1);
        HttpResult r;
        // Result is read without a single Poll, so the failure must already be stored when Start
        // returns. The id is still valid and can be looked up.
        ASSERT_TRUE(transport.Result(id, r)) << url;
        EXPECT_TRUE(r.done) << url;
        EXPECT_EQ(r.errorKind, HttpErrorKind::Connection) << url;
        EXPECT_FALSE(r.error.empty()) << url;
    }
    EXPECT_EQ(transport.RunningCount(), 0);
}

TEST_F(CurlTransportTest, CancelStopsTheTransferAndItsResultNeverArrives) {
    server.AnswerSlowly("/slow", 5s, {200, "too late"});
    server.Answer("/next", 200, "next");
    int cancelled = transport.Start(server.Url("/slow"), 0);
    // Let the request reach the server so that the cancel hits a live transfer.
    for (int i = 0; i < 1000 && server.Received().empty(); ++i) {
        transport.Poll();
        std::this_thread::sleep_for(2ms);
    }
    // Stops here if the request never arrived, since the cancel below would then not be testing a
    // live transfer.
    ASSERT_EQ(server.Received().size(), 1u);
    transport.Cancel(cancelled);
    // The cancel takes effect at once, with no further Poll.
    EXPECT_EQ(transport.RunningCount(), 0);

    int next = transport.Start(server.Url("/next"), 5);
    // Ids must not be reused, or a caller holding the cancelled id could read the next request's
    // result.
    EXPECT_NE(next, cancelled);
    HttpResult r = PollUntilDone(next);
    EXPECT_EQ(r.body, "next");
    HttpResult gone;
    EXPECT_FALSE(transport.Result(cancelled, gone));
}

TEST_F(CurlTransportTest, DestroyingTheTransportWithTransfersRunningIsClean) {
    server.AnswerSlowly("/slow", 5s, {200, "too late"});
    auto t = std::make_unique<CurlTransport>();
    t->Start(server.Url("/slow"), 0);
    // One Poll gets the transfer going, so the destructor has work in progress to tear down.
    t->Poll();
    t.reset();  // ASan reports anything left behind
}

}  // namespace
}  // namespace engine

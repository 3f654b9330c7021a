/*
 * Pins down how the scripted transport chooses answers, when it delivers them and what it records.
 * Answers are registered by exact URL, by prefix or as a default; Start returns an id, and Poll
 * makes ordinary answers visible through Result. Held answers also need a Release before a Poll
 * delivers them. Cancelling forgets the id but leaves the entry in the request log, which keeps
 * start order.
 */
#include "engine/net/recording_transport.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace engine {
namespace {

using Answer = RecordingTransport::Answer;

class RecordingTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        Log::SetEchoToStderr(false);
    }
    // An unknown id counts as a failure here, so tests that expect a forgotten id call Result
    // directly.
    HttpResult ResultOf(int id) {
        HttpResult r;
        EXPECT_TRUE(transport.Result(id, r)) << id;
        return r;
    }
    RecordingTransport transport;
};

TEST_F(RecordingTransportTest, PicksExactThenLongestPrefixThenDefault) {
    transport.AnswerPrefix("http://a/", Answer::Ok("short prefix"));
    transport.AnswerPrefix("http://a/config", Answer::Ok("long prefix"));
    transport.AnswerUrl("http://a/config?x=1", Answer::Ok("exact"));
    transport.AnswerDefault(Answer::Status(503));
    struct Case {
        std::string url, body;
        int status;
    };
    const Case cases[] = {
        {"http://a/config?x=1", "exact", 200},
        {"http://a/config?x=2", "long prefix", 200},
        {"http://a/other", "short prefix", 200},
        {"http://b/", "", 503},
    };
    std::vector<int> ids;
    for (auto& c : cases) ids.push_back(transport.Start(c.url, 0));
    // A single Poll finishes all four requests, not one per call.
    transport.Poll();
    for (size_t i = 0; i < ids.size(); ++i) {
        HttpResult r = ResultOf(ids[i]);
        EXPECT_TRUE(r.done) << cases[i].url;
        EXPECT_EQ(r.body, cases[i].body) << cases[i].url;
        EXPECT_EQ(r.statusCode, cases[i].status) << cases[i].url;
    }
    EXPECT_EQ(ResultOf(ids[3]).error, "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(ResultOf(ids[3]).errorKind, HttpErrorKind::Protocol);
    EXPECT_EQ(transport.Urls(), (std::vector<std::string>{"http://a/config?x=1", "http://a/config?x=2",
                                                          "http://a/other", "http://b/"}));
}

TEST_F(RecordingTransportTest, AnswersArriveOnPollNotAtStart) {
    int quick = transport.Start("http://a/", 2.5);
    // AtStart wraps another answer and changes only its timing: the failure is visible before any
    // Poll.
    transport.AnswerUrl("http://bad/", Answer::AtStart(Answer::Failure("Malformed URL")));
    int bad = transport.Start("http://bad/", 0);
    EXPECT_FALSE(ResultOf(quick).done);
    EXPECT_TRUE(ResultOf(bad).done);
    EXPECT_EQ(ResultOf(bad).errorKind, HttpErrorKind::Connection);
    transport.Poll();
    EXPECT_TRUE(ResultOf(quick).done);
    // The timeout is recorded as passed to Start, so callers' values can be checked without
    // waiting for one to expire.
    EXPECT_EQ(transport.Requests()[0].timeoutSeconds, 2.5);
}

TEST_F(RecordingTransportTest, HeldAnswersWaitForRelease) {
    transport.AnswerUrl("http://held/", Answer::Held(Answer::Ok("late")));
    transport.AnswerUrl("http://never/", Answer::Never());
    int held = transport.Start("http://held/", 0);
    int never = transport.Start("http://never/", 0);
    int replaced = transport.Start("http://never/", 0);
    // Several polls show that a held answer is not merely late by a frame.
    for (int i = 0; i < 3; ++i) transport.Poll();
    EXPECT_FALSE(ResultOf(held).done);
    EXPECT_EQ(transport.PendingCount(), 3);

    transport.Release(held);
    // The second argument overrides the scripted answer. Two requests share this URL, and only the
    // one with the released id finishes.
    transport.Release(replaced, Answer::Timeout());
    EXPECT_FALSE(ResultOf(held).done) << "a release takes effect on the next poll";
    transport.Poll();
    EXPECT_EQ(ResultOf(held).body, "late");
    EXPECT_EQ(ResultOf(replaced).error, "Request timeout");
    EXPECT_EQ(ResultOf(replaced).statusCode, 0);
    EXPECT_FALSE(ResultOf(never).done);
    // What remains is the request that was never released.
    EXPECT_EQ(transport.PendingCount(), 1);
}

TEST_F(RecordingTransportTest, CancelRecordsOnlyRequestsStillRunning) {
    transport.AnswerUrl("http://slow/", Answer::Never());
    int slow = transport.Start("http://slow/", 0);
    int quick = transport.Start("http://quick/", 0);
    transport.Poll();
    transport.Cancel(slow);
    // This request already has its answer, so cancelling just forgets the id. The log marks it
    // released, not cancelled.
    transport.Cancel(quick);
    transport.Cancel(quick);  // a second cancel of a forgotten id is ignored
    HttpResult r;
    EXPECT_FALSE(transport.Result(slow, r));
    EXPECT_FALSE(transport.Result(quick, r));
    EXPECT_EQ(transport.CancelledUrls(), std::vector<std::string>{"http://slow/"});
    EXPECT_TRUE(transport.Requests()[0].cancelled);
    EXPECT_FALSE(transport.Requests()[1].cancelled);
    EXPECT_TRUE(transport.Requests()[1].released);
    // Releasing after the cancel must not bring the forgotten request back as pending.
    transport.ReleaseAll();
    transport.Poll();
    EXPECT_EQ(transport.PendingCount(), 0);
}

}  // namespace
}  // namespace engine

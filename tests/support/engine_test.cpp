/*
 * Gives each test a clean, repeatable engine environment: the process state is wiped before and
 * after, and the log, clock, HTTP transport and random source are replaced with ones the test can
 * read or control. The fixture shares the clock and transport with the engine, so a test works on
 * the same objects the engine uses. Time moves only through the step calls.
 */
#include "support/engine_test.h"

#include <cmath>

#include "engine/core/date_time.h"
#include "engine/core/frame_loop.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/net/recording_transport.h"
#include "engine/net/web_request.h"
#include "engine/platform/wall_clock.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/resources.h"

namespace testsupport {

void EngineTest::SetUp() {
    engine::ProcessState::ResetAll();
    engine::Log::SetEchoToStderr(false);
    listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
        log_.push_back(std::string("[") + engine::LogLevelName(level) + "] " + text);
    });
    dataDir_ = dataDirHolder_.str();
    engine::PersistentData::SetPath(dataDir_);
    engine::Resources::SetRoot(std::string(PARTYHOUSE_SOURCE_DIR) + "/assets");
    clock_ = std::make_shared<engine::FakeWallClock>();
    engine::DateTime start;
    engine::DateTime::FromParts(2026, 1, 15, 10, 0, 0, 0, engine::DateTimeKind::Utc, start);
    clock_->SetUtcNow(start);
    clock_->SetLocalOffsetMinutes(60);
    engine::WallClock::SetSource(clock_);
    transport_ = std::make_shared<engine::RecordingTransport>();
    engine::WebRequests::SetTransport(transport_);
    engine::Random::InitState(12345);
}

void EngineTest::TearDown() {
    engine::Log::RemoveListener(listener_);
    // Nothing of this test may leak into the next one (objects, routines, statics).
    engine::ProcessState::ResetAll();
}

void EngineTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code running in this frame already sees the frame's new wall
        // time.
        clock_->Advance(dt);
        engine::FrameLoop::Step(dt);
    }
}

void EngineTest::StepSeconds(float seconds, float dt) {
    // Part frames round up: 0.02 s at 1/60 s per frame is 1.2, so 2 frames run. The small
    // subtraction stops a division landing just above a whole number from adding an extra frame.
    Step(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
}

bool EngineTest::LogContains(const std::string& fragment) const {
    for (auto& l : log_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace testsupport

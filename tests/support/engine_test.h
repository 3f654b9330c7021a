#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace engine {
class FakeWallClock;
class RecordingTransport;
}  // namespace engine

namespace testsupport {

// Base fixture of engine and game tests: every test starts from a fresh process state, with its own
// persistent data folder, a fake wall clock (2026-01-15 10:00:00 UTC, local offset +60 min), a
// seeded random source, a recording HTTP transport, and a record of the engine log.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Runs `frames` frames of dt seconds each (game and real time advance alike; the fake wall
    // clock advances with them).
    void Step(int frames = 1, float dt = kFrame);
    // Steps until `seconds` of game time have passed (whole frames).
    void StepSeconds(float seconds, float dt = kFrame);

    // Log lines seen since SetUp, as "[level] text".
    const std::vector<std::string>& logLines() const { return log_; }
    bool LogContains(const std::string& fragment) const;
    void ClearLog() { log_.clear(); }

    const std::string& dataDir() const { return dataDir_; }
    engine::FakeWallClock& clock() { return *clock_; }
    engine::RecordingTransport& transport() { return *transport_; }

private:
    TempDir dataDirHolder_;
    std::string dataDir_;
    std::shared_ptr<engine::FakeWallClock> clock_;
    std::shared_ptr<engine::RecordingTransport> transport_;
    std::vector<std::string> log_;
    int listener_ = 0;
};

}  // namespace testsupport

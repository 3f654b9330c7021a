#pragma once

// Shared by the skeleton module's tests: one small skeleton file, a recorder that writes
// notifications as one line of words, and a fixture holding the doll's animation state.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/skeleton/animation_state.h"
#include "support/engine_test.h"

namespace skeletontest {

// walk:    1 s,   s0 at 0, m at 0.5, e1 at the end
// hop:     0.5 s, h0 at 0, h1 at the end
// section: 2 s,   the furniture layout: startEvent, loopEvent, x, endEvent, tail
// blink:   0 s,   z at 0
inline const char* kDollJson = R"({
  "name": "doll",
  "bones": ["root", "head"],
  "slots": [
    {"name": "body", "attachment": "body"},
    {"name": "hat", "bone": "head", "attachment": "hat", "color": [1, 0.5, 0.5]},
    {"name": "food1"}
  ],
  "skins": {
    "default": {"body": ["body"], "food1": ["carrot1"]},
    "Zarabel_front": {"hat": ["hat", "crown"]},
    "Zarabel_sideRight": {"hat": ["hat"], "body": ["body"]},
    "shoes": {"body": ["boots"]}
  },
  "animations": {
    "walk": {"duration": 1, "events": [
      {"name": "e1", "time": 1}, {"name": "m", "time": 0.5}, {"name": "s0", "time": 0}]},
    "hop": {"duration": 0.5, "events": [{"name": "h0", "time": 0}, {"name": "h1", "time": 0.5}]},
    "section": {"duration": 2, "events": [
      {"name": "startEvent", "time": 0}, {"name": "loopEvent", "time": 0.5, "int": 7, "float": 0.25,
       "string": "data"},
      {"name": "x", "time": 1}, {"name": "endEvent", "time": 1.5}, {"name": "tail", "time": 1.8}]},
    "blink": {"duration": 0, "events": [{"name": "z", "time": 0}]}
  }
})";

// Records state-level notifications: an event as its name, "complete", and "start:<anim>",
// "end:<anim>", "interrupt:<anim>".
class Recorder {
public:
    explicit Recorder(engine::AnimationState& state) {
        state.onEvent.Subscribe([this](engine::TrackEntry&, const engine::SkeletonEvent& e) { Add(e.name); });
        state.onComplete.Subscribe([this](engine::TrackEntry&) { Add("complete"); });
        state.onStart.Subscribe([this](engine::TrackEntry& t) { Add("start:" + t.animationName()); });
        state.onEnd.Subscribe([this](engine::TrackEntry& t) { Add("end:" + t.animationName()); });
        state.onInterrupt.Subscribe([this](engine::TrackEntry& t) { Add("interrupt:" + t.animationName()); });
    }
    void Add(const std::string& word) { line_ += line_.empty() ? word : " " + word; }
    // The words since the last Take.
    std::string Take() {
        std::string out;
        out.swap(line_);
        return out;
    }

private:
    std::string line_;
};

// A fresh engine, the doll's skeleton data, an animation state over it and its recorder.
class DollStateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = engine::SkeletonData::FromJsonText(kDollJson, "doll");
        ASSERT_TRUE(data);
        state = std::make_unique<engine::AnimationState>(data);
        recorder = std::make_unique<Recorder>(*state);
    }
    std::shared_ptr<const engine::SkeletonData> data;
    std::unique_ptr<engine::AnimationState> state;
    std::unique_ptr<Recorder> recorder;
};

}  // namespace skeletontest

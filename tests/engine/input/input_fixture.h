#pragma once

#include "engine/core/frame_loop.h"
#include "engine/input/input.h"
#include "engine/input/synthetic_input.h"
#include "support/engine_test.h"

namespace inputtest {

// Frames stepped by the fixture; the frame loop applies the queued input at the start of each one.
class InputTest : public testsupport::EngineTest {
protected:
    engine::SyntheticInput synth{[this] { Step(); }};
};

}  // namespace inputtest

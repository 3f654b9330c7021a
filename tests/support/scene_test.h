#pragma once

#include <string>
#include <vector>

#include "support/engine_test.h"

namespace testsupport {

// For tests that run whole scenes (the game's builders). On top of EngineTest:
//  - every warning and error line logged during the test fails it, unless the test declared it
//    with AllowLog: a scene that runs as built logs neither;
//  - each frame reads the sorting layer of every renderer, sorting group and sprite mask as
//    drawing does, so a layer the game never registered gets the engine's warning (and fails the
//    test) although nothing is drawn in tests.
// Calling SetUp again (a fresh process over the same data folder) keeps what was seen and allowed.
class SceneTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Warning or error lines containing `fragment` are expected in this test.
    void AllowLog(const std::string& fragment);

private:
    std::vector<std::string> problems_;  // "[warning] ..." / "[error] ..." in order
    std::vector<std::string> allowed_;
};

}  // namespace testsupport

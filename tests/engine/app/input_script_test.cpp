/*
 * Checks the scripted input path from JSON text to what game code reads through Input. The plain
 * tests call the parser alone, on good text and on bad lines whose error must name the line. The
 * file tests add loading from disk, where the message also names the file. The player tests parse
 * a script, hand its events to a player and advance frame by frame, with the player stepped before
 * the engine so that each event is visible in the frame whose start time has reached it.
 */
#include "engine/app/input_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/frame_loop.h"
#include "engine/input/input.h"
#include "support/engine_test.h"

namespace engine {
namespace {

TEST(InputScriptTest, ReadsEveryKind) {
    // Seven lines give six events, since the blank one is skipped. A carriage return before the
    // newline is accepted, and so are two events at the same time, 4.
    const std::string text =
        "{\"t\":1.5,\"touch\":\"down\",\"id\":2,\"x\":640,\"y\":396}\n"
        "\n"
        "{\"t\":2,\"click\":[0,720]}\r\n"
        "{\"t\":3,\"drag\":[10,20,30,40],\"frames\":20}\n"
        "{\"t\":4,\"pinch\":[640,360,100,300]}\n"
        "{\"t\":4,\"key\":\"Escape\"}\n"
        "{\"t\":6,\"text\":\"abc\"}\n";
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, s, error)) << error;
    // Fatal, because the checks below index the vector up to 5.
    ASSERT_EQ(s.events.size(), 6u);
    EXPECT_EQ(s.events[0].kind, InputEvent::Kind::Touch);
    EXPECT_EQ(s.events[0].id, 2);
    EXPECT_EQ(s.events[0].line, 1);
    EXPECT_EQ(s.events[1].line, 3);  // the blank line still counts
    EXPECT_FLOAT_EQ(s.events[1].y0, 720);
    EXPECT_EQ(s.events[2].frames, 20);
    EXPECT_FLOAT_EQ(s.events[2].y1, 40);
    EXPECT_EQ(s.events[3].frames, 10);  // the default
    EXPECT_EQ(s.events[4].key, KeyCode::Escape);
    EXPECT_EQ(s.events[5].text, "abc");
}

TEST(InputScriptTest, RefusesABadLineNamingIt) {
    struct Case {
        const char* line2;
        // Only the start of the expected message, so a row may leave out its tail.
        const char* error;
    };
    // Limits include the window's edge: y 720 parses in the test above, 721 is refused here. The
    // pinch row fails on a computed finger: centre x 10 less half the distance of 100 gives -40.
    const Case cases[] = {
        {"{\"t\":2,\"click\":[1,2]", "line 2: not valid JSON"},
        {"[1,2]", "line 2: not a JSON object"},
        {"{\"click\":[1,2]}", "line 2: \"t\" must be a number"},
        {"{\"t\":\"2\",\"click\":[1,2]}", "line 2: \"t\" must be a number"},
        {"{\"t\":-1,\"click\":[1,2]}", "line 2: \"t\" must not be negative"},
        {"{\"t\":2,\"tap\":[1,2]}", "line 2: unknown kind"},
        {"{\"t\":2,\"click\":[1,2],\"key\":\"A\"}", "line 2: both \"click\" and \"key\" in one line"},
        {"{\"t\":0.5,\"click\":[1,2]}", "line 2: time 0.5 goes back before 1"},
        {"{\"t\":2,\"click\":[1281,2]}", "line 2: point (1281, 2) is outside the 1280x720 window"},
        {"{\"t\":2,\"click\":[-1,2]}", "line 2: point (-1, 2) is outside"},
        {"{\"t\":2,\"drag\":[1,2,3,721]}", "line 2: point (3, 721) is outside"},
        {"{\"t\":2,\"pinch\":[10,10,100,20]}", "line 2: point (-40, 10) is outside"},
        {"{\"t\":2,\"click\":[1]}", "line 2: \"click\" must be an array of 2 numbers"},
        {"{\"t\":2,\"drag\":[1,2,3,4],\"frames\":0}", "line 2: \"frames\" must be a whole number from 1 to 100000"},
        {"{\"t\":2,\"drag\":[1,2,3,4],\"frames\":2.5}", "line 2: \"frames\" must be a whole number"},
        {"{\"t\":2,\"touch\":\"press\",\"x\":1,\"y\":2}", "line 2: \"touch\" must be one of down, move, up, cancel"},
        {"{\"t\":2,\"touch\":\"down\",\"id\":10,\"x\":1,\"y\":2}", "line 2: \"id\" must be a whole number from 0 to 9"},
        {"{\"t\":2,\"touch\":\"down\",\"x\":1}", "line 2: \"y\" must be a number"},
        {"{\"t\":2,\"key\":\"Hyper\"}", "line 2: unknown key \"Hyper\""},
        {"{\"t\":2,\"key\":\"None\"}", "line 2: unknown key \"None\""},
        {"{\"t\":2,\"text\":5}", "line 2: \"text\" must be a string"},
        {"{\"t\":2,\"click\":[1,2],\"frames\":3}", "line 2: unknown member \"frames\""},
    };
    for (const auto& c : cases) {
        InputScript s;
        s.events.resize(1);  // left as it was on failure
        std::string error;
        EXPECT_FALSE(InputScript::Parse(std::string("{\"t\":1,\"click\":[1,2]}\n") + c.line2 + "\n", s, error))
            << c.line2;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(s.events.size(), 1u);
    }
}

class InputScriptFileTest : public testsupport::EngineTest {};

TEST_F(InputScriptFileTest, AFileErrorNamesTheFileAndAnEndlessSourceIsRefused) {
    const std::string path = dataDir() + "/in.jsonl";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadFile reads it.
    std::ofstream(path) << "{\"t\":1,\"click\":[1,2]}\n{\"t\":1,\"kick\":1}\n";
    InputScript s;
    std::string error;
    EXPECT_FALSE(InputScript::LoadFile(path, s, error));
    EXPECT_EQ(error, "input file '" + path + "' line 2: unknown kind: expected one of touch, click, drag, pinch, key, text, wheel");
    EXPECT_FALSE(InputScript::LoadFile(dataDir() + "/missing.jsonl", s, error));
    EXPECT_EQ(error, "cannot read the input file '" + dataDir() + "/missing.jsonl'");
    // This device never reaches an end of file, so the load can return only by stopping at a size
    // limit.
    EXPECT_FALSE(InputScript::LoadFile("/dev/zero", s, error));
    EXPECT_NE(error.find("is larger than"), std::string::npos) << error;
}

// The player goes through the engine's input: a frame sees what a real finger or mouse would give.
class InputScriptPlayerTest : public testsupport::EngineTest {
protected:
    // Replaces the player with one for this script; 720 is the window height used to turn y over.
    // The frame count is not reset.
    void Play(const std::string& text) {
        InputScript s;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(text, s, error)) << error;
        player_.emplace(std::move(s), 720);
    }
    // One frame, with the player's step before it (as the runners do).
    void Frame() {
        // Multiplying the index, rather than summing steps, keeps rounding errors from building up
        // over frames.
        player_->BeforeFrame(frame_ * static_cast<double>(kFrame));
        ++frame_;
        Step();
    }
    // Empty until Play succeeds; Frame dereferences it unchecked, so Play must come first.
    std::optional<InputScriptPlayer> player_;
    int frame_ = 0;
};

TEST_F(InputScriptPlayerTest, AClickStartsAtItsTimeAndReleasesTheFrameAfter) {
    Play("{\"t\":0.05,\"click\":[100,20]}\n");
    // These frames start at 0, 0.0167 and 0.0333 s, all before the click's 0.05.
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_FALSE(Input::GetMouseButton(0)) << "frame " << i;
    }
    Frame();  // frame 3 starts at 0.05 s
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 100);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 700);  // window y down, screen y up
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(player_->Done());
}

TEST_F(InputScriptPlayerTest, ADragIsDownMovesAndUpOnSuccessiveFrames) {
    // Two move frames cover the path in halves: x goes 0, 50, 100 while screen y, 720 less the
    // window's y, also goes 0, 50, 100.
    Play("{\"t\":0,\"drag\":[0,720,100,620],\"frames\":2,\"id\":3}\n");
    std::vector<TouchPhase> phases;
    std::vector<Vector2> at;
    // One frame more than the four phases, so a touch lingering after the release would lengthen
    // the list.
    for (int i = 0; i < 5; ++i) {
        Frame();
        for (const Touch& t : Input::touches())
            if (t.fingerId == 3) phases.push_back(t.phase), at.push_back(t.position);
    }
    ASSERT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved, TouchPhase::Ended}));
    EXPECT_FLOAT_EQ(at[0].y, 0);
    EXPECT_FLOAT_EQ(at[1].x, 50);
    EXPECT_FLOAT_EQ(at[2].y, 100);
    EXPECT_TRUE(player_->Done());
}

TEST_F(InputScriptPlayerTest, KeysTouchStepsAndTextReachTheFrame) {
    // The script holds no key release: the player sends it a frame after the press. The touch, in
    // contrast, stays down until its own cancel line.
    Play("{\"t\":0,\"key\":\"Escape\"}\n"
         "{\"t\":0,\"touch\":\"down\",\"id\":1,\"x\":10,\"y\":10}\n"
         "{\"t\":0.02,\"touch\":\"cancel\",\"id\":1,\"x\":10,\"y\":10}\n"
         "{\"t\":0.02,\"text\":\"hi\"}\n");
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();  // 0.0167 s: not yet 0.02
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Starts at 0.0333 s, the first frame at or past 0.02, so the cancel and the text arrive
    // together.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::inputString(), "hi");
    EXPECT_TRUE(player_->Done());
}

}  // namespace
}  // namespace engine

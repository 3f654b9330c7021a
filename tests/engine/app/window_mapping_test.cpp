/*
 * Checks the free functions that translate between SDL's view of a window and the engine's: keys,
 * mouse buttons, window pixels, the video driver name and rich text. The tests pass in literal
 * values and compare the results, mostly through tables of cases, and none of them opens a window
 * itself. The two geometry tests belong together, since the box from ComputeLetterbox is what
 * WindowToScreenPoint needs to turn a window pixel into a screen point. The shared fixture runs
 * its setup before each test.
 */
#include "engine/app/window_mapping.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>

#include "engine/app/sdl_renderer.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace {

using engine::KeyCode;
using engine::Letterbox;
using engine::Vector2;

class WindowMappingTest : public ::testing::Test {
protected:
    // Both calls are static, so they act on the whole process and not on the fixture object.
    // Nothing here turns the stderr echo back on afterwards.
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Log::SetEchoToStderr(false);
    }
};

// The mapping is many to one: Return and keypad Enter both give KeyCode::Return, so an engine key
// cannot be turned back into a unique SDL key.
TEST_F(WindowMappingTest, SdlKeysMapToEngineKeys) {
    struct Case {
        // A plain int holds both SDLK constants and character arithmetic. SDL uses the ASCII code
        // for printable keys, so '0' - 1 is 47, just below the digits, and 'z' + 1 is 123, just
        // above the letters.
        int sdl;
        KeyCode key;
    } cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_m, KeyCode::M},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_RSHIFT, KeyCode::RightShift},
        {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_LALT, KeyCode::LeftAlt},
        {SDLK_RALT, KeyCode::RightAlt},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_BACKQUOTE, KeyCode::BackQuote},
        // Keys the engine has no name for, and the neighbours of the ranges.
        {SDLK_F13, KeyCode::None},
        {SDLK_KP_1, KeyCode::None},
        {SDLK_CAPSLOCK, KeyCode::None},
        {SDLK_UNKNOWN, KeyCode::None},
        {'0' - 1, KeyCode::None},
        {'z' + 1, KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::KeyFromSdl(c.sdl), c.key) << "SDL key " << c.sdl;
}

TEST_F(WindowMappingTest, MouseButtonsMapToEngineIndices) {
    // SDL numbers left, middle and right 1, 2 and 3, while the engine puts right before middle.
    // Subtracting one would therefore swap those two.
    EXPECT_EQ(engine::MouseButtonFromSdl(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(engine::MouseButtonFromSdl(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(engine::MouseButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
    // -1 means that the engine has no index for the button.
    EXPECT_EQ(engine::MouseButtonFromSdl(SDL_BUTTON_X1), -1);
    EXPECT_EQ(engine::MouseButtonFromSdl(0), -1);
}

TEST_F(WindowMappingTest, LetterboxFitsAndCentresTheLogicalScreen) {
    struct Case {
        int winW, winH;
        // Fields run x, y, width, height, scale. The scale is the smaller of the two
        // window-to-logical ratios: for 1920 x 1200 they are 1.5 and about 1.67, so 1.5 gives a
        // height of 1080, and half of the 120 pixels left over makes y 60.
        Letterbox expected;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720, 1}},        // same size
        {640, 360, {0, 0, 640, 360, 0.5f}},       // same shape, smaller
        {1280, 1000, {0, 140, 1280, 720, 1}},     // taller: bars above and below
        {2000, 720, {360, 0, 1280, 720, 1}},      // wider: bars left and right
        {1920, 1200, {0, 60, 1920, 1080, 1.5f}},  // larger and taller
    };
    for (const Case& c : cases) {
        Letterbox box = engine::ComputeLetterbox(c.winW, c.winH, 1280, 720);
        EXPECT_FLOAT_EQ(box.x, c.expected.x) << c.winW << "x" << c.winH;
        EXPECT_FLOAT_EQ(box.y, c.expected.y) << c.winW << "x" << c.winH;
        EXPECT_FLOAT_EQ(box.width, c.expected.width) << c.winW << "x" << c.winH;
        EXPECT_FLOAT_EQ(box.height, c.expected.height) << c.winW << "x" << c.winH;
        EXPECT_FLOAT_EQ(box.scale, c.expected.scale) << c.winW << "x" << c.winH;
    }
    // A minimised window (0 x 0) gives a box that maps nothing, not a division by zero.
    Letterbox empty = engine::ComputeLetterbox(0, 0, 1280, 720);
    EXPECT_EQ(empty.width, 0);
    // The zero box is written out by hand, so this check does not depend on the result above. The
    // point is nonzero, so an input passed straight through would fail.
    Vector2 p = engine::WindowToScreenPoint({10, 10}, {0, 0, 0, 0, 0}, 720);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

TEST_F(WindowMappingTest, WindowPixelsBecomeScreenPointsWithYUp) {
    // A 1920 x 1200 window shows 1280 x 720 at 1.5 with 60-pixel bars above and below.
    Letterbox box = engine::ComputeLetterbox(1920, 1200, 1280, 720);
    struct Case {
        // Subtract the box corner, divide by the scale, then flip y against the logical height.
        // For (150, 990), x is 150 / 1.5 = 100 and y is 720 - (990 - 60) / 1.5 = 100. Points on
        // the bars are not clamped: window y 0 gives 720 + 40 = 760.
        Vector2 window, screen;
    } cases[] = {
        {{0, 60}, {0, 720}},        // top-left of the picture
        {{1920, 1140}, {1280, 0}},  // bottom-right
        {{960, 600}, {640, 360}},   // centre
        {{150, 1140 - 150}, {100, 100}},
        {{0, 0}, {0, 760}},     // on the top bar: above the screen
        {{0, 1200}, {0, -40}},  // on the bottom bar: below it
    };
    for (const Case& c : cases) {
        // The logical height is passed separately because the box holds its size in window pixels,
        // here 1080 and not 720.
        Vector2 s = engine::WindowToScreenPoint(c.window, box, 720);
        EXPECT_FLOAT_EQ(s.x, c.screen.x) << c.window.x << "," << c.window.y;
        EXPECT_FLOAT_EQ(s.y, c.screen.y) << c.window.x << "," << c.window.y;
    }
}

// The first argument is the driver in use and the second the one asked for, null when there was no
// request. An invisible driver counts as a display only if it was requested by name.
TEST_F(WindowMappingTest, OffscreenFallbackCountsAsNoDisplay) {
    EXPECT_FALSE(engine::IsInvisibleVideoDriver("x11", nullptr));
    EXPECT_FALSE(engine::IsInvisibleVideoDriver("wayland", "wayland"));
    EXPECT_TRUE(engine::IsInvisibleVideoDriver("offscreen", nullptr));
    EXPECT_TRUE(engine::IsInvisibleVideoDriver("dummy", nullptr));
    EXPECT_TRUE(engine::IsInvisibleVideoDriver("offscreen", "x11"));  // asked for X11, got nothing
    // With no driver name at all there is nothing to show a picture on, so null counts as
    // invisible.
    EXPECT_TRUE(engine::IsInvisibleVideoDriver(nullptr, nullptr));
    // Asked for on purpose (a test harness): that is the display.
    EXPECT_FALSE(engine::IsInvisibleVideoDriver("offscreen", "offscreen"));
    EXPECT_FALSE(engine::IsInvisibleVideoDriver("dummy", "dummy"));
}

// Only recognised tags are removed, with or without a value after "=". Unknown tags, stray
// brackets and line breaks stay in the text.
TEST_F(WindowMappingTest, RichTextTagsAreStrippedLikeTextDoes) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"<b>Bold</b> and <i>it</i>", "Bold and it"},
        {"<color=#ff0000>red</color> <size=20>big</size>", "red big"},
        {"a < b", "a < b"},  // an unclosed "<" is a character
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"one\n<b>two</b>", "one\ntwo"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::StripRichTextTags(c.in), c.out) << c.in;
}

}  // namespace

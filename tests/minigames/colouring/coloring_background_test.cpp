/*
 * Checks the colouring book's backdrop, its tuning controls and the switching of light and
 * palettes. Each test loads the book and, where needed, opens picture 0, acts through buttons or
 * control events, and steps a frame before comparing what depends on an update. The light tests
 * matter because three objects keep their own record of the same state and have to stay in
 * agreement.
 */
#include "minigames/colouring/coloring_background.h"

#include <gtest/gtest.h>

#include <string>

#include "coloring_test_support.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "minigames/colouring/coloring_mode.h"
#include "world/black_light_toggle.h"

namespace game {
namespace {

using coloringtest::ColoringTest;

// Gives null both when no object has the name and when the object has no button, so callers that
// are unsure assert on the result before pressing.
engine::Button* SceneButton(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

// The view the game camera sees, in world units.
engine::Vector2 View() {
    // An orthographic size is half the height of the view. At size 6 and an aspect of 4:3 the view
    // is 12 units high and 16 wide.
    const engine::Camera* cam = ColoringController::instance->gameCamera.Get();
    return {2 * cam->orthographicSize * cam->aspect(), 2 * cam->orthographicSize};
}

TEST_F(ColoringTest, TheBackgroundFillsTheViewAndThePatternFollowsTheFirstPictureOnly) {
    engine::Device::SetScreenSize(1024, 768);  // a 4:3 screen: an open picture widens the view
    LoadBook();
    ColoringBackground* bg = ColoringBackground::instance.Get();
    ASSERT_NE(bg, nullptr);
    auto* pattern = engine::GameObject::Find("BackgroundPattern")->GetComponent<ColoringBackgroundPattern>();
    ASSERT_NE(pattern, nullptr);
    // Compares the drawn size, which is scale times the sprite's own size, with the view on both
    // axes. The camera is read at each call, so the same check serves after every size change.
    const auto fills = [&] {
        const engine::Vector3 s = bg->transform()->localScale();
        const engine::Vector2 size = bg->GetComponent<engine::SpriteRenderer>()->sprite->size();
        EXPECT_NEAR(s.x * size.x, View().x, 1e-3f);
        EXPECT_NEAR(s.y * size.y, View().y, 1e-3f);
    };
    fills();
    const float startSize = book().gameCamera->orthographicSize;
    // The pattern has scale 1 at a camera size of 6 and grows in proportion. The 4:3 picture size
    // of 11.8 makes it about 1.97.
    EXPECT_NEAR(pattern->transform()->localScale().x, startSize / 6, 1e-5f);

    Open(0);  // the picture brings its own camera size
    Step();
    const float pictureSize = book().gameCamera->orthographicSize;
    // If opening the picture left the size alone, the checks after it would pass without any
    // rescaling.
    ASSERT_NE(pictureSize, startSize);
    fills();
    EXPECT_NEAR(pattern->transform()->localScale().x, pictureSize / 6, 1e-5f);
    EXPECT_FALSE(pattern->enabled()) << "the pattern rescales once and then stops";

    // A change made by hand separates the two objects: the background must follow the camera,
    // while the pattern has disabled itself and keeps the picture's scale.
    book().gameCamera->orthographicSize = pictureSize + 1;
    Step();
    fills();
    EXPECT_NEAR(pattern->transform()->localScale().x, pictureSize / 6, 1e-5f);
}

// Text that gives no finite number falls back to 0.5 for the first slider and 0.6 for the second.
// 1e39 belongs here because a float ends near 3.4e38. -0.3 is a proper number, so it is parsed and
// then held at 0 instead of falling back.
TEST_F(ColoringTest, BackgroundNumbersThatAreNoNumbersCountAsNotParsed) {
    LoadBook();
    struct Case {
        const char* text;
        float s, v;  // slider values after the text
    } const cases[] = {{"NaN", 0.5f, 0.6f},        {"Infinity", 0.5f, 0.6f}, {"-Infinity", 0.5f, 0.6f},
                       {"\u221e", 0.5f, 0.6f},     {"-\u221e", 0.5f, 0.6f},   {"1e39", 0.5f, 0.6f},
                       {"-1e39", 0.5f, 0.6f},      {"abc", 0.5f, 0.6f},       {"-0.3", 0, 0},
                       {"0.25", 0.25f, 0.25f}};
    for (const Case& c : cases) {
        // Both sliders start at 0.9, a value no case expects, so a handler that did nothing would
        // be noticed.
        book().sliderS->SetValue(0.9f);
        book().sliderV->SetValue(0.9f);
        book().OnInputChangeS(c.text);
        book().OnInputChangeV(c.text);
        EXPECT_FLOAT_EQ(book().sliderS->value(), c.s) << c.text;
        EXPECT_FLOAT_EQ(book().sliderV->value(), c.v) << c.text;
    }
}

TEST_F(ColoringTest, TheBackgroundTuningWorksOnlyInDeveloperMode) {
    LoadBook();
    Open(0);
    Step();
    EXPECT_EQ(engine::GameObject::Find("BackgroundTuning"), nullptr) << "hidden outside developer mode";
    const engine::Color before = book().backgroundRenderer->color;
    // The events are invoked directly because the panel is hidden, which shows that the handlers
    // check the mode themselves and do not rely on the controls being out of reach.
    book().inputS->onEndEdit.Invoke("0.1");
    book().sliderV->onValueChanged.Invoke(0.2f);
    EXPECT_FLOAT_EQ(book().sliderS->value(), 0.5f) << "a field edited outside developer mode changes nothing";
    EXPECT_EQ(book().backgroundRenderer->color, before);

    // The setting changes while the book is open, and one frame is enough for the panel to appear.
    engine::Settings::Set("developer_keys", "true");
    Step();
    ASSERT_NE(engine::GameObject::Find("BackgroundTuning"), nullptr);
    book().inputS->onEndEdit.Invoke("0.1");
    EXPECT_FLOAT_EQ(book().sliderS->value(), 0.1f);
    EXPECT_EQ(book().backgroundRenderer->color, book().GetBackgroundColor());
    // The field is rewritten from the stored value, so the typed 0.1 comes back as 0.100000.
    EXPECT_EQ(book().inputS->text(), std::to_string(0.1f));
}

TEST_F(ColoringTest, TheDiscoBallAndThePalettesAgreeOnTheLight) {
    LoadBook();
    Open(0);
    engine::Button* ball = SceneButton("Light");
    ASSERT_NE(ball, nullptr);
    BlackLightToggle* light = ball->GetComponent<BlackLightToggle>();
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(BlackLightToggle::instance.Get(), light);
    // The toggle and the controller say true for black light, while the palettes record the
    // ordinary light, hence the negation.
    const auto agree = [&](bool on, const char* step) {
        EXPECT_EQ(light->blackLightOn, on) << step;
        EXPECT_EQ(ColoringController::IsBlackLightMode(), on) << step;
        EXPECT_EQ(palettes().lightOn, !on) << step;
    };
    agree(false, "start");
    ball->Press();
    Step();
    agree(true, "the ball switches the black light on");
    // Here the palette changes the light without the ball. Had the ball missed it, the next press
    // would switch off a light that is already off.
    palettes().TurnOnDefaultColor();
    Step();
    agree(false, "a palette switches it off");
    ball->Press();
    Step();
    agree(true, "the next tap switches it on again");
    // The black light is on at this point, so moving to the next palette has to end it as well.
    SceneButton("NextPalette")->Press();
    Step();
    agree(false, "the next palette is a daylight one");
}

TEST_F(ColoringTest, TheNextPaletteButtonCyclesThroughThePalettes) {
    LoadBook();
    Open(0);
    engine::Button* next = SceneButton("NextPalette");
    ASSERT_NE(next, nullptr);
    // The book starts on the default palette, so the third press closes the circle. Each press
    // gets its own frame before the active mode is read.
    const ColoringMode::Kind order[] = {ColoringMode::Kind::Glitter, ColoringMode::Kind::Holographic,
                                        ColoringMode::Kind::Default};
    for (ColoringMode::Kind kind : order) {
        next->Press();
        Step();
        ASSERT_TRUE(book().activeMode);
        EXPECT_EQ(book().activeMode->kind(), kind);
    }
}

}  // namespace
}  // namespace game

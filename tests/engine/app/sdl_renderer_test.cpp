#include "engine/app/sdl_renderer.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/png.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture2d.h"
#include "engine/render/world_text.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shine_effect.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Draws into an SDL software renderer over a plain surface: no display needed.
class SdlRendererTest : public testsupport::EngineTest {
protected:
    static constexpr int kW = 320, kH = 180;
    void SetUp() override {
        EngineTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        engine::Device::SetScreenSize(kW, kH);
        std::string error;
        // No font at that path: texts are left out, shapes are still drawn.
        ASSERT_TRUE(draw_.Open(sdl_, kW, kH, "/nonexistent/font.ttf", error)) << error;
    }
    void TearDown() override {
        draw_.Close();
        if (ttf_) TTF_Quit();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
        EngineTest::TearDown();
    }
    engine::Camera* MakeCamera(Color background) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographicSize = 5;  // 10 units over 180 pixels: 18 pixels a unit
        cam->backgroundColor = background;
        return cam;
    }
    engine::SpriteRenderer* MakeSprite(const std::string& name, Vector3 at, Color color, int size = 100) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sprite = engine::Sprite::CreateSolid(name, size, size, color);
        return sr;
    }
    // Opens the renderer again with the real font; false when the machine has none.
    bool OpenWithFont() {
        SDL_RWops* f = SDL_RWFromFile(kFont, "rb");
        if (!f) return false;
        SDL_RWclose(f);
        if (TTF_Init() != 0) return false;
        ttf_ = true;
        std::string error;
        return draw_.Open(sdl_, kW, kH, kFont, error);
    }
    std::vector<uint8_t> Frame() {
        draw_.DrawFrame();
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(draw_.ReadPixels(rgba));
        return rgba;
    }
    static constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    bool ttf_ = false;
    // RGBA of the pixel in column x, row y counted from the top.
    std::vector<int> Pixel(const std::vector<uint8_t>& rgba, int x, int y) {
        size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    engine::SdlRenderer draw_;
};

TEST_F(SdlRendererTest, SpritesAreDrawnThroughTheCameraWithTheTopRowFirst) {
    MakeCamera(Color{0, 0, 1, 1});
    MakeSprite("Centre", {0, 0, 0}, Color{1, 0, 0, 1});
    // Upper left: 7 units left and 4 up of the centre, so 126 and 72 pixels away.
    MakeSprite("Corner", {-7, 4, 0}, Color{0, 1, 0, 1});
    Step();
    draw_.DrawFrame();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(draw_.ReadPixels(rgba));
    ASSERT_EQ(rgba.size(), static_cast<size_t>(kW * kH * 4));
    EXPECT_EQ(Pixel(rgba, 160, 90), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(rgba, 34, 18), (std::vector<int>{0, 255, 0, 255}));
    // The mirrored place (y flipped the wrong way) shows the camera's background.
    EXPECT_EQ(Pixel(rgba, 34, 162), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(rgba, 2, 2), (std::vector<int>{0, 0, 255, 255}));
}

TEST_F(SdlRendererTest, SpriteNamesAreWrittenOnceCachedAndAMissingFontOnlyWarns) {
    MakeCamera(Color{0, 0, 0, 1});
    GameObject* go = GameObject::Create("Big");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::CreateSolid("Big", 500, 500, Color{1, 1, 1, 1});
    Step();
    draw_.DrawFrame();
    draw_.DrawFrame();
    EXPECT_TRUE(LogContains("cannot open the font '/nonexistent/font.ttf'"));
    EXPECT_EQ(draw_.cachedTextCount(), 0);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(draw_.ReadPixels(rgba));
    EXPECT_EQ(Pixel(rgba, 160, 90), (std::vector<int>{255, 255, 255, 255}));

    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (SDL_RWops* f = SDL_RWFromFile(font, "rb")) {
        SDL_RWclose(f);
        ASSERT_EQ(TTF_Init(), 0);
        std::string error;
        ASSERT_TRUE(draw_.Open(sdl_, kW, kH, font, error)) << error;
        draw_.DrawFrame();
        draw_.DrawFrame();
        EXPECT_EQ(draw_.cachedTextCount(), 1);  // one texture for the name, reused
        ASSERT_TRUE(draw_.ReadPixels(rgba));
        int dark = 0;
        for (int y = 80; y < 100; ++y)
            for (int x = 140; x < 180; ++x) dark += Pixel(rgba, x, y)[0] < 128 ? 1 : 0;
        EXPECT_GT(dark, 10) << "the name in dark letters on the white sprite";
        draw_.Close();
        TTF_Quit();
    }
}

// A solid quad fills the pixels whose centre it holds: edges at fractions of a pixel move by
// whole pixels, and two quads that touch neither overlap nor leave a gap.
TEST_F(SdlRendererTest, ASolidQuadCoversThePixelsWhoseCentresItHolds) {
    struct Case {
        float x, y;       // sprite position in units (18 pixels each)
        int left, right;  // first and last white column
        int top, bottom;  // first and last white row
    };
    // At the centre the 18-pixel square spans 151..169 across and 81..99 down.
    const Case cases[] = {{0, 0, 151, 168, 81, 98},
                          {0.1f, 0.1f, 153, 170, 79, 96},       // 1.8 pixels right and up
                          {-0.03f, -0.03f, 150, 167, 82, 99}};  // 0.54 pixels left and down
    engine::SpriteRenderer* sr = nullptr;
    MakeCamera(Color{0, 0, 1, 1});
    sr = MakeSprite("Square", {0, 0, 0}, Color{1, 1, 1, 1});
    const std::vector<int> white{255, 255, 255, 255}, blue{0, 0, 255, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        sr->transform()->SetPosition({c.x, c.y, 0});
        Step();
        std::vector<uint8_t> rgba = Frame();
        int row = (c.top + c.bottom) / 2, col = (c.left + c.right) / 2;
        EXPECT_EQ(Pixel(rgba, c.left - 1, row), blue);
        EXPECT_EQ(Pixel(rgba, c.left, row), white);
        EXPECT_EQ(Pixel(rgba, c.right, row), white);
        EXPECT_EQ(Pixel(rgba, c.right + 1, row), blue);
        EXPECT_EQ(Pixel(rgba, col, c.top - 1), blue);
        EXPECT_EQ(Pixel(rgba, col, c.top), white);
        EXPECT_EQ(Pixel(rgba, col, c.bottom), white);
        EXPECT_EQ(Pixel(rgba, col, c.bottom + 1), blue);
    }
    // A red square right next to it, half a pixel off the grid: no blue seam, no overlap.
    sr->transform()->SetPosition({0.03f, 0, 0});
    MakeSprite("Neighbour", {1.03f, 0, 0}, Color{1, 0, 0, 1});
    Step();
    std::vector<uint8_t> rgba = Frame();
    int lastWhite = -1, firstRed = -1;
    for (int x = 140; x < 200; ++x) {
        std::vector<int> p = Pixel(rgba, x, 90);
        if (p == white) lastWhite = x;
        if (p == std::vector<int>{255, 0, 0, 255} && firstRed < 0) firstRed = x;
    }
    EXPECT_EQ(firstRed, lastWhite + 1);
}

// A turned see-through quad is blended once at every pixel: no seam where SDL would have split
// it into triangles, nothing outside its edges.
TEST_F(SdlRendererTest, ATurnedSeeThroughQuadIsBlendedOnceEverywhere) {
    MakeCamera(Color{0, 0, 0, 1});
    engine::SpriteRenderer* sr = MakeSprite("Diamond", {0, 0, 0}, Color{1, 1, 1, 1});
    sr->color = Color{1, 1, 1, 0.5f};
    sr->transform()->SetEulerAngles({0, 0, 45});
    Step();
    std::vector<uint8_t> rgba = Frame();
    int lit = 0;
    for (int y = 70; y < 110; ++y)
        for (int x = 140; x < 180; ++x) lit += Pixel(rgba, x, y)[0] > 0 ? 1 : 0;
    EXPECT_NEAR(lit, 18 * 18, 24);  // the square's own area, turned
    // Across the middle both ways (where the triangles' shared edge would run) it is one grey.
    for (int i = -10; i <= 10; ++i) {
        EXPECT_NEAR(Pixel(rgba, 160 + i, 90)[0], 128, 1) << i;
        EXPECT_NEAR(Pixel(rgba, 160, 90 + i)[0], 128, 1) << i;
    }
    EXPECT_EQ(Pixel(rgba, 160 + 9, 90 + 9)[0], 0) << "outside the turned edge";
}

// Fills hidden under later opaque sprites are left out; what shows is still the painter's
// order: see-through sprites do not hide, and pixels next to a hider's edge keep what is under.
TEST_F(SdlRendererTest, SpritesUnderOpaqueOnesShowWhereverTheyAreNotHidden) {
    MakeCamera(Color{0, 0, 1, 1});
    // 18 pixels a unit: the green square spans 115..205 across and 45..135 down.
    engine::SpriteRenderer* under = MakeSprite("Under", {0, 0, 0}, Color{0, 1, 0, 1}, 500);
    engine::SpriteRenderer* glass = MakeSprite("Glass", {-1.5f, 0, 0}, Color{1, 1, 1, 1}, 200);
    glass->color = Color{1, 1, 1, 0.5f};
    glass->sortingOrder = 1;
    // Off the 16-pixel grid: columns 161..196, rows 71..106.
    engine::SpriteRenderer* over = MakeSprite("Over", {1.03f, 0.03f, 0}, Color{1, 0, 0, 1}, 200);
    over->sortingOrder = 2;
    Step();
    std::vector<uint8_t> rgba = Frame();
    struct Probe {
        int x, y;
        std::vector<int> rgba;
    };
    const std::vector<int> green{0, 255, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const Probe probes[] = {{100, 90, blue},  {170, 90, red},   {196, 106, red},  {160, 90, green},
                            {197, 90, green}, {170, 70, green}, {170, 107, green}};
    for (const Probe& p : probes) EXPECT_EQ(Pixel(rgba, p.x, p.y), p.rgba) << p.x << ", " << p.y;
    std::vector<int> seen = Pixel(rgba, 130, 90);  // green under half-white glass
    EXPECT_NEAR(seen[0], 128, 1);
    EXPECT_EQ(seen[1], 255);
    EXPECT_NEAR(seen[2], 128, 1);

    // Nothing of a hidden frame stays behind once the hider is gone.
    over->transform()->SetPosition({0, 0, 0});
    over->transform()->SetLocalScale({10, 10, 1});  // all of the frame
    Step();
    rgba = Frame();
    EXPECT_EQ(Pixel(rgba, 2, 2), red);
    over->gameObject()->SetActive(false);
    under->gameObject()->SetActive(false);
    Step();
    rgba = Frame();
    EXPECT_EQ(Pixel(rgba, 2, 2), blue);
    EXPECT_EQ(Pixel(rgba, 170, 90), blue);
}

// The first camera's colour replaces the black under the frame only where it covers it.
TEST_F(SdlRendererTest, ACameraOverPartOfTheFrameLeavesTheRestBlack) {
    engine::Camera* cam = MakeCamera(Color{0, 0, 1, 1});
    Step();
    std::vector<uint8_t> rgba = Frame();
    EXPECT_EQ(Pixel(rgba, 300, 90), (std::vector<int>{0, 0, 255, 255}));
    cam->rect = engine::Rect{0, 0, 0.5f, 1};
    Step();
    rgba = Frame();
    EXPECT_EQ(Pixel(rgba, 100, 90), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(rgba, 300, 90), (std::vector<int>{0, 0, 0, 255})) << "the last frame's blue is gone";
}

// A software window of the logical size is drawn into directly (no frame texture): the frame
// read back is the one drawn through the texture, also after the scene changed.
TEST_F(SdlRendererTest, AWindowOfTheLogicalSizeShowsTheSameFrameDrawnStraightIntoIt) {
    // A window without a display.
    if (SDL_VideoInit("offscreen") != 0) GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, kW, kH, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* windowSdl = engine::SdlRenderer::CreateWindowRenderer(window);
    ASSERT_NE(windowSdl, nullptr) << SDL_GetError();
    {
        engine::SdlRenderer inWindow;
        std::string error;
        ASSERT_TRUE(inWindow.Open(windowSdl, kW, kH, "/nonexistent/font.ttf", error)) << error;

        MakeCamera(Color{0.2f, 0.3f, 0.4f, 1});
        MakeSprite("Big", {0, 0, 0}, Color{0, 1, 0, 1}, 600);
        engine::SpriteRenderer* small = MakeSprite("Small", {1.03f, 0.5f, 0}, Color{1, 0, 0, 1}, 150);
        small->sortingOrder = 1;
        engine::SpriteRenderer* glass = MakeSprite("Glass", {-2, -1, 0}, Color{1, 1, 1, 1}, 300);
        glass->color = Color{1, 1, 1, 0.4f};
        glass->sortingOrder = 2;
        glass->transform()->SetEulerAngles({0, 0, 30});
        auto* line = GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
        line->SetPositions({{-8, -4, 0}, {0, 3, 0}, {8, -4, 0}});
        line->startWidth = line->endWidth = 0.3f;
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            Step();
            std::vector<uint8_t> expected = Frame(), seen;
            inWindow.DrawFrame();
            ASSERT_TRUE(inWindow.ReadPixels(seen));
            ASSERT_EQ(seen.size(), expected.size());
            int differing = 0;
            for (size_t i = 0; i < seen.size(); ++i) differing += seen[i] != expected[i] ? 1 : 0;
            EXPECT_EQ(differing, 0);
            EXPECT_EQ(Pixel(seen, 2, 2), (std::vector<int>{51, 77, 102, 255}));
            inWindow.Present(kW, kH);
            small->transform()->SetPosition({-3.5f, 2, 0});  // the next frame must not keep it
        }
        inWindow.Close();
    }
    SDL_DestroyRenderer(windowSdl);
    SDL_DestroyWindow(window);
    SDL_VideoQuit();
}

TEST_F(SdlRendererTest, TheRendererTintMultipliesThePlaceholderColour) {
    MakeCamera(Color{0, 0, 0, 1});
    GameObject* go = GameObject::Create("Tinted");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::CreateSolid("Tinted", 100, 100, Color{1, 1, 1, 1});
    sr->color = Color{1, 0.5f, 0, 1};
    Step();
    draw_.DrawFrame();
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(draw_.ReadPixels(rgba));
    std::vector<int> p = Pixel(rgba, 160, 90);
    EXPECT_EQ(p[0], 255);
    EXPECT_NEAR(p[1], 128, 1);
    EXPECT_EQ(p[2], 0);
}

// ---- dolls ----

class SdlRendererFigureTest : public SdlRendererTest {
protected:
    // One unit is 90 pixels: the figure stands 144 pixels tall.
    engine::SkeletonAnimation* MakeDoll(const std::string& skin, float scaleX, Vector3 at = {0, -0.8f, 0}) {
        MakeCamera(Color{0, 0, 0, 1})->orthographicSize = 1;
        auto data = engine::SkeletonData::FromJsonText(R"({"name": "Dolly", "color": "#ff0000",
            "slots": [{"name": "body"}],
            "skins": {"Dolly_front": {"body": ["body"]}, "Dolly_sideRight": {"body": ["body"]},
                      "Dolly_sideLeft": {"body": ["body"]}}})",
                                                       "Dolly");
        GameObject* go = GameObject::Create("Doll");
        go->transform()->SetPosition(at);
        auto* doll = go->AddComponent<engine::SkeletonAnimation>();
        EXPECT_TRUE(doll->SetSkeletonData(data));
        EXPECT_TRUE(doll->skeleton()->SetSkin(skin));
        doll->skeleton()->scaleX = scaleX;
        return doll;
    }
};

const std::vector<int> kInk{59, 46, 90, 255}, kPeach{255, 200, 162, 255}, kBlack{0, 0, 0, 255};

// The doll stands on its position in a dress of its type's colour with a face: two eyes from the
// front, one on the side it looks to.
TEST_F(SdlRendererFigureTest, ADollWearsItsTypesColourAndLooksItsSkinsWay) {
    struct Case {
        const char* skin;
        float scaleX;
        int eyeSide;  // +1 right, -1 left, 0 both (from the front)
    };
    const Case cases[] = {{"Dolly_sideRight", 1, 1},
                          {"Dolly_sideRight", -1, -1},
                          {"Dolly_sideLeft", 1, -1},
                          {"Dolly_front", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + " scaleX " + std::to_string(c.scaleX));
        engine::ProcessState::ResetAll();
        engine::Log::SetEchoToStderr(false);
        engine::Device::SetScreenSize(kW, kH);
        MakeDoll(c.skin, c.scaleX);
        Step();
        std::vector<uint8_t> rgba = Frame();
        // The world origin (the screen centre) is 0.8 units over the feet; the dress 0.3 below it.
        EXPECT_EQ(Pixel(rgba, 160, 117), (std::vector<int>{255, 0, 0, 255})) << "the dress";
        EXPECT_EQ(Pixel(rgba, 160, 166), kBlack) << "nothing under the feet";
        EXPECT_EQ(Pixel(rgba, 160, 14), kBlack) << "nothing over the head";
        // The eyes, 1.19 units up: 0.1 units either side of the middle from the front, 0.18
        // units before it from the side, with the face's skin behind them.
        if (c.eyeSide != 0) {
            EXPECT_EQ(Pixel(rgba, 160 + 16 * c.eyeSide, 55), kInk);
            EXPECT_EQ(Pixel(rgba, 160 - 16 * c.eyeSide, 55), kPeach) << "no eye on the far side";
        } else {
            EXPECT_EQ(Pixel(rgba, 160 - 9, 56), kInk);
            EXPECT_EQ(Pixel(rgba, 160 + 9, 56), kInk);
            EXPECT_EQ(Pixel(rgba, 160, 56), kPeach);
        }
    }
}

// The dance and sequence games share one skeleton whose skins name the doll type
// ("Zarabel_front"): the dress is that type's colour, not the shared data's.
TEST_F(SdlRendererFigureTest, ASharedSkeletonsDollWearsTheColourOfTheTypeItsSkinNames) {
    MakeCamera(Color{0, 0, 0, 1})->orthographicSize = 1;
    auto data = engine::SkeletonData::FromJsonText(R"({"name": "Stage", "color": "#0000ff",
        "slots": [{"name": "body"}], "skins": {"Zarabel_front": {"body": ["body"]}}})",
                                                   "Stage");
    auto zarabel = engine::SkeletonData::Load("Zarabel");
    ASSERT_TRUE(zarabel);
    GameObject* go = GameObject::Create("Dancer");
    go->transform()->SetPosition({0, -0.8f, 0});
    auto* doll = go->AddComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(doll->SetSkeletonData(data));
    ASSERT_TRUE(doll->skeleton()->SetSkin("Zarabel_front"));
    Step();
    const engine::Color32 want(zarabel->color());
    EXPECT_EQ(Pixel(Frame(), 160, 117), (std::vector<int>{want.r, want.g, want.b, 255}));
}

TEST_F(SdlRendererFigureTest, DollsKeepTheirPlaceInTheSortingOrder) {
    engine::SkeletonAnimation* doll = MakeDoll("Dolly_front", 1);
    engine::SpriteRenderer* wall = MakeSprite("Wall", {0, 0, 0}, Color{0, 1, 0, 1});
    wall->sortingOrder = 1;
    Step();
    EXPECT_EQ(Pixel(Frame(), 160, 117), (std::vector<int>{0, 255, 0, 255}));
    doll->sortingOrder = 2;
    EXPECT_EQ(Pixel(Frame(), 160, 117), (std::vector<int>{255, 0, 0, 255}));
    doll->skeleton()->color = Color{1, 1, 1, 0};  // a faded doll shows nothing
    EXPECT_EQ(Pixel(Frame(), 160, 117), (std::vector<int>{0, 255, 0, 255}));
}

// A skeleton of the scenery: a disc in its colour over its position, no doll figure.
TEST_F(SdlRendererFigureTest, AnObjectSkeletonIsADiscOfItsColour) {
    MakeCamera(Color{0, 0, 0, 1})->orthographicSize = 1;
    auto data = engine::SkeletonData::FromJsonText(
        R"({"name": "Kit", "color": "#0000ff", "figure": "object", "slots": [{"name": "kit"}],
            "animations": {"idle": {"duration": 1}, "play": {"duration": 1}}})",
        "Kit");
    GameObject* go = GameObject::Create("Kit");
    go->transform()->SetPosition({0, -0.3f, 0});
    auto* kit = go->AddComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(kit->SetSkeletonData(data));
    kit->state()->SetAnimation(0, "idle", true);
    Step();
    std::vector<uint8_t> rgba = Frame();
    EXPECT_EQ(Pixel(rgba, 160, 90), (std::vector<int>{0, 0, 255, 255})) << "the disc's middle";
    EXPECT_EQ(Pixel(rgba, 160, 20), (std::vector<int>{0, 0, 0, 255})) << "no head over it";
    EXPECT_EQ(Pixel(rgba, 160 + 45, 90), (std::vector<int>{0, 0, 0, 255})) << "half a unit aside: outside";
}

// A part of the scenery drawn as itself and moved by its animation: the closet's doors are shut
// while it idles and stand open while a doll dresses inside.
TEST_F(SdlRendererFigureTest, TheClosetsDoorsOpenWhileItPlays) {
    MakeCamera(Color{0, 0, 0, 1})->orthographicSize = 1;
    auto* doors = GameObject::Create("ClosetDoors")->AddComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(doors->SetSkeletonData(engine::SkeletonData::Load("ClosetDoors")));
    doors->state()->SetAnimation(0, "idle", true);
    Step();
    // 0.4 units right of the middle: the right door, or the closet's inside behind it.
    EXPECT_EQ(Pixel(Frame(), 196, 90), (std::vector<int>{201, 139, 90, 255})) << "a wooden door";
    engine::TrackEntryPtr play = doors->state()->SetAnimation(0, "objectCloset", false);
    ASSERT_TRUE(play);
    StepSeconds(play->AnimationEnd() / 2);
    EXPECT_EQ(Pixel(Frame(), 196, 90), (std::vector<int>{126, 87, 194, 255})) << "the inside, doors open";
    StepSeconds(play->AnimationEnd());
    EXPECT_EQ(Pixel(Frame(), 196, 90), (std::vector<int>{201, 139, 90, 255})) << "shut again at the end";
}

// ---- sprites with pixels, symbols, lines, masks ----

TEST_F(SdlRendererTest, ASpriteWithPixelsShowsThemAndItsTextureGoesWithIt) {
    MakeCamera(Color{0, 0, 0, 1});
    engine::Texture2D art(2, 2);  // bottom row first
    art.SetPixel32(0, 0, {255, 0, 0});
    art.SetPixel32(1, 0, {0, 255, 0});
    art.SetPixel32(0, 1, {0, 0, 255});
    art.SetPixel32(1, 1, {255, 255, 255});
    GameObject* go = GameObject::Create("Art");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::Create("Art", art, {0, 0, 2, 2}, {0.5f, 0.5f}, 0.5f);  // 4 x 4 units
    Step();
    struct Case {
        bool flipX;
        std::vector<int> lowerLeft, lowerRight, upperLeft;
    };
    const Case cases[] = {{false, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                          {true, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flipX);
        sr->flipX = c.flipX;
        std::vector<uint8_t> rgba = Frame();
        EXPECT_EQ(Pixel(rgba, 160 - 18, 90 + 18), c.lowerLeft);
        EXPECT_EQ(Pixel(rgba, 160 + 18, 90 + 18), c.lowerRight);
        EXPECT_EQ(Pixel(rgba, 160 - 18, 90 - 18), c.upperLeft);
    }
    EXPECT_EQ(draw_.cachedSpriteTextureCount(), 1);
    engine::Object::DestroyImmediate(go);
    for (int i = 0; i < 60; ++i) draw_.DrawFrame();
    EXPECT_EQ(draw_.cachedSpriteTextureCount(), 0) << "the sprite is gone, so is its texture";
}

TEST_F(SdlRendererTest, EmojiAndIconSpritesAreSymbolsOfTheFontAndTheBubbleAnEllipse) {
    if (!OpenWithFont()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    // The stand-ins of sprites without a picture: an empty picture folder.
    testsupport::TempDir noArt;
    engine::Sprites::SetPictureFolder(noArt.str());
    TTF_Font* font = TTF_OpenFont(kFont, 32);
    ASSERT_NE(font, nullptr);
    for (const char* path : {"Emoji/Heart", "Emoji/Star", "Emoji/Music", "Emoji/Sun", "Emoji/Smile",
                             "Emoji/Flower", "Emoji/Cake", "Emoji/Ball", "Emoji/Moon", "Emoji/Note",
                             "Emoji/Gift", "Emoji/Crown", "Icons/BabyEat", "Icons/AdultEat", "Icons/Poop",
                             "Icons/Growup", "Icons/Love", "Icons/Heart", "Icons/Happy"}) {
        uint32_t code = engine::SdlRenderer::SymbolFor(path);
        EXPECT_NE(code, 0u) << path;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, code)) << path << " has a glyph the font lacks";
    }
    TTF_CloseFont(font);
    EXPECT_EQ(engine::SdlRenderer::SymbolFor("Props/Heart"), 0u);

    MakeCamera(Color{0, 0, 0, 1});
    // 5 x 5 units: the quad runs from 115 to 205 across and 45 to 135 down.
    engine::Sprites::Register("Emoji/Heart", 500, 500);
    GameObject* go = GameObject::Create("Heart");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprites::Get("Emoji/Heart");
    Step();
    std::vector<uint8_t> rgba = Frame();
    int red = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            std::vector<int> p = Pixel(rgba, x, y);
            bool inQuad = x >= 115 && x < 205 && y >= 45 && y < 135;
            if (!inQuad) outside += p[0] + p[1] + p[2] > 0 ? 1 : 0;
            if (inQuad && p[0] > 150 && p[1] < 100) ++red;
        }
    EXPECT_GT(red, 90 * 90 / 4) << "a red heart fills much of its quad";
    EXPECT_LT(red, 90 * 90) << "but not all of it: no solid quad";
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(Pixel(rgba, 117, 47), (std::vector<int>{0, 0, 0, 255})) << "the quad's corner stays clear";

    engine::Sprites::Register("UI/MindBubble", 500, 300);
    sr->sprite = engine::Sprites::Get("UI/MindBubble");
    rgba = Frame();
    EXPECT_EQ(Pixel(rgba, 160, 90), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(rgba, 117, 65), (std::vector<int>{0, 0, 0, 255})) << "an ellipse, not a box";
    std::vector<int> rim = Pixel(rgba, 160, 63);  // the top of the outline, 27 pixels up
    EXPECT_LT(rim[0], 150);
    EXPECT_GT(rim[0], 0);
}

TEST_F(SdlRendererTest, AnEmojiOrBubbleWithAPictureDrawsThePictureRatherThanItsStandIn) {
    if (!OpenWithFont()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    testsupport::TempDir art;
    std::filesystem::create_directories(art.path() / "Emoji");
    std::filesystem::create_directories(art.path() / "UI");
    // Solid blue pictures: no glyph colour and no white ellipse can come from them.
    std::vector<uint8_t> blue(2 * 2 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    ASSERT_TRUE(engine::Png::WriteFile((art.path() / "Emoji/Heart.png").string(), 2, 2, blue));
    ASSERT_TRUE(engine::Png::WriteFile((art.path() / "UI/MindBubble.png").string(), 2, 2, blue));
    engine::Sprites::SetPictureFolder(art.str());
    MakeCamera(Color{0, 0, 0, 1});
    // 5 x 5 units: the quad runs from 115 to 205 across and 45 to 135 down.
    engine::Sprites::Register("Emoji/Heart", 500, 500);
    GameObject* go = GameObject::Create("Heart");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprites::Get("Emoji/Heart");
    Step();
    std::vector<uint8_t> rgba = Frame();
    const std::vector<int> pictureBlue{0, 0, 255, 255};
    EXPECT_EQ(Pixel(rgba, 117, 47), pictureBlue) << "the whole quad, corners too";
    EXPECT_EQ(Pixel(rgba, 160, 90), pictureBlue);
    engine::Sprites::Register("UI/MindBubble", 500, 300);
    sr->sprite = engine::Sprites::Get("UI/MindBubble");
    rgba = Frame();
    EXPECT_EQ(Pixel(rgba, 160, 90), pictureBlue);
    EXPECT_EQ(Pixel(rgba, 117, 65), pictureBlue) << "a picture, not the ellipse";
}

TEST_F(SdlRendererTest, LinesAreAsWideAsTheirWorldWidth) {
    MakeCamera(Color{0, 0, 0, 1});
    GameObject* go = GameObject::Create("Line");
    auto* lr = go->AddComponent<engine::LineRenderer>();
    lr->SetPositions({{-4, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    lr->startWidth = lr->endWidth = 1;  // 18 pixels
    lr->startColor = lr->endColor = Color{1, 1, 0, 1};
    Step();
    std::vector<uint8_t> rgba = Frame();
    std::vector<int> yellow{255, 255, 0, 255}, black{0, 0, 0, 255};
    for (int dy : {-8, 0, 8}) EXPECT_EQ(Pixel(rgba, 160, 90 + dy), yellow) << dy;
    for (int dy : {-11, 11}) EXPECT_EQ(Pixel(rgba, 160, 90 + dy), black) << dy;
    EXPECT_EQ(Pixel(rgba, 232 + 7, 90 - 27), yellow) << "the second segment, 1.5 units up";
    EXPECT_EQ(Pixel(rgba, 232 + 11, 90 - 27), black);
}

TEST_F(SdlRendererTest, MasksShowOrHideSpritesByTheirRectangles) {
    MakeCamera(Color{0, 0, 0, 1});
    GameObject* maskObject = GameObject::Create("Mask");
    maskObject->transform()->SetPosition({-2, 0, 0});
    maskObject->AddComponent<engine::SpriteMask>()->sprite =
        engine::Sprite::CreateSolid("Window", 200, 200, Color::White());  // x -3..-1, y -1..1
    engine::SpriteRenderer* inside = MakeSprite("Inside", {-2, 0, 0}, Color{1, 0, 0, 1}, 600);
    inside->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
    engine::SpriteRenderer* covered = MakeSprite("Covered", {-2, 0, 0}, Color{0, 1, 0, 1}, 100);
    covered->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
    covered->sortingOrder = 1;
    engine::SpriteRenderer* partly = MakeSprite("Partly", {3, 0, 0}, Color{0, 0, 1, 1}, 100);
    partly->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
    Step();
    std::vector<uint8_t> rgba = Frame();
    EXPECT_EQ(Pixel(rgba, 124, 90), (std::vector<int>{255, 0, 0, 255})) << "inside the mask, not covered";
    EXPECT_EQ(Pixel(rgba, 142 + 4, 90), (std::vector<int>{0, 0, 0, 255}))
        << "the big sprite ends at the mask";
    EXPECT_EQ(Pixel(rgba, 124, 70), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(rgba, 214, 90), (std::vector<int>{0, 0, 255, 255})) << "away from the mask";
    maskObject->SetActive(false);
    rgba = Frame();
    EXPECT_EQ(Pixel(rgba, 124, 90), (std::vector<int>{0, 255, 0, 255})) << "no mask: outside-only shows";
    EXPECT_EQ(Pixel(rgba, 100, 90), (std::vector<int>{0, 0, 0, 255})) << "and inside-only does not";
}

// A ball's two halves stand on the position, 1.2 units across (108 pixels at 90 a unit): the top
// half in its skin's colour and pattern ("blueStripesBall": sky blue, deeper blue stripes), the bottom
// half without a skin in the data's colour, the zip between them.
TEST_F(SdlRendererTest, BallFiguresAreHalvesInTheColourAndPatternOfTheirSkin) {
    MakeCamera(Color{0, 0, 0, 1})->orthographicSize = 1;
    const char* json = R"({"name": "%s", "figure": "%s", "color": "#00ff00",
                           "slots": [{"name": "shell", "attachment": "shell"}],
                           "skins": {"blueStripesBall": {"shell": ["shell"]}}})";
    auto half = [&](const char* name, const char* figure) {
        char text[400];
        std::snprintf(text, sizeof text, json, name, figure);
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, -0.6f, 0});
        auto* skeleton = go->AddComponent<engine::SkeletonAnimation>();
        EXPECT_TRUE(skeleton->SetSkeletonData(engine::SkeletonData::FromJsonText(text, name)));
        return skeleton;
    };
    engine::SkeletonAnimation* top = half("Top", "ballTop");
    half("Bottom", "ballBottom");
    ASSERT_TRUE(top->skeleton()->SetSkin("blueStripesBall"));
    Step();
    std::vector<uint8_t> rgba = Frame();
    // The ball's middle is the screen centre; 0.21 units up is plain shell, 0.36 up a stripe.
    EXPECT_EQ(Pixel(rgba, 160, 71), (std::vector<int>{124, 200, 255, 255})) << "the top half's blue";
    EXPECT_EQ(Pixel(rgba, 160, 58), (std::vector<int>{74, 123, 224, 255})) << "a stripe of the deeper blue";
    EXPECT_EQ(Pixel(rgba, 160, 109), (std::vector<int>{0, 255, 0, 255})) << "the bottom half";
    EXPECT_EQ(Pixel(rgba, 160, 90), (std::vector<int>{255, 216, 77, 255})) << "the zip";
    EXPECT_EQ(Pixel(rgba, 160, 149), kBlack) << "nothing below the position";
    EXPECT_EQ(Pixel(rgba, 160 + 60, 90), kBlack) << "nothing beside the ball";
}

TEST_F(SdlRendererTest, WorldTextsAreDrawnAtTheirPositionWithoutTheirTags) {
    if (!OpenWithFont()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    MakeCamera(Color{0, 0, 0, 1});
    auto* label = GameObject::Create("Label")->AddComponent<engine::WorldText>();
    label->text = "<mspace=0.6em>00:10";
    label->characterSize = 2;  // 36 pixels a line
    EXPECT_EQ(label->visibleText(), "00:10");
    Step();
    std::vector<uint8_t> rgba = Frame();
    int lit = 0, left = kW, right = 0;
    for (int y = 70; y < 110; ++y)
        for (int x = 0; x < kW; ++x)
            if (Pixel(rgba, x, y)[0] > 200) {
                ++lit;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(lit, 50);
    EXPECT_NEAR((left + right) / 2.0, 160, 6) << "centred on its position";
    EXPECT_LT(right - left, 120) << "five characters, not the tags";
}

// A picture of the art in `folder`: w x h pixels from `colour(x, y)` (y from the top), with an
// optional nine-slice border file.
void WritePicture(const testsupport::TempDir& folder, const std::string& path, int w, int h,
                  const std::function<std::vector<uint8_t>(int, int)>& colour, const std::string& border = "") {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (uint8_t c : colour(x, y)) rgba.push_back(c);
    std::filesystem::create_directories((folder.path() / path).parent_path());
    ASSERT_TRUE(engine::Png::WriteFile((folder.path() / (path + ".png")).string(), w, h, rgba));
    if (!border.empty()) std::ofstream(folder.path() / (path + ".border")) << border << "\n";
}

TEST_F(SdlRendererTest, APictureFillsItsSpritesOwnSizeAndOnlyPlaceholdersAreCounted) {
    testsupport::TempDir art;
    // 4 x 4: the top half red, the bottom half blue; the sprite is registered at 2 x 2 units.
    WritePicture(art, "Art/Block", 4, 4, [](int, int y) {
        return y < 2 ? std::vector<uint8_t>{255, 0, 0, 255} : std::vector<uint8_t>{0, 0, 255, 255};
    });
    engine::Sprites::SetPictureFolder(art.str());
    engine::Sprites::Register("Art/Block", 200, 200);
    MakeCamera(Color{0, 1, 0, 1});
    // Behind the block, hidden by it; another without a picture in the open; one made in code.
    auto* under = GameObject::Create("Under")->AddComponent<engine::SpriteRenderer>();
    under->sprite = engine::Sprites::Get("Art/Under");
    under->sortingOrder = -1;
    auto* block = GameObject::Create("Block")->AddComponent<engine::SpriteRenderer>();
    block->sprite = engine::Sprites::Get("Art/Block");
    auto* missing = GameObject::Create("Missing")->AddComponent<engine::SpriteRenderer>();
    missing->sprite = engine::Sprites::Get("Art/Missing");
    missing->transform()->SetPosition({-6, 0, 0});
    MakeSprite("Solid", {6, 0, 0}, Color{1, 1, 0, 1});
    Step();
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<uint8_t> rgba = Frame();
        // 36 pixels across (2 units of 18), not the picture's 4: x from 142 to 178.
        EXPECT_EQ(Pixel(rgba, 160, 80), (std::vector<int>{255, 0, 0, 255}));
        EXPECT_EQ(Pixel(rgba, 160, 100), (std::vector<int>{0, 0, 255, 255}));
        EXPECT_EQ(Pixel(rgba, 143, 75), (std::vector<int>{255, 0, 0, 255}));
        EXPECT_EQ(Pixel(rgba, 140, 75), (std::vector<int>{0, 255, 0, 255}));
        EXPECT_EQ(draw_.placeholdersDrawn(), 2);
        EXPECT_EQ(draw_.placeholderPaths(), (std::set<std::string>{"Art/Missing", "Art/Under"}));
    }
    // The scene's size is what was registered; the warning came once per path.
    EXPECT_EQ(block->sprite->width, 200);
    int warnings = 0;
    for (const std::string& line : logLines()) warnings += line.find("no picture for Art/Missing") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(LogContains("no picture for Art/Block"));
    EXPECT_FALSE(LogContains("no picture for Solid"));
}

// A tinted picture drawn straight into a software window looks as the colour-modulated copy
// through the frame texture does (to rounding), opaque or see-through, tint see-through or not.
TEST_F(SdlRendererTest, ATintedPictureDrawnStraightIntoAWindowMatchesTheFrameTexture) {
    if (SDL_VideoInit("offscreen") != 0) GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, kW, kH, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* windowSdl = engine::SdlRenderer::CreateWindowRenderer(window);
    ASSERT_NE(windowSdl, nullptr) << SDL_GetError();
    {
        testsupport::TempDir art;
        // Opaque on the left, half see-through in the middle, clear on the right.
        WritePicture(art, "Art/Glass", 12, 4, [](int x, int y) {
            const auto a = static_cast<uint8_t>(x < 4 ? 255 : x < 8 ? 128 : 0);
            return std::vector<uint8_t>{static_cast<uint8_t>(40 + 16 * x), static_cast<uint8_t>(200 - 30 * y), 90, a};
        });
        engine::Sprites::SetPictureFolder(art.str());
        engine::Sprites::Register("Art/Glass", 300, 100);
        engine::SdlRenderer inWindow;
        std::string error;
        ASSERT_TRUE(inWindow.Open(windowSdl, kW, kH, "/nonexistent/font.ttf", error)) << error;
        MakeCamera(Color{0.2f, 0.3f, 0.4f, 1});
        auto* glass = GameObject::Create("Glass")->AddComponent<engine::SpriteRenderer>();
        glass->sprite = engine::Sprites::Get("Art/Glass");
        for (Color tint : {Color{1, 0.5f, 0.25f, 1}, Color{0.6f, 1, 0.3f, 0.7f}}) {
            glass->color = tint;
            Step();
            std::vector<uint8_t> expected = Frame(), seen;
            inWindow.DrawFrame();
            ASSERT_TRUE(inWindow.ReadPixels(seen));
            ASSERT_EQ(seen.size(), expected.size());
            int differing = 0, tinted = 0;
            for (size_t i = 0; i < seen.size(); ++i) {
                differing += std::abs(seen[i] - expected[i]) > 1 ? 1 : 0;
                tinted += seen[i] != (i % 4 == 0 ? 51 : i % 4 == 1 ? 77 : i % 4 == 2 ? 102 : 255) ? 1 : 0;
            }
            EXPECT_EQ(differing, 0) << "tint " << tint.g;
            EXPECT_GT(tinted, 0) << "the picture is drawn";
            inWindow.Present(kW, kH);
        }
        inWindow.Close();
    }
    SDL_DestroyRenderer(windowSdl);
    SDL_DestroyWindow(window);
    SDL_VideoQuit();
}

TEST_F(SdlRendererTest, ASlicedPictureKeepsItsCornersAndAFillShowsItsPart) {
    testsupport::TempDir art;
    // 32 x 32: a red ring 8 pixels wide round a blue middle, the ring as the borders.
    WritePicture(
        art, "UI/Panel", 32, 32,
        [](int x, int y) {
            const bool ring = x < 8 || y < 8 || x >= 24 || y >= 24;
            return ring ? std::vector<uint8_t>{255, 0, 0, 255} : std::vector<uint8_t>{0, 0, 255, 255};
        },
        "8 8 8 8");
    engine::Sprites::SetPictureFolder(art.str());
    GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("Canvas", nullptr);
    canvasObject->AddComponent<engine::Canvas>();
    GameObject* go = GameObject::CreateWith<engine::RectTransform>("Panel", canvasObject->transform());
    // 200 x 100 in the middle: x from 60 to 260, y from 40 to 140.
    static_cast<engine::RectTransform*>(go->transform())->SetLayoutValues({0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = engine::Sprites::Get("UI/Panel");
    Step();
    std::vector<uint8_t> rgba = Frame();
    // The borders at half their pixels (4), however far the panel stretches.
    EXPECT_EQ(Pixel(rgba, 62, 90), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(rgba, 70, 90), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(rgba, 160, 42), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(rgba, 160, 50), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(rgba, 257, 137), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(draw_.placeholdersDrawn(), 0);

    // Filled half way from the left: the right half is not drawn; at 0 nothing is.
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Horizontal;
    image->SetFillAmount(0.5f);
    Step();
    rgba = Frame();
    EXPECT_EQ(Pixel(rgba, 100, 90), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(rgba, 220, 90), (std::vector<int>{0, 0, 0, 255}));
    image->SetFillAmount(0);
    Step();
    EXPECT_EQ(Pixel(Frame(), 100, 90), (std::vector<int>{0, 0, 0, 255}));
}

}  // namespace

// ---- material values ----

TEST_F(SdlRendererTest, AnArcValueShowsOnlyItsPieClockwiseFromTheTop) {
    MakeCamera(Color{0, 0, 0, 1});
    // 5 units across: pixels 115 to 205 and 45 to 135, centred on (160, 90).
    engine::SpriteRenderer* ring = MakeSprite("Ring", {0, 0, 0}, Color{1, 0, 0, 1}, 500);
    const int upRight[2] = {180, 70}, downRight[2] = {180, 110}, downLeft[2] = {140, 110}, upLeft[2] = {140, 70};
    struct Case {
        float degrees;
        bool shown[4];  // up right, down right, down left, up left
    };
    for (const Case& c : {Case{90, {true, false, false, false}}, Case{240, {true, true, true, false}},
                          Case{0, {false, false, false, false}}, Case{400, {true, true, true, true}}}) {
        ring->material.SetFloat("_Arc1", c.degrees);
        Step();
        std::vector<uint8_t> rgba = Frame();
        const int* points[4] = {upRight, downRight, downLeft, upLeft};
        for (int i = 0; i < 4; ++i) {
            const int red = Pixel(rgba, points[i][0], points[i][1])[0];
            if (c.shown[i])
                EXPECT_EQ(red, 255) << c.degrees << " degrees, point " << i;
            else
                EXPECT_NEAR(red, 64, 2) << c.degrees << " degrees, point " << i << " is faint";
        }
    }
    // Without the value the sprite is its whole quad again.
    ring->material.ClearFloat("_Arc1");
    Step();
    EXPECT_EQ(Pixel(Frame(), 140, 70)[0], 255);
}

// A skeleton placed on a canvas (the quiz stage's curtains) is drawn in the interface pass in its
// place among the images: over the stage behind it, under what comes after it. Closed, the
// curtains cover the stage; once their opening has played they hang gathered at the edges.
TEST_F(SdlRendererTest, CurtainsOnACanvasDrawInCanvasOrderAndOpenWithTheirAnimation) {
    GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("Canvas", nullptr);
    canvasObject->AddComponent<engine::Canvas>();
    auto ui = [&](const char* name, engine::Vector2 size) {
        GameObject* go = GameObject::CreateWith<engine::RectTransform>(name, canvasObject->transform());
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        if (size.x > 0)
            rt->SetLayoutValues({0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0});
        else
            rt->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
        return go;
    };
    ui("Stage", {0, 0})->AddComponent<engine::Image>()->color = Color{0, 1, 0, 1};
    auto* curtains = ui("Curtains", {0, 0})->AddComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(curtains->SetSkeletonData(engine::SkeletonData::Load("Curtains")));
    ui("Board", {40, 40})->AddComponent<engine::Image>()->color = Color{0, 0, 1, 1};
    curtains->state()->SetAnimation(0, "curtainsIdle", true);
    Step();
    auto cloth = [](const std::vector<int>& p) { return p[0] > p[1] + 60 && p[0] > p[2] + 20; };
    std::vector<uint8_t> rgba = Frame();
    for (int x : {12, 80, 120, 200, 240, 308}) EXPECT_TRUE(cloth(Pixel(rgba, x, 100))) << "closed, at x " << x;
    EXPECT_EQ(Pixel(rgba, 160, 90), (std::vector<int>{0, 0, 255, 255})) << "the board over the curtains";

    curtains->state()->SetAnimation(0, "curtainsOpen", false);
    StepSeconds(1.5f);
    rgba = Frame();
    for (int x : {80, 240}) EXPECT_EQ(Pixel(rgba, x, 100), (std::vector<int>{0, 255, 0, 255})) << "open, at x " << x;
    for (int x : {12, 308}) EXPECT_TRUE(cloth(Pixel(rgba, x, 60))) << "gathered, at x " << x;
    EXPECT_EQ(Pixel(rgba, 160, 90), (std::vector<int>{0, 0, 255, 255}));
}

TEST_F(SdlRendererTest, AShineSweepsOverAnImageAndLeavesNothingBehind) {
    GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("Canvas", nullptr);
    canvasObject->AddComponent<engine::Canvas>();
    GameObject* go = GameObject::CreateWith<engine::RectTransform>("Sign", canvasObject->transform());
    static_cast<engine::RectTransform*>(go->transform())->SetLayoutValues({0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
    auto* image = go->AddComponent<engine::Image>();
    image->color = Color{0, 0, 0.5f, 1};
    auto* shine = go->AddComponent<engine::ShineEffect>();
    Step();
    const int before = Pixel(Frame(), 160, 90)[0];
    EXPECT_EQ(before, 0);

    shine->Play(1);
    int brightest = 0;
    bool seenOffCentre = false;
    for (int frame = 0; frame < 90 && shine->playing(); ++frame) {
        Step();
        const std::vector<uint8_t> rgba = Frame();
        const int centre = Pixel(rgba, 160, 90)[0];
        brightest = std::max(brightest, centre);
        seenOffCentre = seenOffCentre || (centre == 0 && Pixel(rgba, 80, 90)[0] > 100);
    }
    EXPECT_GT(brightest, 100) << "the band crossed the middle";
    EXPECT_TRUE(seenOffCentre) << "the band passed the left part while the middle was dark";
    EXPECT_FALSE(shine->playing());
    EXPECT_FALSE(image->material.HasFloat("_ShineLocation"));
    Step();
    EXPECT_EQ(Pixel(Frame(), 160, 90)[0], 0);
}

TEST_F(SdlRendererTest, AFilledImageShowsOnlyItsFilledPartFromItsOrigin) {
    GameObject* canvasObject = GameObject::CreateWith<engine::RectTransform>("Canvas", nullptr);
    canvasObject->AddComponent<engine::Canvas>();
    GameObject* go = GameObject::CreateWith<engine::RectTransform>("Bar", canvasObject->transform());
    // Pixels 60 to 260 across and 40 to 140 down.
    static_cast<engine::RectTransform*>(go->transform())->SetLayoutValues({0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0});
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = engine::Sprite::CreateSolid("Bar", 100, 100, Color{1, 0, 0, 1});
    image->type = engine::Image::Type::Filled;
    struct Case {
        engine::Image::FillMethod method;
        int origin;
        float amount;
        bool shown[4];  // pixels (70, 90), (250, 90), (160, 50), (160, 130)
    };
    using M = engine::Image::FillMethod;
    for (const Case& c : {Case{M::Horizontal, 0, 0.25f, {true, false, false, false}},
                          Case{M::Horizontal, 1, 0.25f, {false, true, false, false}},
                          Case{M::Vertical, 0, 0.3f, {false, false, false, true}},
                          Case{M::Vertical, 1, 0.3f, {false, false, true, false}},
                          Case{M::Horizontal, 0, 0, {false, false, false, false}},
                          Case{M::Horizontal, 0, 1, {true, true, true, true}},
                          Case{M::Radial360, 0, 0.1f, {true, true, true, true}}}) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        Step();
        const std::vector<uint8_t> rgba = Frame();
        const int points[4][2] = {{70, 90}, {250, 90}, {160, 50}, {160, 130}};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Pixel(rgba, points[i][0], points[i][1])[0], c.shown[i] ? 255 : 0)
                << static_cast<int>(c.method) << " from " << c.origin << " at " << c.amount << ", point " << i;
    }
}

// Drawn straight into a window, the still pictures at the back of the world are kept as pixels and
// put back only where something was drawn over them. Every frame must look as one drawn whole:
// with something moving in front, after the camera moves, after a kept picture changes its tint or
// place, and with a new picture slipped in among the kept ones.
TEST_F(SdlRendererTest, AFrameOverTheKeptBackdropLooksAsOneDrawnWhole) {
    if (SDL_VideoInit("offscreen") != 0) GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
    SDL_Window* windows[2] = {SDL_CreateWindow("kept", 0, 0, kW, kH, 0), SDL_CreateWindow("whole", 0, 0, kW, kH, 0)};
    ASSERT_NE(windows[0], nullptr) << SDL_GetError();
    ASSERT_NE(windows[1], nullptr) << SDL_GetError();
    SDL_Renderer* sdl[2] = {engine::SdlRenderer::CreateWindowRenderer(windows[0]),
                            engine::SdlRenderer::CreateWindowRenderer(windows[1])};
    ASSERT_NE(sdl[0], nullptr) << SDL_GetError();
    ASSERT_NE(sdl[1], nullptr) << SDL_GetError();
    {
        testsupport::TempDir art;
        // An opaque wall in stripes and a see-through window with a frame.
        WritePicture(art, "Art/Wall", 16, 16, [](int x, int y) {
            return std::vector<uint8_t>{static_cast<uint8_t>(x * 15), static_cast<uint8_t>(y * 15), 120, 255};
        });
        WritePicture(art, "Art/Pane", 8, 8, [](int x, int y) {
            const bool frame = x == 0 || y == 0 || x == 7 || y == 7;
            return std::vector<uint8_t>{200, 230, 255, static_cast<uint8_t>(frame ? 255 : 100)};
        });
        engine::Sprites::SetPictureFolder(art.str());
        engine::Sprites::Register("Art/Wall", 400, 300);
        engine::Sprites::Register("Art/Pane", 150, 150);
        engine::SdlRenderer kept, whole;
        std::string error;
        ASSERT_TRUE(kept.Open(sdl[0], kW, kH, "/nonexistent/font.ttf", error)) << error;
        ASSERT_TRUE(whole.Open(sdl[1], kW, kH, "/nonexistent/font.ttf", error)) << error;
        whole.SetBackdropCache(false);
        engine::Camera* camera = MakeCamera(Color{0.2f, 0.3f, 0.4f, 1});
        auto picture = [](const std::string& name, const std::string& path, Vector3 at, int order) {
            auto* sr = GameObject::Create(name)->AddComponent<engine::SpriteRenderer>();
            sr->sprite = engine::Sprites::Get(path);
            sr->transform()->SetPosition(at);
            sr->sortingOrder = order;
            return sr;
        };
        picture("WallLeft", "Art/Wall", {-4, 0, 0}, 0);
        engine::SpriteRenderer* wallRight = picture("WallRight", "Art/Wall", {4, 0, 0}, 0);
        engine::SpriteRenderer* pane = picture("Pane", "Art/Pane", {1, 1, 0}, 1);
        // In front: a solid block that walks across, and a picture that follows it.
        engine::SpriteRenderer* block = MakeSprite("Block", {-6, -2, 0}, Color{1, 0.5f, 0, 1}, 60);
        block->sortingOrder = 5;
        engine::SpriteRenderer* ghost = picture("Ghost", "Art/Pane", {-6, 2, 0}, 6);
        ghost->color = Color{1, 1, 1, 0.5f};
        int frames = 0;
        auto compare = [&](const std::string& when) {
            SCOPED_TRACE(when);
            Step();
            kept.DrawFrame();
            whole.DrawFrame();
            std::vector<uint8_t> a, b;
            ASSERT_TRUE(kept.ReadPixels(a));
            ASSERT_TRUE(whole.ReadPixels(b));
            ASSERT_EQ(a.size(), b.size());
            int differing = 0;
            for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i] ? 1 : 0;
            EXPECT_EQ(differing, 0) << "frame " << frames;
            kept.Present(kW, kH);
            whole.Present(kW, kH);
            ++frames;
        };
        for (int i = 0; i < 4; ++i) {
            compare("still backdrop, the block walking");
            block->transform()->SetPosition({-6.0f + 2.5f * static_cast<float>(i), -2, 0});
            ghost->transform()->SetPosition({-6.0f + 2.5f * static_cast<float>(i), 2, 0});
        }
        EXPECT_TRUE(kept.backdropReused());
        EXPECT_FALSE(whole.backdropReused());
        const long composed = kept.backdropsComposed();
        EXPECT_GE(composed, 1);

        camera->transform()->SetPosition({1.5f, 0.5f, -10});
        compare("the camera moved");
        compare("the camera holds still");
        compare("kept again");
        EXPECT_TRUE(kept.backdropReused());
        EXPECT_GT(kept.backdropsComposed(), composed) << "composed again for the new camera position";

        wallRight->color = Color{0.6f, 1, 0.8f, 1};
        compare("a kept picture tinted");
        pane->transform()->SetPosition({-2, 1, 0});
        compare("a kept picture moved");
        picture("Late", "Art/Pane", {3, -1, 0}, 0);
        compare("a picture slipped in among the kept ones");
        block->transform()->SetPosition({0, 0, 0});
        compare("the block over the window");
        compare("the block stays");
        EXPECT_TRUE(kept.backdropReused());
        kept.Close();
        whole.Close();
    }
    for (int i = 0; i < 2; ++i) {
        SDL_DestroyRenderer(sdl[i]);
        SDL_DestroyWindow(windows[i]);
    }
    SDL_VideoQuit();
}

// A progress ring with a picture is that picture: as it is outside the pie, in the sprite's colour
// inside it, with no placeholder counted.
TEST_F(SdlRendererTest, AnArcOverAPictureShowsThePictureWithItsPieInTheSpritesColour) {
    testsupport::TempDir art;
    // A light grey square with a dark rim.
    WritePicture(art, "Art/Ring", 20, 20, [](int x, int y) {
        const bool rim = x == 0 || y == 0 || x == 19 || y == 19;
        return rim ? std::vector<uint8_t>{40, 40, 40, 255} : std::vector<uint8_t>{200, 200, 200, 255};
    });
    engine::Sprites::SetPictureFolder(art.str());
    engine::Sprites::Register("Art/Ring", 500, 500);  // 90 pixels across, centred on (160, 90)
    MakeCamera(Color{0, 0, 0, 1});
    auto* ring = GameObject::Create("Ring")->AddComponent<engine::SpriteRenderer>();
    ring->sprite = engine::Sprites::Get("Art/Ring");
    ring->color = Color{1, 0.5f, 0, 1};
    const std::vector<int> plain{200, 200, 200, 255}, coloured{200, 100, 0, 255};
    const int points[4][2] = {{180, 70}, {180, 110}, {140, 110}, {140, 70}};  // up right, down right ...
    struct Case {
        float degrees;
        bool flipX;
        bool shown[4];
    };
    for (const Case& c : {Case{90, false, {true, false, false, false}}, Case{240, false, {true, true, true, false}},
                          Case{0, false, {false, false, false, false}}, Case{400, false, {true, true, true, true}},
                          Case{90, true, {true, false, false, false}}}) {
        ring->material.SetFloat("_Arc1", c.degrees);
        ring->flipX = c.flipX;
        Step();
        const std::vector<uint8_t> rgba = Frame();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Pixel(rgba, points[i][0], points[i][1]), c.shown[i] ? coloured : plain)
                << c.degrees << " degrees, point " << i << (c.flipX ? ", flipped" : "");
        // The rim is the picture's, not a faint square.
        EXPECT_EQ(Pixel(rgba, 116, 46)[0], 40);
        EXPECT_EQ(Pixel(rgba, 110, 40), (std::vector<int>{0, 0, 0, 255})) << "nothing outside the quad";
        EXPECT_EQ(draw_.placeholdersDrawn(), 0);
    }
}

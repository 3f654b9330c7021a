#include "engine/app/sdl_renderer.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_test.h"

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
    void MakeSprite(const std::string& name, Vector3 at, Color color) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sprite = engine::Sprite::CreateSolid(name, 100, 100, color);
    }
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

}  // namespace

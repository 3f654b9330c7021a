/*
 * Checks pixel storage, filtering, PNG round trips, blending and sprite drawing, first on bare
 * textures and then through a camera. The bare tests write pixels, run one operation and compare
 * exact 8-bit results, so rounding is part of what they pin down. The camera tests share a 100 x
 * 100 target that the fixture attaches to a camera. They place solid sprites in the scene, render
 * on demand or by stepping a frame, and look at single pixels, either on the target or on a copy
 * read back through the active render texture.
 */
#include "engine/render/texture2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_test.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::RenderTexture;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Texture2D;
using engine::Vector3;

class TextureTest : public testsupport::EngineTest {};

TEST_F(TextureTest, PixelsAreAddressedFromTheBottomLeft) {
    Texture2D t(3, 2);
    EXPECT_EQ(t.GetPixel32(1, 1), (Color32{0, 0, 0, 0}));
    t.SetPixel(0, 0, Color::Red());
    t.SetPixel32(2, 1, {1, 2, 3, 4});
    t.SetPixel(3, 0, Color::Green());  // outside: ignored
    t.SetPixel(-1, 0, Color::Green());
    // Pixels are stored row by row from the bottom, at index y * width + x, so (0, 0) is element 0
    // and (2, 1) is 1 * 3 + 2 = 5.
    EXPECT_EQ(t.GetPixels32()[0], Color32(255, 0, 0, 255));
    EXPECT_EQ(t.GetPixels32()[5], Color32(1, 2, 3, 4));
    // Reads outside clamp to the edge.
    EXPECT_EQ(t.GetPixel32(-5, -5), Color32(255, 0, 0, 255));
    EXPECT_EQ(t.GetPixel32(9, 9), Color32(1, 2, 3, 4));

    std::vector<Color> colors = t.GetPixels();
    ASSERT_EQ(colors.size(), 6u);
    colors[1] = Color::Blue();
    t.SetPixels(colors);
    EXPECT_EQ(t.GetPixel(1, 0), Color::Blue());
    // One colour cannot fill six pixels. The call is refused as a whole and logged, so the blue
    // set above must survive.
    t.SetPixels({Color::White()});
    EXPECT_TRUE(LogContains("Texture2D::SetPixels: 1 colours for a 3x2 texture"));
    EXPECT_EQ(t.GetPixel(1, 0), Color::Blue());

    EXPECT_EQ(Texture2D(0, 5).width(), 0);
    EXPECT_EQ(Texture2D().GetPixel32(0, 0), Color32(0, 0, 0, 0));
}

TEST_F(TextureTest, ResizeFiltersBilinearly) {
    Texture2D t(2, 1);
    t.SetPixel(0, 0, Color::Black());
    t.SetPixel(1, 0, Color::White());
    t.Resize(4, 1);
    ASSERT_EQ(t.width(), 4);
    std::vector<uint8_t> reds;
    for (int x = 0; x < 4; ++x) reds.push_back(t.GetPixel32(x, 0).r);
    // Samples are taken at pixel centres: target x maps to (x + 0.5) * 2 / 4 - 0.5, giving -0.25,
    // 0.25, 0.75 and 1.25. The outer two clamp to the edge pixels, and the inner two give 0.25 *
    // 255 = 63.75 and 0.75 * 255 = 191.25, rounded to 64 and 191.
    EXPECT_EQ(reds, (std::vector<uint8_t>{0, 64, 191, 255}));

    // A flat colour stays flat whatever the new size.
    Texture2D flat(8, 6);
    flat.Fill(Color(0.2f, 0.4f, 0.6f, 0.8f));
    flat.Resize(3, 1);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(flat.GetPixel32(x, 0), Color32(51, 102, 153, 204));
    EXPECT_EQ(flat.height(), 1);

    flat.Resize(0, 4);
    EXPECT_EQ(flat.width(), 0);
    EXPECT_TRUE(flat.GetPixels32().empty());

    Texture2D fresh(2, 2);
    fresh.Fill(Color::Red());
    // Unlike Resize, Reinitialize drops the old content: the red is not carried over to the new
    // size.
    fresh.Reinitialize(5, 5);
    EXPECT_EQ(fresh.GetPixel32(4, 4), Color32(0, 0, 0, 0));
}

TEST_F(TextureTest, PngBytesKeepTheImageTheRightWayUp) {
    Texture2D t(2, 2);
    t.SetPixel(0, 0, Color::Red());          // bottom-left
    t.SetPixel(1, 1, Color(0, 0, 1, 0.5f));  // top-right
    auto bytes = t.EncodeToPNG();
    ASSERT_FALSE(bytes.empty());

    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(engine::Png::Decode(bytes, w, h, rgba));
    // The file's first row is the texture's top row.
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + 4, rgba.begin() + 8),
              (std::vector<uint8_t>{0, 0, 255, 128}));
    // Decoded rows run top to bottom with 4 bytes per pixel. In a 2 x 2 image bytes 4 to 7 are the
    // top-right pixel, whose alpha 0.5 is stored as 128, and bytes 8 to 11 are the bottom-left
    // one.
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + 8, rgba.begin() + 12),
              (std::vector<uint8_t>{255, 0, 0, 255}));

    Texture2D loaded;
    ASSERT_TRUE(loaded.LoadImage(bytes));
    EXPECT_EQ(loaded.width(), 2);
    EXPECT_EQ(loaded.GetPixels32(), t.GetPixels32());
}

TEST_F(TextureTest, LoadImageRefusesBadDataAndKeepsItsPixels) {
    Texture2D t(1, 1);
    t.SetPixel(0, 0, Color::Green());
    auto good = t.EncodeToPNG();
    // Three ways to fail: no data, data that is not a PNG, and a real PNG cut short by 16 bytes,
    // which loses its closing chunk. The last one begins correctly, so it shows that the old
    // pixels are not replaced before decoding has succeeded.
    for (const auto& bad :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'},
          std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size()) - 16)}) {
        EXPECT_FALSE(t.LoadImage(bad));
        EXPECT_EQ(t.width(), 1);
        EXPECT_EQ(t.GetPixel(0, 0), Color::Green());
    }
    EXPECT_TRUE(LogContains("Texture2D::LoadImage: cannot decode the image"));
    EXPECT_TRUE(Texture2D().EncodeToPNG().empty());
}

TEST_F(TextureTest, BlendingIsSourceOver) {
    RenderTexture rt(2, 1);
    rt.Clear(Color::White());
    EXPECT_EQ(rt.GetPixel32(1, 0), Color32(255, 255, 255, 255));
    rt.BlendPixel(0, 0, Color(1, 0, 0, 0.5f));
    // Red stays at 0.5 * 1 + 0.5 * 1 = 1, while green and blue drop to 0.5 * 0 + 0.5 * 1 = 0.5,
    // stored as 128. An opaque background stays opaque.
    EXPECT_EQ(rt.GetPixel32(0, 0), Color32(255, 128, 128, 255));

    rt.Clear(Color::Clear());
    rt.BlendPixel(0, 0, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(rt.GetPixel32(0, 0), Color32(255, 0, 0, 128));  // over nothing: the colour itself
    rt.BlendPixel(0, 0, Color(0, 0, 1, 0.5f));  // a = 0.5 + 0.5 x 0.5; rgb weighted 2 : 1 for blue
    Color32 mixed = rt.GetPixel32(0, 0);
    // The red below was stored with alpha 128, not exactly 0.5, so the second blend starts from a
    // rounded value. The tolerance of 1 allows for that: blue gets about 2/3 of 255 and red about
    // 1/3.
    EXPECT_NEAR(mixed.r, 85, 1);
    EXPECT_EQ(mixed.g, 0);
    EXPECT_NEAR(mixed.b, 170, 1);
    EXPECT_NEAR(mixed.a, 191, 1);
    rt.BlendPixel(1, 0, Color(0, 1, 0, 0));  // fully transparent: no change
    EXPECT_EQ(rt.GetPixel32(1, 0), Color32(0, 0, 0, 0));
}

TEST_F(TextureTest, DrawSpriteSamplesNearestAndFlips) {
    Texture2D art(2, 1);
    art.SetPixel(0, 0, Color::Red());
    art.SetPixel(1, 0, Color::Blue());
    auto sprite = Sprite::Create("art", art, {0, 0, 2, 1});
    RenderTexture rt(8, 2);
    // The 2 x 1 sprite is stretched over columns 2 to 5 and both rows, so one texel covers a 2 x 2
    // block.
    rt.DrawSprite(*sprite, engine::Rect{2, 0, 4, 2}, Color::White());
    // Turns the upper row into text, one letter per pixel. Transparent pixels become dots and a
    // mixed colour becomes a question mark, so smoothing between the two texels would show up in
    // the string.
    auto row = [&rt] {
        std::string s;
        for (int x = 0; x < rt.width(); ++x) {
            Color32 c = rt.GetPixel32(x, 1);
            s += c.a == 0 ? '.' : c.r == 255 ? 'R' : c.b == 255 ? 'B' : '?';
        }
        return s;
    };
    EXPECT_EQ(row(), "..RRBB..");
    rt.Clear(Color::Clear());
    rt.DrawSprite(*sprite, engine::Rect{2, 0, 4, 2}, Color::White(), /*flipX=*/true);
    EXPECT_EQ(row(), "..BBRR..");
    rt.Clear(Color::Clear());
    // The rectangle spans columns -2 to 1. Clipping must not shift the sampling: the red half
    // falls off the left edge and columns 0 and 1 still show blue.
    rt.DrawSprite(*sprite, engine::Rect{-2, 0, 4, 2}, Color::White());  // cut by the edge
    EXPECT_EQ(row(), "BB......");
}

// Fixture with a camera that draws into an off-screen target. The fixture owns the target and the
// camera only points to it, while the game objects are created through the engine.
class TextureRenderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        target = std::make_unique<RenderTexture>(100, 100);
        GameObject* go = GameObject::Create("Draw Camera");
        go->transform()->SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
        camera->orthographicSize = 0.5f;  // 100 px per unit over the 100 px target
        camera->backgroundColor = Color::Black();
        camera->targetTexture = target.get();
    }
    void TearDown() override {
        // Detaches the target while the camera still exists, before the base class tears down. A
        // test must therefore leave the camera alive.
        camera->targetTexture = nullptr;
        EngineTest::TearDown();
    }
    // Puts a solid square of px by px pixels into the scene. At the default scale 100 sprite
    // pixels make one unit, so 40 gives a 0.4 unit square. The tint multiplies the sprite's
    // colour, and a higher order is drawn later, on top.
    SpriteRenderer* Stamp(const std::string& name, Vector3 pos, int px, Color color, Color tint, int order) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::CreateSolid(name, px, px, color);
        sr->color = tint;
        sr->sortingOrder = order;
        return sr;
    }
    // Reads the target back the way a save does.
    Texture2D ReadBack() {
        Texture2D copy(target->width(), target->height());
        // This form of ReadPixels takes its source from the active render texture, which is shared
        // state. It is set just for the copy and cleared again, so that later code does not read
        // from this target by accident.
        RenderTexture::SetActive(target.get());
        copy.ReadPixels({0, 0, 100, 100}, 0, 0);
        copy.Apply();
        RenderTexture::SetActive(nullptr);
        return copy;
    }
    std::unique_ptr<RenderTexture> target;
    Camera* camera = nullptr;
};

TEST_F(TextureRenderTest, OverlappingTintedSpritesTheTopOneWinsAndAlphaBlends) {
    // Red 40 px square at the centre (pixels 30..69), blue one 20 px to the right on top.
    Stamp("red", {0, 0, 0}, 40, Color::Red(), Color::White(), 0);
    // White times the blue tint gives blue. The centre lies 0.2 units, or 20 pixels, right of the
    // middle, so the square covers columns 50 to 89 and overlaps the red one in 50 to 69.
    Stamp("blue", {0.2f, 0, 0}, 40, Color::White(), Color::Blue(), 1);
    camera->Render();
    Texture2D out = ReadBack();
    EXPECT_EQ(out.GetPixel32(10, 50), Color32(0, 0, 0, 255));    // background
    EXPECT_EQ(out.GetPixel32(35, 50), Color32(255, 0, 0, 255));  // red only
    EXPECT_EQ(out.GetPixel32(60, 50), Color32(0, 0, 255, 255));  // both: blue on top
    EXPECT_EQ(out.GetPixel32(85, 50), Color32(0, 0, 255, 255));  // blue only
    EXPECT_EQ(out.GetPixel32(60, 75), Color32(0, 0, 0, 255));    // above both
    // Exact edges: the red square covers pixels 30..69.
    EXPECT_EQ(out.GetPixel32(29, 50), Color32(0, 0, 0, 255));
    EXPECT_EQ(out.GetPixel32(30, 30), Color32(255, 0, 0, 255));
    EXPECT_EQ(out.GetPixel32(30, 70), Color32(0, 0, 0, 255));

    // Half-transparent tint on top: the colours mix.
    engine::Object::DestroyImmediate(GameObject::Find("blue"));
    Stamp("glass", {0.2f, 0, 0}, 40, Color::White(), Color(0, 0, 1, 0.5f), 1);
    camera->Render();
    out = ReadBack();
    // Half blue over red gives (128, 0, 128), and over the black background (0, 0, 128). The
    // target stays opaque in both places.
    EXPECT_EQ(out.GetPixel32(60, 50), Color32(128, 0, 128, 255));
    EXPECT_EQ(out.GetPixel32(85, 50), Color32(0, 0, 128, 255));
}

TEST_F(TextureRenderTest, RotationAndCullingMaskApply) {
    camera->orthographicSize = 50;  // 1 px per unit
    Texture2D art(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) art.SetPixel(x, y, x < 10 ? Color::Red() : Color::Green());
    GameObject* go = GameObject::Create("turned");
    // With a centred pivot and 1 pixel per unit the sprite is 20 x 10 units, the same number of
    // target pixels under this camera.
    go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create("art", art, {0, 0, 20, 10}, {0.5f, 0.5f}, 1);
    go->transform()->SetLocalEulerAngles({0, 0, 90});  // the sprite's x axis now points up
    camera->Render();
    // After the quarter turn the sprite covers columns 45 to 54 and rows 40 to 59. Its left, red
    // half is now the lower one, rows 40 to 49, and green fills rows 50 to 59.
    EXPECT_EQ(target->GetPixel32(50, 45), Color32(255, 0, 0, 255));
    EXPECT_EQ(target->GetPixel32(50, 55), Color32(0, 255, 0, 255));
    EXPECT_EQ(target->GetPixel32(44, 50), Color32(0, 0, 0, 255));  // only 10 px wide now

    go->layer = 3;
    // The mask holds one bit per layer. Clearing bit 3 hides the sprite just moved to layer 3, so
    // only the black background is painted.
    camera->cullingMask = ~(1 << 3);
    camera->Render();
    EXPECT_EQ(target->GetPixel32(50, 45), Color32(0, 0, 0, 255));
}

TEST_F(TextureRenderTest, EnabledTargetCamerasRenderEachFrameAndMayKeepThePaint) {
    camera->clearFlags = engine::CameraClearFlags::Nothing;
    // The camera clears nothing in this mode, so the white base has to be painted by hand.
    target->Clear(Color::White());
    SpriteRenderer* stamp = Stamp("stamp", {-0.3f, 0, 0}, 10, Color::Red(), Color::White(), 0);
    Step();
    engine::Object::Destroy(stamp->gameObject());  // a one-frame stamp
    Step();
    // Destroyed in the frame it is made (the renderer itself): it still paints in that frame.
    SpriteRenderer* second = Stamp("stamp 2", {0.3f, 0, 0}, 10, Color::Green(), Color::White(), 0);
    // The raw pointer dangles once the renderer is destroyed. The handle can still be asked, and
    // turns false.
    engine::Handle<SpriteRenderer> secondRenderer(second);
    engine::Object::Destroy(second);
    Step();
    EXPECT_FALSE(secondRenderer);
    // The stamps are 10 pixels wide around columns 20 and 80, at -0.3 and 0.3 units from the
    // middle column 50.
    EXPECT_EQ(target->GetPixel32(20, 50), Color32(255, 0, 0, 255));  // the paint of the first stays
    EXPECT_EQ(target->GetPixel32(80, 50), Color32(0, 255, 0, 255));
    EXPECT_EQ(target->GetPixel32(50, 50), Color32(255, 255, 255, 255));

    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->SetEnabled(false);  // a disabled camera only renders on demand
    Step();
    // The camera would now clear to black if the step rendered it, so the surviving red proves
    // that it did not.
    EXPECT_EQ(target->GetPixel32(20, 50), Color32(255, 0, 0, 255));
    Stamp("stamp 3", {0.3f, 0, 0}, 10, Color::Blue(), Color::White(), 0);
    camera->Render();  // cleared first, then only what is still there
    EXPECT_EQ(target->GetPixel32(20, 50), Color32(0, 0, 0, 255));
    EXPECT_EQ(target->GetPixel32(80, 50), Color32(0, 0, 255, 255));
}

TEST_F(TextureRenderTest, ViewportRectClipsTheDrawing) {
    camera->rect = {0, 0, 0.5f, 1};  // left half of the target; the view is 0.5 units wide
    // The sprite is 2 units wide, enough to cover the whole target. The cut at column 50 can
    // therefore come only from the viewport.
    Stamp("wide", {0, 0, 0}, 200, Color::Red(), Color::White(), 0);
    camera->Render();
    EXPECT_EQ(target->GetPixel32(49, 50), Color32(255, 0, 0, 255));
    // The background clear is confined to the viewport too: this pixel keeps the zero alpha of a
    // new render texture instead of opaque black.
    EXPECT_EQ(target->GetPixel32(50, 50), Color32(0, 0, 0, 0));  // outside the viewport: untouched
}

TEST_F(TextureRenderTest, ReadPixelsNeedsASourceAndCopiesPartly) {
    Texture2D copy(4, 4);
    copy.ReadPixels({0, 0, 4, 4}, 0, 0);
    EXPECT_TRUE(LogContains("Texture2D::ReadPixels: no active render texture"));
    target->Clear(Color::Green());
    // The 2 x 2 source area lands at (1, 1), so it fills columns and rows 1 to 2 and leaves the
    // border of the 4 x 4 copy as it was.
    copy.ReadPixels(*target, {10, 10, 2, 2}, 1, 1);
    EXPECT_EQ(copy.GetPixel32(0, 0), Color32(0, 0, 0, 0));
    EXPECT_EQ(copy.GetPixel32(1, 1), Color32(0, 255, 0, 255));
    EXPECT_EQ(copy.GetPixel32(2, 2), Color32(0, 255, 0, 255));
    EXPECT_EQ(copy.GetPixel32(3, 3), Color32(0, 0, 0, 0));
    {
        RenderTexture temp(2, 2);
        // The texture goes out of scope while active, so its destructor has to reset the shared
        // pointer or it would dangle.
        RenderTexture::SetActive(&temp);
    }
    EXPECT_EQ(RenderTexture::active(), nullptr);  // a destroyed texture does not stay active
}

}  // namespace

/*
 * Checks how a paint texture seen through a shape becomes the picture of a region. One test feeds
 * single pixels to the static Combine, one follows composedVersion while the paint and the alpha
 * change, and one renders the region through a camera into a texture. The renderer holds a raw
 * pointer to the paint, so the last two tests keep that texture in scope while they compose or
 * render.
 */
#include "engine/render/region_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "support/engine_test.h"

namespace engine {
namespace {

class RegionRendererTest : public testsupport::EngineTest {};

TEST_F(RegionRendererTest, CombineShowsThePaintThroughTheShapeWithTheLayerAlpha) {
    struct Case {
        Color32 paint, shape;
        float alpha;
        Color32 out;
    };
    // Colour channels multiply and round to the nearest byte: 200 * 40 / 255 is 31.4 and gives 31,
    // 100 * 40 / 255 is 15.7 and gives 16. Alpha also takes the layer alpha, so 255 * 0.5 = 127.5
    // rounds up to 128.
    const Case cases[] = {
        {{200, 100, 50, 255}, {255, 255, 255, 255}, 1, {200, 100, 50, 255}},  // inside: the paint
        {{200, 100, 50, 255}, {40, 40, 48, 255}, 1, {31, 16, 9, 255}},        // the outline darkens it
        {{200, 100, 50, 255}, {255, 255, 255, 0}, 1, {200, 100, 50, 0}},      // outside: clear
        {{20, 10, 60, 255}, {255, 255, 255, 255}, 0.5f, {20, 10, 60, 128}},   // the night layer's alpha
    };
    for (const Case& c : cases) EXPECT_EQ(RegionRenderer::Combine(c.paint, c.shape, c.alpha), c.out);
}

TEST_F(RegionRendererTest, ThePictureIsRebuiltOnlyAfterThePaintChanged) {
    auto* r = GameObject::Create("Region")->AddComponent<RegionRenderer>();
    r->shape = std::make_shared<Texture2D>(8, 6);
    r->shape->Fill(Color::White());
    RenderTexture paint(8, 6);
    paint.Clear(Color::White());
    r->paint = &paint;
    const uint64_t v0 = r->composedVersion();
    EXPECT_EQ(r->composedVersion(), v0) << "nothing changed";
    const uint64_t c0 = paint.changeCount();
    paint.BlendPixel(2, 3, Color::Red());
    EXPECT_GT(paint.changeCount(), c0);
    EXPECT_GT(r->composedVersion(), v0);
    EXPECT_EQ(r->Composed().pixels[3 * 8 + 2], Color32(255, 0, 0, 255));
    const uint64_t v1 = r->composedVersion();
    // Draws that touch no pixel must not cost a rebuild.
    auto solid = Sprite::CreateSolid("s", 1, 1, Color::Clear());
    paint.DrawSprite(*solid, Rect{0, 0, 8, 6}, Color::White());    // draws nothing at all
    paint.DrawSprite(*solid, Rect{20, 20, 4, 4}, Color::White());  // off the texture
    EXPECT_EQ(r->composedVersion(), v1);
    // No call announces the new alpha, so asking for the version has to notice it.
    r->alpha = 0.5f;
    EXPECT_GT(r->composedVersion(), v1);
}

TEST_F(RegionRendererTest, ACameraRendersARegionAsItsQuad) {
    GameObject* go = GameObject::Create("Region");
    go->transform()->SetLocalScale({2, 2, 1});  // a unit quad scaled to 2 x 2 around the origin
    auto* r = go->AddComponent<RegionRenderer>();
    r->shape = std::make_shared<Texture2D>(4, 4);
    r->shape->Fill(Color::White());
    RenderTexture paint(4, 4);
    paint.Clear(Color::Blue());
    r->paint = &paint;
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    RenderTexture target(40, 20);
    cam->targetTexture = &target;
    cam->orthographicSize = 2;  // 4 units high, 8 wide: 5 pixels a unit
    cam->backgroundColor = Color::Black();
    cam->Render();
    // The quad covers 10 x 10 pixels around (20, 10), columns 15 to 24 and rows 5 to 14, so (24,
    // 14) is its last corner pixel and column 14 is just outside.
    EXPECT_EQ(target.GetPixel32(20, 10), Color32(0, 0, 255, 255));
    EXPECT_EQ(target.GetPixel32(14, 10), Color32(0, 0, 0, 255)) << "outside the 2 x 2 quad";
    EXPECT_EQ(target.GetPixel32(24, 14), Color32(0, 0, 255, 255));
}

}  // namespace
}  // namespace engine

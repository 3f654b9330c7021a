/*
 * Checks an orthographic camera: conversions between world, screen and viewport points, the
 * visibility test, and the lookup of the main camera. Screen points are pixels counted from the
 * lower left corner, viewport points run from 0 to 1 across the camera's area, and z in both is
 * the distance in front of the camera. The results follow from the transform, the orthographic
 * size, the viewport rectangle and the size of the screen or target texture. Enabled cameras are
 * listed process-wide, and the order test needs that list to start empty.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/platform/device.h"
#include "engine/render/render_texture.h"
#include "support/engine_test.h"

namespace {

using engine::Bounds;
using engine::Camera;
using engine::GameObject;
using engine::Rect;
using engine::Vector3;

class CameraTest : public testsupport::EngineTest {
protected:
    // The size is half the height of the view in world units, so the default 5 shows 10 units. At
    // z -10 the plane z = 0 lies at distance 10, which is why that number is the screen z in most
    // cases below.
    Camera* MakeCamera(const std::string& name, Vector3 pos = {0, 0, -10}, float size = 5) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = size;
        return cam;
    }
};

// Tolerances differ by unit: callers allow more for pixels than for world units, since one unit
// spans many pixels.
void ExpectNear(Vector3 actual, Vector3 expected, float tol, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// The fields up to targetH and the world point are inputs; aspect, pixelRect and screen are the
// expected results.
struct ConversionCase {
    const char* name;
    int screenW, screenH;
    Vector3 camPos;
    float size;
    Rect viewport;
    int targetW, targetH;  // 0: the screen
    float aspect;
    Rect pixelRect;
    Vector3 world;
    Vector3 screen;  // expected WorldToScreenPoint(world)
};

TEST_F(CameraTest, ConversionsMatchTheTableAndInvertEachOther) {
    // Pixels per unit are the pixel height divided by twice the size. "Zoomed in" gives 1080 / 5 =
    // 216, so (1, 1) lands 216 pixels right of and above the centre. The cut viewport keeps only
    // its right half, 960 pixels wide, so its centre is x = 480 and its aspect comes from the cut
    // rectangle. With the texture, 100 / 1 = 100 pixels per unit puts 0.25 at 100 + 25 = 125 and
    // -0.25 at 50 - 25 = 25.
    const ConversionCase cases[] = {
        {"centre of a default screen",
         1920,
         1080,
         {0, 0, -10},
         5,
         {0, 0, 1, 1},
         0,
         0,
         16.0f / 9,
         {0, 0, 1920, 1080},
         {0, 0, 0},
         {960, 540, 10}},
        {"top-right corner",
         1920,
         1080,
         {0, 0, -10},
         5,
         {0, 0, 1, 1},
         0,
         0,
         16.0f / 9,
         {0, 0, 1920, 1080},
         {80.0f / 9, 5, 2},
         {1920, 1080, 12}},
        {"moved camera",
         1920,
         1080,
         {3, 2.5f, -10},
         5,
         {0, 0, 1, 1},
         0,
         0,
         16.0f / 9,
         {0, 0, 1920, 1080},
         {3 - 80.0f / 9, -2.5f, 0},
         {0, 0, 10}},
        {"zoomed in",
         1920,
         1080,
         {0, 0, -10},
         2.5f,
         {0, 0, 1, 1},
         0,
         0,
         16.0f / 9,
         {0, 0, 1920, 1080},
         {1, 1, 0},
         {960 + 216, 540 + 216, 10}},
        {"portrait screen",
         1080,
         1920,
         {0, 0, -10},
         5,
         {0, 0, 1, 1},
         0,
         0,
         0.5625f,
         {0, 0, 1080, 1920},
         {2.8125f, 5, 0},
         {1080, 1920, 10}},
        {"right half viewport",
         1920,
         1080,
         {0, 0, -10},
         5,
         {0.5f, 0, 0.5f, 1},
         0,
         0,
         960.0f / 1080,
         {960, 0, 960, 1080},
         {0, 0, 0},
         {1440, 540, 10}},
        {"viewport cut to the screen",
         1920,
         1080,
         {0, 0, -10},
         5,
         {-0.5f, 0, 1, 1},
         0,
         0,
         960.0f / 1080,
         {0, 0, 960, 1080},
         {0, 0, 0},
         {480, 540, 10}},
        {"target texture: 100 px per unit",
         1920,
         1080,
         {0, 0, -10},
         0.5f,
         {0, 0, 1, 1},
         200,
         100,
         2,
         {0, 0, 200, 100},
         {0.25f, -0.25f, 0},
         {125, 25, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Device::SetScreenSize(c.screenW, c.screenH);
        Camera* cam = MakeCamera(c.name, c.camPos, c.size);
        cam->rect = c.viewport;
        // Declared outside the branch so that the texture lives through all checks of this round.
        std::unique_ptr<engine::RenderTexture> target;
        if (c.targetW > 0) {
            target = std::make_unique<engine::RenderTexture>(c.targetW, c.targetH);
            // The camera gets a plain pointer and does not keep the texture alive. From here on
            // the texture replaces the screen as the source of size and aspect.
            cam->targetTexture = target.get();
        }
        EXPECT_NEAR(cam->aspect(), c.aspect, 1e-5f);
        EXPECT_EQ(cam->pixelRect(), c.pixelRect);
        EXPECT_EQ(cam->pixelWidth(), static_cast<int>(c.pixelRect.width));
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-3f, "world to screen");
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-4f, "screen to world");

        // The viewport point has no expected value in the table. It is checked by going back to
        // the world and by agreeing with the screen point in both directions.
        Vector3 vp = cam->WorldToViewportPoint(c.world);
        ExpectNear(cam->ViewportToWorldPoint(vp), c.world, 1e-4f, "viewport round trip");
        ExpectNear(cam->ViewportToScreenPoint(vp), c.screen, 1e-3f, "viewport to screen");
        ExpectNear(cam->ScreenToViewportPoint(c.screen), vp, 1e-5f, "screen to viewport");
        // The view is 2 x size high and aspect times that wide around the camera.
        ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 0}), c.camPos, 1e-4f, "viewport centre");
        // Subtracting two opposite corners cancels the camera position and leaves the size: 17.78
        // x 10 units for size 5 at 16:9.
        ExpectNear(cam->ViewportToWorldPoint({1, 1, 0}) - cam->ViewportToWorldPoint({0, 0, 0}),
                   {2 * c.size * c.aspect, 2 * c.size, 0}, 1e-4f, "view size");
        // The camera lives on after this round while the texture is freed at its end, so the
        // pointer must be cleared first.
        cam->targetTexture = nullptr;
    }
}

TEST_F(CameraTest, FollowsTheScreenSizeAndItsTransform) {
    Camera* cam = MakeCamera("Main");
    // Half the width is size times aspect, 5 x 16 / 9 here, which relies on the fixture starting
    // with a 16:9 screen.
    EXPECT_NEAR(cam->halfWidth(), 80.0f / 9, 1e-5f);
    // The camera already exists, so the next check shows that aspect is worked out from the
    // current screen.
    engine::Device::SetScreenSize(1024, 768);  // 4:3
    EXPECT_NEAR(cam->aspect(), 4.0f / 3, 1e-6f);
    cam->transform()->SetPosition({-2, 1, -10});
    Rect view = cam->worldRect();
    // x and y are the lower left corner: half the width is 5 x 4 / 3 = 20 / 3, taken from -2, and
    // half the height is 5, taken from 1.
    EXPECT_NEAR(view.x, -2 - 20.0f / 3, 1e-5f);
    EXPECT_NEAR(view.y, -4, 1e-5f);
    EXPECT_NEAR(view.width, 40.0f / 3, 1e-5f);
    EXPECT_NEAR(view.height, 10, 1e-5f);
    // A z of 10 means ten units in front of the camera, which leads back to the plane z = 0.
    ExpectNear(cam->ScreenToWorldPoint({512, 384, 10}), {-2, 1, 0}, 1e-5f, "screen centre");
}

TEST_F(CameraTest, MainIsTheFirstEnabledMainCameraAndAllCamerasKeepEnableOrder) {
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    Camera* c = MakeCamera("C");
    // Three cameras are enabled, but without the tag none of them counts as main.
    EXPECT_EQ(Camera::main(), nullptr);
    // Setting the tag is enough; the cameras are already listed and need not be enabled again.
    b->gameObject()->tag = "MainCamera";
    c->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a, b, c}));

    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c);
    // Enabling appends to the end of the list. B loses its old place, so C, now the first tagged
    // camera, stays main.
    b->SetEnabled(true);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a, c, b}));
    EXPECT_EQ(Camera::main(), c);

    // An inactive object takes its camera out of the lookup although the component itself stays
    // enabled.
    c->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    // The immediate form removes the camera before the next line runs. C is still inactive and A
    // has no tag, so no main camera is left.
    engine::Object::DestroyImmediate(b->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{a}));
}

TEST_F(CameraTest, IsVisibleTestsTheViewRectangleInXAndY) {
    Camera* cam = MakeCamera("Main", {0, 0, -10}, 5);  // x in [-8.89, 8.89], y in [-5, 5]
    struct Case {
        const char* name;
        Bounds bounds;
        bool visible;
    };
    // Bounds hold a centre and half sizes. Centre 9.5 reaches down to 8.5 and overlaps the edge at
    // 8.89, while centre 10 stops at 9 and misses it. Exactly touching counts as visible: 6 - 1 =
    // 5. Depth is ignored, so even bounds behind the camera pass.
    const Case cases[] = {
        {"inside", {{0, 0, 0}, {1, 1, 0}}, true},
        {"overlapping the right edge", {{9.5f, 0, 0}, {1, 1, 0}}, true},
        {"touching the top edge", {{0, 6, 0}, {1, 1, 0}}, true},
        {"right of the view", {{10, 0, 0}, {1, 1, 0}}, false},
        {"below the view", {{0, -6.5f, 0}, {1, 1, 0}}, false},
        {"behind the camera still counts", {{0, 0, -50}, {1, 1, 0}}, true},
        {"covering the whole view", {{0, 0, 0}, {100, 100, 0}}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(cam->IsVisible(c.bounds), c.visible) << c.name;
}

TEST_F(CameraTest, StateResetsWithTheProcess) {
    MakeCamera("Main")->gameObject()->tag = "MainCamera";
    ASSERT_NE(Camera::main(), nullptr);
    engine::ProcessState::ResetAll();
    // Only the static lookups are asked here; a camera pointer from before the reset should not be
    // used after it.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

}  // namespace

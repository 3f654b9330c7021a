/*
 * Sets a made-up screen and safe area on the device, builds a canvas object with the helper on it,
 * and steps frames so the component reacts. The anchor arithmetic is also checked directly through
 * a static call that needs no object. The last test covers the performance monitor, of which one
 * instance may survive. Helpers, listeners and the landscape flag are static, so the results
 * depend on what has been created or destroyed before each check.
 */
#include "foundation/canvas_helper.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/performance_monitor.h"
#include "support/engine_test.h"

namespace Kelvanto {
namespace {

class CanvasHelperTest : public testsupport::EngineTest {
protected:
    CanvasHelper* MakeHelper(bool withSafeArea) {
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        go->AddComponent<engine::Canvas>();
        auto* helper = go->AddComponent<CanvasHelper>();
        if (withSafeArea) {
            engine::GameObject* safe =
                engine::GameObject::CreateWith<engine::RectTransform>("Safe", go->transform());
            helper->safeAreaTransform = static_cast<engine::RectTransform*>(safe->transform());
        }
        return helper;
    }
};

TEST_F(CanvasHelperTest, ANotchedScreenFitsTheSafeWidthAndTheFullHeight) {
    engine::Vector2 min, max;
    // The anchors are fractions of the screen: 132 / 2436 = 0.0542 on the left and (132 + 2172) /
    // 2436 = 0.9458 on the right. With the flag true the height stays 0 to 1; with false the lower
    // edge becomes 63 / 1125.
    CanvasHelper::SafeAreaAnchors({132, 63, 2172, 1062}, {2436, 1125}, true, min, max);
    EXPECT_NEAR(min.x, 0.0542f, 1e-4);
    EXPECT_EQ(min.y, 0);
    EXPECT_NEAR(max.x, 0.9458f, 1e-4);
    EXPECT_EQ(max.y, 1);
    CanvasHelper::SafeAreaAnchors({132, 63, 2172, 1062}, {2436, 1125}, false, min, max);
    EXPECT_NEAR(min.y, 63.0f / 1125, 1e-5);

    engine::Device::SetScreenSize(2436, 1125);
    engine::Device::SetSafeArea({132, 63, 2172, 1062});
    CanvasHelper* helper = MakeHelper(true);
    Step();
    EXPECT_NEAR(helper->safeAreaTransform->anchorMin().x, 0.0542f, 1e-4);
    EXPECT_NEAR(helper->safeAreaTransform->anchorMax().x, 0.9458f, 1e-4);
}

TEST_F(CanvasHelperTest, SizesComeFromTheFirstHelperOrTheScreen) {
    engine::Device::SetScreenSize(800, 600);
    EXPECT_EQ(CanvasHelper::GetCanvasSize().x, 800) << "no helpers: the screen";
    EXPECT_EQ(CanvasHelper::GetSafeAreaSize().y, 600);
    CanvasHelper* helper = MakeHelper(false);
    Step();
    EXPECT_EQ(CanvasHelper::helpers.size(), 1u);
    EXPECT_EQ(CanvasHelper::GetSafeAreaSize().x, CanvasHelper::GetCanvasSize().x);
    // Immediate destruction must take the helper off the static list without another step, or
    // later size queries would still find it.
    engine::Object::DestroyImmediate(helper->gameObject());
    EXPECT_TRUE(CanvasHelper::helpers.empty());
}

TEST_F(CanvasHelperTest, ADesktopResolutionChangeIsAnnounced) {
    engine::Device::SetScreenSize(800, 600);
    MakeHelper(false);
    Step();
    int changes = 0;
    // The listener joins after the first step, so whatever start-up announces is not counted. The
    // next step, with the size unchanged, must stay silent.
    CanvasHelper::onResolutionChange.AddListener([&] { ++changes; });
    Step();
    EXPECT_EQ(changes, 0);
    engine::Device::SetScreenSize(600, 800);
    Step();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(CanvasHelper::isLandscape);
}

TEST_F(CanvasHelperTest, AZeroSizeScreenSkipsTheFit) {
    engine::Device::SetScreenSize(0, 0);
    CanvasHelper* helper = MakeHelper(true);
    // A fit over a zero width would divide by zero. A NaN anchor equals nothing, so the comparison
    // below would fail.
    const engine::Vector2 before = helper->safeAreaTransform->anchorMin();
    Step();
    EXPECT_EQ(helper->safeAreaTransform->anchorMin().x, before.x);
}

TEST_F(CanvasHelperTest, ALaterMonitorDestroysItselfAndThePersistentOneKeepsRunning) {
    engine::GameObject::Create("Monitor")->AddComponent<PerformanceMonitor>();
    Step(2);
    auto monitors = engine::GameObject::FindObjectsOfType<PerformanceMonitor>(true);
    ASSERT_EQ(monitors.size(), 1u);
    PerformanceMonitor* persistent = monitors.front();
    EXPECT_TRUE(persistent->created);
    EXPECT_EQ(persistent->gameObject()->name, "PerformanceMonitorCanvas");

    engine::GameObject::Create("Later")->AddComponent<PerformanceMonitor>();
    Step(2);
    monitors = engine::GameObject::FindObjectsOfType<PerformanceMonitor>(true);
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_EQ(monitors.front(), persistent);
    StepSeconds(1.2f);
    EXPECT_NEAR(persistent->fps, 60, 1);
    EXPECT_EQ(PerformanceMonitor::Label(59.96f), "60.0 fps");
}

}  // namespace
}  // namespace Kelvanto

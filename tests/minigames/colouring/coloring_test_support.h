#pragma once
// The colouring book as the game builds it, for tests: the scene loaded, pictures opened, strokes
// and taps made with the synthetic mouse at world points of the game camera.
#include <string>
#include <vector>

#include "ads/ad_services.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "foundation/saved_data.h"
#include "minigames/colouring/coloring_controller.h"
#include "minigames/colouring/coloring_part.h"
#include "minigames/colouring/coloring_save.h"
#include "minigames/colouring/palette_controller.h"
#include "minigames/colouring/palette_lock.h"
#include "scenes/scenes.h"
#include "support/scene_test.h"

namespace coloringtest {

class ColoringTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Kelvanto::SavedData::Init();
        game::RegisterScenes();
    }
    // The mediation as if its configuration had loaded: palettes and pictures keep their locks.
    static void AdsOn() { Kelvanto::AdServices::state = Kelvanto::AdServices::STATE_ENABLED; }
    void LoadBook() {
        engine::SceneManager::LoadScene("Coloring");
        Step(2);
    }
    static game::ColoringController& book() { return *game::ColoringController::instance.Get(); }
    static game::PaletteController& palettes() { return *game::PaletteController::instance.Get(); }
    static game::PaletteLock& lock() { return *game::PaletteLock::instance.Get(); }
    void Open(int index) {
        book().OpenPicture(index);
        Step();
    }
    static game::ColoringPart* Region(const std::string& name, bool night = false) {
        for (game::ColoringPart* p : book().Regions(night))
            if (p->gameObject()->name == name) return p;
        return nullptr;
    }
    static engine::Vector2 Screen(engine::Vector2 world) {
        const engine::Vector3 s = book().gameCamera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    // A press at `from`, moved in `frames` steps to `to`, released there.
    void Drag(engine::Vector2 from, engine::Vector2 to, int frames = 10) {
        engine::Input::SyntheticMouseMove(Screen(from));
        engine::Input::SyntheticMouseButton(0, true);
        Step();
        for (int i = 1; i <= frames; ++i) {
            engine::Input::SyntheticMouseMove(Screen(from + (to - from) * (static_cast<float>(i) / frames)));
            Step();
        }
        engine::Input::SyntheticMouseButton(0, false);
        Step();
    }
    void Tap(engine::Vector2 at) {
        engine::Input::SyntheticMouseMove(Screen(at));
        engine::Input::SyntheticMouseButton(0, true);
        Step();
        engine::Input::SyntheticMouseButton(0, false);
        Step();
    }
    // Frames until the house is the active scene (or a limit).
    void StepUntilHouse(int limit = 300) {
        for (int i = 0; i < limit && engine::SceneManager::GetActiveScene().name != "Game"; ++i) Step();
    }
    // A region's paint pixel at its centre offset by (dx, dy) pixels.
    static engine::Color32 Paint(game::ColoringPart* region, int dx = 0, int dy = 0) {
        return region->rt->GetPixel32(region->rt->width() / 2 + dx, region->rt->height() / 2 + dy);
    }
    static bool PngSize(const std::string& path, int& w, int& h) {
        std::vector<uint8_t> rgba;
        return engine::Png::ReadFile(path, w, h, rgba);
    }
    int CountLog(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : logLines()) n += l.find(fragment) != std::string::npos;
        return n;
    }
    std::vector<std::string> Events(const std::string& category) const {
        std::vector<std::string> out;
        const std::string key = "GoogleAnalytics: event \"" + category + "\"";
        for (const auto& l : logLines())
            if (l.find(key) != std::string::npos) out.push_back(l.substr(l.find(key) + key.size()));
        return out;
    }
};

}  // namespace coloringtest

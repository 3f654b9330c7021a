#include "minigames/colouring/coloring_save.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/png.h"
#include "engine/render/texture2d.h"
#include "engine/storage/persistent_data.h"
#include "minigames/colouring/coloring_controller.h"
#include "minigames/colouring/palette_controller.h"
#include "world/global_message.h"
#include "world/world.h"

namespace game {
namespace {
bool LightOn() {
    if (const PaletteController* p = PaletteController::instance.Get()) return p->lightOn;
    return !ColoringController::IsBlackLightMode();
}

void SwitchLight() {
    if (PaletteController* p = PaletteController::instance.Get()) {
        p->ChangeLight();
        return;
    }
    if (ColoringController* c = ColoringController::instance.Get())
        c->UpdateLight(ColoringController::IsBlackLightMode());
}
}  // namespace

std::string ColoringSave::ImagePath(int pictureIndex, bool blackLight) {
    return engine::PersistentData::Path() + "/Drawings/Image" + std::to_string(pictureIndex) +
           (blackLight ? "_blackLight" : "") + ".png";
}

void ColoringSave::CameraSetup(int imageWidth, int imageHeight) {
    width = static_cast<int>(multipler * static_cast<float>(imageWidth));
    height = static_cast<int>(multipler * static_cast<float>(imageHeight));
    engine::Camera* camera = cam.Get();
    if (!camera || width <= 0 || height <= 0) return;
    target_ = std::make_unique<engine::RenderTexture>(width, height);
    camera->targetTexture = target_.get();
    if (engine::Transform* canvas = drawCanvas.Get())
        camera->transform()->SetPosition(canvas->position() + engine::Vector3{0, 0, -20});
    camera->orthographicSize = static_cast<float>(height) / 100 * 0.5f / multipler;
    // It stays off: ConvertToImage renders it when an image is taken, not every frame.
    camera->SetEnabled(false);
}

bool ColoringSave::ConvertToImage(bool syncFolder) {
    if (renderTime == 0) renderTime = engine::Time::realtimeSinceStartup();
    const bool blackLight = !LightOn();
    const std::string path = ImagePath(pictureIndex_, blackLight);
    engine::Camera* camera = cam.Get();
    if (!camera || !target_ || width <= 0 || height <= 0) {
        engine::Log::Error("ColoringSave: nothing to save for " + path);
        return false;
    }
    camera->Render();
    engine::Texture2D image(width, height);
    image.ReadPixels(*target_, {0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    image.Apply();
    std::error_code ec;
    std::filesystem::create_directories(engine::PersistentData::Path() + "/Drawings", ec);
    // The player waits for this: the quicker lossless encoding (drawings are flat colour).
    const std::vector<uint8_t> png = image.EncodeToPNG(engine::Png::Effort::Quick);
    if (png.empty() || !engine::Png::WriteBytes(path, png, syncFolder)) {
        engine::Log::Error("ColoringSave: could not write " + path);
        return false;
    }
    return true;
}

void ColoringSave::SaveDrawing(int pictureIndex) {
    if (shouldRender) return;
    pictureIndex_ = pictureIndex;
    renderTime = 0;
    firstWritten_ = ConvertToImage(/*syncFolder=*/false);
    shouldRender = true;
    SwitchLight();
}

void ColoringSave::OnPostRender() {
    if (!shouldRender) return;
    const bool second = ConvertToImage();
    SwitchLight();
    shouldRender = false;
    engine::Log::Info(fmt::format("Render time: {}", engine::Time::realtimeSinceStartup() - renderTime));
    if (firstWritten_ && second) World::newPainting = pictureIndex_;
    GlobalMessage::Hide();
    if (ColoringController* c = ColoringController::instance.Get()) c->LoadSceneAssync(Scenes::Game);
}

}  // namespace game

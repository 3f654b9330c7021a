#include "minigames/colouring/coloring_save.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/png.h"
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

std::string DrawingsFolder() { return engine::PersistentData::Path() + "/Drawings"; }
}  // namespace

// What the worker holds: only its own pixels and path in, the outcome out.
struct ColoringSave::Job {
    Capture capture;
    Written written;
};

ColoringSave::~ColoringSave() {
    // Normally OnDestroy has taken the first image already; a thread must never outlive its owner.
    if (worker_.joinable()) worker_.join();
}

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

ColoringSave::Capture ColoringSave::CaptureImage() {
    Capture c;
    c.path = ImagePath(pictureIndex_, !LightOn());
    engine::Camera* camera = cam.Get();
    if (!camera || !target_ || width <= 0 || height <= 0) {
        c.error = "ColoringSave: nothing to save for " + c.path;
        return c;
    }
    camera->Render();
    // Straight from the target into file order (top row first), without a texture in between.
    static_assert(sizeof(engine::Color32) == 4);
    c.width = target_->width();
    c.height = target_->height();
    const size_t rowBytes = static_cast<size_t>(c.width) * 4;
    const std::vector<engine::Color32>& pixels = target_->pixels();
    c.rgba.resize(rowBytes * static_cast<size_t>(c.height));
    for (int y = 0; y < c.height; ++y)
        std::memcpy(c.rgba.data() + static_cast<size_t>(c.height - 1 - y) * rowBytes,
                    static_cast<const void*>(&pixels[static_cast<size_t>(y) * static_cast<size_t>(c.width)]),
                    rowBytes);
    std::error_code ec;
    std::filesystem::create_directories(DrawingsFolder(), ec);
    return c;
}

// Runs on the worker: no game object, no log (its listeners are game objects).
ColoringSave::Written ColoringSave::Write(Capture capture) {
    Written w;
    w.path = capture.path;
    if (!capture.error.empty()) {
        w.errors.push_back(capture.error);
        return w;
    }
    std::string why;
    // The player waits for this: the quicker lossless encoding (drawings are flat colour).
    const std::vector<uint8_t> png =
        engine::Png::Encode(capture.width, capture.height, capture.rgba, engine::Png::Effort::Quick, &why);
    w.ok = !png.empty() && engine::Png::WriteBytes(capture.path, png, /*syncFolder=*/false, &why);
    if (!w.ok) {
        if (!why.empty()) w.errors.push_back(why);
        w.errors.push_back("ColoringSave: could not write " + capture.path);
    }
    return w;
}

void ColoringSave::LogFailure(const Written& w) {
    for (const std::string& line : w.errors) engine::Log::Error(line);
}

ColoringSave::Written ColoringSave::TakeFirst() {
    lastWaitSeconds = 0;
    if (worker_.joinable()) {
        const auto t0 = std::chrono::steady_clock::now();
        worker_.join();
        lastWaitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (!job_) return {};
    Written w = std::move(job_->written);
    job_.reset();
    return w;
}

bool ColoringSave::ConvertToImage() {
    Written w = Write(CaptureImage());
    if (w.ok && !engine::Png::SyncFolder(DrawingsFolder())) {
        w.ok = false;
        w.errors.push_back("ColoringSave: could not write " + w.path);
    }
    LogFailure(w);
    return w.ok;
}

void ColoringSave::BeginPair(int pictureIndex) {
    LogFailure(TakeFirst());  // an earlier pair left unfinished (not in the game's own flow)
    pictureIndex_ = pictureIndex;
    renderTime = engine::Time::realtimeSinceStartup();
    job_ = std::make_shared<Job>();
    job_->capture = CaptureImage();
    // Repeatable runs write it here, so the log and the files come out the same every time.
    if (!engine::Application::isRepeatable()) {
        try {
            worker_ = std::thread([job = job_] { job->written = Write(std::move(job->capture)); });
            return;
        } catch (const std::system_error&) {
            // No thread to be had: written here instead (the capture is still ours).
        }
    }
    job_->written = Write(std::move(job_->capture));
}

bool ColoringSave::EndPair() {
    Written second = Write(CaptureImage());
    Written first = TakeFirst();
    // One flush of the folder makes both renames last; a written first image is kept even when
    // the second failed.
    bool flushed = true;
    if (first.ok || second.ok) flushed = engine::Png::SyncFolder(DrawingsFolder());
    if (second.ok && !flushed) {
        second.ok = false;
        second.errors.push_back("ColoringSave: could not write " + second.path);
    }
    LogFailure(first);
    LogFailure(second);
    return first.ok && second.ok;
}

void ColoringSave::SaveDrawing(int pictureIndex) {
    if (shouldRender) return;
    BeginPair(pictureIndex);
    shouldRender = true;
    SwitchLight();
}

void ColoringSave::OnPostRender() {
    if (!shouldRender) return;
    const bool both = EndPair();
    SwitchLight();
    shouldRender = false;
    engine::Log::Info(fmt::format("Render time: {}", engine::Time::realtimeSinceStartup() - renderTime));
    if (both) World::newPainting = pictureIndex_;
    GlobalMessage::Hide();
    if (ColoringController* c = ColoringController::instance.Get()) c->LoadSceneAssync(Scenes::Game);
}

void ColoringSave::OnDestroy() {
    // Left mid-save (the scene unloaded before the second image): the first file is finished and
    // kept, and nothing is announced.
    if (!job_ && !worker_.joinable()) return;
    const Written first = TakeFirst();
    if (first.ok) engine::Png::SyncFolder(DrawingsFolder());
    LogFailure(first);
    shouldRender = false;
}

}  // namespace game

/*
 * Loads a saved drawing's daylight and black-light images and shows one of them on a region
 * renderer. InitPainting accepts the pair only as a whole: if either fails to load, it drops both,
 * sets willDestroy and destroys the object. Otherwise it starts with the daylight image, and
 * SwitchTexture later swaps the renderer's shape between the two textures already in memory.
 * Accessors tolerate a missing renderer.
 */
#include "minigames/colouring/painting.h"

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/png.h"
#include "engine/storage/persistent_data.h"
#include "world/world.h"

namespace game {
namespace {
// The PNG at `path` as a texture, or null when it is missing or does not decode.
std::shared_ptr<engine::Texture2D> Load(const std::string& path) {
    // The error_code overload makes a file system error count as a missing file instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Sizes are checked before the casts to size_t below, where a negative one would turn into a
    // huge count.
    if (!engine::Png::ReadFile(path, w, h, rgba) || w <= 0 || h <= 0) return nullptr;
    auto tex = std::make_shared<engine::Texture2D>(w, h);
    std::vector<engine::Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The file's top row first; textures keep the bottom row first.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Source byte offset, four bytes a pixel, with the rows mirrored: in an image 3 rows
            // high, y = 0 reads file row 2 and y = 2 reads file row 0.
            const size_t i =
                (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {
                rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
        }
    tex->SetPixels32(px);
    return tex;
}
}  // namespace

std::string Painting::DayPath(int index) {
    return engine::PersistentData::Path() + "/Drawings/Image" + std::to_string(index) + ".png";
}

std::string Painting::BlackLightPath(int index) {
    return engine::PersistentData::Path() + "/Drawings/Image" + std::to_string(index) + "_blackLight.png";
}

void Painting::Awake() {
    // A renderer assigned beforehand is kept.
    if (!rend) rend = GetComponent<engine::RegionRenderer>();
}

engine::Color Painting::color() const {
    // Without a renderer the tint reads as white, and SetColor does nothing.
    const engine::RegionRenderer* r = rend.Get();
    return r ? r->color : engine::Color::White();
}

void Painting::SetColor(engine::Color c) {
    if (engine::RegionRenderer* r = rend.Get()) r->color = c;
}

bool Painting::IsRendererVisible() const {
    const engine::RegionRenderer* r = rend.Get();
    return r && r->isVisible();
}

void Painting::InitPainting() {
    willDestroy = false;
    defaultTexture = Load(DayPath(pictureIndex));
    // The second file is not even tried when the first one failed, since the pair would be
    // rejected anyway.
    blackLightTexture = defaultTexture ? Load(BlackLightPath(pictureIndex)) : nullptr;
    if (!defaultTexture || !blackLightTexture) {
        defaultTexture.reset();
        blackLightTexture.reset();
        willDestroy = true;
        engine::Object::Destroy(gameObject());
        return;
    }
    // Reached only once both images are loaded, so a frame that removes itself has no effect on
    // the room's width.
    if (World* world = World::instance.Get()) world->ExtendRoomWidth(transform()->position().x);
    engine::Log::Info("Painting: drawing " + std::to_string(pictureIndex) + " hangs in its frame (" +
                      std::to_string(defaultTexture->width()) + " x " +
                      std::to_string(defaultTexture->height()) + ")");
    if (engine::RegionRenderer* r = rend.Get()) {
        r->shape = defaultTexture;
        // An image of 512 x 256 pixels gets a scale of 5.12 x 2.56.
        r->transform()->SetLocalScale({static_cast<float>(defaultTexture->width()) / 100,
                                       static_cast<float>(defaultTexture->height()) / 100, 1});
        r->sortingOrder = -2;
    }
}

void Painting::SwitchTexture(bool blackLight) {
    // Recorded ahead of the guard, so the flag follows the last request even when there is no
    // renderer to update.
    blackLightShown = blackLight;
    engine::RegionRenderer* r = rend.Get();
    if (!r || willDestroy) return;
    r->shape = blackLight && blackLightTexture ? blackLightTexture : defaultTexture;
    if (blackLight) r->sortingOrder = -2;
}

}  // namespace game

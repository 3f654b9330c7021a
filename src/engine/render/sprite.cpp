/*
 * Builds sprites, either from texture pixels or as plain coloured rectangles, and shares them by
 * path through a process-wide cache. Sprites::Get consults the cache, then the assets, then falls
 * back to a placeholder shaped by any registered size. The picture for a placeholder is a
 * separate, later step: PictureOf loads it on first request and stores it on the sprite, leaving
 * size and outline alone. Cache, registrations, folder setting and logged paths share one
 * resettable state.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/render/png.h"
#include "engine/render/texture2d.h"
#include "engine/storage/resources.h"

namespace engine {

bool Sprite::hasPixels() const {
    // The count must match the size exactly, because SampleNearest derives its index from width
    // and height. The cast comes before the multiplication so that large sizes do not overflow
    // int.
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
}

Vector2 Sprite::size() const {
    // Zero or negative values fall back to 100, which avoids a division by zero: 50 pixels then
    // measure 0.5 units.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {static_cast<float>(width) / ppu, static_cast<float>(height) / ppu};
}

Rect Sprite::localRect() const {
    Vector2 s = size();
    // Shifting by the pivot puts it at local (0, 0). A sprite of 200 x 100 pixels at 100 per unit
    // with pivot (0.5, 0) spans x from -1 to 1 and y from 0 to 1.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Color Sprite::SampleNearest(float u, float v) const {
    if (!hasPixels()) return placeholderColor;
    // With width 4, u = 0.5 picks column 2; u = 1 floors to 4, one past the end, and the clamp
    // brings it back to 3.
    int x = Mathf::Clamp(static_cast<int>(std::floor(u * static_cast<float>(width))), 0, width - 1);
    int y = Mathf::Clamp(static_cast<int>(std::floor(v * static_cast<float>(height))), 0, height - 1);
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

void Sprite::ResetPhysicsShapeToRect() {
    Rect r = localRect();
    physicsShapes = {{{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}}};
}

std::shared_ptr<Sprite> Sprite::CreateSolid(std::string name, int width, int height, Color color,
                                            float pixelsPerUnit, Vector2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = std::max(width, 0);
    s->height = std::max(height, 0);
    s->pixelsPerUnit = pixelsPerUnit;
    s->pivot = pivot;
    s->placeholderColor = color;
    // Must come after size, scale and pivot are set, since the outline is computed from them.
    s->ResetPhysicsShapeToRect();
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::string name, const Texture2D& texture, const Rect& area,
                                       Vector2 pivot, float pixelsPerUnit) {
    // The far edges are clamped from x0 and y0 upwards, so the size never goes negative. On a
    // texture 10 wide, an area with x = -2 and width 5 becomes x0 = 0, x1 = 3 and copies three
    // columns; an area wholly outside gives an empty sprite.
    int x0 = Mathf::Clamp(Mathf::FloorToInt(area.x), 0, texture.width());
    int y0 = Mathf::Clamp(Mathf::FloorToInt(area.y), 0, texture.height());
    int x1 = Mathf::Clamp(Mathf::FloorToInt(area.xMax()), x0, texture.width());
    int y1 = Mathf::Clamp(Mathf::FloorToInt(area.yMax()), y0, texture.height());
    auto s = CreateSolid(std::move(name), x1 - x0, y1 - y0, Color::White(), pixelsPerUnit, pivot);
    s->pixels.reserve(static_cast<size_t>(s->width) * static_cast<size_t>(s->height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) s->pixels.push_back(texture.GetPixel32(x, y));
    return s;
}

namespace {

// The defaults describe a path that was never registered.
struct Registered {
    int width = 100, height = 100;
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};
};

// Sizes are kept apart from sprites so that Register can run before the first Get of a path. The
// sprite map shares ownership, so an entry stays alive even when no renderer uses it.
struct SpriteState {
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::map<std::string, Registered> sizes;
    std::string pictureFolder;
    std::set<std::string> warnedPaths;
};

SpriteState& S() {
    static ResettableState<SpriteState> s;
    return s.Get();
}

std::string NameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Art that does ship under the assets folder is used as it is.
std::shared_ptr<Sprite> LoadFromAssets(const std::string& path, const Registered& reg) {
    std::string file = path + ".png";
    if (!Resources::Exists(file)) return nullptr;
    auto bytes = Resources::LoadText(file);
    if (!bytes) return nullptr;
    Texture2D texture;
    if (!texture.LoadImage(std::vector<uint8_t>(bytes->begin(), bytes->end()))) {
        Log::Warning("Sprites: " + file + " is not a readable PNG, using a placeholder");
        return nullptr;
    }
    // Real art takes its width and height from the PNG; of the registered values only pivot and
    // pixels per unit apply.
    return Sprite::Create(NameOf(path), texture,
                          {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())},
                          reg.pivot, reg.pixelsPerUnit);
}

std::string DefaultPictureFolder() {
#ifdef PARTYHOUSE_ART_DIR
    return PARTYHOUSE_ART_DIR;
#else
    return "art";
#endif
}

// A path made of plain parts only: the picture folder is never left.
bool SafePicturePath(const std::string& path) {
    // An embedded NUL would cut the name short in system calls that take C strings.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
    // Compares whole path parts, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : std::filesystem::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

std::shared_ptr<const SpritePicture> LoadPicture(const std::string& folder, const std::string& path) {
    namespace fs = std::filesystem;
    if (!SafePicturePath(path)) return nullptr;
    const fs::path file = fs::path(folder) / (path + ".png");
    // With an error code, is_regular_file reports trouble as false instead of throwing, so it ends
    // as "no picture".
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;
    auto picture = std::make_shared<SpritePicture>();
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (!Png::Decode(bytes, picture->width, picture->height, picture->rgba, &why)) {
        Log::Warning("Sprites: " + file.string() + " is not a readable PNG (" + why + ")");
        return nullptr;
    }
    picture->opaque = true;
    // Byte 3 is the first pixel's alpha and each step of 4 reaches the next one; the loop stops at
    // the first value below 255.
    for (size_t i = 3; i < picture->rgba.size() && picture->opaque; i += 4) picture->opaque = picture->rgba[i] == 255;
    // Borders that do not fit the picture are dropped rather than drawn inside out.
    std::ifstream borderFile(fs::path(folder) / (path + ".border"));
    // Parsed into a local array first, so a file with fewer than four numbers leaves the picture's
    // borders at 0.
    float b[4] = {0, 0, 0, 0};
    if (borderFile && borderFile >> b[0] >> b[1] >> b[2] >> b[3]) {
        // Opposite borders must leave some middle to stretch: in a picture 10 wide, left 4 and
        // right 5 fit, left 5 and right 5 do not.
        const bool fits = b[0] >= 0 && b[1] >= 0 && b[2] >= 0 && b[3] >= 0 &&
                          b[0] + b[2] < static_cast<float>(picture->width) &&
                          b[1] + b[3] < static_cast<float>(picture->height);
        if (fits)
            std::copy(b, b + 4, picture->border);
        else
            Log::Warning("Sprites: the borders of " + path + " do not fit its picture, drawing it stretched");
    }
    return picture;
}

}  // namespace

const SpritePicture* Sprites::PictureOf(Sprite& sprite) {
    if (!sprite.pictureLooked) {
        // Set before the load, so a failed lookup also counts and the disk is not searched again
        // at each call. A null picture alone cannot tell "not found" from "not looked yet".
        sprite.pictureLooked = true;
        if (sprite.placeholder && !sprite.path.empty()) {
            sprite.picture = LoadPicture(PictureFolder(), sprite.path);
            // The set is keyed by path, not by sprite, so a second sprite with the same path stays
            // quiet.
            if (!sprite.picture && S().warnedPaths.insert(sprite.path).second)
                Log::Warning("Sprites: no picture for " + sprite.path + ", drawing a placeholder");
        }
    }
    // The sprite owns the picture, so the pointer is good only while the sprite holds it.
    return sprite.picture.get();
}

void Sprites::SetPictureFolder(const std::string& folder) { S().pictureFolder = folder; }

std::string Sprites::PictureFolder() {
    const std::string& folder = S().pictureFolder;
    return folder.empty() ? DefaultPictureFolder() : folder;
}

Color Sprites::PlaceholderColor(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The unsigned type keeps bytes above 127 from being sign-extended, so a name hashes alike
    // whether or not plain char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The shifts take the three values from different parts of the hash. Hue covers the full
    // circle in 360 steps, saturation runs from 0.45 to 0.74 and value from 0.80 to 0.94.
    float hue = static_cast<float>(h % 360u) / 360.0f;
    float sat = 0.45f + static_cast<float>((h >> 9) % 30u) / 100.0f;
    float val = 0.80f + static_cast<float>((h >> 17) % 15u) / 100.0f;
    return Color::HSVToRGB(hue, sat, val);
}

std::shared_ptr<Sprite> Sprites::Get(const std::string& path) {
    if (path.empty()) {
        Log::Warning("Sprites: empty sprite path");
        return nullptr;
    }
    auto& s = S();
    if (auto it = s.sprites.find(path); it != s.sprites.end()) return it->second;
    Registered reg;
    if (auto it = s.sizes.find(path); it != s.sizes.end()) reg = it->second;
    auto sprite = LoadFromAssets(path, reg);
    if (!sprite) {
        std::string name = NameOf(path);
        // The colour depends on the last path part alone, so "A/Heart" and "B/Heart" look the
        // same.
        sprite = Sprite::CreateSolid(name, reg.width, reg.height, PlaceholderColor(name), reg.pixelsPerUnit,
                                     reg.pivot);
        sprite->placeholder = true;
    }
    sprite->path = path;
    s.sprites[path] = sprite;
    return sprite;
}

void Sprites::Register(const std::string& path, int width, int height, float pixelsPerUnit, Vector2 pivot) {
    auto& s = S();
    // Stored even when the sprite exists, for a Get that has yet to make one; a later call for the
    // same path replaces the values.
    s.sizes[path] = {std::max(width, 0), std::max(height, 0), pixelsPerUnit, pivot};
    // Sprites with pixels are left alone, because a new width or height would no longer match
    // their pixel count. The others change in place, so everyone already holding the shared sprite
    // sees the new size.
    if (auto it = s.sprites.find(path); it != s.sprites.end() && !it->second->hasPixels()) {
        Sprite& sp = *it->second;
        sp.width = std::max(width, 0);
        sp.height = std::max(height, 0);
        sp.pixelsPerUnit = pixelsPerUnit;
        sp.pivot = pivot;
        sp.ResetPhysicsShapeToRect();
    }
}

void Sprites::Add(const std::string& path, std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    // An existing path is kept, so one sprite can be stored under several keys.
    if (sprite->path.empty()) sprite->path = path;
    // Replaces any earlier entry; holders of the old sprite keep it.
    S().sprites[path] = std::move(sprite);
}

bool Sprites::Contains(const std::string& path) { return S().sprites.count(path) > 0; }

}  // namespace engine

/*
 * Draws with glitter: strokes and bucket fills are made of stamps in random shades of the draw
 * colour, strewn with sparkles. OnDrawStart sets the colour; DrawBrush lays a disc and a bar back
 * to the previous point, and leaves the sparkles along the way to the delayed Trail routine.
 * DrawBucket fills the region, shows a grid of tinted tiles until the frame ends and scatters
 * sparkles over the target. CheckValues judges the settings once and can turn off sparkles and
 * tiles separately. Trail routines share firstDrawPos, the place up to which sparkles have been
 * laid.
 */
#include "minigames/colouring/glitter_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/colouring/coloring_controller.h"
#include "minigames/colouring/coloring_part.h"

namespace game {

engine::Handle<GlitterEffect> GlitterEffect::instance;

namespace {
// Initialising this constant registers the reset before any effect exists; the comma expression
// only supplies a value for it.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { GlitterEffect::instance.Reset(); }), true);

// A many-tile layout beyond this is a scene-data mistake, not a picture.
constexpr double kMaxTiles = 4096;
}  // namespace

void GlitterFiller::Awake() {
    // A list that is already filled is kept; otherwise the renderers found from this object down
    // are used.
    if (!renderers.empty()) return;
    for (engine::SpriteRenderer* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>())
        renderers.emplace_back(r);
}

void GlitterFiller::InitializeValues(engine::Color c) {
    color = c;
    float h = 0, s = 0, v = 0;
    engine::Color::RGBToHSV(c, h, s, v);
    const float o = colorShadeOffset;
    auto pick = [](float lo, float hi) {
        // Hue is cut off at 0 and 1 as well, not wrapped round. Sorting the ends afterwards keeps
        // the range valid for a negative offset.
        lo = engine::Mathf::Clamp01(lo);
        hi = engine::Mathf::Clamp01(hi);
        return engine::Random::Range(std::min(lo, hi), std::max(lo, hi));
    };
    for (const auto& handle : renderers)
        if (engine::SpriteRenderer* r = handle.Get()) {
            engine::Color out = engine::Color::HSVToRGB(pick(h - o / 2.5f, h + o / 2.5f), pick(s - o, s + o),
                                                        pick(v - o, v + o));
            // The trip through HSV carries no alpha, so it is put back by hand.
            out.a = c.a;
            r->color = out;
        }
}

void GlitterEffect::Awake() { instance = this; }

void GlitterEffect::OnDestroy() {
    // A newer effect may have taken over the handle already, and must keep it when the old one
    // goes.
    if (instance.Get() == this) instance.Reset();
}

// Runs its checks on the first call only, so later changes to the settings are not noticed and
// errors are logged once. The result speaks for sparkles alone; tile code reads tilesOk_ after
// calling it.
bool GlitterEffect::CheckValues() {
    if (checked_) return sparklesOk_;
    checked_ = true;
    if (!(spawnAreaSize > 0)) {
        engine::Log::Error("GlitterEffect: spawnAreaSize must be above 0, no sparkle trail");
        sparklesOk_ = false;
    }
    if (prefabs.empty()) sparklesOk_ = false;  // no sparkle templates: discs only
    if (!(fillerSize > 0) || !(overlapPercent < 100) || overlapPercent < 0 || stepReduce <= 0) {
        engine::Log::Error(
            "GlitterEffect: fillerSize, overlapPercent or stepReduce out of range, no background tiles");
        tilesOk_ = false;
    }
    // Each template's index is entered SpawnIncrease + 1 times, so an even pick from the list is
    // weighted. Increases of 0 and 2 give 0, 1, 1, 1: the second template comes up three times in
    // four.
    prefabSpawnChances.clear();
    for (size_t i = 0; i < prefabs.size(); ++i)
        for (int k = 0; k < std::max(0, prefabs[i].SpawnIncrease) + 1; ++k)
            prefabSpawnChances.push_back(static_cast<int>(i));
    return sparklesOk_;
}

void GlitterEffect::Start() {
    ColoringMode::Start();
    CheckValues();
    // The tiles stay hidden until a bucket fill shows them, or they would be drawn into every
    // stroke.
    if (engine::GameObject* c = fillersContainer.Get()) c->SetActive(false);
}

void GlitterEffect::OnDrawStart(engine::Color c) {
    drawColor = c;
    // Rainbow is recognised by its entry's colour alone, so a plain colour of equal value is
    // treated as rainbow too.
    isRainbow = drawColor == rainbowColor.color;
}

int GlitterEffect::PickTemplate() {
    if (prefabSpawnChances.empty()) return -1;
    // Relies on the integer Range leaving out its upper end; the size itself would be past the
    // last entry.
    return prefabSpawnChances[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(prefabSpawnChances.size())))];
}

engine::GameObject* GlitterEffect::SpawnFiller(const std::string& sprite, engine::Vector3 at,
                                               engine::Vector3 scale, float angle, engine::Color c) {
    engine::GameObject* go = SpawnStamp(sprite, at, scale, angle, c);
    auto* filler = go->AddComponent<GlitterFiller>();
    filler->InitializeValues(c);
    return go;
}

void GlitterEffect::SpawnSparkle(engine::Vector3 at, float scale, float angle) {
    const int t = PickTemplate();
    if (t < 0) return;
    SpawnStamp(prefabs[static_cast<size_t>(t)].prefab, at, {scale, scale, 1}, angle, engine::Color::White());
    ++sparklesSpawned;
}

void GlitterEffect::SpawnGlitterAtPoint(engine::Vector3 point, float widthMult, float heightMult) {
    if (!CheckValues()) return;
    for (int i = 0; i < reguralSpawnAmount; ++i) {
        const int t = PickTemplate();
        if (t < 0) return;
        const GlitterPrefab& p = prefabs[static_cast<size_t>(t)];
        const engine::Vector3 at =
            point + engine::Vector3{engine::Random::Range(-spawnAreaSize, spawnAreaSize),
                                    engine::Random::Range(-spawnAreaSize, spawnAreaSize), 0};
        const float angle = engine::Random::Range(startRotation.x, startRotation.y);
        // The multipliers scale the low and high ends of the size range, not width and height, and
        // the stamp stays square. Sizes 0.2 to 0.6 with both at 0.5 give 0.1 to 0.3.
        const float scale = engine::Random::Range(p.startSize.x * widthMult, p.startSize.y * heightMult);
        SpawnStamp(p.prefab, at, {scale, scale, 1}, angle, engine::Color::White());
        ++sparklesSpawned;
    }
}

bool GlitterEffect::DrawBrush(engine::Vector3 drawPoint, engine::Vector3 lastDrawPos, float size,
                              bool wasDrawing) {
    if (Locked()) return false;
    engine::Color c = drawColor;
    if (isRainbow) {
        // The hue moves on with each stamp and carries over between strokes. From 0 with a step of
        // 0.25 it goes 0, 0.25, 0.5, 0.75 and back to 0.
        if (rainbowCurrentH >= 1) rainbowCurrentH = 0;
        c = engine::Color::HSVToRGB(rainbowCurrentH, 1, 1);
        rainbowCurrentH += rainbowStep;
    }
    SpawnFiller(prefabDrawCircle, drawPoint, {size, size, 1}, 0, c);
    if (wasDrawing) {
        const float dx = drawPoint.x - lastDrawPos.x, dy = drawPoint.y - lastDrawPos.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The bar's pivot is its left end, so it is placed at the last point and turned towards
        // the new one. Its scale is the distance in pixels over the sprite's width: 0.64 units
        // with a texture size of 128 gives 0.5. Without movement there is nothing to bridge and no
        // direction.
        if (d > 0)
            SpawnFiller(prefabDrawRect, lastDrawPos, {d * 100 / defaultDrawTextureSize, size, 1},
                        std::atan2(dy, dx) * engine::Mathf::Rad2Deg, c);
        StartRoutine(Trail(drawPoint));
    } else {
        SpawnGlitterAtPoint(drawPoint, 1, 1);
        // A new stroke starts its trail here, so sparkles are not strung across the gap from the
        // previous one.
        firstDrawPos = drawPoint;
    }
    if (ColoringController* ctl = ColoringController::instance.Get()) ctl->glitterColorUsed = true;
    return true;
}

engine::Routine GlitterEffect::Trail(engine::Vector3 point) {
    co_await engine::WaitForSeconds{spawnDelay};
    if (!CheckValues()) co_return;
    // Measured after the wait, against firstDrawPos as it is by then, since an earlier routine may
    // have moved it on.
    const engine::Vector3 delta = point - firstDrawPos;
    const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // Too short a move leaves firstDrawPos alone, so small steps add up until they are worth a new
    // patch.
    if (!(d > 2 * spawnAreaSize)) co_return;
    SpawnGlitterAtPoint(point, 1, 1);
    if (d > 5 * spawnAreaSize) {
        const engine::Vector3 dir{delta.x / d, delta.y / d, 0};
        // Fills a long gap with patches. With spawnAreaSize 1 and d 6 they fall at 2 and 4, and
        // the one at the point itself was laid above. CheckValues has ensured a size above 0,
        // without which the loop would not advance.
        for (float walked = 2 * spawnAreaSize; walked < d - spawnAreaSize; walked += 2 * spawnAreaSize)
            SpawnGlitterAtPoint(firstDrawPos + dir * walked, glitterSizeMult, glitterSizeMult);
    }
    firstDrawPos = point;
}

void GlitterEffect::InitializeGlitterBackground() {
    CheckValues();
    ColoringController* ctl = ColoringController::instance.Get();
    engine::GameObject* container = fillersContainer.Get();
    engine::Collider2D* area = ctl ? ctl->drawAreaCollider.Get() : nullptr;
    if (!ctl || !container || !area || !tilesOk_) return;
    // The old tiles go first, so that laying out again does not double them.
    for (const auto& h : glitterFillers)
        if (GlitterFiller* f = h.Get()) engine::Object::Destroy(f->gameObject());
    glitterFillers.clear();
    const ColoringPart* part = area->GetComponent<ColoringPart>();
    const float H = part ? static_cast<float>(part->sizeY) : 0;
    auto tile = engine::Sprites::Get(fillerPrefab);
    if (!tile || H <= 0) return;
    // The share of a tile not covered by its neighbour. At 50 percent overlap a 64 pixel tile of
    // fillerSize 1 advances 32 pixels, so an area 800 high takes 25 columns.
    const float keep = (100 - overlapPercent) / 100;
    const double nc = H / (fillerSize * static_cast<float>(tile->width) * keep);
    const double nr = H / (static_cast<float>(tile->height) * fillerSize * keep);
    // Tested as doubles, before the casts to int and before any tile is made. A failed layout
    // turns tiles off for good, so the error is not repeated at each fill.
    if (!(nc > 0 && nr > 0) || std::ceil(nc) * std::ceil(nr) > kMaxTiles) {
        engine::Log::Error("GlitterEffect: the tile layout does not fit, no background tiles");
        tilesOk_ = false;
        return;
    }
    const engine::Vector3 centre = area->transform()->position();
    container->transform()->SetPosition({centre.x, centre.y, 0});
    const float side = H / 100;  // a square the area's height across
    for (int j = 0; j < static_cast<int>(std::ceil(nr)); ++j)
        for (int i = 0; i < static_cast<int>(std::ceil(nc)); ++i) {
            engine::GameObject* go = engine::GameObject::Create("GlitterTile", container->transform());
            go->layer = stampLayer;
            // Dividing by the unrounded count keeps the spacing exact: with nc 2.5, the three
            // columns lie at 0.2, 0.6 and 1.0 of the side, the last centred on the edge.
            go->transform()->SetPosition({centre.x + (static_cast<float>((0.5 + i) / nc) - 0.5f) * side,
                                          centre.y + (static_cast<float>((0.5 + j) / nr) - 0.5f) * side, 0});
            go->transform()->SetLocalScale({fillerSize, fillerSize, 1});
            auto* r = go->AddComponent<engine::SpriteRenderer>();
            r->sprite = tile;
            auto* f = go->AddComponent<GlitterFiller>();
            glitterFillers.emplace_back(f);
        }
    isInitialized = true;
    // The layout must not leave the draw camera off its region.
    if (ColoringPart* aimed = ctl->aimedRegion.Get()) ctl->SetupCamera(aimed);
}

engine::Routine GlitterEffect::HideTilesAtEndOfFrame() {
    // The tiles must stay active until the draw camera has rendered this frame.
    co_await engine::WaitForEndOfFrame{};
    if (engine::GameObject* c = fillersContainer.Get()) c->SetActive(false);
}

bool GlitterEffect::DrawBucket() {
    if (Locked() || !Aimed()) return false;
    FillDefaultBucket();
    // Laid out at the first fill. If that fails, isInitialized stays false and the next fill tries
    // again.
    if (!isInitialized) InitializeGlitterBackground();
    engine::Camera* cam = drawCamera.Get();
    if (!cam || !cam->targetTexture) return false;
    if (engine::GameObject* container = fillersContainer.Get(); container && !glitterFillers.empty()) {
        container->SetActive(true);
        isRainbow = drawColor == rainbowColor.color;
        float hue = engine::Random::Range(0.0f, 1.0f);
        // One pass over the tiles covers 1/stepReduce of the colour circle: 100 tiles with
        // stepReduce 2 step by 0.005, half the circle in all.
        const float step =
            1.0f / static_cast<float>(glitterFillers.size()) / static_cast<float>(std::max(1, stepReduce));
        for (const auto& h : glitterFillers) {
            GlitterFiller* f = h.Get();
            if (!f) continue;
            engine::Color c = drawColor;
            if (isRainbow) {
                f->transform()->SetLocalEulerAngles({0, 0, 0});
                c = engine::Color::HSVToRGB(hue, 1, 1);
                hue += step;
                if (hue >= 1) hue = step;
            } else {
                f->transform()->SetLocalEulerAngles(
                    {0, 0, engine::Random::Range(startRotation.x, startRotation.y)});
            }
            f->InitializeValues(c);
        }
        StartRoutine(HideTilesAtEndOfFrame());
    }
    if (CheckValues()) {
        // The number grows with the region's pixel area, so density stays even: 0.001 per pixel on
        // 500 by 400 gives 200 sparkles.
        const int count = static_cast<int>(
            std::floor(bucketSpawnPerPixel * static_cast<float>(cam->targetTexture->width()) *
                       static_cast<float>(cam->targetTexture->height())));
        for (int i = 0; i < count; ++i) {
            // Needs no test for -1: CheckValues returned true, so there is a template, and each
            // one has at least one entry in the list.
            const int t = PickTemplate();
            const GlitterPrefab& p = prefabs[static_cast<size_t>(t)];
            engine::Vector3 at = cam->ViewportToWorldPoint(
                {engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f), cam->nearClipPlane});
            // The point came back on the camera's near plane; stamps belong at z 0.
            at.z = 0;
            const float angle = engine::Random::Range(startRotation.x, startRotation.y);
            const float scale = engine::Random::Range(p.startSize.x, p.startSize.y);
            SpawnStamp(p.prefab, at, {scale, scale, 1}, angle, engine::Color::White());
            ++sparklesSpawned;
        }
    }
    if (ColoringController* ctl = ColoringController::instance.Get()) ctl->glitterColorUsed = true;
    return FinishBucket();
}

std::vector<PaletteColor> GlitterEffect::GetColorList() {
    // Rainbow comes first, and is the only entry when there is no controller.
    std::vector<PaletteColor> out{rainbowColor};
    if (const ColoringController* c = ColoringController::instance.Get())
        for (const auto& color : c->colorsList) out.emplace_back(color);
    return out;
}

}  // namespace game

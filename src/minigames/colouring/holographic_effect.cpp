/*
 * Paints with disc stamps: a stroke lays discs from the last point to the new one, or bridges a
 * long jump with one stretched rectangle, and a bucket fill lays wavy rows across the camera's
 * view. Both start with GetObjectByColor, which picks the sprites for drawColor and also writes
 * the spacing fields WaveFill reads, so the lookup has to come before the fill. DrawBucket does
 * the plain fill first, gives WaveFill the left side of the view as a line to start from, and ends
 * with FinishBucket. With an empty colorList both return false and stamp nothing.
 */
#include "minigames/colouring/holographic_effect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/render_texture.h"
#include "minigames/colouring/coloring_controller.h"

namespace game {

engine::Handle<HolographicEffect> HolographicEffect::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { HolographicEffect::instance.Reset(); }), true);
}

void HolographicEffect::Awake() {
    instance = this;
    initialRotations.clear();
    initialPositions.clear();
}

void HolographicEffect::OnDestroy() {
    // A newer instance may have taken the handle in its Awake; only the current holder clears it.
    if (instance.Get() == this) instance.Reset();
}

void HolographicEffect::Start() {
    ColoringMode::Start();
    // The negated test also catches NaN. DrawBrush divides by this value, and brushOk_ keeps it
    // from reaching that division.
    if (!(brushDistanceDelta > 0)) {
        engine::Log::Error("HolographicEffect: brushDistanceDelta must be above 0, strokes use single discs");
        brushOk_ = false;
    }
}

// Moves value the given percentage of the way towards value / divider. For 4, divider 2 and 80
// percent: 4 - (4 - 2) * 80 / 100 = 2.4. A divider below 1 makes a positive value grow instead,
// and the divider must not be zero.
float HolographicEffect::ApplyPercentageReduction(float value, float divider, float percent) {
    return value - (value - value / divider) * percent / 100;
}

// The result points into colorList, so it is good only until that vector changes. A match has a
// side effect: its spacing and size go into the fields WaveFill uses.
const HolographicColor* HolographicEffect::GetObjectByColor(engine::Color color) {
    if (colorList.empty()) return nullptr;
    for (const HolographicColor& e : colorList)
        if (e.baseColor == color) {
            maxDistanceDelta = e.maxDistanceDelta;
            defaultEffectSize = e.effectSize;
            return &e;
        }
    // An unknown colour paints with the first entry's sprites, while the spacing fields keep the
    // values they had.
    return &colorList.front();
}

bool HolographicEffect::DrawBrush(engine::Vector3 drawPoint, engine::Vector3 lastDrawPos, float size,
                                  bool wasDrawing) {
    if (Locked()) return false;
    const HolographicColor* entry = GetObjectByColor(drawColor);
    if (!entry) return false;  // no holographic colours: nothing to paint with
    if (ColoringController* c = ColoringController::instance.Get()) c->holographicColorUsed = true;
    prefabDrawCircle = entry->prefabCircle;
    const float s = size * sizeModifier;
    // Stamped before the wasDrawing test, so the first point of a stroke already leaves a disc.
    SpawnStamp(prefabDrawCircle, drawPoint, {s, s, 1}, 0, engine::Color::White());
    if (!wasDrawing) {
        brushCount = 0;
        return true;
    }
    const float dx = drawPoint.x - lastDrawPos.x, dy = drawPoint.y - lastDrawPos.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // One turned rectangle replaces the discs on a long jump. With the defaults, 6 / 0.06, this
    // holds a segment to about 100 discs.
    if (d > maxBrushLength) {
        SpawnStamp(entry->prefabRect, lastDrawPos,
                   {d * 100 / (entry->rectScale * defaultDrawTextureSize), s, 1},
                   std::atan2(dy, dx) * engine::Mathf::Rad2Deg, engine::Color::White());
    } else if (d > 0 && brushOk_) {
        // For d = 0.15 and a spacing of 0.06, ceil(2.5) gives 3 steps with t = 0.4, 0.8 and 1; the
        // cap stops the last one, 1.2 uncapped, from passing drawPoint.
        const int steps = static_cast<int>(std::ceil(d / brushDistanceDelta));
        for (int i = 1; i <= steps; ++i) {
            const float t = std::min(1.0f, static_cast<float>(i) * brushDistanceDelta / d);
            SpawnStamp(prefabDrawCircle, engine::Vector3::LerpUnclamped(lastDrawPos, drawPoint, t), {s, s, 1},
                       0, engine::Color::White(), brushCount);
            ++brushCount;
        }
    }
    return true;
}

void HolographicEffect::WaveFill(engine::Vector3 bottom, engine::Vector3 top, const HolographicColor& entry) {
    engine::Camera* cam = drawCamera.Get();
    const engine::RenderTexture* rt = cam ? cam->targetTexture : nullptr;
    if (!rt || rt->width() <= 0 || rt->height() <= 0) return;
    // The canvas size over the geometric mean of the target's sides. A canvas of 2048 and a 1024 x
    // 1024 target give k = 2, which shrinks the spacings and the stamp scale below.
    const float k =
        drawCanvasSize / std::sqrt(static_cast<float>(rt->width()) * static_cast<float>(rt->height()));
    const float L = (top - bottom).Magnitude();
    const float rowStep = ApplyPercentageReduction(defaultEffectSize, k, scaleDownPercent);
    const float colStep = ApplyPercentageReduction(maxDistanceDelta, k, scaleDownPercent);
    if (!(rowStep > 0) || !(fillSizeMultipler > 0) || !(colStep > 0)) {
        engine::Log::Error("HolographicEffect: the fill's spacing is not above 0, no fill");
        return;
    }
    // A view 10 units high with 2.5 added at both ends gives L = 15; with rowStep 2.4 and a
    // multiplier of 1.6 that is 3.9, rounded to 4 intervals.
    const float n = std::nearbyint(L / rowStep / fillSizeMultipler);  // halves to even
    if (!(n >= 1)) {
        engine::Log::Error("HolographicEffect: the fill has no rows, no fill");
        return;
    }
    std::vector<std::pair<engine::Vector3, float>> rows;
    // The end is inclusive, so n intervals make n + 1 rows, with the first on bottom and the last
    // on top's height. Each row draws one angle that all its stamps share.
    for (int i = 0; i <= static_cast<int>(n); ++i)
        rows.push_back({{bottom.x, bottom.y + L / n * static_cast<float>(i), bottom.z},
                        engine::Random::Range(rotationRange.x, rotationRange.y)});
    // Picked once per fill, so the rows follow the same wave and stay parallel.
    const float f = engine::Random::Range(frequencyRange.x, frequencyRange.y);
    const float m = engine::Random::Range(magnitudeRange.x, magnitudeRange.y);
    const float R = cam->ViewportToWorldPoint({1, 1, 0}).x + spawnHorizontalOffset - bottom.x;
    const float scale = ApplyPercentageReduction(fillSizeMultipler, k, scaleDownPercent);
    int stamps = 0;
    // The limit is tested between columns, so a started column is finished and the total can end
    // slightly above kMaxFillStamps. x grows before stamping, which puts the first column at
    // colStep and lets the last one reach past R.
    for (float x = 0; R > 0 && x < R && stamps < kMaxFillStamps;) {
        x += colStep;
        for (const auto& [at, angle] : rows) {
            SpawnStamp(entry.prefabCircle, {at.x + x, at.y + m * std::sin(f * x), at.z}, {scale, scale, 1},
                       angle, engine::Color::White());
            ++stamps;
        }
    }
}

bool HolographicEffect::DrawBucket() {
    if (Locked() || !Aimed()) return false;
    const HolographicColor* entry = GetObjectByColor(drawColor);
    if (!entry) return false;  // no holographic colours: nothing to fill with
    FillDefaultBucket();
    if (engine::Camera* cam = drawCamera.Get()) {
        engine::Vector3 bottom = cam->ViewportToWorldPoint({0, 0, 0});
        engine::Vector3 top = cam->ViewportToWorldPoint({0, 1, 0});
        // Both ends move left and away from each other, so the rows begin outside the view and its
        // edges get covered too.
        bottom += engine::Vector3{-spawnHorizontalOffset, -spawnVerticalOffset, 0};
        top += engine::Vector3{-spawnHorizontalOffset, spawnVerticalOffset, 0};
        bottom.z = top.z = 0;
        WaveFill(bottom, top, *entry);
    }
    if (ColoringController* c = ColoringController::instance.Get()) c->holographicColorUsed = true;
    return FinishBucket();
}

std::vector<PaletteColor> HolographicEffect::GetColorList() {
    std::vector<PaletteColor> out;
    for (const HolographicColor& e : colorList) out.emplace_back(e.baseColor, e.palettePrefab);
    return out;
}

}  // namespace game

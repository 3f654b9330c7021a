/*
 * Tracks the enabled masks in a process-wide list and tells, for one mask, where its quad lies and
 * which renderers it reaches. The list holds plain pointers without ownership, so each OnEnable
 * needs its OnDisable before the mask goes away.
 */
#include "engine/render/sprite_mask.h"

#include <algorithm>

#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layer.h"

namespace engine {
namespace {
struct MaskState {
    std::vector<SpriteMask*> masks;
};
MaskState& S() {
    static ResettableState<MaskState> s;
    return s.Get();
}
}  // namespace

const std::vector<SpriteMask*>& SpriteMask::activeMasks() { return S().masks; }

void SpriteMask::OnEnable() {
    auto& masks = S().masks;
    // A repeated enable keeps the first position and adds no duplicate.
    if (std::find(masks.begin(), masks.end(), this) == masks.end()) masks.push_back(this);
}

void SpriteMask::OnDisable() { std::erase(S().masks, this); }

void SpriteMask::WorldCorners(Vector3 (&corners)[4]) const {
    Transform* t = transform();
    Vector3 p = t ? t->position() : Vector3::Zero();
    if (!t || !sprite) {
        for (Vector3& c : corners) c = p;
        return;
    }
    Rect r = sprite->localRect();
    corners[0] = t->TransformPoint({r.x, r.y, 0});
    corners[1] = t->TransformPoint({r.x, r.yMax(), 0});
    corners[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
    corners[3] = t->TransformPoint({r.xMax(), r.y, 0});
}

bool SpriteMask::Affects(const Renderer& renderer) const {
    if (!isCustomRangeActive) return true;
    // Layer first, then order, as the draw order compares them.
    auto key = [](int layer, int order) { return static_cast<long long>(layer) * (1LL << 32) + order; };
    // A layer step of 2^32 outweighs any int order: layer 1 with order -5 gives 4294967291, still
    // above layer 0 with the highest order, 2147483647.
    long long value = key(renderer.sortingLayerValue(), renderer.sortingOrder);
    long long back = key(SortingLayer::GetLayerValueFromName(backSortingLayerName), backSortingOrder);
    long long front = key(SortingLayer::GetLayerValueFromName(frontSortingLayerName), frontSortingOrder);
    // With both ends in one layer, back order 0 and front order 2 take in orders 1 and 2 but not
    // 0. Equal ends take in nothing.
    return value > back && value <= front;
}

}  // namespace engine

#include "engine/render/render_queue.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/object_store.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sorting_layer.h"

namespace engine {
namespace {

// One level of a renderer's sort path: a group it belongs to, or the renderer itself.
struct SortKey {
    int id;  // instance id: identity and creation order
    int layer;
    int order;
    float distance;
};

// The sort path is the groups, outermost first, then the renderer itself; kept apart so that a
// renderer in no group (the many one-frame stamps) costs no allocation.
struct Entry {
    RenderItem item;
    std::vector<SortKey> groups;
    SortKey self;
    size_t pathSize() const { return groups.size() + 1; }
    const SortKey& path(size_t i) const { return i < groups.size() ? groups[i] : self; }
};

bool Before(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;  // farther first
    return a.id < b.id;
}

bool EntryBefore(const Entry& a, const Entry& b) {
    size_t n = std::min(a.pathSize(), b.pathSize());
    for (size_t i = 0; i < n; ++i) {
        const SortKey &ka = a.path(i), &kb = b.path(i);
        if (ka.id == kb.id) continue;  // the same group: decide further in
        return Before(ka, kb);
    }
    return a.pathSize() < b.pathSize();
}

}  // namespace

std::vector<RenderItem> RenderQueue::Build(const Camera& camera) {
    const Vector3 camPos = camera.transform() ? camera.transform()->position() : Vector3::Zero();
    const Vector3 axis = camera.transparencySortAxis;
    auto distanceOf = [&](Vector3 p) { return Vector3::Dot(p - camPos, axis); };

    std::vector<Entry> entries;
    const auto& components = ObjectStore::components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* r = dynamic_cast<Renderer*>(components[i]);
        // Destroyed-this-frame renderers still draw until they really go, as Destroy is deferred.
        if (!r || !r->isActiveAndEnabled() || !r->HasContent()) continue;
        int layer = r->gameObject()->layer;
        if (layer < 0 || layer > 31 || ((static_cast<unsigned>(camera.cullingMask) >> layer) & 1u) == 0)
            continue;
        Bounds b = r->bounds();
        if (!camera.IsVisible(b)) continue;

        Entry e;
        e.item = {r, r->sortingLayerValue(), r->sortingOrder, distanceOf(b.center), b};
        for (SortingGroup* g : SortingGroup::GroupsOf(*r))
            e.groups.push_back({g->GetInstanceID(), SortingLayer::GetLayerValueFromName(g->sortingLayerName),
                                g->sortingOrder, distanceOf(g->transform()->position())});
        e.self = {r->GetInstanceID(), e.item.sortingLayer, e.item.sortingOrder, e.item.distance};
        entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end(), EntryBefore);

    std::vector<RenderItem> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.item);
    return out;
}

std::vector<Camera*> RenderQueue::ScreenCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Camera::allCameras())
        if (!c->targetTexture) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace engine

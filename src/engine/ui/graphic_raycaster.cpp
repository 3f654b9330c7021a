/*
 * Collects the graphics under a screen point in one downward walk per sorting canvas, instead of
 * an upward search for each graphic. Raycast starts a walk with what the objects above the canvas
 * decide, and the walk hands owner, group blocking and masking down from parent to child. Enabled
 * graphics take consecutive draw order numbers as they are reached, hit or not. Raycast appends
 * hits in walk order, and only RaycastAll sorts them topmost first.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_lookup.h"

namespace engine {
namespace {

// Draw orders of different sorting canvases never overlap: rank × this + position in the canvas.
constexpr int kCanvasOrderStride = 1 << 20;

bool SortsOnItsOwn(const Canvas* c) { return c->isRootCanvas() || c->overrideSorting; }

// The raycaster of the nearest canvas with one, at or above the object.
GraphicRaycaster* NearestOwner(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parentObject())
        if (ui_detail::FirstEnabled<Canvas>(g))
            if (GraphicRaycaster* r = ui_detail::FirstEnabled<GraphicRaycaster>(g)) return r;
    return nullptr;
}

// One walk over a sorting canvas's hierarchy, carrying what the objects above decide (owner,
// canvas groups, masks) instead of looking it up for every graphic.
struct Walk {
    const GraphicRaycaster* self;
    const Canvas* sortingCanvas;
    Vector2 point;
    int order;
    std::vector<RaycastResult>* results;

    void Visit(GameObject* go, GraphicRaycaster* owner, bool blocks, bool masked) {
        if (!go->activeSelf() || go->IsPendingDestroy()) return;
        if (Canvas* c = ui_detail::FirstEnabled<Canvas>(go)) {
            // Returning here keeps a separately sorted canvas out of this walk's numbering, so its
            // graphics are not reported twice.
            if (c != sortingCanvas && SortsOnItsOwn(c)) return;  // its own walk
            if (GraphicRaycaster* r = ui_detail::FirstEnabled<GraphicRaycaster>(go)) owner = r;
        }
        bool groupsBlock = true, ignoreParents = false;
        ui_detail::ForEachEnabled<CanvasGroup>(go, [&](CanvasGroup* g) {
            groupsBlock = groupsBlock && g->blocksRaycasts;
            ignoreParents = ignoreParents || g->ignoreParentGroups;
            return true;
        });
        // A group that ignores its parents restarts the chain: the result then comes from this
        // object's groups alone, even when one above let rays through.
        blocks = ignoreParents ? groupsBlock : blocks && groupsBlock;
        // Masks are read before the graphics, so a mask also clips graphics on its own object;
        // once the point is outside one, the subtree needs no further mask tests.
        if (!masked)
            ui_detail::ForEachEnabled<RectMask2D>(go, [&](RectMask2D* m) {
                RectTransform* rt = m->rectTransform();
                if (rt && !rt->ContainsScreenPoint(point)) masked = true;
                return !masked;
            });
        bool mine = owner == self && blocks && !masked;
        ui_detail::ForEachEnabled<Graphic>(go, [&](Graphic* g) {
            // The number is taken before any test, so the order of a graphic does not depend on
            // which raycaster asks, and hits of different raycasters can be compared.
            int drawOrder = order++;
            if (mine && g->raycastTarget && g->Raycast(point)) {
                RaycastResult r;
                r.gameObject = go;
                r.module = const_cast<GraphicRaycaster*>(self);
                r.isUi = true;
                r.drawOrder = drawOrder;
                r.index = static_cast<int>(results->size());
                r.screenPosition = point;
                r.worldPosition = {point.x, point.y, 0};
                results->push_back(r);
            }
            return true;
        });
        // Owner, blocks and masked are passed by value and so cannot leak between siblings, while
        // order is a member that keeps counting through the whole walk.
        for (Transform* child : go->transform()->children()) Visit(child->gameObject(), owner, blocks, masked);
    }
};

}  // namespace

Canvas* GraphicRaycaster::canvas() const { return ui_detail::FirstEnabled<Canvas>(gameObject()); }

GraphicRaycaster* GraphicRaycaster::OwnerOf(const Graphic* graphic) { return NearestOwner(graphic->gameObject()); }

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (!own || !own->isActiveAndEnabled() || !isActiveAndEnabled()) return;
    const Transform* ownTransform = own->transform();
    auto sorting = Canvas::SortingCanvases();
    for (size_t rank = 0; rank < sorting.size(); ++rank) {
        Canvas* sc = sorting[rank];
        const Transform* root = sc->transform();
        // Only canvases this raycaster can own graphics in: at or below its canvas, or holding it.
        if (!root->IsChildOf(ownTransform) && !ownTransform->IsChildOf(root)) continue;
        GameObject* above = sc->gameObject()->parentObject();
        // Rank 2 starts at 2 × 1,048,576 = 2,097,152. The ranges stay apart while a walk numbers
        // at most 1,048,576 graphics, and fit an int while there are at most 2048 canvases.
        Walk walk{this, sc, eventData.position, static_cast<int>(rank) * kCanvasOrderStride, &results};
        walk.Visit(sc->gameObject(), above ? NearestOwner(above) : nullptr,
                   above ? CanvasGroup::BlocksRaycastsFor(above) : true,
                   above ? !RectMask2D::PassesMasks(above, eventData.position) : false);
    }
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Vector2 screenPoint) {
    PointerEventData data;
    data.position = screenPoint;
    std::vector<RaycastResult> out;
    Raycast(data, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.drawOrder > b.drawOrder; });
    return out;
}

}  // namespace engine

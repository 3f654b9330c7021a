/*
 * Flattens the active canvases into one list whose order is the draw order. Build takes the
 * sorting canvases in turn, and Collect walks each hierarchy depth first, an object before its
 * children. A nested canvas that sorts on its own ends the walk at that branch.
 */
#include "engine/ui/ui_draw_list.h"

#include "engine/core/game_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_lookup.h"

namespace engine {
namespace {

// The objects of a sorting canvas in draw order, as Canvas::GraphicsInDrawOrder walks them, with
// the skeletons on them as well as the graphics.
void Collect(GameObject* go, const Canvas* sortingCanvas, std::vector<UiDrawItem>& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!go->activeSelf() || go->IsPendingDestroy()) return;
    if (Canvas* c = ui_detail::FirstEnabled<Canvas>(go);
        c && c != sortingCanvas && (c->isRootCanvas() || c->overrideSorting))
        return;
    // An object without a RectTransform adds nothing itself, but its children are still visited.
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    if (rt) {
        auto add = [&](UiDrawItem item) {
            // Tested first, so invisible items skip the corner and clip work.
            if (item.color.a <= 0) return;
            item.canvas = const_cast<Canvas*>(sortingCanvas);
            item.corners = rt->GetWorldCorners();
            item.screenRect = rt->GetScreenRect();
            item.clipped = RectMask2D::ClipRect(go, item.clipRect);
            if (item.clipped && (item.clipRect.width <= 0 || item.clipRect.height <= 0)) return;
            out.push_back(item);
        };
        ui_detail::ForEachEnabled<Graphic>(go, [&](Graphic* g) {
            UiDrawItem item;
            item.graphic = g;
            item.color = g->drawColor();
            add(item);
            // True moves on to the next component; false would end the loop.
            return true;
        });
        ui_detail::ForEachEnabled<SkeletonAnimation>(go, [&](SkeletonAnimation* s) {
            if (!s->HasContent()) return true;
            UiDrawItem item;
            item.skeleton = s;
            item.color = s->skeleton()->color;
            // The skeleton's own colour lacks the canvas groups' alpha, so it is multiplied in:
            // 0.5 under a group alpha of 0.5 gives 0.25.
            item.color.a *= CanvasGroup::AlphaFor(go);
            add(item);
            return true;
        });
    }
    for (Transform* child : go->transform()->children()) Collect(child->gameObject(), sortingCanvas, out);
}

}  // namespace

std::vector<UiDrawItem> UiDrawList::Build() {
    std::vector<UiDrawItem> out;
    for (Canvas* sc : Canvas::SortingCanvases())
        if (sc->isActiveAndEnabled()) Collect(sc->gameObject(), sc, out);
    return out;
}

}  // namespace engine

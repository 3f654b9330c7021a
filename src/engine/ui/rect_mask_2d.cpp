/*
 * Climbs from an object through its ancestors and combines the enabled masks on the way, either as
 * a point test or as an intersected screen rectangle.
 */
#include "engine/ui/rect_mask_2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_lookup.h"

namespace engine {

RectTransform* RectMask2D::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool RectMask2D::PassesMasks(const GameObject* go, Vector2 screenPoint) {
    for (const GameObject* g = go; g; g = g->parentObject()) {
        bool inside = ui_detail::ForEachEnabled<RectMask2D>(g, [&](RectMask2D* m) {
            RectTransform* rt = m->rectTransform();
            // A mask without a RectTransform has no area to clip to, so it lets the point pass;
            // ClipRect skips it likewise.
            return !rt || rt->ContainsScreenPoint(screenPoint);
        });
        if (!inside) return false;
    }
    return true;
}

bool RectMask2D::ClipRect(const GameObject* go, Rect& out) {
    bool any = false;
    for (const GameObject* g = go; g; g = g->parentObject())
        for (RectMask2D* m : g->GetComponents<RectMask2D>()) {
            RectTransform* rt = m->enabled() ? m->rectTransform() : nullptr;
            if (!rt) continue;
            Rect r = rt->GetScreenRect();
            if (!any) {
                out = r;
                any = true;
                continue;
            }
            float x0 = std::max(out.x, r.x), y0 = std::max(out.y, r.y);
            float x1 = std::min(out.xMax(), r.xMax()), y1 = std::min(out.yMax(), r.yMax());
            // x ranges 0..100 and 60..200 leave 60..100, width 40. Disjoint masks would give a
            // negative size, so it is held at 0 and the function still returns true.
            out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    return any;
}

}  // namespace engine

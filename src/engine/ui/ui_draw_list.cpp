#include "engine/ui/ui_draw_list.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// A horizontally or vertically filled image draws the filled part only: its quad is cut back
// from the far side of the fill origin. False when nothing of it is left.
bool CutToFill(const Graphic* g, std::array<Vector3, 4>& c) {
    const auto* image = dynamic_cast<const Image*>(g);
    if (!image || image->type != Image::Type::Filled) return true;
    const bool horizontal = image->fillMethod == Image::FillMethod::Horizontal;
    if (!horizontal && image->fillMethod != Image::FillMethod::Vertical) return true;
    const float f = image->fillAmount();
    if (f <= 0) return false;
    const bool fromFar = image->fillOrigin == 1;  // right or top
    // Corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; each pair is one edge
    // along the fill, its first corner at the origin's side.
    const int pairs[2][2] = {{0, 3}, {1, 2}};
    const int vertical[2][2] = {{0, 1}, {3, 2}};
    for (const auto& pair : horizontal ? pairs : vertical) {
        const int from = fromFar ? pair[1] : pair[0], to = fromFar ? pair[0] : pair[1];
        c[static_cast<size_t>(to)] = c[static_cast<size_t>(from)] +
                                     (c[static_cast<size_t>(to)] - c[static_cast<size_t>(from)]) * f;
    }
    return true;
}

}  // namespace

std::vector<UiDrawItem> UiDrawList::Build() {
    std::vector<UiDrawItem> out;
    for (Canvas* sc : Canvas::SortingCanvases()) {
        for (Graphic* g : Canvas::GraphicsInDrawOrder(sc)) {
            RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            UiDrawItem item;
            item.graphic = g;
            item.canvas = sc;
            item.color = g->drawColor();
            if (item.color.a <= 0) continue;
            item.corners = rt->GetWorldCorners();
            if (!CutToFill(g, item.corners)) continue;
            item.screenRect = rt->GetScreenRect();
            item.clipped = RectMask2D::ClipRect(g->gameObject(), item.clipRect);
            if (item.clipped && (item.clipRect.width <= 0 || item.clipRect.height <= 0)) continue;
            out.push_back(item);
        }
    }
    return out;
}

}  // namespace engine

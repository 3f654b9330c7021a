#include "engine/ui/ui_draw_list.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {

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
            item.screenRect = rt->GetScreenRect();
            item.clipped = RectMask2D::ClipRect(g->gameObject(), item.clipRect);
            if (item.clipped && (item.clipRect.width <= 0 || item.clipRect.height <= 0)) continue;
            out.push_back(item);
        }
    }
    return out;
}

}  // namespace engine

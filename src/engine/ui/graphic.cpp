/*
 * Finds the canvas, colour and hit area of a graphic from its place in the object tree; nothing is
 * cached, so moving the object takes effect at the next call.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_lookup.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    // Starts at the object itself, so its own canvas wins over a parent's.
    for (GameObject* go = gameObject(); go; go = go->parentObject())
        if (Canvas* c = ui_detail::FirstEnabled<Canvas>(go)) return c;
    return nullptr;
}

Color Graphic::drawColor() const {
    Color c = color * tint_;
    c.a *= CanvasGroup::AlphaFor(gameObject());
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace engine

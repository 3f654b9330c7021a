#include "engine/render/world_text.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace engine {

std::string WorldText::visibleText() const {
    if (!richText) return text;
    Text probe;
    probe.text = text;
    return probe.visibleText();
}

Bounds WorldText::bounds() const {
    Transform* t = transform();
    const Vector3 at = t ? t->position() : Vector3::Zero();
    const float scale = t ? std::fabs(t->lossyScale().y) : 1.0f;
    // Measured at a size of 100 and scaled down, so small sizes keep their precision.
    const Vector2 m = Text::Measure(text, 100, richText) * (characterSize * scale / (100 * Text::kLineHeight));
    return {at, {m.x / 2, m.y / 2, 0}};
}

}  // namespace engine

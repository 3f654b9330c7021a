#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace game {

// On its first frame, makes its own height span the anchored y positions of the content's children
// (from the least to the greatest, both starting at 0); the width is kept. Acts once.
class CanvasContainerResize : public engine::Component {
public:
    bool _updated = false;
    engine::Handle<engine::RectTransform> contentTransform;

    void Update() override;
};

}  // namespace game

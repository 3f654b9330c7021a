#pragma once

#include "engine/core/component.h"
#include "engine/ui/scroll_rect.h"

namespace game {

// Keeps a scroll view at its scroll bar's position each frame: (0, value − half the bar's size).
class UIScrollbarFix : public engine::Component {
public:
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<engine::Scrollbar> scrollbar;

    void Update() override;
};

}  // namespace game

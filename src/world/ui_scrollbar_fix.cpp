/*
 * Drives the scroll view from its bar, writing both normalised axes, the horizontal one as 0.
 */
#include "world/ui_scrollbar_fix.h"

namespace game {

void UIScrollbarFix::Update() {
    engine::ScrollRect* rect = scrollRect.Get();
    engine::Scrollbar* bar = scrollbar.Get();
    if (!rect || !bar) return;
    rect->SetNormalizedPosition({0, bar->value() - 0.5f * bar->size()});
}

}  // namespace game

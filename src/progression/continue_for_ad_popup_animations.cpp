/*
 * Plays the popup's entrance each time it is enabled: everything is first put in its starting
 * state, then delayed tweens bring the pictures and the scale-in elements to their final places
 * and sizes.
 */
#include "progression/continue_for_ad_popup_animations.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "world/ui_pulsate.h"

namespace game {

void ContinueForAdPopupAnimations::OnEnable() {
    for (const PopupGraphicElement& element : popupStartGraphics) {
        engine::GameObject* go = element.image.Get();
        if (!go) continue;
        engine::Transform* t = go->transform();
        // Tweens left from an earlier showing are stopped before the reset, or they would go on
        // moving the picture away from its start.
        engine::Tweens::Kill(t);
        t->SetLocalPosition({element.startingPosition.x, element.startingPosition.y, 0});
        t->SetLocalScale({element.startScale.x, element.startScale.y, 1});
    }
    for (const auto& handle : scaleInElements) {
        engine::GameObject* go = handle.Get();
        if (!go) continue;
        // The pulse is switched off before the scale is set to 0 and tweened; nothing here
        // switches it on again.
        if (UIPulsate* pulse = go->GetComponent<UIPulsate>()) pulse->SetEnabled(false);
        engine::Tweens::Kill(go->transform());
        go->transform()->SetLocalScale({0, 0, 0});
    }
    for (const PopupGraphicElement& element : popupStartGraphics) {
        engine::GameObject* go = element.image.Get();
        if (!go) continue;
        engine::Transform* t = go->transform();
        engine::Tweens::MoveLocal(t, {element.endPosition.x, element.endPosition.y, 0}, kMoveSeconds)
            .SetDelay(kMoveDelay)
            .SetEase(engine::Ease::OutBack);
        engine::Tweens::Scale(t, {element.endScale.x, element.endScale.y, 1}, kMoveSeconds)
            .SetDelay(kMoveDelay)
            .SetEase(engine::Ease::OutBack);
    }
    // The first element starts at 1.8 s, just as the pictures land (1.5 + 0.3). The third starts
    // at 2.2 s and is full size at 2.6 s.
    float delay = kScaleInDelay;
    for (const auto& handle : scaleInElements) {
        if (engine::GameObject* go = handle.Get())
            engine::Tweens::Scale(go->transform(), 1, kScaleInSeconds).SetDelay(delay).SetEase(engine::Ease::OutBack);
        // A missing object still uses up its step, so the elements after it keep their timing.
        delay += kScaleInStep;
    }
}

}  // namespace game

#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class GameObject;
}

namespace Kelvanto {

// The short animation a popup part plays when pressed (the look is scene data; here it is a timer
// that a renderer may read as a pulse). Update counts it down.
class PrivacyPolicyPartAnimation : public engine::Component {
public:
    float duration = 0.25f;  // seconds
    float remaining = 0;
    void Play() { remaining = duration; }
    bool isPlaying() const { return remaining > 0; }
    void Update() override;
};

// Added at run time to each part of the privacy popup: a click runs action_callback; the end of the
// part's animation (an animation event calling OnAnimationEnd, or, checked each frame, playing in
// the previous frame and not now) runs anim_completed_callback.
class PrivacyPolicyCallbacks : public engine::Component, public engine::IPointerClickHandler {
public:
    std::function<void()> action_callback;
    std::function<void()> anim_completed_callback;
    engine::Handle<PrivacyPolicyPartAnimation> anim;
    bool anim_prev_state = false;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnAnimationEnd();
    void Update() override;
};

// The persistent privacy popup. When it starts it finds its parts by name below its object
// ("PrivacyPolicyPopupBackground", "PrivacyPolicyPopupMain", "PrivacyPolicyPopupBtnClose",
// "PrivacyPolicyPopupBtnTryAgain"): the background closes it, the main panel only catches clicks,
// close plays its animation then closes, try again plays its animation, opens the privacy page,
// then closes.
class PrivacyPolicyPopupController : public engine::Component {
public:
    engine::Handle<engine::GameObject> background, main, btn_close, btn_try_again;

    void Start() override;

    // A plain popup under `parent` with the four named parts.
    static PrivacyPolicyPopupController* Build(engine::Transform* parent);

private:
    PrivacyPolicyCallbacks* Attach(engine::GameObject* part);
    void DestroyPopup();
};

}  // namespace Kelvanto

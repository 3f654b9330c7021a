/*
 * Runs the privacy popup by finding its named parts and giving each a click action. The two
 * buttons work in two stages: a click starts a short timer, and the callbacks component notices
 * its end in a later update and runs the final action. The background skips the timer and closes
 * at once. Closing destroys the popup's whole object, parts included.
 */
#include "foundation/privacy_policy_popup_controller.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/privacy_policy_controller.h"

namespace Kelvanto {

namespace {
// Searches depth first and returns the first match, so a name should occur once in the popup. The
// starting object itself is not tested.
engine::GameObject* FindBelow(engine::Transform* t, std::string_view name) {
    for (int i = 0; i < t->childCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        if (child->gameObject()->name == name) return child->gameObject();
        if (engine::GameObject* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void PrivacyPolicyPartAnimation::Update() {
    if (remaining > 0) remaining -= engine::Time::deltaTime();
}

void PrivacyPolicyCallbacks::OnPointerClick(engine::PointerEventData&) {
    if (action_callback) action_callback();
}

void PrivacyPolicyCallbacks::OnAnimationEnd() {
    if (anim_completed_callback) anim_completed_callback();
}

void PrivacyPolicyCallbacks::Update() {
    const bool playing = anim && anim->isPlaying();
    // True only in the update where playing turns to not playing, so one run of the timer reports
    // one end. Without an animation, playing stays false and nothing is reported.
    const bool ended = anim_prev_state && !playing;
    // Stored before the callback runs, so the callback cannot leave an old state behind.
    anim_prev_state = playing;
    if (ended) OnAnimationEnd();
}

// Each call adds another callbacks component, so call it once per part. An animation already on
// the part is kept along with its duration. A missing part gives null, and Start then leaves that
// part unwired.
PrivacyPolicyCallbacks* PrivacyPolicyPopupController::Attach(engine::GameObject* part) {
    if (!part) return nullptr;
    auto* callbacks = part->AddComponent<PrivacyPolicyCallbacks>();
    auto* anim = part->GetComponent<PrivacyPolicyPartAnimation>();
    callbacks->anim = anim ? anim : part->AddComponent<PrivacyPolicyPartAnimation>();
    return callbacks;
}

void PrivacyPolicyPopupController::DestroyPopup() { engine::Object::Destroy(gameObject()); }

void PrivacyPolicyPopupController::Start() {
    engine::Object::DontDestroyOnLoad(gameObject());
    background = FindBelow(transform(), "PrivacyPolicyPopupBackground");
    main = FindBelow(transform(), "PrivacyPolicyPopupMain");
    btn_close = FindBelow(transform(), "PrivacyPolicyPopupBtnClose");
    btn_try_again = FindBelow(transform(), "PrivacyPolicyPopupBtnTryAgain");
    // The callbacks hold a handle instead of a raw pointer and check it when they run, since the
    // popup may be gone by then.
    engine::Handle<PrivacyPolicyPopupController> self(this);
    auto close = [self] {
        if (auto* popup = self.Get()) popup->DestroyPopup();
    };
    if (auto* c = Attach(background.Get())) c->action_callback = close;
    if (auto* c = Attach(main.Get())) c->action_callback = [] {};  // only catches clicks
    if (auto* c = Attach(btn_close.Get())) {
        engine::Handle<PrivacyPolicyPartAnimation> anim = c->anim;
        // Clicking again while the timer runs sets it back to the full duration, which delays the
        // closing.
        c->action_callback = [anim] {
            if (auto* a = anim.Get()) a->Play();
        };
        c->anim_completed_callback = close;
    }
    if (auto* c = Attach(btn_try_again.Get())) {
        engine::Handle<PrivacyPolicyPartAnimation> anim = c->anim;
        c->action_callback = [anim] {
            if (auto* a = anim.Get()) a->Play();
        };
        // The page is requested first, because closing destroys the object that owns this
        // callback. The popup closes even when no address is set.
        c->anim_completed_callback = [close] {
            PrivacyPolicyController::Show();
            close();
        };
    }
}

// The names must match those Start looks up. Both buttons sit under the main panel, which the
// recursive search reaches.
PrivacyPolicyPopupController* PrivacyPolicyPopupController::Build(engine::Transform* parent) {
    using engine::GameObject;
    using engine::RectTransform;
    GameObject* root = GameObject::CreateWith<RectTransform>("PrivacyPolicyPopup", parent);
    auto part = [&](const char* name, engine::Transform* under, engine::Vector2 size, engine::Vector2 at,
                    engine::Color color) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, under);
        go->AddComponent<engine::Image>()->color = color;
        static_cast<RectTransform*>(go->transform())->SetSizeDelta(size);
        static_cast<RectTransform*>(go->transform())->SetAnchoredPosition(at);
        return go;
    };
    // Far larger than the 900 by 600 panel, so that presses around the panel land here and close
    // the popup.
    part("PrivacyPolicyPopupBackground", root->transform(), {4000, 4000}, {0, 0}, {0, 0, 0, 0.6f});
    GameObject* mainPart = part("PrivacyPolicyPopupMain", root->transform(), {900, 600}, {0, 0}, {1, 1, 1, 1});
    part("PrivacyPolicyPopupBtnClose", mainPart->transform(), {100, 100}, {400, 250}, {0.8f, 0.2f, 0.2f, 1});
    part("PrivacyPolicyPopupBtnTryAgain", mainPart->transform(), {300, 120}, {0, -200}, {0.2f, 0.7f, 0.3f, 1});
    // Added last, so the parts already exist whenever Start looks for them.
    return root->AddComponent<PrivacyPolicyPopupController>();
}

}  // namespace Kelvanto

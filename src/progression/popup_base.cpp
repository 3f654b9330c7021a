/*
 * Shows and hides a panel through a small state machine: Show and Hide set the state, and Update
 * carries it on frame by frame. Growing in ends at Active, hiding at Inactive.
 */
#include "progression/popup_base.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"

namespace game {
namespace {
// Close enough to 1 to count as grown in (the smoothing only approaches it).
constexpr float kShownEpsilon = 0.001f;
}  // namespace

void PopupBase::Start() {
    // Replaces any state set earlier; a default other than the two Begin states is taken over
    // without touching the scale.
    state = defaultState;
    if (state == PopupState::BeginShow)
        Show();
    else if (state == PopupState::BeginHide)
        Hide();
}

void PopupBase::Show() {
    state = PopupState::BeginShow;
    scale = 0;
    velocity = 0;
    // One smoothing step is applied before activation, so the panel does not appear at its old
    // scale.
    scale = engine::Mathf::SmoothDamp(scale, 1, velocity, smoothTime, engine::Time::deltaTime());
    transform()->SetLocalScale({scale, scale, scale});
    gameObject()->SetActive(true);
}

void PopupBase::Hide() { state = PopupState::BeginHide; }

void PopupBase::Update() {
    switch (state) {
        case PopupState::BeginHide:
            state = PopupState::Inactive;
            gameObject()->SetActive(false);
            break;
        case PopupState::BeginShow:
            scale = engine::Mathf::SmoothDamp(scale, 1, velocity, smoothTime, engine::Time::deltaTime());
            // At 0.9995 the gap is 0.0005, so the scale snaps to exactly 1 and smoothing stops.
            if (std::abs(1 - scale) < kShownEpsilon) {
                scale = 1;
                state = PopupState::Active;
            }
            transform()->SetLocalScale({scale, scale, scale});
            break;
        default:
            break;
    }
}

}  // namespace game

/*
 * Turns tap, pan and pinch into picks, camera moves and zoom, and advances the tutorial when the
 * gesture fits its step. Start finds the game mode, subscribes one callback to each recognizer,
 * hands the recognizers to the host and works out the first position bounds. The pan callback
 * moves the camera within those bounds, while the pinch callback changes only the camera's size.
 * LateUpdate then notices the new size through lastOrtoSize, renews the bounds and pulls the
 * position back inside them.
 */
#include "minigames/clothes_race/finger_interactions.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/gesture_host.h"
#include "engine/input/gesture_recognizer.h"
#include "engine/render/camera.h"
#include "foundation/analytics_wrapper.h"
#include "minigames/clothes_race/gestures_tutorial.h"
#include "minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item.h"

namespace game {
using Mode = ZerizezAziduziraModeTimerSingleItem;
using Tutorial = GesturesTutorial;

// The size s is half the view's height, and the map is centred on the origin. With s = 5, a 1600
// by 800 screen and a 100 by 100 map, half the width is 10, so x runs from -40 to 40 and y from
// -45 to 45. A height of 0 or less keeps the old bounds.
void FingerInteractions::ComputeBounds(float s, float w, float h) {
    if (h <= 0) return;
    const float halfWidth = s * w / h;
    minX = halfWidth - mapX / 2;
    maxX = mapX / 2 - halfWidth;
    minY = s - mapY / 2;
    maxY = mapY / 2 - s;
    // std::clamp needs its low end not above its high end. With s = 60 on a map 100 high, minY =
    // 10 and maxY = -10, so both become 0.
    if (minX > maxX) minX = maxX = (minX + maxX) / 2;
    if (minY > maxY) minY = maxY = (minY + maxY) / 2;
}

void FingerInteractions::Start() {
    if (engine::GameObject* manager = engine::GameObject::Find("Manager")) {
        for (engine::Component* c : manager->GetComponents<engine::Component>())
            if (auto* mode = dynamic_cast<IZerizezAziduziraMode*>(c)) {
                zerizezAziduziraMode = mode;
                // The raw interface pointer cannot tell whether its component still exists, so
                // this handle is kept beside it and tested before each use.
                modeOwner_ = c;
                break;
            }
    }
    if (!zerizezAziduziraMode) engine::Log::Error("FingerInteractions: no clothes race mode on \"Manager\"");
    CreateTapGesture();
    CreatePanGesture();
    CreateScaleGesture();
    engine::GestureHost* host = GetComponent<engine::GestureHost>();
    if (!host) host = gameObject()->AddComponent<engine::GestureHost>();
    host->AddGesture(tapGesture);
    host->AddGesture(panGesture);
    host->AddGesture(scaleGesture);
    if (engine::Camera* camera = cam.Get()) {
        // With lastOrtoSize already equal to the camera's size, LateUpdate computes nothing until
        // the next zoom. Without the call below, the bounds would stay 0 and hold the camera at
        // the origin.
        lastOrtoSize = camera->orthographicSize;
        ComputeBounds(lastOrtoSize, static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight()));
    }
}

void FingerInteractions::CreateTapGesture() {
    tapGesture = std::make_shared<engine::TapGestureRecognizer>();
    tapGesture->Subscribe([this](engine::GestureRecognizer& g) { TapGestureCallback(g); }, this);
}

void FingerInteractions::CreatePanGesture() {
    panGesture = std::make_shared<engine::PanGestureRecognizer>();
    panGesture->Subscribe([this](engine::GestureRecognizer& g) { PanGestureCallback(g); }, this);
}

void FingerInteractions::CreateScaleGesture() {
    scaleGesture = std::make_shared<engine::ScaleGestureRecognizer>();
    scaleGesture->Subscribe([this](engine::GestureRecognizer& g) { ScaleGestureCallback(g); }, this);
}

// Stops pan and pinch. The end of the game is a static flag and counts even without a mode
// instance; a pause needs the instance.
bool FingerInteractions::Blocked() const {
    if (Mode::isGameEnded) return true;
    Mode* mode = Mode::instance.Get();
    return mode && mode->isPaused;
}

void FingerInteractions::TapGestureCallback(engine::GestureRecognizer& gesture) {
    // Only the end of the game stops a tap; unlike pan and pinch, it still goes through during a
    // pause.
    if (gesture.state() != engine::GestureState::Ended || Mode::isGameEnded) return;
    if (modeOwner_ && zerizezAziduziraMode) zerizezAziduziraMode->Click();
    Tutorial* tutorial = Tutorial::instance.Get();
    if (tutorial && tutorial->isActive() && tutorial->state == Tutorial::TutorialTrigger::Tap) tutorial->ChangeState();
}

void FingerInteractions::PanGestureCallback(engine::GestureRecognizer& gesture) {
    if (gesture.state() != engine::GestureState::Executing || Blocked()) return;
    engine::Camera* camera = cam.Get();
    if (!camera) return;
    const int wi = camera->pixelWidth(), hi = camera->pixelHeight();
    if (wi <= 0 || hi <= 0) return;
    if (Tutorial* tutorial = Tutorial::instance.Get(); tutorial && tutorial->isActive()) {
        // The timer counts down from gestureTutorialTime, so this step accepts a pan only after
        // 2.5 s, at 7 - 2.5 = 4.5 or less. That keeps the step on screen long enough to be seen.
        if (tutorial->state == Tutorial::TutorialTrigger::MoveRight &&
            tutorial->tutorialTimer <= tutorial->gestureTutorialTime - 2.5f)
            tutorial->ChangeState();
        else if (tutorial->state == Tutorial::TutorialTrigger::MoveLeft)
            tutorial->ChangeState();
    }
    Kelvanto::AnalyticsWrapper::TrackEventOnce("Revuvaruroreder", "Drag To Side Gesture");
    const float w = static_cast<float>(wi), h = static_cast<float>(hi);
    const float s = camera->orthographicSize;
    const float t = engine::Time::deltaTime();
    // A portrait screen's integer quotient would be 0 and stop the pan: it counts as 1.
    const float aspectSteps = static_cast<float>(std::max(wi / hi, 1));
    engine::Transform* rig = camera->transform();
    const engine::Vector3 p = rig->position();
    // The camera moves against the drag. On a 1000 by 800 screen with s = 5, panSpeed = 100 and t
    // = 0.02, a deltaX of 10 moves it by 10 / 1000 * 5 * 100 * 0.02 = 0.1 units.
    const float x = std::clamp(p.x - gesture.deltaX() / w * s * panSpeed * t * aspectSteps, minX, maxX);
    const float y = std::clamp(p.y - gesture.deltaY() / h * s * panSpeed * t, minY, maxY);
    rig->SetPosition({x, y, p.z});
}

void FingerInteractions::ScaleGestureCallback(engine::GestureRecognizer& gesture) {
    if (gesture.state() != engine::GestureState::Executing || Blocked()) return;
    engine::Camera* camera = cam.Get();
    if (!camera) return;
    // The cast holds because only CreateScaleGesture subscribes this callback.
    auto& scale = static_cast<engine::ScaleGestureRecognizer&>(gesture);
    const float s = camera->orthographicSize;
    // Set anew on each pinch, so a value assigned elsewhere has no effect here. At s = 5 it is
    // 198.5; with a multiplier of 1.02 and a frame of 0.02 s the size falls by about 0.08, which
    // zooms in.
    zoomSpeed = s * 25.7f + 70;
    // The range may be given in either order. Equal ends, as in the default, fix the size.
    const float lo = std::min(cameraFovRange.x, cameraFovRange.y), hi = std::max(cameraFovRange.x, cameraFovRange.y);
    const float size =
        std::clamp(s - engine::Time::deltaTime() * zoomSpeed * (scale.scaleMultiplier() - 1), lo, hi);
    // Sizes from 4.5 to 5 complete neither zoom step, so a slight pinch is not enough.
    if (Tutorial* tutorial = Tutorial::instance.Get(); tutorial && tutorial->isActive() && (size > 5 || size < 4.5f)) {
        if ((tutorial->state == Tutorial::TutorialTrigger::ZoomOut && size > 5) ||
            (tutorial->state == Tutorial::TutorialTrigger::ZoomIn && size < 4.5f))
            tutorial->ChangeState();
    }
    camera->orthographicSize = size;
    Kelvanto::AnalyticsWrapper::TrackEventOnce("Revuvaruroreder", "Zoom Gesture");
}

void FingerInteractions::LateUpdate() {
    engine::Camera* camera = cam.Get();
    // An exact comparison is enough, since lastOrtoSize is a plain copy of the size.
    if (camera && camera->orthographicSize != lastOrtoSize) {
        lastOrtoSize = camera->orthographicSize;
        ComputeBounds(lastOrtoSize, static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight()));
    }
    const engine::Vector3 p = transform()->position();
    transform()->SetPosition({std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY), p.z});
}

}  // namespace game

/*
 * Plays a looping walk on a skeleton and rewinds it to a chosen point when a given event fires,
 * while key presses line up other animations behind it. Start fills the state that the event
 * handler later reads: the walk's track entry and a copy of its event list. The handler then looks
 * up the rewind time in that list by name and moves the stored entry there.
 */
#include "world/zarabel_controller.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/text/culture.h"
#include "engine/text/number_format.h"

namespace game {

void ZarabelController::Start() {
    if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
    engine::SkeletonAnimation* renderer = skeletonAnimation.Get();
    if (!renderer || !renderer->Initialize()) return;
    PlayAnimation();
    // Fills `events` before the subscription below, so the handler has its list from the first
    // event it receives.
    LogEvents(walkAnimation, renderer);
    subscribedState_ = renderer->state();
    listener_ = subscribedState_->onEvent.Subscribe(
        [this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) { HandleEvent(entry, e); });
}

void ZarabelController::OnDestroy() {
    // The handler holds `this`; the state may have been rebuilt (then the old one is gone).
    engine::SkeletonAnimation* renderer = skeletonAnimation.Get();
    if (subscribedState_ && renderer && renderer->state() == subscribedState_)
        subscribedState_->onEvent.Unsubscribe(listener_);
    subscribedState_ = nullptr;
}

void ZarabelController::Update() {
    using engine::Input;
    using engine::KeyCode;
    // The tests are independent, so keys pressed in the same frame all queue, in the order A, S,
    // D, E.
    if (Input::GetKeyDown(KeyCode::A)) Queue(animationA);
    if (Input::GetKeyDown(KeyCode::S)) Queue(animationS);
    if (Input::GetKeyDown(KeyCode::D)) Queue(animationD);
    if (Input::GetKeyDown(KeyCode::E)) Queue(animationF);
}

void ZarabelController::Queue(const std::string& animation) {
    engine::SkeletonAnimation* renderer = skeletonAnimation.Get();
    engine::AnimationState* state = renderer ? renderer->state() : nullptr;
    if (!state) return;
    if (engine::TrackEntryPtr entry = state->AddAnimation(0, animation, true, 0)) entry->mixDuration = mixDuration;
}

void ZarabelController::PlayAnimation() {
    engine::SkeletonAnimation* renderer = skeletonAnimation.Get();
    engine::AnimationState* state = renderer ? renderer->state() : nullptr;
    if (state) walkEntry_ = state->SetAnimation(0, walkAnimation, true);
}

void ZarabelController::LogEvents(const std::string& animationName, engine::SkeletonAnimation* renderer) {
    // Cleared before the early returns, so missing data or an unknown animation leaves an empty
    // list, not the previous one.
    events.clear();
    if (!renderer || !renderer->skeletonData()) return;
    const engine::SkeletonClip* clip = renderer->skeletonData()->FindAnimation(animationName);
    if (!clip) return;
    events = clip->events;
    for (const engine::SkeletonEvent& e : events)
        engine::Log::Info(fmt::format("Event {0} happens at {1} seconds.", e.name,
                                      engine::FormatNumberFloat(e.time, "##.###", engine::Culture::Current())));
}

void ZarabelController::HandleEvent(engine::TrackEntry&, const engine::SkeletonEvent& e) {
    if (!walkLoop || e.name != eventData) return;
    const engine::SkeletonEvent* target = nullptr;
    // The first match wins: if loopEvent occurs at 0.2 and 0.9, the walk returns to 0.2.
    for (const engine::SkeletonEvent& c : events)
        if (c.name == loopEvent) {
            target = &c;
            break;
        }
    if (!target) {
        engine::Log::Info("Event " + loopEvent + " not found!");
        return;
    }
    // Null if PlayAnimation found no state to play on.
    if (!walkEntry_) return;
    walkEntry_->SetTrackTime(target->time);
    engine::SkeletonAnimation* renderer = skeletonAnimation.Get();
    if (!renderer || !renderer->skeleton()) return;
    // Pose now so the jump back shows no frame of the old position.
    renderer->skeleton()->Update(0);
    // A zero step advances no time; Apply then poses the skeleton from the track time just set.
    renderer->state()->Update(0);
    renderer->state()->Apply(*renderer->skeleton());
}

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"

namespace game {

// A developer's test bench for doll 0's skeleton: keys queue animations, the walk's events are
// logged, and the walk can loop back to a named event.
//
// Start: initialises `skeletonAnimation` (else the renderer on this object), plays the walk
// (PlayAnimation), logs its events (LogEvents) and subscribes HandleEvent to the skeleton's events.
// Update: a key pressed this frame (A, S, D, E) queues animationA, animationS, animationD or
// animationF on track 0 behind the current entry, looping, with mixDuration on the new entry.
// OnDestroy: unsubscribes.
class ZarabelController : public engine::Component {
public:
    engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
    std::string walkAnimation;
    std::string loopEvent;
    std::string endEvent;
    // The event whose arrival sends the walk back to loopEvent.
    std::string eventData;
    bool walkLoop = true;
    float mixDuration = 0;
    std::string animationA, animationS, animationD, animationF;

    // The events LogEvents collected, in timeline order.
    std::vector<engine::SkeletonEvent> events;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // walkAnimation looping on track 0; the entry is kept for the loop handler.
    void PlayAnimation();
    // Collects the events of the named animation of `renderer`'s data into `events` and logs
    // "Event <name> happens at <time> seconds." for each (time as "##.###").
    void LogEvents(const std::string& animationName, engine::SkeletonAnimation* renderer);
    // On the event eventData while walkLoop is set: the kept entry moves to the time of the
    // collected event loopEvent, posed at once; a loopEvent not collected logs
    // "Event <name> not found!" (info) and the walk plays on.
    void HandleEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& e);

    const engine::TrackEntryPtr& walkEntry() const { return walkEntry_; }

private:
    void Queue(const std::string& animation);

    engine::TrackEntryPtr walkEntry_;
    engine::AnimationState* subscribedState_ = nullptr;
    engine::ListenerId listener_ = 0;
};

}  // namespace game

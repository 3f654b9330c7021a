#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace game {

// An interface skeleton that works as a switch: each click flips it between its active and its
// default animation (both looping on track 0) and raises onEnable or onDisable.
//
// Start: initialises the renderer (`skeletonAnimation`, else the one on this object), takes its
// skeleton and data and starts defaultAnimation. OnPointerClick comes from the event system.
class SkellyAnimationToggle : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
    engine::Skeleton* skeleton = nullptr;  // the renderer's, taken at Start
    std::shared_ptr<const engine::SkeletonData> skeletonData;
    std::string activeAnimation;
    std::string defaultAnimation;
    engine::UiEvent<> onEnable;
    engine::UiEvent<> onDisable;
    bool active = false;

    void Start() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    // Back to the default animation, switched off, without raising an event.
    void PlayDefaultAnim();

private:
    void Play(const std::string& animation);
};

}  // namespace game

#pragma once

#include "world/furniture/single_seat_furniture.h"

namespace game {

// The slide: the doll is held on the slide while its section repeats 2 to 5 extra times, the
// slide's wing and the pool float in step with it, then hops off forward in depth and lands by
// the float; the launch and landing sounds play once per use.
class FurnitureSlide : public SingleSeatFurniture {
public:
    static constexpr const char* EVENT_SOUND_SLIDE = "soundSlide";
    static constexpr const char* EVENT_SOUND_LANDING = "soundLanding";
    static constexpr const char* EVENT_START = "startEvent";
    static constexpr const char* EVENT_START_JUMP = "startJump";
    static constexpr const char* EVENT_LOOP = "loopEvent";
    static constexpr const char* EVENT_END = "endEvent";
    static constexpr const char* kWingAnimation = "objectSlide_wing";
    static constexpr const char* kWingIdle = "idle_wing";
    static constexpr const char* kFloatAnimation = "objectSlide";
    static constexpr const char* kFloatIdle = "idle";
    static constexpr float kSlideDepth = 3;
    static constexpr float kJumpDepth = -5.4f;
    static constexpr float kJumpTime = 0.3f;
    static constexpr float kJumpDelay = 0.1f;

    engine::Handle<engine::GameObject> fakeSnapPos;  // where the doll is held on the slide
    engine::Handle<engine::SkeletonAnimation> floatieSkeAnim;
    engine::Handle<engine::SkeletonAnimation> wingSkeAnim;
    engine::Handle<engine::Transform> slideTransf;
    int loopCounter = 0;
    bool landSoundPlayed = false;
    bool slideSoundPlayed = false;
    bool jumpBack = false;

    void BeginEquip(engine::GameObject* obj) override;
    void EquipedUpdate() override;
    void BeginToyAnimation() override;
    void HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) override;
    void HandleWingEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void HandleFloatieEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void UpdateZPos();
    void AnimationState_Complete(engine::TrackEntry& entry);
    void EndRemove() override;

protected:
    void LostDoll() override;

private:
    void HoldOnSlide();
    SkeletonListener wingEvents_;
    SkeletonListener floatEvents_;
    SkeletonListener completion_;
};

}  // namespace game

#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/weighted_anim_list.h"

namespace game {

// Abstract doll animations; the doll maps them to its lists. Their names are also the values of
// the doll's drag direction.
enum class Animations {
    Idle = 0,
    Walk,
    Neutral,
    Talk,
    InTheAir,
    Listening,
    WalkDirectionalRandom,
    WalkDizzyDirectional,
    Pickup,
    Dance,
    DragLeft,
    DragRight,
};

// Facing requested with an animation; Neutral keeps the current facing.
enum class Direction { Right = 0, Left, Neutral };

// The track of an interface animation.
enum class AnimationTrack { Body = 0 };

// The layer's view of one animation track: its current entry and the time scale it plays at.
struct SkellyTrack {
    engine::TrackEntryPtr track;
    int index = 0;
    float timeScale = 1;

    void setAnimation(engine::TrackEntryPtr entry);
    void pause();
    void continueT();
    void setTimeScale(float ts);
};

// The thin control layer over one world skeleton (one per doll or furniture skeleton, made by its
// animation list): numbered track records, play and queue with a facing, front/side skin swaps
// driven by the animations' "skin-*" events, and the "endEvent" -> "loopEvent" replay.
//
// When things run: all on the main thread. SkinChangeEvent and LoopEvent run inside the
// renderer's Advance (its per-frame Update), synchronously, as the animation state fires events.
// It holds the renderer weakly and unsubscribes from
// its state when destroyed; every call is a no-op on a destroyed or uninitialised renderer.
class SkellyAnimationsController {
public:
    static constexpr const char* EVENT_SKIN_CHANGE_FRONT = "skin-front";
    static constexpr const char* EVENT_SKIN_CHANGE_SIDE_RIGHT = "skin-sideRight";
    static constexpr const char* EVENT_SKIN_CHANGE_SIDE_LEFT = "skin-sideLeft";
    static constexpr const char* EVENT_ANIMATION_START = "startEvent";
    static constexpr const char* EVENT_ANIMATION_LOOP = "loopEvent";
    static constexpr const char* EVENT_ANIMATION_END = "endEvent";
    static constexpr const char* EVENT_ANIMATION_LOOP2 = "loopEvent2";
    static constexpr const char* EVENT_ANIMATION_FLIP = "flipEvent";
    static constexpr const char* SKIN_NAME_FRONT = "_front";
    static constexpr const char* SKIN_NAME_RIGHT = "_sideRight";
    static constexpr const char* SKIN_NAME_LEFT = "_sideLeft";

    // Initialises the renderer if needed, takes the skin stem from its current skin and
    // subscribes the skin switching to its events.
    explicit SkellyAnimationsController(engine::SkeletonAnimation* skeletonAnimation);
    ~SkellyAnimationsController();
    SkellyAnimationsController(const SkellyAnimationsController&) = delete;
    SkellyAnimationsController& operator=(const SkellyAnimationsController&) = delete;

    std::string charName;
    engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
    bool forceLeftSide = false;
    std::map<int, SkellyTrack> tracks;
    int animationIndex = 0;
    engine::TrackEntryPtr trackableEntry;
    std::vector<engine::SkeletonEvent> events;
    std::vector<std::string> nonSymmetricDolls;
    std::vector<std::string> customWalkDolls;

    bool playCustomWalkAnim() const;

    // The record of track i, made on first use with an empty animation queued on that track.
    SkellyTrack& GetTrackByIndex(int i);
    engine::TrackEntryPtr PlayAnimation(const SkellyAni& animation, bool loop, Direction dir);
    engine::TrackEntryPtr PlayAnimationByName(const std::string& animName, int index, bool loop,
                                              Direction dir);
    engine::TrackEntryPtr AddToPlaySequence(const SkellyAni& animation, bool loop, float delay);
    engine::TrackEntryPtr AddToPlaySequenceByName(const std::string& animation, int index, bool loop,
                                                  float delay);
    void Turn(Direction dir);
    void ClearTrack(SkellyTrack& track);
    void ResetTrack(SkellyTrack& track);
    void RemoveAnimation(const SkellyAni& animation);

    SkellyAni AddRef(const AnimationReferenceAsset& asset);
    SkellyAni AddRef(const AnimationReferenceAsset& asset, int trackInd);
    SkellyAni AddRef(const std::string& name, int trackInd);
    std::vector<SkellyAni> AddRef(const std::vector<AnimationReferenceAsset>& assets, int trackInd);

    void TrackEntry(engine::TrackEntryPtr entry) { trackableEntry = std::move(entry); }
    void SetSkin(const std::string& skinSide);
    void SetLeftSkin();

    void HandleLoopEvents();
    void StopHandlingLoopEvents();
    void PlayAnimationFromEventPosition(const std::string& eventName, const engine::TrackEntryPtr& entry);
    const engine::SkeletonEvent* GetEvent(const std::string& eventName) const;

    // Called for every event of the skeleton (subscribed by the constructor).
    void SkinChangeEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void LoopEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& e);

private:
    engine::AnimationState* State() const;
    engine::Skeleton* Skel() const;
    bool IsNonSymmetric() const;
    // Sets charName + side unless it is the current skin; slots back to setup pose when set.
    void ApplySkin(const std::string& wanted);
    engine::TrackEntryPtr QueueEmpty(SkellyTrack& record);

    engine::AnimationState* subscribedState_ = nullptr;
    engine::ListenerId skinListener_ = 0;
    engine::ListenerId loopListener_ = 0;
};

}  // namespace game

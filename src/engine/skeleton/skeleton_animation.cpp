/*
 * Creates a skeleton and its animation state from shared data and moves both forward each frame.
 * Initialize loads data when needed, builds the pair and poses it at once; Advance then updates
 * the state, applies it and moves the skeleton clock.
 */
#include "engine/skeleton/skeleton_animation.h"

#include "engine/core/time.h"

namespace engine {

bool SkeletonAnimation::Initialize(bool overwrite) {
    if (valid() && !overwrite) return true;
    if (!data_ || (!skeletonDataName.empty() && skeletonDataName != loadedName_)) {
        if (skeletonDataName.empty()) return false;
        // Loads into a local first, so a failed load leaves the existing data, skeleton and state
        // in place.
        auto data = SkeletonData::Load(skeletonDataName);
        if (!data) return false;
        data_ = std::move(data);
        loadedName_ = skeletonDataName;
    }
    // The old state (and its handlers) goes; entries the game kept read as no longer current.
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
    skeleton_->SetSlotsToSetupPose();
    if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
    // A start handler cannot exist yet, so nothing above can have destroyed this component.
    state_->Apply(*skeleton_);
    return true;
}

bool SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (!data) return false;
    data_ = std::move(data);
    // With both names equal, Initialize keeps the data given here instead of loading by name.
    skeletonDataName = loadedName_ = data_->name();
    return Initialize(true);
}

void SkeletonAnimation::Advance(float dt) {
    if (!state_ || !skeleton_) return;
    LifeGuard::Watch watch(guard_);
    float scaled = dt * timeScale;
    AnimationState* state = state_.get();
    state->Update(scaled);
    // The watch is asked first because state_ is a member and gone if a handler destroyed the
    // component. The pointer comparison catches a handler that re-initialised it.
    if (!watch.alive() || state_.get() != state) return;
    state->Apply(*skeleton_);
    skeleton_->Update(scaled);
}

void SkeletonAnimation::Awake() {
    if (!skeletonDataName.empty() || data_) Initialize();
}

void SkeletonAnimation::Start() {
    if (!valid() && (!skeletonDataName.empty() || data_)) Initialize();
}

void SkeletonAnimation::Update() { Advance(Time::deltaTime()); }

}  // namespace engine

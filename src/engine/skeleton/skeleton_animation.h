#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

// The scene component of an animated skeleton (its renderer): owns one Skeleton and its
// AnimationState and advances them once per frame. World and interface skeletons use the same
// component (an interface one sits on a layer-5 object under a canvas). As a Renderer it has a
// sorting layer and order and takes part in the visibility pass; its bounds are its position
// (the skeleton has no measured extent). The window draws it as a simple figure in the colour
// of its data (SdlRenderer).
//
// When things run:
// - Awake: Initialize() when skeletonDataName is already set (scene builders set fields inside a
//   construction batch, so Awake sees them); Start tries again if it is still not initialised.
//   Code may call Initialize() itself at any time (the game does before touching the skeleton).
// - Update (the per-frame phase, in component order): Advance(Time::deltaTime()).
// - Advance(dt): state Update(dt x timeScale), then state Apply(skeleton), then skeleton
//   Update(dt x timeScale). Timeline events and completions are delivered inside it, through
//   state()->onEvent / onComplete / onStart / onEnd / onInterrupt (see animation_state.h).
// A component without valid data (missing or bad file) stays uninitialised: skeleton() and
// state() return null, Update does nothing, and the loader has logged why.
class SkeletonAnimation : public Renderer {
public:
    // ---- settings (scene) ----
    std::string skeletonDataName;  // assets/skeletons/<name>.json
    std::string initialSkinName;   // "" keeps no skin (the default skin's attachments show)
    std::string animationName;     // played on track 0 at initialisation; "" plays nothing
    bool loop = false;             // for animationName
    float timeScale = 1;           // multiplies the frame time

    // Builds skeleton and state from skeletonDataName (or the data given by SetSkeletonData).
    // Does nothing when already initialised unless `overwrite`. True when initialised afterwards.
    bool Initialize(bool overwrite = false);
    // Uses `data` instead of loading by name (tests, data built in code); then Initialize(true).
    bool SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool valid() const { return skeleton_ != nullptr; }

    Skeleton* skeleton() { return skeleton_.get(); }
    const Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* state() { return state_.get(); }
    const AnimationState* state() const { return state_.get(); }
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }

    // Advances by dt seconds of game time now (see above). Safe if a handler destroys this
    // component or re-initialises it: the rest of the step is then skipped.
    void Advance(float dt);

    bool HasContent() const override { return valid(); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::string loadedName_;  // the skeletonDataName data_ came from
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    LifeGuard guard_;  // last member
};

}  // namespace engine

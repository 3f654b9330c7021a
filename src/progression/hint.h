#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

enum class HintType { HintTapEgg = 0, HintTapGift = 1, HintOther = 2 };
enum class HintState { Disable = 0, Enable = 1, Destroy = 2 };

// The idle "tap me" animation of a ball or a gift box. The hint's object is a child of the object it
// points at. After waitTime (once per life, until ResetWaitTimer) it counts to a random interval of
// repeatInterval - 2 .. repeatInterval + 1 whole seconds; then, when the manager lets it (one hint at a
// time, only for objects in view), the animator plays the state named `animationClip` and every hint of
// its kind starts a fresh interval; either way its own interval restarts.
//
// Hooks: Start draws the first interval and registers an `Enable` hint with the manager; Update
// counts; OnDestroy leaves the manager. Main thread only.
class Hint : public engine::Component {
public:
    float repeatInterval = 10;
    float finalRepeatInterval = 10;
    float repeatIntervalTimer = 0;
    float waitTime = 5;
    float waitTimer = 0;
    engine::Handle<engine::Animator> animator;
    std::string animationClip;
    HintState state = HintState::Disable;
    HintType type = HintType::HintTapEgg;

    void Enable();
    void Disable();
    void Init(HintType hintType, float repeat, float wait);
    void ResetWaitTimer() { waitTimer = 0; }
    void ResetRepeatTimer();
    void DestroyHint();
    // repeatInterval + a whole number from -2 to 1.
    float NewInterval() const;

    // A hint of `hintType` on a new child "Hint" of `target` (a ball or a gift box), enabled: it
    // plays the animator's state `clip` and leaves the manager when the target is destroyed.
    static Hint* Attach(engine::GameObject* target, HintType hintType, engine::Animator* hintAnimator,
                        const std::string& clip);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game

#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class SkeletonAnimation;
}  // namespace engine

namespace game {

// One move of a dancer: its button, its animation and the skin it wears (scene data).
struct ButtonAnimStruct {
    engine::Handle<engine::GameObject> actionButton;
    std::string animation;
    std::string skin;
};

// A dancer of the dance game: plays the move animations, the idle dance and the confused animation,
// and wears a doll's skin. The lead dancer (`isPlayer`) also paces the freestyle offers.
// Start: the idle dance is queued after the first frame. Main thread only.
class DancingAnimationController : public engine::Component {
public:
    engine::Handle<engine::SkeletonAnimation> skelAnim;
    std::string confusedAnimation = "confused";
    std::string defaultAnimation = "default";
    std::string frontSkin;
    std::string sideSkin;
    std::vector<ButtonAnimStruct> actionAnimations;
    bool isPlayer = false;
    float mixDuration = 0.5f;
    bool isDefaultAnim = true;

    void ChangeAnimation(int index, bool instant, bool isCorrect);
    void PlayConfusedAnimation(float duration);
    void PlayDefaultAnimation();
    engine::Routine PlayDefaultAnimation(float delay);
    float MixDurationByIndex(int id) const;
    void SetSkin(const std::string& skin);
    void ReplaceSkin(const std::string& skin);

    void Start() override;

private:
    std::string PlayingName() const;
    std::string MoveName(int index) const;
};

}  // namespace game

#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The memory game's result popup: coins, score, "Best: " with the highscore as it was, the gift and
// its turning light when a gift was won. A score above the saved "SequenceHighscore" is saved.
// Awake: the popup starts at `scale`. Start: the texts and the highscore. Update: the light turns
// and the popup eases to full size. Main thread only.
class SequenceGameOver : public engine::Component {
public:
    float smoothTime = 0.2f;
    float scale = 0.5f;
    float velocity = 0;
    engine::Handle<engine::Text> textCoins;
    engine::Handle<engine::Text> textScore;
    engine::Handle<engine::Text> textBestScore;
    engine::Handle<engine::Transform> purpleLight;
    float purpleLightSpeed = 30;
    engine::Handle<engine::GameObject> giftGO;

    // The popup's buttons: both go back to the house; the popup goes at once.
    void Back();
    void Retry();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool closing_ = false;
};

}  // namespace game

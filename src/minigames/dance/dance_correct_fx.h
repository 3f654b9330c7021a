#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

// The praise pop-up of the dance game (the texts are used in turn, each pops with stars in a random
// colour), also used by the house to show a doll's name when its ball opens.
// Awake claims `instance`. Update: the developer key Q plays it. Main thread only.
class DanceCorrectFX : public engine::Component {
public:
    static engine::Handle<DanceCorrectFX> instance;

    std::vector<engine::Handle<engine::Text>> effects;
    int currentIndex = 0;
    std::vector<engine::Color32> textColors;
    std::vector<engine::Handle<engine::ParticleSystem>> particleSystems;
    engine::Handle<engine::GameObject> starsParticles;
    engine::Handle<engine::Camera> cam;

    void PlayFX(float duration);
    // With `adjust`, a space goes before each capital after the first character ("LumiRa" ->
    // "Lumi Ra"); the name then goes on every text.
    void SetName(const std::string& dollName, bool adjust);
    void SetFXPosition(engine::Vector3 worldPosition);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game

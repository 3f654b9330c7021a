#pragma once

#include <vector>

#include "engine/core/math.h"
#include "world/base_animal_behaviour.h"

namespace game {

class DollAnimList;

// A doll of the house: skin choice, the mapping of abstract animations to the doll's weighted
// animation lists, and dancing under the black light. Start (its first frame) arms the dance
// cool-down.
class DollBehaviour : public BaseAnimalBehaviour {
public:
    engine::Handle<DollAnimList> dollAnimList;
    std::string waterSlotName;
    bool isDancing = false;
    bool canDance = false;
    float danceTimer = 0;
    bool firstTime = true;
    float waitTimer = 0;
    std::vector<engine::Handle<DollBehaviour>> closeDolls;
    bool countChanged = false;
    SkellyAni lastDanceAnim;
    int repeatCount = 0;
    engine::Vector3 dancingTarget;
    engine::Vector3 dancingStartPos;
    bool jumpToDance = false;
    bool jumpBack = false;
    // The skeleton's entry-completion subscription of StopDancing (0: none).
    engine::ListenerId danceEndListener = 0;

    void ForceInit() override;
    std::string ChooseSkin() override;
    void ExtraActionsUpdate() override;
    void DancingStateUpdate() override;
    void DancingStateStart() override;
    void DancingStateEnd() override;
    void PlayDraggingAnimations() override;
    engine::TrackEntryPtr PlayAnimation(Animations anim, bool loop, Direction dir, bool sequence = false,
                                        bool isInToy = false) override;
    void StopDancing();
    void SetColorForWaterSlots(engine::Color color);

    void Awake() override;
    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void ArmDanceTimer();
    DollAnimList* Lists();
};

}  // namespace game

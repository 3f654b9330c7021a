/*
 * Creates the controller first, because both animations and the track record are then obtained
 * from it.
 */
#include "world/demasking_machine_animations_list.h"

namespace game {

std::shared_ptr<SkellyAnimationsController> DemaskingMachineAnimationsList::Init() {
    actions = std::make_shared<SkellyAnimationsController>(skeleton.Get());
    Idle = actions->AddRef(IdleRef, 0);
    Active = actions->AddRef(ActiveRef, 0);
    TrackMovement = actions->GetTrackByIndex(0);
    return actions;
}

}  // namespace game

#pragma once

#include "engine/core/object.h"
#include "minigames/framework/base_minigame_controller.h"

namespace JaxWoodSquares {

// The true/false quiz board's controller. Awake claims `instance`; main thread only.
class JaxWoodSquaresController : public game::BaseMinigameController {
public:
    // Process state (reset with it).
    static engine::Handle<JaxWoodSquaresController> instance;

    // The extra-heart ad was completed (called by the extra-heart popup).
    virtual void AdHP();
    // The extra-heart offer ended without a reward (called by the same popup).
    virtual void CloseAdPopup();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace JaxWoodSquares

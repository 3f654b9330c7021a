#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
}

namespace game {

// A minigame scene that is not built yet: it shows the game's name and a Home button that goes back
// to the house the way every minigame does, by loading the house in the background, showing the
// between-scenes interstitial ("branch_start_end") once that load has reached 90 % and letting the
// house in when the ad is over. The house finds World::inGame still set and opens in the room.
//
// Update fades the scene in when it opens and to black when it leaves. Main thread only.
class MinigameStandIn : public engine::Component {
public:
    engine::Handle<engine::Image> imgFade;
    float transitionDuration = 0.35f;
    bool isLoadingScene = false;
    bool showingAd = false;

    // The Home button.
    void ExitGame();

    void Start() override;
    void Update() override;

private:
    engine::Routine LoadHouse();
    float fade_ = 1;
    float fadeTarget_ = 0;
};

}  // namespace game

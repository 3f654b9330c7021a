#pragma once

namespace engine {
class Scene;
}

namespace game {

// The dance game ("DanceMiniGame"): the stage with the lead and support dancers, the camera with its
// "RestMode" move, the two columns of move buttons, the clock, the icon panel, the coin bar, the
// freestyle bar and texts, the praise pop-ups, home and pause, the pause panel and the popups.
void BuildDanceScene(engine::Scene& scene);

}  // namespace game

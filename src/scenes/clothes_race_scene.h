#pragma once

namespace engine {
struct Scene;
}

namespace game {

// The clothes race: the play camera with its gestures, the play fields, the garment template, the
// rule keeper ("Manager"), the tap picking, the card, clock, hint, level popup, gesture lesson and
// the minigame frame's fade and home button.
void BuildClothesRaceScene(engine::Scene& scene);

}  // namespace game

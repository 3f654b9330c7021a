#pragma once

#include "engine/core/scene_manager.h"

namespace game {

// Build index 0, "KelvantoIntro": the service root (with its "AdOverlay" child), the intro
// animation with its jingle and the logos' orientation fix, the loader with its progress bar, the
// scene loader for buttons and the scene controller.
void BuildIntroScene(engine::Scene& scene);

// How long the intro animation holds the house back, seconds.
inline constexpr float kIntroMainStateSeconds = 3.0f;

}  // namespace game

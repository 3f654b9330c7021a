#pragma once

namespace engine {
class Transform;
}

namespace game {

// The room's black light: the disco ball hanging on its rope from the ceiling above the dance
// floor (a tap on it switches the black light and pushes it swinging), its disco colours, the
// sparkles around it, the swaying spotlights and the party lamps that come on with it.
void BuildRoomBlackLight(engine::Transform* room);

}  // namespace game

#pragma once

namespace engine {
class Transform;
}

namespace game {

// The room's furniture: the gift items in their unlock order (shown once unlocked), the eight
// single-seat pieces and the bench, which always stand in the room, each with its seat point,
// solid body, drop area with hover feedback, trigger volume and its own sprites and skeletons.
void BuildRoomFurniture(engine::Transform* room);

}  // namespace game

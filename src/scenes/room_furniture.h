#pragma once

namespace engine {
class Transform;
}

namespace game {

// The fifteen gift items in their unlock order, as paths under the room ("ItemsDisplay/Pool" for
// the two that stand under the display).
inline constexpr int kGiftItems = 15;
extern const char* const kGiftOrder[kGiftItems];

// The room's furniture, every piece a gift item listed in ItemsDisplay in gift order and shown once
// its gift opened: the eight single-seat pieces, the bench, the sofa and its lamp, the lounge
// chairs, the kitchen, the pool and the foosball table, each seat with its seat point, solid body,
// drop area with hover feedback, trigger volume and its own sprites and skeletons. Seated dolls go
// back under `gameParent` when they leave.
void BuildRoomFurniture(engine::Transform* room, engine::Transform* gameParent);

}  // namespace game

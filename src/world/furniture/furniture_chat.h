#pragma once

#include <string>
#include <vector>

#include "world/mind_bubble.h"

namespace engine {
class AnimationState;
class Component;
class SkeletonAnimation;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DollBehaviour;

// What the two-seat pieces and the kitchen share beside the seat protocol: the emoji chat of two
// seated dolls, the tags of the scene of use, and where a seated doll hangs in the hierarchy.
namespace furniture {

inline constexpr const char* kLitTag = "FurnitureLight";
inline constexpr const char* kUntagged = "Untagged";
// How long a chat emoji stays in the seated doll's bubble.
inline constexpr float kChatEmojiTime = 1.75f;

// A copy of the emojis of one of the doll's dialog themes, drawn uniformly. A doll without a
// bubble or themes has nothing to say: an empty list (and, for missing themes, an error line
// naming the piece).
std::vector<SpritePtr> ChooseDialogEmojis(DollBehaviour* doll, const char* piece);
// An emoji from `emojis` (taken out of the list) in the doll's bubble for kChatEmojiTime.
void ShowChatEmoji(DollBehaviour* doll, std::vector<SpritePtr>& emojis);
// Every second call shows an emoji: when `showEmoji` it shows one and clears the flag, otherwise
// it sets the flag.
void AlternateChatEmoji(DollBehaviour* doll, std::vector<SpritePtr>& emojis, bool& showEmoji);

// The animation state of a piece's own skeleton, initialised first (null without valid data).
engine::AnimationState* OwnState(engine::SkeletonAnimation* skeleton);

// The doll's type name for log lines ("Zarabel"), or its object's name.
std::string DollName(const DollBehaviour* doll);

// Tags an object of the scene of use (nothing when it is gone).
void SetTag(engine::GameObject* go, const char* tag);
void SetTag(engine::Component* c, const char* tag);

// The doll under `parent` (null: the scene's root), kept where it is in the world.
void SetDollParent(DollBehaviour* doll, engine::Transform* parent);
void SetDollSortingOrder(DollBehaviour* doll, int order);

}  // namespace furniture
}  // namespace game

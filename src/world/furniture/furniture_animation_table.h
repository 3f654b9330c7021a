#pragma once

#include <string>
#include <vector>

namespace game {

// What the furniture plays and listens to, in one table: for each piece, the animations it plays
// on the seated doll or on its own skeletons, the events it reacts to or jumps to, and the slots
// and attachments it sets. The skeleton data (assets/skeletons) must hold every entry; a test
// checks it. The names are the ones the pieces' code uses (their constants where they have them).
struct FurnitureAnimationUse {
    const char* piece;
    // "" = every doll skeleton; otherwise the file name of the piece's own skeleton.
    const char* skeleton;
    std::string animation;
    std::vector<std::string> events;
};

struct FurnitureSlotUse {
    const char* piece;
    const char* skeleton;  // as above
    std::string slot;
    std::string attachment;  // "" = the slot is only emptied
};

// The skeleton files of the pieces' own skeletons.
inline constexpr const char* kDrumKitSkeleton = "DrumKit";
inline constexpr const char* kClosetSkeleton = "ClosetDoors";
inline constexpr const char* kArcadeSkeleton = "ArcadeMachine";
inline constexpr const char* kSlideWingSkeleton = "SlideWing";
inline constexpr const char* kSlideFloatSkeleton = "SlideFloat";
inline constexpr const char* kMagazineSkeleton = "Magazine";
inline constexpr const char* kFridgeSkeleton = "Fridge";

const std::vector<FurnitureAnimationUse>& FurnitureAnimationUses();
const std::vector<FurnitureSlotUse>& FurnitureSlotUses();

}  // namespace game

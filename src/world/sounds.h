#pragma once

#include <string>

namespace game {

// The older effects, indexed into SoundController::sounds.
enum class Sounds {
    DollPickup = 0,
    AnimalDrop,
    NotEnough,
    DrawLoop,
    EraseLoop,
};

constexpr int kSoundsCount = 5;

// The value's name ("DollPickup"); empty for a number outside the enumeration.
std::string SoundsName(Sounds sound);

}  // namespace game

/*
 * Turns a Sounds value into its name by using its number as an index into a table kept in enum
 * order.
 */
#include "world/sounds.h"

#include <array>

namespace game {
namespace {
constexpr std::array<const char*, kSoundsCount> kNames = {"DollPickup", "AnimalDrop", "NotEnough", "DrawLoop",
                                                          "EraseLoop"};
}  // namespace

std::string SoundsName(Sounds sound) {
    int i = static_cast<int>(sound);
    return i >= 0 && i < kSoundsCount ? kNames[static_cast<size_t>(i)] : "";
}

}  // namespace game

/*
 * Turns a doll type number into its name by indexing a table.
 */
#include "world/doll_types.h"

#include <array>

namespace game {

std::string DollTypesName(int type) {
    // The order must follow DollTypes, so that 3 gives Rivetta. With fewer names than
    // kDollTypesCount the rest would be null pointers, which cannot become a std::string.
    static constexpr std::array<const char*, kDollTypesCount> kNames = {
        "Zarabel", "Mimsel", "Pralla", "Rivetta", "Tollie",   "Blossa", "Orbelle",
        "Velvra",  "Purrla", "Amplo",  "Mielka",  "Regalla",  "Vroomi", "Gizmette",
        "Flowzo",  "Spikka", "Glowra", "Lumira",  "Groovina", "Aurexa",
    };
    if (type < 0 || type >= kDollTypesCount) return "";
    return kNames[static_cast<size_t>(type)];
}

}  // namespace game

#pragma once

#include <string>

namespace game {

// The doll types. A value's name is the doll's save-key stem (stand-in of the list until the dolls
// are built: the room's developer menu names dolls by it).
enum class DollTypes {
    Zarabel = 0,
    Mimsel,
    Pralla,
    Rivetta,
    Tollie,
    Blossa,
    Orbelle,
    Velvra,
    Purrla,
    Amplo,
    Mielka,
    Regalla,
    Vroomi,
    Gizmette,
    Flowzo,
    Spikka,
    Glowra,
    Lumira,
    Groovina,
    Aurexa,
};

inline constexpr int kDollTypesCount = 20;

// The value's name; empty for a number outside the list.
std::string DollTypesName(int type);

}  // namespace game

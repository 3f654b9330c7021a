#pragma once

#include "engine/core/math.h"

namespace game {

class World;
enum class Popups;

// The developer menu's popup column: one button per popup kind, each opening that kind in the
// room the way the game opens it (the offers, the privacy page, shop and games panels through the
// room; the gift and the result screens from the room's templates).
class PopupDevMenu {
public:
    static constexpr float kRowHeight = 46;
    // Narrow enough to leave a popup's card (centred) and its corner X free.
    static constexpr float kWidth = 300;

    // The button of a kind in the column at the screen's left edge whose last row ends at `bottom`
    // (GUI pixels, origin top left); rows shrink to fit a short screen.
    static engine::Rect RowRect(Popups kind, float bottom);
    static void Draw(World& world, float bottom);
    static void Open(World& world, Popups kind);
};

}  // namespace game

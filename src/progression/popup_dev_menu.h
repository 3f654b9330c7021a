#pragma once

namespace game {

class World;
enum class Popups;

// The developer menu's popup column: one button per popup kind, each opening that kind in the
// room the way the game opens it (the offers, the privacy page, shop and games panels through the
// room; the gift and the result screens from the room's templates).
class PopupDevMenu {
public:
    static constexpr float kRowHeight = 46;

    // Draws the column with its right edge at `right` and its top row at `top` (GUI pixels).
    static void Draw(World& world, float right, float top, float width);
    static void Open(World& world, Popups kind);
};

}  // namespace game

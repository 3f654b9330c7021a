/*
 * Lays out, draws and serves a column of test buttons. Draw asks the GUI about each button and, in
 * the same pass, hands a pressed kind to Open. Open routes the kinds that have their own World
 * call there and leaves the others to CreatePopup.
 */
#include "progression/popup_dev_menu.h"

#include <algorithm>
#include <string>

#include "engine/ui/gui.h"
#include "progression/popup_controller.h"
#include "progression/timer.h"
#include "progression/zuzu_ball.h"
#include "world/world.h"

namespace game {
namespace {
// Indexed by the numeric value of Popups, so the order here must follow the enum.
const char* const kKindNames[kPopupsCount] = {"Skip hatching", "Bonus coins", "Coins for an ad", "Privacy",
                                               "Shop",          "Games",       "Win",             "Lose",
                                               "Continue",      "Continue or coins", "Double coins",
                                               "Dancing win",   "Race complete", "Extra heart"};
}  // namespace

engine::Rect PopupDevMenu::RowRect(Popups kind, float bottom) {
    // With 14 kinds and bottom 700, 700 / 14 = 50 is capped at 46, so the column starts at 56. A
    // negative bottom counts as 0.
    const float row = std::min(kRowHeight, std::max(0.0f, bottom) / kPopupsCount);
    const float top = bottom - kPopupsCount * row;
    // The 4 pixels taken off the height leave a gap between neighbouring buttons.
    return {0, top + static_cast<float>(kind) * row, kWidth, row - 4};
}

void PopupDevMenu::Draw(World& world, float bottom) {
    for (int kind = 0; kind < kPopupsCount; ++kind) {
        const auto k = static_cast<Popups>(kind);
        if (engine::GUI::Button(RowRect(k, bottom), std::to_string(kind) + " " + kKindNames[kind]))
            Open(world, k);
    }
}

void PopupDevMenu::Open(World& world, Popups kind) {
    switch (kind) {
        case Popups::AdSkipEggHatching: {
            // The offer is about a ball that still counts down, when there is one.
            ZuzuBall* counting = nullptr;
            // The loop does not stop at a match, so the last counting ball wins; with none, null
            // is passed on.
            for (const auto& handle : world.zuzuBalls)
                if (ZuzuBall* ball = handle.Get(); ball && ball->timer && ball->timer->showing) counting = ball;
            world.OpenWatchAdToSpeedUpPopUp(counting);
            break;
        }
        case Popups::WatchAdGetCoins:
            world.OpenWatchAdGetCoinsPopUp(false);
            break;
        case Popups::PrivacyPolicy:
            world.PrivacyPolicy();
            break;
        case Popups::Shop:
            world.Shop();
            break;
        case Popups::Games:
            world.GamesOpen();
            break;
        default:
            world.CreatePopup(kind, -1);
            break;
    }
}

}  // namespace game

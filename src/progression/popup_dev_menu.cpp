#include "progression/popup_dev_menu.h"

#include <string>

#include "engine/ui/gui.h"
#include "progression/popup_controller.h"
#include "progression/timer.h"
#include "progression/zuzu_ball.h"
#include "world/world.h"

namespace game {
namespace {
const char* const kKindNames[kPopupsCount] = {"Skip hatching", "Bonus coins", "Coins for an ad", "Privacy",
                                               "Shop",          "Games",       "Win",             "Lose",
                                               "Continue",      "Continue or coins", "Double coins",
                                               "Dancing win",   "Race complete", "Extra heart"};
}  // namespace

void PopupDevMenu::Draw(World& world, float right, float top, float width) {
    for (int kind = 0; kind < kPopupsCount; ++kind) {
        const engine::Rect rect{right - width, top + kind * kRowHeight, width, kRowHeight - 4};
        if (engine::GUI::Button(rect, std::to_string(kind) + " " + kKindNames[kind])) Open(world, static_cast<Popups>(kind));
    }
}

void PopupDevMenu::Open(World& world, Popups kind) {
    switch (kind) {
        case Popups::AdSkipEggHatching: {
            // The offer is about a ball that still counts down, when there is one.
            ZuzuBall* counting = nullptr;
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

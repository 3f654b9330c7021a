#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "minigames/framework/reward_data.h"
#include "world/sounds_fx.h"

namespace engine {
class Button;
class GameObject;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace game {

class SpeedUpTimer;
class ZuzuBall;

// The popup kinds; the value is also the index into the room's list of popup templates.
enum class Popups {
    AdSkipEggHatching = 0,
    BonusCoins = 1,
    WatchAdGetCoins = 2,
    PrivacyPolicy = 3,
    Shop = 4,
    Games = 5,
    Win = 6,
    Lose = 7,
    WatchAdToContinue = 8,
    WatchAdToContinueOrTakeCoins = 9,
    DoubleCoinsScreen = 10,
    DancingWin = 11,
    ZozaruzivariridComplete = 12,
    GetHP = 13,
};

inline constexpr int kPopupsCount = 14;

// What became of the ad this popup started.
enum class AdState { None = 0, Show = 1, Complete = 2 };

// Every modal panel of the house and the minigames' result screens, configured by its kind: the
// rewarded-ad offers (skip hatching time, coins for an ad, an extra heart), the bonus-coins gift,
// the shop, games and privacy panels, and the result screens, which it fills from a RewardData and
// whose buttons it wires to the running minigame controller.
//
// Hooks: OnEnable opens the popup (sound, the room's flag and dim layer, older popups closed, the
// kind's own set-up); Update grows it in and closes it on any press when clickAnywhere. An ad's
// outcome comes from that ad's own completion callback, bound to this popup's handle, so an earlier
// ad's flag never pays and a popup gone meanwhile is not touched. Close runs once per opening (a
// second call, a re-entry from the shop it reopens, or two presses in one frame do nothing).
// Main thread only.
class PopupController : public engine::Component {
public:
    static constexpr const char* kFirstBonusCoinsKey = "FirstBonusCoins";
    static constexpr int kSkipMinutesPerAd = 20;

    // ---- scene data ----
    engine::Handle<SpeedUpTimer> speedUp;
    engine::Handle<engine::Text> score;
    engine::Handle<engine::Text> highscore;
    engine::Handle<engine::Text> coinsCollected;
    engine::Handle<engine::Text> doubleCoins;
    engine::Handle<engine::Text> meshPro_coinsCollected;
    engine::Handle<engine::Text> meshPro_doubleCoins;
    engine::Handle<engine::Text> meshPro_score;
    engine::Handle<engine::Text> meshPro_highscore;
    engine::Handle<engine::SkeletonAnimation> skeleton;
    engine::Handle<engine::SkeletonAnimation> secondarySkeleton;
    float smoothTime = 0.2f;
    float scale = 0;
    float velocity = 0;
    // The ball of a skip offer.
    engine::Handle<ZuzuBall> zuzuBall;
    engine::Handle<engine::Text> priceText;  // read by nothing
    bool clickAnywhere = false;
    Popups popupType = Popups::BonusCoins;
    int watchAdCoinReward = 50;
    int bonusCoinsReward = 10;
    AdState adState = AdState::None;
    bool animateIn = true;
    // Another popup stays open under this one: closing it leaves the room's popup flag set.
    bool multiPopUp = false;
    // The ad mediation is off (state 0).
    bool noAds = false;
    engine::Handle<engine::Button> btnWatchAd;
    engine::Handle<engine::Button> btnCollectCoins;
    engine::Handle<engine::Button> btnDoubleCoins;
    engine::Handle<engine::Button> btnRestart;
    engine::Handle<engine::Button> btnHome;
    engine::Handle<engine::GameObject> highscoreIcon;
    SoundsFX popupShowSound = SoundsFX::PopupShow;
    // Shown only while ads are on.
    std::vector<engine::Handle<engine::GameObject>> adsObjects;
    bool openedFromShop = false;
    // Runs once, when a BonusCoins popup pays its coins (its gift box drops its saved record then, so
    // a quit with the popup open keeps the gift).
    std::function<void()> onPaid;

    // Set by the first Close of an opening (cleared when the popup opens again).
    bool closed() const { return closed_; }

    // ---- operations ----
    // The main button (bound in the scene).
    void ButtonPress();
    void ShowAd(const std::string& keyword);
    void SkipEggHatchTimer(int minutes);
    void RewardCoins();
    void GetHP();
    // Binds the ball of a skip offer and shows its times.
    void SetAnimalBaby(ZuzuBall* ball);
    void Close();
    void DisableAdsObjects();
    void ResetScale();
    // Fills a result popup (nothing without data).
    virtual void InitPopupData(const RewardData* data);
    // The coins after a doubling.
    void UpdateCoinsText(int coins);
    void ShowHighscoreIcon();
    // The end of a result screen's doubling: the double button hides and the coins text shows
    // clamp(m x n, 30, 5000) for the n it showed.
    void OnCoinsDoubled();
    // The end of the ad this popup started: completed or not.
    void AdFinished(bool completed);

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Opened while the room existed, and not yet closed: the room's flag is this popup's.
    bool HoldsRoom() const { return openedInRoom_ && !closed_; }
    void ReleaseRoom();
    void WireResultButtons();
    // A wired result-screen press; false for a second press in the same frame.
    bool TakePress();
    void ShiftCoinsLabel();

    bool closed_ = false;
    bool openedInRoom_ = false;
    bool labelShifted_ = false;
    int lastPressFrame_ = -1;
};

}  // namespace game

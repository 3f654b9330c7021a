/*
 * Opens, runs and closes modal panels, with popupType choosing the behaviour at each stage.
 * OnEnable resets the per-opening state, closes competing panels and then claims the room through
 * World's popupActive flag; Close gives the room back, pays or reopens what the kind calls for,
 * and destroys or hides the panel. Ads run from ShowAd to AdFinished, whose reward methods end in
 * Close. Result screens get their texts from InitPopupData and their button actions from
 * WireResultButtons. Work that finishes later (ads, clicks, the delayed icon) holds handles
 * instead of pointers, because the popup may be gone by then.
 */
#include "progression/popup_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "ads/ad_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/network.h"
#include "engine/render/camera.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "minigames/framework/base_minigame_controller.h"
#include "minigames/quiz/jax_wood_squares_controller.h"
#include "progression/ball_shop_controller.h"
#include "progression/coins_bar.h"
#include "progression/speed_up_timer.h"
#include "progression/timer.h"
#include "progression/zuzu_ball.h"
#include "world/doll_types.h"
#include "world/global_message.h"
#include "world/global_variables.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {
namespace {

// The first two are added to the label's current width and x, so applying them twice would pile
// up; kLabelParentPosition is absolute.
constexpr float kLabelWiden = 130;
constexpr float kLabelShiftRight = 70;
constexpr engine::Vector2 kLabelParentPosition{-30, 47};
constexpr float kHighscoreIconDelay = 0.75f;
constexpr float kHighscoreIconSeconds = 0.3f;
constexpr float kHighscoreIconGap = 15;

void PlayFx(SoundsFX sound) {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(sound);
}

// An unset label is skipped, so a popup may carry either set of text fields, or both.
void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}

// A number as the game writes it: no trailing zeros, "." as the decimal point.
std::string Decimal(double value) { return fmt::format("{}", value); }

// The first whole number in a text ("120", "+20", "<b>45</b>"); nullopt when there is none or it
// does not fit an int.
std::optional<int> FirstInteger(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A minus counts only directly before a digit. A plus is passed over, since from_chars
        // does not accept one: "+20" is read from the 2.
        const bool signedDigit = text[i] == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
        if (!digit && !signedDigit) continue;
        int value = 0;
        // Parsing stops at the first character that is not part of the number, so "<b>45</b>"
        // gives 45 and "12.5" gives 12.
        const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        // A number too large for an int ends the search; later numbers in the text are not tried.
        if (ec != std::errc()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

// Where coins paid by a popup start their flight: the world point under the popup (room camera).
engine::Vector3 CoinsOrigin(const engine::Transform* popup) {
    // Without a world or a room camera this position is returned unconverted.
    engine::Vector3 at = popup->position();
    if (World* world = World::instance.Get())
        if (engine::Camera* cam = world->gameCamera.Get()) at = cam->ScreenToWorldPoint({at.x, at.y, 0});
    return at;
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

// ---- opening ----

void PopupController::OnEnable() {
    // A panel that another component hid while the scene was built did not open.
    if (!gameObject()->activeInHierarchy()) return;
    // Panels that are hidden rather than destroyed come through here again, and a closed_ left set
    // would make their next Close do nothing.
    closed_ = false;
    openedInRoom_ = false;
    adState = AdState::None;
    DisableAdsObjects();
    if (animateIn) ResetScale();
    PlayFx(popupShowSound);

    if (World* world = World::instance.Get()) {
        // Closing the older panels below can destroy this popup, so its survival is checked
        // through a handle before any member is used again.
        engine::Handle<PopupController> self(this);
        world->DeactivateNoDecorateGroup();
        // Copied to a local so that the checks between the closings do not read a member of a
        // popup that may be gone.
        const Popups kind = popupType;
        // Older panels and offers close first (each with its full Close), so the flag set below is
        // not cleared by them.
        if (kind != Popups::WatchAdGetCoins && kind != Popups::Shop)
            if (BallShopController* shop = world->uiShop.Get(); shop && shop->gameObject()->activeSelf())
                world->ShopClose();
        if (kind != Popups::Games)
            if (engine::GameObject* list = world->uiGamesList.Get(); list && list->activeSelf()) {
                // A list with its own controller is closed through it, so that its room state is
                // released too; otherwise it is just hidden.
                PopupController* listPopup = list->GetComponent<PopupController>();
                if (listPopup && listPopup != this)
                    listPopup->Close();
                else
                    list->SetActive(false);
            }
        // An offer of the same kind is left alone here, and the comparison with this keeps a popup
        // from closing itself.
        if (kind != Popups::WatchAdGetCoins)
            if (PopupController* offer = world->watchAdGetCoinsPopup.Get(); offer && offer != this) offer->Close();
        if (kind != Popups::AdSkipEggHatching)
            if (PopupController* offer = world->watchAdToSpeedupPopup.Get(); offer && offer != this) offer->Close();
        if (!self) return;  // an older popup's close took this one with it
        if (kind == Popups::AdSkipEggHatching || kind == Popups::BonusCoins || kind == Popups::WatchAdGetCoins ||
            kind == Popups::Games)
            SetActive(world->dimScreen, true);
        world->popupActive = true;
        // From here on HoldsRoom is true, and OnDestroy will free the room's flag if Close never
        // runs.
        openedInRoom_ = true;
    }

    switch (popupType) {
        case Popups::BonusCoins: {
            engine::Transform* t = transform();
            // The amount goes to the first child of the first child, found by position, so
            // reordering the template's children would leave the text unset.
            if (t->childCount() > 0 && t->GetChild(0)->childCount() > 0)
                if (auto* label = t->GetChild(0)->GetChild(0)->GetComponent<engine::Text>())
                    label->text = std::to_string(bonusCoinsReward);
            break;
        }
        case Popups::Win:
        case Popups::Lose:
        case Popups::WatchAdToContinueOrTakeCoins:
        case Popups::DoubleCoinsScreen:
        case Popups::ZozaruzivariridComplete:
            WireResultButtons();
            break;
        default:
            break;
    }
    if (animateIn) ResetScale();
}

// One frame stamp serves all the wired buttons of this popup, so of two different buttons pressed
// in the same frame only the first acts. The initial -1 matches no frame, which lets the first
// press through.
bool PopupController::TakePress() {
    const int frame = engine::Time::frameCount();
    if (frame == lastPressFrame_) return false;
    lastPressFrame_ = frame;
    return true;
}

void PopupController::WireResultButtons() {
    // Outside a minigame (the house's developer menu) there is nothing to wire to.
    BaseMinigameController* found = engine::GameObject::FindObjectOfType<BaseMinigameController>();
    if (!found) return;
    engine::Handle<BaseMinigameController> game(found);
    engine::Handle<PopupController> self(this);
    // Each press reaches the live controller, once per frame.
    auto wire = [&](const engine::Handle<engine::Button>& button, std::function<void(BaseMinigameController*)> action) {
        engine::Button* b = button.Get();
        if (!b) return;
        // A popup that is enabled again is wired again; without this its actions would stack up
        // and run more than once per press.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([game, self, action = std::move(action)] {
            PopupController* popup = self.Get();
            BaseMinigameController* controller = game.Get();
            // TakePress comes last because it uses up the frame: a press that finds no controller
            // does not count as one.
            if (!popup || !controller || !popup->TakePress()) return;
            action(controller);
        });
    };

    switch (popupType) {
        case Popups::Win:
        case Popups::Lose:
            // Once the round's coins are doubled the button is hidden instead of wired, so they
            // cannot be doubled from here again.
            if (found->doubledCoins) {
                if (engine::Button* b = btnDoubleCoins.Get()) b->gameObject()->SetActive(false);
            } else {
                // Win and Lose stay open through the doubling and pass a callback that refreshes
                // their text; the other kinds pass none.
                wire(btnDoubleCoins, [self](BaseMinigameController* c) {
                    c->DoubleCoins(true, [self] {
                        if (PopupController* p = self.Get()) p->OnCoinsDoubled();
                    });
                });
            }
            wire(btnHome, [](BaseMinigameController* c) { c->ExitGame(false); });
            wire(btnRestart, [](BaseMinigameController* c) { c->Restart(); });
            break;
        case Popups::WatchAdToContinueOrTakeCoins:
            wire(btnWatchAd, [](BaseMinigameController* c) { c->ShowAd(); });
            wire(btnCollectCoins, [](BaseMinigameController* c) {
                c->ShowGameLostPopUp();
                c->HideWatchAdPopUp();
            });
            wire(btnDoubleCoins, [](BaseMinigameController* c) { c->DoubleCoins(false, nullptr); });
            break;
        case Popups::DoubleCoinsScreen:
            wire(btnCollectCoins, [](BaseMinigameController* c) { c->ShowGameLostPopUp(); });
            wire(btnDoubleCoins, [](BaseMinigameController* c) { c->DoubleCoins(false, nullptr); });
            break;
        case Popups::ZozaruzivariridComplete:
            wire(btnHome, [](BaseMinigameController* c) { c->ExitGame(true); });
            break;
        default:
            break;
    }
}

// Works from the number shown in the label, since the popup keeps no copy of it. The button is
// hidden first, so it goes even when the text holds no number.
void PopupController::OnCoinsDoubled() {
    if (engine::Button* b = btnDoubleCoins.Get()) b->gameObject()->SetActive(false);
    engine::Text* label = coinsCollected.Get();
    if (!label) return;
    const std::optional<int> n = FirstInteger(label->text);
    if (!n) {
        engine::Log::Warning(fmt::format("PopupController::OnCoinsDoubled: no number in the coins text \"{}\"",
                                         label->text));
        return;
    }
    // The multiplier depends on the amount. If it is 2, then 120 becomes 240, while 10 becomes 20
    // and is raised to the minimum of 30.
    const double m = GlobalVariables::GetDoubleCoinsMultipler(*n);
    label->text = Decimal(std::clamp(m * *n, static_cast<double>(GlobalVariables::MIN_COINS_VALUE),
                                     static_cast<double>(GlobalVariables::MAX_COINS_VALUE)));
}

void PopupController::ResetScale() {
    scale = 0;
    // Speed left from an earlier opening would otherwise carry into the new growth.
    velocity = 0;
    transform()->SetLocalScale({0, 0, 0});
}

// ---- per frame ----

void PopupController::Update() {
    // With animateIn off the scale is never written here, and the panel keeps the one from its
    // scene.
    if (animateIn) {
        scale = engine::Mathf::SmoothDamp(scale, 1, velocity, smoothTime, engine::Time::deltaTime());
        transform()->SetLocalScale({scale, scale, scale});
    }
    // Any press counts, wherever it lands; closed_ keeps a button that also closes the popup from
    // closing it twice.
    if (clickAnywhere && engine::Input::GetMouseButtonDown(0)) Close();
}

// ---- the main button and ads ----

void PopupController::ButtonPress() {
    PlayFx(SoundsFX::ButtonClick);
    switch (popupType) {
        case Popups::AdSkipEggHatching:
            ShowAd("purchase_time_limit");
            break;
        case Popups::WatchAdGetCoins:
            ShowAd("movie_theater");
            break;
        case Popups::GetHP:
            ShowAd("purchase_live");
            break;
        case Popups::BonusCoins:
        case Popups::PrivacyPolicy:
        // The room keeps the shop and games panels: they close rather than go.
        case Popups::Shop:
        case Popups::Games:
            Close();
            break;
        default:
            // Goes without Close, so nothing is paid and no shop reopens; OnDestroy frees the
            // room's flag.
            engine::Object::Destroy(gameObject());
            break;
    }
}

void PopupController::ShowAd(const std::string& keyword) {
    // A second press while this popup's ad is up starts nothing.
    if (adState == AdState::Show || closed_) return;
    // The ad can outlast the popup, so its callback reaches back through a handle.
    engine::Handle<PopupController> self(this);
    // The network test comes first, so no ad is requested while offline. Offline or refused,
    // adState keeps its value and the player gets the global message, which leaves the button
    // usable for another try.
    const bool shown = engine::Network::IsReachable() &&
                       Kelvanto::AdServices::ShowAd(keyword, [self](bool completed) {
                           if (PopupController* popup = self.Get()) popup->AdFinished(completed);
                       });
    if (shown)
        adState = AdState::Show;
    else
        GlobalMessage::Show();
}

void PopupController::AdFinished(bool completed) {
    // Only an ad in progress has an outcome. Leaving Show before the switch makes a repeated
    // callback fall out here, so one ad cannot pay twice.
    if (adState != AdState::Show || closed_) return;
    adState = AdState::None;
    switch (popupType) {
        case Popups::AdSkipEggHatching:
            if (completed) {
                // Set ahead of the reward, because SkipEggHatchTimer ends by closing the popup.
                adState = AdState::Complete;
                Kelvanto::GoogleAnalytics::TrackEvent("Watched Ad To Speed Up Ball");
                SkipEggHatchTimer(kSkipMinutesPerAd);
            } else {
                Close();
            }
            break;
        case Popups::WatchAdGetCoins:
            if (completed) {
                RewardCoins();
                adState = AdState::Complete;
                Kelvanto::GoogleAnalytics::TrackEvent("Watched Ad To Get Coins");
            } else {
                Close();
            }
            break;
        case Popups::GetHP:
            if (completed) {
                adState = AdState::Complete;
                GetHP();
            } else if (JaxWoodSquares::JaxWoodSquaresController* quiz =
                           JaxWoodSquares::JaxWoodSquaresController::instance.Get()) {
                quiz->CloseAdPopup();  // the quiz board closes its own offer
            } else {
                Close();
            }
            break;
        default:
            break;
    }
}

// ---- rewards ----

void PopupController::SkipEggHatchTimer(int minutes) {
    // The running total is saved, not the step: with 20 minutes per ad, a second ad on the same
    // ball stores 40. A ball without animalData gets the minutes but no save, and the popup closes
    // even when there is no ball or timer.
    if (ZuzuBall* ball = zuzuBall.Get())
        if (Timer* timer = ball->timer.Get()) {
            timer->skipMinutes += minutes;
            if (ball->animalData)
                Kelvanto::SavedData::SetInt(ZuzuBall::Key("EggSkipMinutes", ball->animalData->id), timer->skipMinutes);
        }
    Close();
}

void PopupController::RewardCoins() {
    engine::Log::Info("Reward coins");
    // Paid before Close, as the coins start from this popup's position. Close itself adds no coins
    // for this kind; it only sees to reopening the shop.
    if (CoinsBar* bar = World::coinsBar.Get()) bar->AddCoins(watchAdCoinReward, CoinsOrigin(transform()));
    Close();
}

void PopupController::GetHP() {
    if (JaxWoodSquares::JaxWoodSquaresController* quiz = JaxWoodSquares::JaxWoodSquaresController::instance.Get())
        quiz->AdHP();
    Close();
}

void PopupController::SetAnimalBaby(ZuzuBall* ball) {
    // Null unbinds the ball and leaves the timer display as it was.
    zuzuBall = ball;
    if (!ball) return;
    if (SpeedUpTimer* timer = speedUp.Get()) timer->Init(ball->timer.Get());
}

// ---- closing ----

void PopupController::ReleaseRoom() {
    World* world = World::instance.Get();
    if (!world) return;
    world->ActivateNoDecorateGroup();
    // Switched off for every kind, although only some kinds switch it on.
    SetActive(world->dimScreen, false);
    if (!multiPopUp) world->popupActive = false;
    // The room's offer handles are cleared only if they point here, so closing one popup does not
    // make the room forget another.
    if (world->watchAdGetCoinsPopup.Get() == this) world->watchAdGetCoinsPopup.Reset();
    if (world->watchAdToSpeedupPopup.Get() == this) world->watchAdToSpeedupPopup.Reset();
}

void PopupController::Close() {
    if (closed_) return;
    // Set before anything else because the calls below can lead back into Close, for example
    // through ShopClose or GamesClose.
    closed_ = true;
    PlayFx(SoundsFX::PopupHide);
    PlayFx(SoundsFX::ButtonClick);

    World* world = World::instance.Get();
    // Comes before the switch: a shop reopened there may claim the room's flag, and releasing
    // afterwards would clear it again.
    ReleaseRoom();
    openedInRoom_ = false;

    switch (popupType) {
        case Popups::BonusCoins:
            // The gift is paid, and onPaid run, only while a world exists.
            if (world) {
                if (CoinsBar* bar = World::coinsBar.Get()) bar->AddCoins(bonusCoinsReward, CoinsOrigin(transform()));
                if (World::SavedInt(kFirstBonusCoinsKey, 0) == 0) Kelvanto::SavedData::SetInt(kFirstBonusCoinsKey, 1);
                engine::Log::Info(fmt::format("PopupController: bonus coins {} paid", bonusCoinsReward));
                // The callback is taken out of the member before it runs, so it cannot run a
                // second time.
                if (onPaid) std::exchange(onPaid, nullptr)();
            }
            break;
        case Popups::WatchAdGetCoins:
            if (openedFromShop) {
                // Cleared before the shop opens, so the request is used once.
                openedFromShop = false;
                // The world's own shop controller is preferred, with the global instance as the
                // fallback.
                BallShopController* shop = world ? world->shopController.Get() : nullptr;
                if (!shop) shop = BallShopController::instance.Get();
                if (shop) shop->OpenShop();
            }
            break;
        case Popups::PrivacyPolicy:
            gameObject()->SetActive(false);
            break;
        case Popups::Shop:
            if (world) world->ShopClose();
            break;
        case Popups::Games:
            if (world) world->GamesClose();
            break;
        default:
            break;
    }
    // These three kinds are kept for reuse, and OnEnable readies them again. The rest are
    // destroyed.
    if (popupType != Popups::PrivacyPolicy && popupType != Popups::Shop && popupType != Popups::Games)
        engine::Object::Destroy(gameObject());
}

// After a normal Close, HoldsRoom is already false, so this does not clear a flag that another
// panel has claimed since.
void PopupController::OnDestroy() {
    // Destroyed without its Close (a result screen's button, a scene change): the room is given
    // its touches back, with no reward.
    // Only the flag: the rest of the room may be going too.
    if (HoldsRoom()) {
        closed_ = true;
        if (World* world = World::instance.Get(); world && !multiPopUp) world->popupActive = false;
    }
}

// ---- ads off ----

void PopupController::ShiftCoinsLabel() {
    // Several paths ask for the shift, some more than once per popup, but the offsets may be added
    // only once. The mark is set only after a label is found, so a call without one does not use
    // it up.
    if (labelShifted_) return;
    engine::Text* label = meshPro_coinsCollected.Get();
    if (!label) return;
    labelShifted_ = true;
    if (auto* rt = dynamic_cast<engine::RectTransform*>(label->transform())) {
        // A label 200 wide at x = 10 becomes 330 wide at x = 80; height and y stay.
        rt->SetSizeDelta(rt->sizeDelta() + engine::Vector2{kLabelWiden, 0});
        rt->SetAnchoredPosition(rt->anchoredPosition() + engine::Vector2{kLabelShiftRight, 0});
        if (auto* parent = dynamic_cast<engine::RectTransform*>(rt->parent())) parent->SetAnchoredPosition(kLabelParentPosition);
    }
}

void PopupController::DisableAdsObjects() {
    // Objects are only hidden here, never shown again. noAds is kept because InitPopupData picks
    // the doubled amount by it.
    noAds = Kelvanto::AdServices::state == Kelvanto::AdServices::STATE_DISABLED;
    if (!noAds) return;
    for (const auto& go : adsObjects) SetActive(go, false);
    if (popupType == Popups::Lose) ShiftCoinsLabel();
}

// ---- result screens ----

void PopupController::InitPopupData(const RewardData* data) {
    if (!data) return;
    // Run again so that noAds is current before the texts below are built.
    DisableAdsObjects();
    SetText(score, std::to_string(data->score));
    SetText(meshPro_score, std::to_string(data->score));

    std::string best = std::to_string(data->highscore);
    // For this kind highscore serves as a yes/no mark, where 1 means a perfect pass.
    if (popupType == Popups::DancingWin)
        best = data->highscore == 1 ? "Level passed perfectly!" : "Level passed not perfectly.";
    // One label gets the best score, the meshPro one only when highscore is unset; the other
    // values go to both sets.
    if (highscore)
        SetText(highscore, best);
    else
        SetText(meshPro_highscore, best);

    SetText(coinsCollected, std::to_string(data->coinsCollected));
    SetText(meshPro_coinsCollected, std::to_string(data->coinsCollected));

    const int c = data->coinsCollected;
    const int b = data->bonus;
    // Only the coins without the bonus are multiplied. With c = 120, b = 20 and m = 2, v is 2 x
    // 100 + 20 = 220.
    const double m = GlobalVariables::GetDoubleCoinsMultipler(c - b);
    const double v = m * (c - b) + b;
    const double lo = GlobalVariables::MIN_COINS_VALUE;
    const double hi = GlobalVariables::MAX_COINS_VALUE;
    std::string doubled;
    // Lose shows the gain instead of a total: "X2" for the 220 above. With c = 10, b = 0 and m =
    // 2, v is 20, not above the minimum of 30, so it shows the top-up "+20".
    if (popupType == Popups::Lose)
        doubled = std::trunc(v) > lo ? "X" + Decimal(m) : "+" + std::to_string(GlobalVariables::MIN_COINS_VALUE - c);
    else if (noAds)
        doubled = std::to_string(std::clamp(c, GlobalVariables::MIN_COINS_VALUE, GlobalVariables::MAX_COINS_VALUE));
    else
        doubled = Decimal(std::clamp(v, lo, hi));
    SetText(doubleCoins, doubled);
    SetText(meshPro_doubleCoins, doubled);

    const std::string skin = DollTypesName(static_cast<int>(data->skinName));
    for (const auto& s : {skeleton, secondarySkeleton})
        if (engine::SkeletonAnimation* anim = s.Get())
            if (engine::Skeleton* sk = anim->skeleton()) sk->SetSkin(skin);

    // Strictly less: equalling the best score brings no icon.
    if (data->highscore < data->score) {
        engine::Handle<PopupController> self(this);
        Invoke(
            [self] {
                if (PopupController* p = self.Get()) p->ShowHighscoreIcon();
            },
            kHighscoreIconDelay);
    }
}

// Both coin labels get the number, and the shift takes effect even with ads on, unless it was made
// before.
void PopupController::UpdateCoinsText(int coins) {
    SetText(meshPro_coinsCollected, std::to_string(coins));
    ShiftCoinsLabel();
    SetText(coinsCollected, std::to_string(coins));
}

void PopupController::ShowHighscoreIcon() {
    engine::GameObject* icon = highscoreIcon.Get();
    if (!icon) return;
    icon->SetActive(true);
    auto* iconRt = dynamic_cast<engine::RectTransform*>(icon->transform());
    if (engine::Text* label = score.Get(); label && iconRt) {
        // The last caret index, which is the end of the score text; an empty layout gives -1 and
        // is raised to 0.
        const int count = static_cast<int>(label->Layout().carets.size()) - 1;
        const float caretX = label->CaretLocalPosition(std::max(0, count)).x;
        engine::Vector2 at = iconRt->anchoredPosition();
        // Only x moves. A caret at 60 and an icon 40 wide give 60 + 40 + 15 = 115.
        at.x = caretX + iconRt->rect().width + kHighscoreIconGap;
        iconRt->SetAnchoredPosition(at);
    }
    // Starts from nothing so that the tween can pop the icon up; OutBack passes 1 slightly before
    // settling.
    icon->transform()->SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(icon->transform(), 1, kHighscoreIconSeconds).SetEase(engine::Ease::OutBack);
}

}  // namespace game

/*
 * Turns a popup kind into a tree of UI objects: a full-screen root with its PopupController, a
 * centred card with the common parts, then whatever the kind adds. PopupTemplate wraps that
 * filling step in a prefab, BuildPopup instantiates it, and BuildContinueOffer takes one such
 * popup and rewires its buttons to a running game. Child names such as "Card", "Close" and
 * "Message" are part of the contract, because the rewiring looks them up. Some buttons leave here
 * without a listener and are reachable only through the controller's fields.
 */
#include "scenes/popup_templates.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/framework/base_minigame_controller.h"
#include "progression/continue_for_ad_popup_animations.h"
#include "progression/speed_up_timer.h"
#include "progression/trophy_for_pop_up.h"
#include "scenes/minigame_ui.h"
#include "world/ui_pulsate.h"

namespace game {
namespace {
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

using minigame_ui::kUiLayer;
// In canvas units. Anchors on the card are fractions of this, so a y of 0.15 lies 90 units above
// its bottom edge.
constexpr Vector2 kCardSize{900, 600};

using minigame_ui::AddImage;
using minigame_ui::CreateUi;
using minigame_ui::Place;
using minigame_ui::Rt;

// A label filling its own element of `size` at `anchor` on the card.
engine::Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize,
                    Vector2 anchor, Vector2 size) {
    GameObject* go = CreateUi(name, parent);
    Place(go, anchor, size);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = Color::Black();
    label->raycastTarget = false;
    return label;
}

// A button with a placeholder picture and its caption; `onClick` may be empty (wired later).
engine::Button* Button(const std::string& name, Transform* parent, const std::string& spritePath,
                       const std::string& caption, Vector2 anchor, Vector2 size, std::function<void()> onClick) {
    GameObject* go = CreateUi(name, parent);
    Place(go, anchor, size);
    AddImage(go, spritePath);
    auto* button = go->AddComponent<engine::Button>();
    // An empty function is never added as a listener, so callers can pass {} and attach the action
    // later through the returned button.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    if (!caption.empty()) {
        // The caption gets the button's own size and is centred on it; since labels ignore
        // touches, the picture below still takes the press.
        engine::Text* label = Label("Label", go->transform(), caption, 36, {0.5f, 0.5f}, size);
        label->color = Color::Black();
    }
    return button;
}

// The pointers refer to string literals, which live as long as the program, so the struct can be
// copied freely.
struct Texts {
    const char* title;
    const char* message;
    const char* mainCaption;  // the main button's caption; empty: the corner X is the main button
};

// The texts also steer the layout: an empty message makes no message label, and an empty main
// caption makes the corner X the main button.
Texts TextsOf(Popups kind) {
    switch (kind) {
        case Popups::AdSkipEggHatching: return {"Hatch faster!", "Watch a video to skip 20 minutes", "Watch"};
        case Popups::BonusCoins: return {"A gift for you!", "", "Collect"};
        case Popups::WatchAdGetCoins: return {"Free coins!", "Watch a video to get coins", "Watch"};
        case Popups::PrivacyPolicy: return {"Privacy", "We collect no personal data from children.", ""};
        case Popups::Shop: return {"Shop", "", ""};
        case Popups::Games: return {"Games", "", ""};
        case Popups::Win: return {"Well done!", "", ""};
        case Popups::Lose: return {"Time is up!", "", ""};
        case Popups::WatchAdToContinue: return {"Keep playing?", "Watch a video to continue", ""};
        case Popups::WatchAdToContinueOrTakeCoins: return {"Keep playing?", "", ""};
        case Popups::DoubleCoinsScreen: return {"More coins?", "", ""};
        case Popups::DancingWin: return {"Great dancing!", "", ""};
        case Popups::ZozaruzivariridComplete: return {"All dressed up!", "", ""};
        case Popups::GetHP: return {"An extra heart?", "Watch a video to get one more heart", "Watch"};
    }
    // Reached for a value outside the listed kinds: the card then has a blank title and the X as
    // its main button.
    return {"", "", ""};
}

// Score, best and coins of a result screen (labels named as their fields).
void ResultLabels(PopupController* popup, Transform* card, bool richCoins) {
    Label("ScoreTitle", card, "Score", 32, {0.3f, 0.72f}, {300, 60});
    // The zeros are starting texts; the controller keeps the labels so that real values can be
    // written later.
    popup->score = Label("Score", card, "0", 56, {0.3f, 0.62f}, {300, 80});
    Label("HighscoreTitle", card, "Best", 32, {0.7f, 0.72f}, {300, 60});
    popup->highscore = Label("Highscore", card, "0", 56, {0.7f, 0.62f}, {360, 80});
    GameObject* icon = CreateUi("HighscoreIcon", card);
    Place(icon, {0.3f, 0.62f}, {60, 60});
    AddImage(icon, "UI/HighscoreIcon")->raycastTarget = false;
    // The icon shares the score number's anchor and starts hidden; the controller keeps it so that
    // it can be shown later.
    icon->SetActive(false);
    popup->highscoreIcon = icon;
    // The coins row: the collected coins and what a doubling would give.
    GameObject* row = CreateUi("CoinsRow", card);
    Place(row, {0.5f, 0.45f}, {800, 90});
    // These anchors are fractions of the row, not of the card: 0.3 of 800 is 240 from the row's
    // left edge, which is 290 from the card's.
    engine::Text* coins = Label("CoinsCollected", row->transform(), "0", 52, {0.3f, 0.5f}, {260, 90});
    engine::Text* doubled = Label("DoubleCoins", row->transform(), "0", 52, {0.75f, 0.5f}, {260, 90});
    // The controller has two pairs of coin fields and just one pair is set here, so code that
    // writes the amounts must use the pair chosen by `richCoins`.
    if (richCoins) {
        popup->meshPro_coinsCollected = coins;
        popup->meshPro_doubleCoins = doubled;
    } else {
        popup->coinsCollected = coins;
        popup->doubleCoins = doubled;
    }
}

// Fills an existing root, which must already have a RectTransform because Rt casts without
// checking. The common parts come first and the switch then adds to the card, so the kind's own
// parts follow them in child order.
void FillPopup(Popups kind, GameObject& root) {
    root.layer = kUiLayer;
    Rt(&root)->SetLayoutValues({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* popup = root.AddComponent<PopupController>();
    popup->popupType = kind;
    // The button listeners hold this handle and test it on each press, so they do nothing once the
    // controller is gone.
    engine::Handle<PopupController> handle(popup);
    auto press = [handle] {
        if (PopupController* p = handle.Get()) p->ButtonPress();
    };
    auto close = [handle] {
        if (PopupController* p = handle.Get()) p->Close();
    };
    const Texts texts = TextsOf(kind);

    // BuildContinueOffer finds the card by this name; renaming it would leave the decline button
    // unwired there.
    GameObject* card = CreateUi("Card", root.transform());
    Place(card, {0.5f, 0.5f}, kCardSize);
    AddImage(card, "UI/PopupCard");
    Transform* c = card->transform();
    // The first child of the card: its main number (coins of a gift or an offer, empty otherwise).
    const bool coinsKind = kind == Popups::BonusCoins || kind == Popups::WatchAdGetCoins;
    // Made for every kind, even with no text, so the card's first child is the same element in all
    // popups.
    engine::Text* number = Label("Number", c, "", 80, {0.5f, 0.55f}, {500, 120});
    // The reward is read once, while building; changing the field afterwards does not update this
    // text. A reward of 50 would show as "50" here and as "+50" for the video offer below.
    if (kind == Popups::BonusCoins) number->text = std::to_string(popup->bonusCoinsReward);
    if (kind == Popups::WatchAdGetCoins) number->text = "+" + std::to_string(popup->watchAdCoinReward);
    if (coinsKind) {
        GameObject* coin = CreateUi("Coin", c);
        // The coin shares the number's anchor and is moved 200 left, so it covers -245 to -155
        // from the centre, inside the left end of the 500 wide label.
        Place(coin, {0.5f, 0.55f}, {90, 90}, {-200, 0});
        AddImage(coin, "UI/Coin")->raycastTarget = false;
    }
    Label("Title", c, texts.title, 60, {0.5f, 0.88f}, {900, 100});
    // Tests the first character, so an empty string creates no "Message" child and lookups by that
    // name must accept null.
    if (*texts.message) Label("Message", c, texts.message, 36, {0.5f, 0.74f}, {900, 70});

    // The corner X: the main button where the kind has no captioned one; else a plain close
    // (a declined offer closes without a reward).
    const bool xIsMain = *texts.mainCaption == '\0';
    // The two lambdas have different types, so one is wrapped in std::function to give the
    // conditional a common type. Four kinds have a main caption (egg skipping, bonus coins, coins
    // for a video and the extra heart); for these the X only closes.
    engine::Button* x =
        Button("Close", c, "UI/CloseButton", "X", {1, 1}, {100, 100}, xIsMain ? std::function<void()>(press) : close);
    // Measured from the card's top right corner: the 100 unit button is centred 60 in and 60 down,
    // so it stays 10 units inside both edges.
    Rt(x->gameObject())->SetAnchoredPosition({-60, -60});
    if (!xIsMain) {
        engine::Button* main =
            Button("MainButton", c, "UI/PopupButton", texts.mainCaption, {0.5f, 0.15f}, {380, 130}, press);
        // Collecting a gift needs no video, so its button stays out of the ad fields. The other
        // three captioned kinds offer a video, and their button is registered as an ad object.
        if (kind != Popups::BonusCoins) {
            popup->btnWatchAd = main;
            popup->adsObjects.push_back(main->gameObject());
        }
    }

    switch (kind) {
        case Popups::AdSkipEggHatching: {
            auto* speedUp = card->AddComponent<SpeedUpTimer>();
            // Builds one timer row at height `y` and returns its component with the label and bar
            // already set. It captures locals by reference, which is fine because it is called
            // only within this case.
            auto line = [&](const char* name, float y, const char* caption) {
                GameObject* go = CreateUi(name, c);
                Place(go, {0.5f, y}, {700, 70});
                auto* canvas = go->AddComponent<TimerCanvas>();
                Label("Caption", go->transform(), caption, 30, {0.15f, 0.5f}, {200, 70});
                canvas->timeLeft = Label("TimeLeft", go->transform(), "--:--", 36, {0.85f, 0.5f}, {200, 70});
                GameObject* bar = CreateUi("ProgressBar", go->transform());
                Place(bar, {0.5f, 0.5f}, {260, 30});
                auto* image = AddImage(bar, "UI/ProgressBar");
                // The bar shows progress by how much of the picture is filled from side to side,
                // so its rectangle keeps its size.
                image->type = engine::Image::Type::Filled;
                image->fillMethod = engine::Image::FillMethod::Horizontal;
                image->raycastTarget = false;
                canvas->progressBar = image;
                return canvas;
            };
            // On the 600 high card the rows are centred at 270 and 198, so these 70 high rows have
            // a gap of 2 units; a taller row would overlap the other.
            speedUp->timer = line("TimeNow", 0.45f, "Now");
            speedUp->timerSpeedUp = line("TimeAfter", 0.33f, "After");
            popup->speedUp = speedUp;
            break;
        }
        case Popups::Win:
        case Popups::Lose: {
            // Losing fills the meshPro pair of coin fields and winning the plain pair.
            ResultLabels(popup, c, kind == Popups::Lose);
            engine::Button* twice = Button("DoubleCoinsButton", c, "UI/DoubleCoinsButton", "Double coins",
                                           {0.5f, 0.28f}, {380, 100}, {});
            popup->btnDoubleCoins = twice;
            // Doubling is registered as an ad object, unlike the restart and home buttons, so the
            // ad buttons can be handled as a group.
            popup->adsObjects.push_back(twice->gameObject());
            popup->btnRestart = Button("RestartButton", c, "UI/RestartButton", "Again", {0.25f, 0.1f}, {260, 100}, {});
            popup->btnHome = Button("HomeButton", c, "UI/HomeButton", "Home", {0.75f, 0.1f}, {260, 100}, {});
            if (kind == Popups::Win) {
                GameObject* trophyObject = CreateUi("Trophy", c);
                Place(trophyObject, {0.12f, 0.85f}, {140, 140});
                // The component sits on the card and only refers to the image on the separate
                // trophy object.
                auto* trophy = card->AddComponent<TrophyForPopUp>();
                trophy->trophy = AddImage(trophyObject, "UI/Trophy");
            }
            break;
        }
        case Popups::WatchAdToContinue: {
            engine::Button* watch =
                Button("WatchAdButton", c, "UI/PopupButton", "Watch", {0.5f, 0.2f}, {380, 130}, {});
            // This kind has no main caption, so the shared code above has not set the watch
            // button; without this assignment BuildContinueOffer would find none to rewire.
            popup->btnWatchAd = watch;
            popup->adsObjects.push_back(watch->gameObject());
            auto* entry = card->AddComponent<ContinueForAdPopupAnimations>();
            GameObject* picture = CreateUi("Heart", c);
            Place(picture, {0.5f, 0.5f}, {160, 160});
            AddImage(picture, "UI/ContinueHeart")->raycastTarget = false;
            // The braces fill the entry by position, so the values must stay in the order its type
            // expects.
            entry->popupStartGraphics.push_back({picture, {0, 0}, {2, 2}, {0, 20}, {1, 1}});
            picture->AddComponent<UIPulsate>();
            entry->scaleInElements.push_back(watch->gameObject());
            break;
        }
        case Popups::WatchAdToContinueOrTakeCoins:
        case Popups::DoubleCoinsScreen: {
            GameObject* row = CreateUi("CoinsRow", c);
            Place(row, {0.5f, 0.5f}, {800, 90});
            popup->coinsCollected = Label("CoinsCollected", row->transform(), "0", 52, {0.3f, 0.5f}, {260, 90});
            popup->doubleCoins = Label("DoubleCoins", row->transform(), "0", 52, {0.75f, 0.5f}, {260, 90});
            if (kind == Popups::WatchAdToContinueOrTakeCoins) {
                // The three button places are centred at 180, 450 and 720 on the 900 wide card,
                // which leaves 20 units between buttons 250 wide. The coin doubling screen has no
                // continue button, so its left place stays empty.
                engine::Button* watch =
                    Button("WatchAdButton", c, "UI/PopupButton", "Continue", {0.2f, 0.15f}, {250, 110}, {});
                popup->btnWatchAd = watch;
                popup->adsObjects.push_back(watch->gameObject());
            }
            popup->btnCollectCoins =
                Button("CollectButton", c, "UI/CollectButton", "Collect", {0.5f, 0.15f}, {250, 110}, {});
            engine::Button* twice =
                Button("DoubleCoinsButton", c, "UI/DoubleCoinsButton", "Double", {0.8f, 0.15f}, {250, 110}, {});
            popup->btnDoubleCoins = twice;
            popup->adsObjects.push_back(twice->gameObject());
            break;
        }
        // No restart or home button is made here; the corner X is the main button and leads to
        // ButtonPress.
        case Popups::DancingWin:
            ResultLabels(popup, c, false);
            break;
        case Popups::ZozaruzivariridComplete:
            ResultLabels(popup, c, false);
            popup->btnHome = Button("HomeButton", c, "UI/HomeButton", "Home", {0.5f, 0.12f}, {300, 110}, {});
            break;
        // The remaining kinds need nothing beyond the common parts built above.
        default:
            break;
    }
}

}  // namespace

// The template stores just the kind, captured by value because the function runs after this call
// has returned. The number in the prefab's name is the enum value, so reordering the enum changes
// the names.
engine::Prefab PopupTemplate(Popups kind) {
    engine::Prefab prefab{"Popup" + std::to_string(static_cast<int>(kind)),
                          [kind](GameObject& root) { FillPopup(kind, root); }};
    // Gives the root a RectTransform from the start, which the unchecked cast in FillPopup relies
    // on.
    prefab.createRoot = &GameObject::CreateWith<RectTransform>;
    return prefab;
}

// Returns the root object, not the controller; callers get that with GetComponent.
engine::GameObject* BuildPopup(Popups kind, engine::Transform* parent) {
    return engine::Instantiate(PopupTemplate(kind), parent, false);
}

}  // namespace game

namespace game {

// Builds the continue popup, replaces the actions of its watch and close buttons with calls into
// `game`, and returns it hidden, so the caller must activate its object to show it. The listeners
// hold a handle to the game and do nothing when it no longer resolves. With `free` set, the texts
// and the ad registration change, but the button still calls ShowAd, so that method has to cover
// the case without ads.
PopupController* BuildContinueOffer(engine::Transform* parent, BaseMinigameController* game, bool free) {
    GameObject* root = BuildPopup(Popups::WatchAdToContinue, parent);
    auto* popup = root->GetComponent<PopupController>();
    engine::Handle<BaseMinigameController> h(game);
    Transform* card = root->transform()->Find("Card");
    // The watch button continues; the corner X declines, which brings the lost popup (a plain
    // destroy would leave the game on its dim with nothing to press).
    if (engine::Button* watch = popup->btnWatchAd.Get()) {
        // Clearing first guarantees that the listener added next is the only one.
        watch->onClick.RemoveAllListeners();
        watch->onClick.AddListener([h] {
            if (BaseMinigameController* c = h.Get()) c->ShowAd();
        });
        if (free) {
            // Ads are off: the same button continues at once, so it is no ad object.
            popup->adsObjects.clear();
            // Outside the ad list the button is no longer switched with the ad objects, so it is
            // made visible explicitly.
            watch->gameObject()->SetActive(true);
            // The caption is a child object of the button, hence the search through the children.
            if (auto* caption = watch->gameObject()->GetComponentInChildren<engine::Text>()) caption->text = "Continue";
        }
    }
    if (Transform* x = card ? card->Find("Close") : nullptr)
        if (auto* decline = x->gameObject()->GetComponent<engine::Button>()) {
            // FillPopup gave the X the main action, because this kind has no main caption. Without
            // the clearing, one press would run both ButtonPress and the decline.
            decline->onClick.RemoveAllListeners();
            decline->onClick.AddListener([h] {
                if (BaseMinigameController* c = h.Get()) c->UserHideWatchAdPopUp();
            });
        }
    if (free)
        if (Transform* message = card ? card->Find("Message") : nullptr)
            if (auto* text = message->gameObject()->GetComponent<engine::Text>()) text->text = "Go on playing for free";
    // Hidden last, after all lookups and text changes are done.
    root->SetActive(false);
    return popup;
}

}  // namespace game

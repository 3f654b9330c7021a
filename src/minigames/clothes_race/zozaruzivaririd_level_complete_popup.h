#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace game {

class UIPulsate;

// The popup between two levels: the level just cleared, then its coin, hint and time bonuses
// popping in and counted into the totals, then the home and continue buttons.
class ZozaruzivariridLevelCompletePopup : public engine::Component {
public:
    // A full clock fills this much of the popup's bar.
    static constexpr float kBarScale = 0.71f;

    engine::Handle<engine::Text> hintCountPopupText;
    engine::Handle<engine::Text> coinsCountText;
    engine::Handle<engine::Text> levelCompletePopupTitle;
    engine::Handle<engine::Slider> timeSlider;
    engine::Handle<UIPulsate> btnHome;
    engine::Handle<UIPulsate> btnContinue;
    std::vector<engine::Handle<engine::GameObject>> bonusTexts;
    engine::AnimationCurve animationCurve;
    engine::Handle<engine::Text> hintBonus;
    engine::Handle<engine::Text> coinBonus;
    engine::Handle<engine::Text> timeBonus;
    float playTime = 60;
    bool showButtonsOnStart = false;

    void ShowPoup(int level, float playTime, int hintCount);
    void ShowBonusTexts();
    void FillTimer();
    void ShowUIButtons();
    engine::Routine IncreaseHintCount();
    engine::Routine IncreaseCoinsCount();
    virtual void PlayTextStampAnimation();

    // A hidden popup stops counting, so a long count never bleeds into the next level's text.
    void OnDisable() override;

private:
    void StopCounting();
    void SetButtons(bool visible);
};

}  // namespace game

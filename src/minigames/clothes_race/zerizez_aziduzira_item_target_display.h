#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "minigames/clothes_race/zerizez_aziduzira_item.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// The card at the top of the screen: the garment to find, a check mark on each find, the bar of
// targets found, and a reminder pulse of the hint button after a while without a new target.
class ZerizezAziduziraItemTargetDisplay : public engine::Component {
public:
    engine::Handle<engine::Image> targetImage;
    engine::Handle<engine::GameObject> checkmark;
    engine::Handle<engine::Image> countBar;
    float targetTime = 0;
    engine::Handle<engine::GameObject> hintButton;
    engine::Ease tweenType = engine::Ease::InOutSine;
    float searchingTimer = 0;
    bool isHintButtonPulsating = false;

    void UpdateTargetItemDisplay(const ItemRecord& itemSO);
    void ShowCorrect();
    void RemoveLastItem();
    void DisableDisplay();
    void EnableDispay(std::function<void()> onComplete);
    void Pause(bool pause);
    // found / all; an empty level shows an empty bar.
    void UpdateFoundCount(int foundCount, int allCount);
    void ShowHintSelection();
    void DisableHintSelection();

    void Update() override;  // the hint reminder

private:
    void StartPulse();
    void SetPictureAlpha(float alpha);
};

}  // namespace game

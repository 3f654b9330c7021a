#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace game {

enum class NotificationType { NewShopItem = 0, NewGame = 1 };
enum class NotificationState { Disabled = 0, CanBeEnabled = 1, Enabled = 2 };

// The badge on the shop and games buttons: shown by a badge check, it grows in, pulses, and shrinks
// away after enabledTime (its picture stays in the placeholder, at scale 0); then it rests for disabledTime before a check may show it again. Dismissed
// for good, it remembers its sprite in the save ("notif_" + sprite name = 1).
//
// The pulse (a swell of the badge's scale) stands in for the scale-pulse helper of the visual
// components until those exist. Hooks: Awake starts it hidden (scale 0, CanBeEnabled); Update runs
// the states. Main thread only.
class NewItemNotification : public engine::Component {
public:
    static constexpr int CONST_MAX_SIZE = 130;

    engine::Handle<engine::GameObject> objGroup;
    // Shows the badge's sprite (on this object when unset).
    engine::Handle<engine::Image> placeholder;
    float smoothTime = 0.2f;
    float endScale = 1;
    float scale = 0;
    float velocity = 0;
    NotificationType notificationType = NotificationType::NewShopItem;
    NotificationState state = NotificationState::CanBeEnabled;
    std::shared_ptr<engine::Sprite> sprite;
    float enabledTime = 10;
    float enabledTimer = 0;
    float disabledTime = 60;
    float disabledTimer = 0;
    // The pulse: how much the badge swells, and how long one swell and back takes.
    float pulseAmount = 0.15f;
    float pulseSeconds = 0.6f;

    void Show(NotificationType type, std::shared_ptr<engine::Sprite> badgeSprite);
    void Hide();
    void HidePermanent();
    // The sprite in the placeholder, fitted into a 130 x 130 box.
    void SetImage();
    void ResetScale();
    bool pulsing() const { return pulsing_; }

    void Awake() override;
    void Update() override;

private:
    void StartPulse();
    void StopPulse();
    void ApplyScale();
    bool pulsing_ = false;
};

}  // namespace game

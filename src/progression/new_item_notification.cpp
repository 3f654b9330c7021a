/*
 * Drives a badge through three states: Enabled smooths its scale up to endScale and then hands it
 * to a looping tween, Disabled smooths it back to 0 while the rest is counted, and CanBeEnabled
 * waits for Show. Smoothing and tween both write the transform's scale, so pulsing_ decides which
 * of them is in charge. The member scale holds the smoothed value throughout, and StopPulse puts
 * it back on the transform.
 */
#include "progression/new_item_notification.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/saved_data.h"
#include "progression/ball_shop_controller.h"
#include "progression/games_manager.h"
#include "world/world.h"

namespace game {

void NewItemNotification::Awake() {
    if (!placeholder) placeholder = GetComponent<engine::Image>();
    state = NotificationState::CanBeEnabled;
    scale = 0;
    ApplyScale();
}

void NewItemNotification::ApplyScale() { transform()->SetLocalScale({scale, scale, scale}); }

void NewItemNotification::ResetScale() {
    scale = 0;
    velocity = 0;
    ApplyScale();
}

// With no new sprite the old picture and size stay as they are.
void NewItemNotification::SetImage() {
    engine::Image* image = placeholder.Get();
    if (!image) return;
    if (!sprite) return;
    image->sprite = sprite;
    if (sprite->width <= 0 || sprite->height <= 0) {
        engine::Log::Warning("NewItemNotification: the badge sprite '" + sprite->name + "' has no size");
        return;
    }
    // The smaller ratio makes both sides fit. A 260 x 100 sprite gives min(1.3, 0.5) = 0.5 and so
    // 130 x 50; a 65 x 26 one is enlarged by 2 to 130 x 52.
    const float f = std::fmin(static_cast<float>(CONST_MAX_SIZE) / static_cast<float>(sprite->height),
                              static_cast<float>(CONST_MAX_SIZE) / static_cast<float>(sprite->width));
    if (auto* rt = dynamic_cast<engine::RectTransform*>(image->transform()))
        rt->SetSizeDelta({std::trunc(f * static_cast<float>(sprite->width)),
                          std::trunc(f * static_cast<float>(sprite->height))});
}

void NewItemNotification::Show(NotificationType type, std::shared_ptr<engine::Sprite> badgeSprite) {
    notificationType = type;
    sprite = std::move(badgeSprite);
    SetImage();
    // The tween has to go before the badge grows in again: while pulsing_ is set, Update does not
    // smooth the scale.
    StopPulse();
    ResetScale();
    enabledTimer = 0;
    state = NotificationState::Enabled;
}

void NewItemNotification::Hide() {
    sprite.reset();
    StopPulse();
    state = NotificationState::Disabled;
}

// The key comes from the placeholder's picture, not from sprite, because Hide empties sprite and
// leaves the picture in place.
void NewItemNotification::HidePermanent() {
    if (engine::Image* image = placeholder.Get(); image && image->sprite)
        Kelvanto::SavedData::SetInt("notif_" + image->sprite->name, 1);
    Hide();
    disabledTimer = 0;
}

void NewItemNotification::StartPulse() {
    if (pulsing_) return;
    pulsing_ = true;
    // With the defaults it swells from 1 to 1.15 in 0.3 s and returns in another 0.3 s, until
    // killed.
    engine::Tweens::Scale(transform(), endScale * (1 + pulseAmount), pulseSeconds / 2)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutSine);
}

void NewItemNotification::StopPulse() {
    if (!pulsing_) return;
    pulsing_ = false;
    engine::Tweens::Kill(transform());
    ApplyScale();
}

void NewItemNotification::Update() {
    const float dt = engine::Time::deltaTime();
    switch (state) {
        case NotificationState::Enabled:
            // Counted from Show, so enabledTime includes the growing in.
            enabledTimer += dt;
            if (enabledTimer >= enabledTime) {
                disabledTimer = 0;
                Hide();
                return;
            }
            if (!pulsing_) {
                scale = engine::Mathf::SmoothDamp(scale, endScale, velocity, smoothTime, dt);
                ApplyScale();
                // Smoothing only approaches endScale, so being within 0.01 counts as arrived.
                if (std::fabs(scale - endScale) < 0.01f) StartPulse();
            }
            return;
        case NotificationState::Disabled: {
            scale = engine::Mathf::SmoothDamp(scale, 0, velocity, smoothTime, dt);
            ApplyScale();
            disabledTimer += dt;
            if (disabledTimer >= disabledTime) {
                // Set before the checks below, since the games check requires its badge to be in
                // CanBeEnabled.
                state = NotificationState::CanBeEnabled;
                if (notificationType == NotificationType::NewShopItem) BallShopController::CanPurchaseNewVobbleBall();
                if (World* world = World::instance.Get())
                    if (GamesManager* games = world->gamesManager.Get())
                        if (NewItemNotification* badge = games->gamesNotification.Get();
                            badge && badge->state == NotificationState::CanBeEnabled)
                            games->TryShowNotification();
                disabledTimer = 0;
            }
            return;
        }
        case NotificationState::CanBeEnabled:
            return;
    }
}

}  // namespace game

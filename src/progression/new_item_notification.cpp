#include "progression/new_item_notification.h"

#include "engine/core/game_object.h"

namespace game {

void NewItemNotification::Show(NotificationType type) {
    notificationType = type;
    state = NotificationState::Enabled;
    gameObject()->SetActive(true);
}

void NewItemNotification::Hide() {
    state = NotificationState::Disabled;
    gameObject()->SetActive(false);
}

void NewItemNotification::HidePermanent() { Hide(); }

}  // namespace game

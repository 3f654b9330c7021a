#pragma once

#include "engine/core/component.h"

namespace game {

enum class NotificationType { NewShopItem = 0, NewGame = 1 };
enum class NotificationState { Disabled = 0, CanBeEnabled = 1, Enabled = 2 };

// Stand-in of the badge on the shop and games buttons until the shop is built: it keeps its state
// and shows its object only while Enabled. Main thread only.
class NewItemNotification : public engine::Component {
public:
    NotificationType notificationType = NotificationType::NewShopItem;
    NotificationState state = NotificationState::CanBeEnabled;

    void Show(NotificationType type);
    void Hide();
    // Dismissed for good (the real badge remembers it in the save store).
    void HidePermanent();
};

}  // namespace game

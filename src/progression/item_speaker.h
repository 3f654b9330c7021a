#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/ui/ui_event.h"
#include "progression/item_behaviour.h"

namespace game {

class UIAnimatedButton;

// The room's speaker button: a finger on it presses the button (its press animation runs while the
// finger stays down), runs onClick once and plays the click. A second finger while one holds it
// presses nothing. Update lets the button up once the finger has lifted. Main thread only.
class ItemSpeaker : public ItemBehaviour {
public:
    engine::UiEvent<> onClick;
    engine::Handle<UIAnimatedButton> btn;
    std::shared_ptr<KelvTouch> kelvTouch;

    void OnTouch(std::shared_ptr<KelvTouch> newTouch) override;
    void Update() override;
};

}  // namespace game

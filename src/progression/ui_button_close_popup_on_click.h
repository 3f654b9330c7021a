#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class PopupBase;

// The close button of a PopupBase panel (Close is bound to the button in the scene).
class UIButtonClosePopupOnClick : public engine::Component {
public:
    engine::Handle<PopupBase> popup;

    void Close();
};

}  // namespace game

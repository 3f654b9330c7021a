#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// Stand-in of the colouring book's palettes until the colouring book is built: only the light
// switch the book's disco ball calls. `lightOn` is true in daylight; ChangeLight flips it and
// DisableBlackLight goes back to daylight. Awake claims `instance`.
class PaletteController : public engine::Component {
public:
    // Process state (reset with it); empty outside the colouring book.
    static engine::Handle<PaletteController> instance;

    bool lightOn = true;
    int changeLightCount = 0;  // how often ChangeLight ran (read by tests)

    void ChangeLight();
    void DisableBlackLight() { lightOn = true; }

    void Awake() override { instance = this; }
    void OnDestroy() override;
};

}  // namespace game

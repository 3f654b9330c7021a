#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class Hint;

enum class HintManState { None = 0, Show = 1 };

// Lets one hint play at a time: a hint that plays holds the manager in `Show` for showTime seconds,
// and only hints whose object (the hint's parent) the camera shows may play. The lists hold hints by
// handle: a hint leaves its list when it is destroyed, and one that is gone reads as empty and is
// skipped. Awake claims `instance`; Update ends a `Show`. Main thread only.
class HintManager : public engine::Component {
public:
    static engine::Handle<HintManager> instance;

    std::vector<engine::Handle<Hint>> eggHints;
    std::vector<engine::Handle<Hint>> giftHints;
    HintManState state = HintManState::None;
    float showTime = 4;
    float showTimer = 0;

    // Type 0 joins eggHints, type 1 giftHints (once each); other types are ignored.
    static void ManageHint(Hint* hint);
    static void RemoveHint(Hint* hint);
    static bool CanShowHint(Hint* hint);
    static void ResetEggHintTimers();
    static void ResetGiftHintTimers();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game

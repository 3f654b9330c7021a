#include "world/dancing_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"

namespace game {

engine::Handle<DancingManager> DancingManager::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { DancingManager::instance.Reset(); }), true);
}  // namespace

void DancingManager::Awake() {
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
}

void DancingManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

}  // namespace game

#include "progression/item_spy_glass.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"

namespace game {

engine::Handle<ItemSpyGlass> ItemSpyGlass::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { ItemSpyGlass::instance.Reset(); }), true);
}  // namespace

void ItemSpyGlass::Awake() { instance = this; }

void ItemSpyGlass::ToggleUI() {
    for (engine::GameObject* go : {sprite1.Get(), sprite2.Get()})
        if (go) go->SetActive(!go->activeSelf());
}

}  // namespace game

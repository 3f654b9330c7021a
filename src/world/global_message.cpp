/*
 * Shows and hides one shared toast by switching its game object on and off; the static calls reach
 * it through Instance and do nothing while that is empty.
 */
#include "world/global_message.h"

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace game {

engine::Handle<GlobalMessage> GlobalMessage::Instance;

namespace {
// Clears the static handle on a process reset, so no toast from before it stays reachable.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { GlobalMessage::Instance.Reset(); }), true);
}  // namespace

void GlobalMessage::Awake() {
    // A copy that loses the claim must not go on to the setup below.
    if (!engine::ClaimPersistentInstance(Instance, this)) return;
    gameObject()->SetActive(false);
}

void GlobalMessage::Show(const std::string&) {
    GlobalMessage* toast = Instance.Get();
    if (!toast) return;
    toast->gameObject()->SetActive(true);
    toast->visibleTimer = 0;
}

void GlobalMessage::Hide() {
    if (GlobalMessage* toast = Instance.Get()) toast->HideSelf();
}

bool GlobalMessage::IsActive() {
    GlobalMessage* toast = Instance.Get();
    return toast && toast->gameObject()->activeSelf();
}

void GlobalMessage::HideOnClick() { HideSelf(); }

void GlobalMessage::HideSelf() {
    gameObject()->SetActive(false);
    visibleTimer = 0;
}

void GlobalMessage::Update() {
    visibleTimer += engine::Time::deltaTime();
    // With 2.5 s and frames of 0.5 s, the fifth update hides the toast.
    if (visibleTimer >= visibleTime) HideSelf();
}

}  // namespace game

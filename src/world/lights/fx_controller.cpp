/*
 * Hands out effect objects from pools, growing a pool by a copy when no member is idle. Both spawn
 * methods ask FirstFree, which also purges dead handles, so their later emptiness checks and
 * front() see only live objects. Named effects search the groups in order; the wrong-answer effect
 * has one pool of its own.
 */
#include "world/lights/fx_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "world/visual/destroy_self.h"

namespace game {

engine::Handle<FXController> FXController::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { FXController::instance.Reset(); }), true);
}  // namespace

void FXController::Awake() {
    instance = this;
    // Copies made later get this time through SetDuration, so they last as long as the first
    // object; without a DestroySelf there, the default 0.5 stays.
    if (!wrongFxList.empty())
        if (engine::GameObject* first = wrongFxList.front().Get())
            if (const DestroySelf* self = first->GetComponent<DestroySelf>()) wrongDestroySelftTimer = self->timer;
}

void FXController::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

engine::GameObject* FXController::FirstFree(std::vector<engine::Handle<engine::GameObject>>& list) {
    // Purging must precede the loop, which dereferences every handle unchecked.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h; }), list.end());
    for (const auto& handle : list)
        if (!handle->activeSelf()) return handle.Get();
    return nullptr;
}

void FXController::SpawnFX(engine::Vector3 position, const std::string& fxName) {
    for (FXItemsList& group : fxItemsList) {
        if (group.fxName != fxName) continue;
        if (engine::GameObject* free = FirstFree(group.fxList)) {
            free->SetActive(true);
            free->transform()->SetPosition(position);
            // Reuse ends the search, while growth does not: if the first of two groups with this
            // name is busy and the second has a free object, the first gains a copy and the
            // second's object is shown as well.
            return;
        }
        if (group.fxList.empty() || !group.fxPrefab) continue;  // nothing to copy
        const engine::Quaternion rotation = group.fxList.front()->transform()->rotation();
        engine::GameObject* copy = engine::Instantiate(group.fxPrefab, position, rotation, transform());
        if (!copy) continue;
        copy->SetActive(true);
        group.fxList.emplace_back(copy);
    }
}

void FXController::SpawnWrongFX(engine::Vector3 position) {
    engine::GameObject* fx = FirstFree(wrongFxList);
    if (!fx) {
        if (wrongFxList.empty() || !wrongFxPrefab) return;  // nothing to copy
        fx = engine::Instantiate(wrongFxPrefab, position, transform()->rotation(), transform());
        if (!fx) return;
        if (DestroySelf* self = fx->GetComponent<DestroySelf>()) self->SetDuration(wrongDestroySelftTimer);
        wrongFxList.emplace_back(fx);
    }
    // Reused and new objects meet here, so a copy is activated and placed the same way as a pooled
    // one.
    fx->SetActive(true);
    fx->transform()->SetPosition(position);
}

}  // namespace game

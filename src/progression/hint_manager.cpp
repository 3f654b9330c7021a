/*
 * Arbitrates between hints through one shared state. Hints join a list by type, ask CanShowHint
 * when their interval is over, and a yes moves the manager to Show until Update has counted
 * showTime. The static methods go through the instance handle and do nothing, or answer no, while
 * there is no manager.
 */
#include "progression/hint_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "progression/hint.h"
#include "world/world.h"

namespace game {

engine::Handle<HintManager> HintManager::instance;

namespace {
// The comma expression registers the reset during static initialisation and gives the constant its
// value, so a process reset also empties the handle.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { HintManager::instance.Reset(); }), true);

std::vector<engine::Handle<Hint>>* ListOf(HintManager* manager, const Hint* hint) {
    if (!manager || !hint) return nullptr;
    switch (hint->type) {
        case HintType::HintTapEgg:
            return &manager->eggHints;
        case HintType::HintTapGift:
            return &manager->giftHints;
        default:
            return nullptr;
    }
}

void ResetTimers(std::vector<engine::Handle<Hint>>& hints) {
    for (const auto& handle : hints)
        if (Hint* h = handle.Get()) h->ResetRepeatTimer();
}
}  // namespace

void HintManager::Awake() {
    instance = this;
    eggHints.clear();
    giftHints.clear();
    state = HintManState::None;
}

void HintManager::OnDestroy() {
    // A newer manager may have claimed the handle already; its claim must survive the old one's
    // destruction.
    if (instance.Get() == this) instance.Reset();
}

void HintManager::Update() {
    if (state != HintManState::Show) return;
    showTimer += engine::Time::deltaTime();
    if (showTimer >= showTime) {
        showTimer = 0;
        state = HintManState::None;
    }
}

void HintManager::ManageHint(Hint* hint) {
    auto* list = ListOf(instance.Get(), hint);
    if (!list) return;
    if (std::none_of(list->begin(), list->end(), [hint](const auto& h) { return h.Get() == hint; }))
        list->emplace_back(hint);
}

void HintManager::RemoveHint(Hint* hint) {
    HintManager* manager = instance.Get();
    if (!manager || !hint) return;
    // From both lists (a hint's type may change after it joined), and every handle that is gone.
    for (auto* list : {&manager->eggHints, &manager->giftHints})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [hint](const auto& h) { return !h || h.Get() == hint; }),
                    list->end());
}

// More than a question: a yes also takes the slot and starts showTimer from 0, so a caller should
// ask only when ready to play at once. A hint without a parent is tested for visibility by its own
// object.
bool HintManager::CanShowHint(Hint* hint) {
    HintManager* manager = instance.Get();
    if (!manager || !hint || manager->state == HintManState::Show) return false;
    engine::Transform* parent = hint->transform()->parent();
    if (!World::ObjectIsInCameraView(parent ? parent->gameObject() : hint->gameObject())) return false;
    manager->state = HintManState::Show;
    manager->showTimer = 0;
    return true;
}

void HintManager::ResetEggHintTimers() {
    if (HintManager* manager = instance.Get()) ResetTimers(manager->eggHints);
}

void HintManager::ResetGiftHintTimers() {
    if (HintManager* manager = instance.Get()) ResetTimers(manager->giftHints);
}

}  // namespace game

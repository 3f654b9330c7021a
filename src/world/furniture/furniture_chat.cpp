/*
 * Small helpers for seated dolls: choosing and showing chat emojis, finding names for log lines,
 * and setting tags, parents and sorting orders. Nothing is stored here, so a caller keeps the list
 * from ChooseDialogEmojis and its own flag between calls to AlternateChatEmoji. A missing doll,
 * bubble or object is tolerated by each helper that takes one.
 */
#include "world/furniture/furniture_chat.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/sorting_group.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/doll_behaviour.h"
#include "world/doll_types.h"

namespace game::furniture {

std::vector<SpritePtr> ChooseDialogEmojis(DollBehaviour* doll, const char* piece) {
    const MindBubble* bubble = doll ? doll->mindBubble.Get() : nullptr;
    if (!bubble) return {};
    if (bubble->dialogs.empty()) {
        engine::Log::Error(std::string(piece) + ": " + doll->gameObject()->name +
                           "'s bubble has no dialog themes; no chat emojis");
        return {};
    }
    // The upper bound is excluded: three themes give an index from 0 to 2. The empty list was
    // turned away above, so there is a theme to pick.
    const int theme = engine::Random::Range(0, static_cast<int>(bubble->dialogs.size()));
    return bubble->dialogs[static_cast<size_t>(theme)].communicateEmojis;
}

void ShowChatEmoji(DollBehaviour* doll, std::vector<SpritePtr>& emojis) {
    if (MindBubble* bubble = doll ? doll->mindBubble.Get() : nullptr)
        bubble->ShowEmojiFromTheme(emojis, kChatEmojiTime);
}

void AlternateChatEmoji(DollBehaviour* doll, std::vector<SpritePtr>& emojis, bool& showEmoji) {
    // Starting from false, the first call only sets the flag, the second shows an emoji, the third
    // sets the flag again. It is cleared even when the doll has no bubble.
    if (showEmoji) {
        ShowChatEmoji(doll, emojis);
        showEmoji = false;
    } else {
        showEmoji = true;
    }
}

std::string DollName(const DollBehaviour* doll) {
    if (!doll) return "no doll";
    if (doll->animalData) return DollTypesName(doll->animalData->type);
    return doll->gameObject()->name;
}

engine::AnimationState* OwnState(engine::SkeletonAnimation* skeleton) {
    if (!skeleton) return nullptr;
    skeleton->Initialize();
    return skeleton->state();
}

void SetTag(engine::GameObject* go, const char* tag) {
    if (go) go->tag = tag;
}

void SetTag(engine::Component* c, const char* tag) {
    if (c) c->gameObject()->tag = tag;
}

void SetDollParent(DollBehaviour* doll, engine::Transform* parent) {
    if (doll) doll->transform()->SetParent(parent);
}

void SetDollSortingOrder(DollBehaviour* doll, int order) {
    if (engine::SortingGroup* group = doll ? doll->sortingGroup.Get() : nullptr) group->sortingOrder = order;
}

}  // namespace game::furniture

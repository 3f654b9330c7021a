#pragma once

#include <optional>
#include <vector>

#include "engine/physics/collider2d.h"
#include "world/furniture/two_seat_furniture.h"
#include "world/mind_bubble.h"

namespace game {

enum class PoolState { DEFAULT = 0, SPLASH, SPLASHED, TALK, LISTEN, REMOVED };

// A seat of the pool. A doll alone floats for a few loops and leaves; with a doll on the other
// seat, the seat whose doll settled first splashes the other at its next "loopEvent2", then the
// two take turns talking, each turn showing two emojis (0.35 s and 2.5 s after it starts), until
// their turns run out or the partner leaves. The doll's bubble is drawn smaller while it floats.
class FurniturePool : public TwoSeatFurniture {
public:
    static constexpr const char* START_EVENT2 = "startEvent2";
    static constexpr const char* START_EVENT3 = "startEvent3";
    static constexpr const char* EVENT_LOOP_TALKING = "loopEvent2";
    static constexpr float kBubbleScale = 1.5f;
    static constexpr float kFirstEmojiDelay = 0.35f;
    static constexpr float kSecondEmojiDelay = 2.5f;

    // The seat that leads a splash (process state, reset with it).
    static engine::Handle<FurniturePool> mainPoolInstance;

    engine::Handle<FurniturePool> otherSide;
    PoolState poolState = PoolState::DEFAULT;
    int loopCounter = 0;
    engine::TrackEntryPtr trackEntry;
    engine::Handle<engine::BoxCollider2D> boxCollider2D;  // off while the seat is used
    std::vector<SpritePtr> dialogEmojis;

    TwoSeatFurniture* OtherSeat() const override { return otherSide.Get(); }

    void BeginEquip(engine::GameObject* obj) override;
    void EndEquip() override;
    void EquipedUpdate() override {}
    void BeginToyAnimation() override;
    void HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) override;
    void DefaultAction(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void SplashAction(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void SplashedAction(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void TalkAction(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void ListenEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    void ShowEmoji(DollBehaviour* doll);
    void OnAnimationComplete(engine::TrackEntry& entry) override;

protected:
    void LostDoll() override;

private:
    // The partner's entry moves to one of this seat's collected events.
    void MoveTo(const char* eventName, engine::TrackEntry* entry) {
        PlayAnimationFromEventPosition(eventName, entry);
    }
    void FinishAt(engine::TrackEntry& entry);
    void RestoreBubble(DollBehaviour* doll);
    // The doll's bubble size before it sat down (the scene's value), put back when it leaves.
    std::optional<float> bubbleMaxScale_;
    SkeletonListener completion_;
};

}  // namespace game

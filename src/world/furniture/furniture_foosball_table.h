#pragma once

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/sprite_renderer.h"
#include "world/furniture/two_seat_furniture.h"

namespace game {

// A seat of the foosball table. A lone player waits up to 8 s for a partner and then gets up; a
// pair plays a game of 5 to 9 whole seconds that ends with one winner, one loser and a goal, and
// both get up. While a game is on, the dolls' own drawing replaces the table sprite. After a game
// the left player walks to the table's customDestination.
class FurnitureFoosballTable : public TwoSeatFurniture {
public:
    static constexpr const char* ANIM_START_1 = "objectFoosballTableStart01";
    static constexpr const char* ANIM_START_2 = "objectFoosballTableStart02";
    static constexpr const char* ANIM_IDLE_1 = "objectFoosballTableIdle01";
    static constexpr const char* ANIM_IDLE_2 = "objectFoosballTableIdle02";
    static constexpr const char* ANIM_PLAYING_1 = "objectFoosballTablePlaying01";
    static constexpr const char* ANIM_PLAYING_2 = "objectFoosballTablePlaying02";
    static constexpr const char* ANIM_WIN_1 = "objectFoosballTableWin01";
    static constexpr const char* ANIM_WIN_2 = "objectFoosballTableWin02";
    static constexpr const char* ANIM_LOSE_1 = "objectFoosballTableLose01";
    static constexpr const char* ANIM_LOSE_2 = "objectFoosballTableLose02";
    static constexpr const char* ANIM_GET_UP_1 = "idle01";
    static constexpr const char* ANIM_GET_UP_2 = "idle02";
    static constexpr float kWaitForPartner = 8;
    static constexpr int kMinGameSeconds = 5;
    static constexpr int kMaxGameSeconds = 9;
    static constexpr float kFadeTime = 0.3f;
    // What a new component carries: outside every room, so the scene must set it.
    static constexpr engine::Vector2 kDefaultDestination{-98.87f, -1.1f};

    engine::Handle<FurnitureFoosballTable> otherSide;
    engine::Handle<engine::SpriteRenderer> foosballTableRend;  // the table without players
    engine::Vector2 customDestination = kDefaultDestination;   // (x, depth) the left player walks to
    engine::Handle<engine::SphereCollider> customCollider;     // on while a doll uses the seat

    TwoSeatFurniture* OtherSeat() const override { return otherSide.Get(); }

    void BeginEquip(engine::GameObject* obj) override;
    void EndEquip() override;
    void BeginRemove() override {}
    void EndRemove() override;
    void EquipedUpdate() override { PinDoll(); }
    // The table sprite fades out (then is disabled) or back in.
    void HideFoosballTable(bool hide);
    void GetUpAnim();
    engine::Routine WaitForSecondPlayer();
    engine::Routine PlayingCoroutine();
    void AnimationState_Complete(engine::TrackEntry& entry);
    void AnimationState_CompleteIdle(engine::TrackEntry& entry);

protected:
    void LostDoll() override;

private:
    void PlayOnDoll(const char* animation, bool loop, Direction dir);
    const char* Own(const char* left, const char* right) const { return isLeftSide ? left : right; }
    void SetDollScaleByZ(bool enabled);
    SkeletonListener completion_;
};

}  // namespace game

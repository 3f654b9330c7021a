#pragma once

#include <vector>

#include "engine/render/sprite_renderer.h"
#include "world/furniture/single_seat_furniture.h"

namespace game {

// The bed: the doll lies down for a whole number of seconds in [7, 14] while the covers fade
// away, then plays the current pass of its sleep to the end and gets up where it lies (no jump).
class FurnitureBed : public SingleSeatFurniture {
public:
    static constexpr float kFadeTime = 0.3f;

    std::vector<engine::Handle<engine::SpriteRenderer>> bedObjects;  // the covers

    void BeginEquip(engine::GameObject* obj) override;
    void EndEquip() override;
    void BeginToyAnimation() override;
    // From the stay timer: stops the loop; the doll gets up when the pass completes.
    void BeginRemove() override;
    void EndRemove() override;
    void OnAnimationComplete(engine::TrackEntry& entry) override;

protected:
    void LostDoll() override {
        completion_.Cancel();
        FadeCovers(0, 1, false);
    }

private:
    void FadeCovers(float from, float to, bool hideAfter);
    SkeletonListener completion_;
};

}  // namespace game

#pragma once

#include <string>

#include "world/furniture/toy_base.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

namespace game {

// What the eight single-seat pieces (bed, drums, guitar, closet, arcade, swing chair, slide, vanity
// table) share: their BeginEquip also switches the doll's body collider off (EndRemove switches it
// on again), and their EndEquip starts the piece's own play.
class SingleSeatFurniture : public ToyBase {
public:
    static constexpr const char* kLitTag = "FurnitureLight";
    static constexpr const char* kUntagged = "Untagged";

    void BeginEquip(engine::GameObject* obj) override;
    void EndEquip() override;

protected:
    // Tags an object of the scene of use (nothing when it is gone).
    static void SetTag(engine::GameObject* go, const char* tag);
    static void SetTag(engine::Component* c, const char* tag);
    // Moves a track of another skeleton (the piece's own) to the time of the doll animation's
    // collected event, and poses that skeleton; a missing event is logged as the helpers do.
    void MoveToDollEventTime(const std::string& eventName, engine::TrackEntry* entry,
                             engine::SkeletonAnimation* skeleton);
    // The piece's own skeleton plays an animation on track 0 (null when it cannot).
    static engine::TrackEntryPtr PlayOwn(engine::SkeletonAnimation* skeleton, const std::string& name, bool loop);
};

}  // namespace game

#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
struct Collision2D;
}  // namespace engine

namespace game {

enum class DetectionType { Entry = 0, Exit, Stay };

// A general 2D collision filter: the other collider of a 2D trigger entered (Entry), a 2D trigger
// left (Exit) or a 2D contact staying (Stay) becomes activeCollider, with checkOnlySelected only
// when it is one of `colliders`.
class CollisionBase : public engine::Component {
public:
    bool checkOnlySelected = false;
    std::vector<engine::Handle<engine::Collider2D>> colliders;
    DetectionType detectionType = DetectionType::Entry;

    engine::Collider2D* activeCollider() const { return activeCollider_.Get(); }
    void SetActiveCollider(engine::Collider2D* c) { activeCollider_ = c; }
    void SetCollider(engine::Collider2D* c) { activeCollider_ = c; }

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;

private:
    void Offer(engine::Collider2D* other);
    engine::Handle<engine::Collider2D> activeCollider_;
};

}  // namespace game

/*
 * Sets a uniform local scale from world depth, and lets objects at equal depth step apart by a
 * counter shared between all instances.
 */
#include "world/visual/scale_by_z.h"

#include "engine/core/process_state.h"
#include "engine/core/transform.h"

namespace game {

int ScaleByZ::offs = 0;

namespace {
constexpr float kOffsetStep = 0.0001f;
[[maybe_unused]] const bool kOffsReset = (engine::ProcessState::RegisterReset([] { ScaleByZ::offs = 0; }), true);
}  // namespace

float ScaleByZ::ScaleAtZ(float z) { return z / -10.0f / 3.0f + 1; }

void ScaleByZ::Scale() {
    engine::Transform* t = transform();
    const float s = scaleMultiplier * ScaleAtZ(t->position().z);
    t->SetLocalScale({s, s, s});
}

void ScaleByZ::Start() {
    if (!incrementOffset) return;
    engine::Transform* t = transform();
    const engine::Vector3 forward = t->rotation() * engine::Vector3::Forward();
    // The first object moves by 0, the fourth (offs 3) by 0.0003 along its forward axis.
    t->SetPosition(t->position() + forward * (static_cast<float>(offs) * kOffsetStep));
    ++offs;
}

}  // namespace game

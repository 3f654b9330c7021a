/*
 * Holds the room's dance settings and works out where group dancers stand. The formation queries
 * share Fitting, which filters by size and unlock state, while the position methods place points
 * on the sloping floor.
 */
#include "world/dancing_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "foundation/saved_data.h"
#include "world/doll_behaviour.h"

namespace game {

engine::Handle<DancingManager> DancingManager::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { DancingManager::instance.Reset(); }), true);

// Ratio of depth to height on the floor: the gather depth of -3.86 gives a height of about -1.405.
constexpr float kFloorSlope = 2.7475f;
constexpr float kGatherDepth = -3.86f;
}  // namespace

engine::Vector3 DancingFormation::GetPosition(int index, engine::Vector3 dancingCenter, int flip,
                                              float dancingDistance) const {
    if (index < 0 || index >= static_cast<int>(positions.size())) return dancingCenter;
    const engine::Vector2 p = positions[static_cast<size_t>(index)];
    // A negative flip mirrors both axes. Place (1, 2) with distance 2 and flip -1 has d = -2, so
    // the offset is (-2, -1.456, -4).
    const float d = dancingDistance * static_cast<float>(flip);
    return dancingCenter + engine::Vector3{p.x * d, p.y * d / kFloorSlope, p.y * d};
}

void DancingManager::Awake() {
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
}

void DancingManager::OnDestroy() {
    // A duplicate removed by Awake is not the holder, so its destruction leaves the handle alone.
    if (instance.Get() == this) instance.Reset();
}

void DancingManager::Update() {
    if (!unlockAll) return;
    for (const DancingFormation& f : formations) Kelvanto::SavedData::SetInt("Formation" + f.name, 1);
    unlockAll = false;
}

// The pointers refer to elements of `formations` and hold only until that vector is changed.
std::vector<const DancingFormation*> DancingManager::Fitting(int length) const {
    std::vector<const DancingFormation*> out;
    for (const DancingFormation& f : formations)
        if (static_cast<int>(f.positions.size()) <= length && f.IsUnlocked()) out.push_back(&f);
    return out;
}

const DancingFormation* DancingManager::GetRandomUnlocked(int length) const {
    const std::vector<const DancingFormation*> fitting = Fitting(length);
    if (fitting.empty()) return nullptr;
    return fitting[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fitting.size())))];
}

bool DancingManager::FormationOfLengthAvailable(int length) const { return !Fitting(length).empty(); }

engine::Vector3 DancingManager::GetAveragePosition(const std::vector<DollBehaviour*>& dolls) const {
    float x = transform()->position().x;
    for (const DollBehaviour* doll : dolls)
        if (doll) x += doll->transform()->position().x;
    // A quarter is the mean of four values, the manager's x and three dolls': 0, 2, 4 and 6 give
    // 3.
    return {x * 0.25f, kGatherDepth / kFloorSlope, kGatherDepth};
}

}  // namespace game

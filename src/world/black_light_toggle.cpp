#include "world/black_light_toggle.h"

#include <algorithm>

#include "engine/core/process_state.h"

namespace game {
namespace {
std::vector<engine::Handle<engine::SkeletonAnimation>>& Registry() {
    static engine::ResettableState<std::vector<engine::Handle<engine::SkeletonAnimation>>> s;
    return s.Get();
}
}  // namespace

void BlackLightToggle::AddSkeletonAnimObject(engine::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    auto& list = Registry();
    bool listed = std::any_of(list.begin(), list.end(), [skeleton](const auto& h) { return h.Get() == skeleton; });
    if (!listed) list.emplace_back(skeleton);
}

const std::vector<engine::Handle<engine::SkeletonAnimation>>& BlackLightToggle::SkeletonAnimObjects() {
    return Registry();
}

}  // namespace game

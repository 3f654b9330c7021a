/*
 * Update swings one element on a sine wave until its time is up, then NextShake restores it and
 * draws the next. startPositions_ is filled once, in Start, and shares its indexes with objList,
 * so the list must not grow or be reordered afterwards.
 */
#include "world/visual/random_item_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "world/world.h"

namespace game {

void RandomItemShake::Start() {
    const World* w = World::instance.Get();
    if (w && w->unlockAll) {
        SetEnabled(false);
        return;
    }
    if (objList.empty()) {
        engine::Log::Warning("RandomItemShake on " + gameObject()->name + " has nothing to shake");
        SetEnabled(false);
        return;
    }
    startPositions_.clear();
    for (const auto& h : objList) startPositions_.push_back(h ? h->localPosition() : engine::Vector3{});
    NextShake();
}

void RandomItemShake::NextShake() {
    // Before the first draw current_ is -1, so there is nothing to put back.
    if (current_ >= 0)
        if (engine::RectTransform* rt = objList[static_cast<size_t>(current_)].Get())
            rt->SetLocalPosition(startPositions_[static_cast<size_t>(current_)]);
    // Sorting the two limits lets them be set in either order.
    duration_ = engine::Random::Range(std::min(minTime, maxTime), std::max(minTime, maxTime));
    elapsed_ = 0;
    current_ = engine::Random::Range(0, static_cast<int>(objList.size()));
}

void RandomItemShake::Update() {
    if (current_ < 0 || current_ >= static_cast<int>(objList.size())) return;
    if (engine::RectTransform* rt = objList[static_cast<size_t>(current_)].Get()) {
        engine::Vector3 p = rt->localPosition();
        // With amount 5, x swings between -5 and 5; y and z stay.
        p.x = amount * std::sin(engine::Time::time() * speed);
        rt->SetLocalPosition(p);
    }
    elapsed_ += engine::Time::deltaTime();
    if (elapsed_ >= duration_) NextShake();
}

}  // namespace game

#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"
#include "world/mind_bubble.h"

namespace game::testing {

// A doll of the room made from its parts (animation lists, the built bubble, DollBehaviour),
// standing at `at`. With `frozen` its own frame does not run (the component is disabled), so a
// test sees exactly the states that the code under test sets; SetState works all the same.
inline DollBehaviour* MakeTalkDoll(const std::string& name, engine::Vector3 at, bool frozen = true) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->tag = "Animal";
    go->transform()->SetPosition(at);
    auto* lists = go->AddComponent<DollAnimList>();
    MindBubble* bubble = BuildMindBubble(go->transform());
    auto* doll = go->AddComponent<DollBehaviour>();
    doll->baseAnimList = lists;
    doll->dollAnimList = lists;
    doll->mindBubble = bubble;
    if (frozen) doll->SetEnabled(false);
    return doll;
}

}  // namespace game::testing

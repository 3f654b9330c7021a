#pragma once
// What the window check programs share: their one-line checks, the centre of a UI element, and the
// save of three adult dolls standing apart that they start from.
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/saved_data.h"
#include "world/doll_types.h"

namespace windowcheck {

inline int failures = 0;

inline void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

// The middle of an interface element in screen pixels (overlay canvases: world units are pixels).
inline bool UiCentre(const std::string& path, float& x, float& y) {
    engine::GameObject* go = engine::GameObject::Find(path);
    auto* rt = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
    if (!rt) return false;
    engine::Canvas::ForceUpdateCanvases();
    auto c = rt->GetWorldCorners();
    x = (c[0].x + c[2].x) / 2;
    y = (c[0].y + c[2].y) / 2;
    return true;
}

// A seeded save: three adult dolls that have been seen before, standing apart in the room.
inline void SeedSave() {
    Kelvanto::SavedData::Init();
    for (int t = 0; t < 3; ++t) {
        const std::string name = game::DollTypesName(t);
        Kelvanto::SavedData::SetInt(name, 1);
        Kelvanto::SavedData::SetInt(name + "Number", t);
        Kelvanto::SavedData::SetInt("dollId " + std::to_string(t) + "_first_time_appear", 1);
        Kelvanto::SavedData::SetString(name + "x", std::to_string(-6 + 6 * t) + ".00");
        Kelvanto::SavedData::SetString(name + "z", "-1.00");
    }
    Kelvanto::SavedData::SetInt("DollID", 3);
    Kelvanto::SavedData::Save();
}

}  // namespace windowcheck

/*
 * Picks the sprite for the saved trophy level when the screen is enabled, or hides the image.
 */
#include "progression/trophy_for_pop_up.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "foundation/saved_data.h"
#include "world/world.h"

namespace game {

void TrophyForPopUp::OnEnable() {
    engine::Image* image = trophy.Get();
    auto hide = [image] {
        if (image) image->gameObject()->SetActive(false);
    };
    const int level = World::SavedInt("trophieLevel", 0);
    if (World::SavedInt("AllTrophiesCollected", 0) == 1) {
        hide();
        return;
    }
    const int count = static_cast<int>(trophies.size());
    if (level >= 1 && level <= count) {
        // Levels count from 1, so level 1 shows trophies[0].
        if (image) image->sprite = trophies[static_cast<size_t>(level - 1)];
    } else {
        hide();
    }
    // Set after the sprite is chosen: the last trophy still shows this time and is hidden from the
    // next enabling on.
    if (level == count) Kelvanto::SavedData::SetInt("AllTrophiesCollected", 1);
}

}  // namespace game

#include "world/sound_source.h"

#include "engine/core/game_object.h"

namespace game {

void SoundSource::Update() {
    engine::AudioSource* s = source.Get();
    if (s && s->isPlaying()) {
        canDestroy = true;
        return;
    }
    // A source that went away cannot play any more: an armed object goes as well.
    if (canDestroy) engine::Object::Destroy(gameObject());
}

}  // namespace game

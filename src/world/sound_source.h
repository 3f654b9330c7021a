#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

// On every positional sound object: removes the object once its sound has played.
//
// Update: while the source plays (a delayed play counts from the moment it is asked for), the
// component arms itself (canDestroy); once the source has stopped and it is armed, the object is
// destroyed. Loops disable this component, so they stay until stopped.
class SoundSource : public engine::Component {
public:
    engine::Handle<engine::AudioSource> source;
    bool canDestroy = false;

    void Update() override;
};

}  // namespace game

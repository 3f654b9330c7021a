#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

// Plays the intro jingle; called by an event of the intro animation.
class IntroSoundController : public engine::Component {
public:
    engine::Handle<engine::AudioSource> audioPlayer;
    std::shared_ptr<engine::AudioClip> intro;

    // Sets the source's clip to the jingle and plays it (nothing without a source).
    void PlayIntroSound();
};

}  // namespace game

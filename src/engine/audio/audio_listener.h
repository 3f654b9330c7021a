#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The ears of the scene. Positional sounds are attenuated by their distance to the first enabled
// AudioListener (from OnEnable to OnDisable), or to the main camera when there is none, or to the
// world origin. The static master volume and pause act on every sound; they are process state
// (1 and not paused after a reset) and apply to playing sounds from the next audio update.
class AudioListener : public Component {
public:
    // Master volume, 0..1 (values outside are clamped; not-a-number is ignored).
    static float volume();
    static void SetVolume(float value);
    // Pauses every voice (positions hold, delays wait) until unpaused.
    static bool pause();
    static void SetPause(bool paused);
    // Where sounds are heard from now.
    static Vector3 Position();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

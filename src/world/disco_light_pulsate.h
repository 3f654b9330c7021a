#pragma once

#include "engine/core/component.h"

namespace game {

// A light that pulses with the music (the drum kit switches its lights on while a doll plays).
// Stand-in until the lights and effects are built: the enabled flag is the pulse; nothing is
// drawn yet.
class DiscoLightPulsate : public engine::Component {
public:
    void EnablePulsating() { SetEnabled(true); }
    void DisablePulsating() { SetEnabled(false); }
};

}  // namespace game

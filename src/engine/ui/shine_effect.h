#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Graphic;

// A light sweep over a UI graphic (the graphic on its object unless `target` is set): Play runs the
// band across it once, by writing "_ShineLocation" (0 to 1 over the duration, game time) and
// "_ShineWidth" into the graphic's material (see Material); at the end, and when the effect is
// disabled or stopped, the values are taken away again, so nothing shines while it rests.
// Update moves the band. Main thread only.
class ShineEffect : public Component {
public:
    Handle<Graphic> target;
    float width = 0.25f;

    // Starts a sweep of `duration` seconds (a running one starts over); a duration of 0 or less
    // shows nothing.
    void Play(float duration);
    void Stop();
    bool playing() const { return duration_ > 0; }
    float location() const { return location_; }

    void Update() override;
    void OnDisable() override;

private:
    Graphic* Target() const;
    void Write() const;
    float duration_ = 0;
    float location_ = 0;
};

}  // namespace engine

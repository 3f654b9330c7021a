#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

// One layer of the room music (scene data): its sources and the layer's full volume.
struct MusicAndVolume {
    std::vector<engine::Handle<engine::AudioSource>> sources;
    float volume = 1;

    const std::vector<engine::Handle<engine::AudioSource>>& Sources() const { return sources; }
    float Volume() const { return volume; }
};

// The layered music of the house room: a room and a beach layer that fade in together, and a
// disco layer that starts silent and whose volume the black light sets. Lives on an object under
// the MusicController, inactive until the room music first starts.
//
// Awake fills allSources (room and beach; the disco layer is not in it). The fades are routines of
// this component, one step at the end of every frame, over one second of frame time.
class MainGameMusic : public engine::Component {
public:
    MusicAndVolume roomMusic;
    MusicAndVolume beachMusic;
    MusicAndVolume discoMusic;
    std::vector<MusicAndVolume*> allSources;

    void Awake() override;

    // Every layer starts from volume 0; room and beach rise by the frame time each frame up to their
    // layer's volume, the disco layer stays at 0. Stops a running fade first.
    void FadeIn();
    // Every layer (disco too) falls by the frame time each frame for one second, then every source
    // stops and gets its layer's volume back. Stops a running fade first; nothing more while this
    // object is inactive.
    void FadeOut();
    void DecreaseRoomMusicVolume();  // every room source to 0.2
    void ResetRoomMusicVolume();
    void DecreaseBeachMusicVolume();  // every beach source to 0.3
    void ResetBeachMusicVolume();

private:
    engine::Routine FadeInRoutine();
    engine::Routine FadeOutRoutine();
    void StopFade();
    void EnsureLayers();
    engine::RoutineHandle fadeRoutine_;
};

}  // namespace game

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "world/sounds.h"
#include "world/sounds_fx.h"

namespace game {

// The recordings of one effect (scene data); every play picks one of them at random.
struct Sound {
    std::string name;  // for the scene's own overview only
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
};

// A loop that runs until it is stopped by its identifier (the enum value's name) or its source.
struct CustomAudioSource {
    engine::Handle<engine::AudioSource> src;
    std::string identifier;
    engine::Handle<engine::GameObject> extraObject;  // destroyed with the loop when set
};

// The one sound-effect player of the game; persistent, a second copy in a later scene removes itself.
//
// Awake: claims `instance` and keeps its object across scene loads (or destroys its object when
// another instance lives). The Play* / Stop* operations are called from any main-thread hook;
// delayed non-positional plays run from the tween update. Positional sounds are objects made from
// `prefabSound` at (x, 2.2, -6) that remove themselves when played (SoundSource); loops are such
// objects with their SoundSource disabled, listed in `loopingSounds` until stopped.
//
// Scene data: `source` (the shared non-positional source, routed to the mixer's "SFX" group),
// `prefabSound` (an AudioSource plus a SoundSource whose `source` is it), and the two tables,
// indexed by the enum values. An empty table plays nothing; an entry that is missing or has no
// clips is a scene error: logged, nothing plays.
class SoundController : public engine::Component {
public:
    static engine::Handle<SoundController> instance;

    engine::Handle<engine::AudioSource> source;
    engine::Prefab prefabSound;
    std::vector<Sound> sounds;    // indexed by Sounds
    std::vector<Sound> soundsFX;  // indexed by SoundsFX
    std::vector<CustomAudioSource> loopingSounds;

    // Where positional sounds are put (the x comes from the caller).
    static constexpr float kSoundY = 2.2f;
    static constexpr float kSoundZ = -6;
    static constexpr float kMaxDistance = 25;

    void Awake() override;

    // None plays nothing and returns null. Positional: a new sound object at positionX (the
    // template's volume holds), delayed by `delay` when > 0; returns its source. Otherwise a
    // one-shot at `volume` on the shared source, after `delay` seconds when > 0; returns the
    // shared source.
    engine::AudioSource* PlaySound(SoundsFX sound, float volume = 1, bool isSpatial = false, float positionX = 0,
                                   float delay = 0);
    // As above without None; a non-positional play ignores `delay`.
    engine::AudioSource* PlaySound(Sounds sound, float volume = 1, bool isSpatial = false, float positionX = 0,
                                   float delay = 0);
    // A one-shot of the clip (or of a random one of the clips) on the shared source; the position
    // and flag are not used. Returns the shared source.
    engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool isSpatial = false,
                                   float positionX = 0);
    engine::AudioSource* PlaySound(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                                   bool isSpatial = false, float positionX = 0);

    // A looping sound object at positionX (always positional), at `volume`. A Sounds loop plays at
    // customPitch, or a random pitch in [0.95, 1.05] when it is -1; a SoundsFX loop keeps the
    // template's pitch. Returns the loop's source (null when nothing could play).
    engine::AudioSource* PlayLoopSound(Sounds sound, bool isSpatial, float positionX, float volume,
                                       float customPitch = -1);
    engine::AudioSource* PlayLoopSound(SoundsFX sound, bool isSpatial, float positionX, float volume,
                                       float customPitch = -1);
    // Stops the oldest loop of that name (nothing when none runs).
    void StopLoopSound(Sounds sound);
    void StopLoopSound(SoundsFX sound);
    // Stops the loop playing on this source (nothing when it is not a running loop).
    void StopLoopSound(engine::AudioSource* loopSource);

    // Placeholder scene data for builds without recorded sounds: the positional template (routed
    // to "SFX", fully positional, not playing on awake) and tables with two generated clips per
    // effect ("Sounds/<Name>_1" and "_2"); None gets no clips.
    static engine::Prefab MakeSoundPrefab();
    static std::vector<Sound> PlaceholderSoundsFX();
    static std::vector<Sound> PlaceholderSounds();
    // A "SoundController" root object with a shared source routed to "SFX" and the placeholders
    // above, its fields filled before it wakes.
    static SoundController* CreatePlaceholder();

private:
    std::shared_ptr<engine::AudioClip> PickClip(const std::vector<Sound>& table, int index,
                                                const std::string& name) const;
    engine::AudioSource* PlayPositional(const std::shared_ptr<engine::AudioClip>& clip, float positionX,
                                        float delay);
    engine::AudioSource* StartLoop(const std::shared_ptr<engine::AudioClip>& clip, float positionX, float volume,
                                   const std::string& identifier);
    void StopLoopNamed(const std::string& identifier);
};

}  // namespace game

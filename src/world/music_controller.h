#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "world/main_game_music.h"

namespace game {

// The wanted music.
enum class Track {
    None = 0,
    Intro,
    Main,
    Drawing,
    Revuvaruroreder,
    Dancing,
    JaxWoodSquares,
    JaxWoodSquaresQuestion,
};

// The one music player of the game; persistent, a second copy in a later scene removes itself.
//
// The title menu and the minigames play one track at a time on `sourceMusic`, whose volume `fade`
// falls at 1 per second of frame time before a change and rises again to 0.7 after it (Update).
// The house room plays the layered MainGameMusic instead (Track Main), while `sourceMusic` stays
// silent. Awake claims `instance`, keeps the object across scene loads, deactivates the layered
// music and starts the intro.
//
// Scene data: `mainMusic` (on an object under this one), `sourceMusic` (routed to the mixer's
// "Music" group), the disco, drums and guitar sources (members of the layers, their volumes set
// by the black light and the furniture) and the track clips.
class MusicController : public engine::Component {
public:
    static engine::Handle<MusicController> instance;
    // What plays and what is wanted; both None at start. They outlive the scenes.
    static Track track;
    static Track targetTrack;
    static constexpr float kMaxVolume = 0.7f;

    engine::Handle<MainGameMusic> mainMusic;
    engine::Handle<engine::AudioSource> sourceMusic;
    engine::Handle<engine::AudioSource> discoMusic;
    engine::Handle<engine::AudioSource> drumsMusic;
    engine::Handle<engine::AudioSource> guitarMusic;
    std::shared_ptr<engine::AudioClip> introMusic;
    std::shared_ptr<engine::AudioClip> drawingMusic;
    std::shared_ptr<engine::AudioClip> revuvarurorederMusic;
    std::shared_ptr<engine::AudioClip> woodSquaresMusic;
    std::shared_ptr<engine::AudioClip> woodSquaresQuestionMusic;
    std::shared_ptr<engine::AudioClip> dancingMusic;
    float fade = 0;  // the volume of sourceMusic, 0 to 0.7

    void Awake() override;
    void Update() override;

    // Each sets the wanted track and restarts `sourceMusic` with its clip at once, at the current
    // volume (the minigame scenes call these when they start).
    void PlayIntroMusic();
    void PlayDrawingSoundtrack();
    void PlayRevuvarurorederSoundtrack();
    void PlayDancingSoundtrack();
    void PlayJaxWoodSquaresSoundtrack();
    void PlayJaxWoodSquaresQuestionSoundtrack();

    void ActivateMainTrack();   // wants Main: the single track fades out, the layers fade in
    void ActivateIntroMusic();  // wants Intro
    // Nothing wanted or playing; the layers fade out.
    void DisableMainTrack();
    // Switches at once, without a fade, when t is not what plays.
    void ForceSwitchTrack(Track t);

    // Placeholder scene data for builds without recorded music: a "MusicController" root object
    // with its single-track source, generated track clips ("Music/<Track>", 30 s) and a
    // "MainGameMusic" child whose room layer is one source, beach layer one source and disco layer
    // the disco, drums and guitar sources (looping, all routed to "Music"). The fields are filled
    // before the component wakes, so it starts the intro as a scene's own copy would.
    static MusicController* CreatePlaceholder();

private:
    void SwitchTrack(Track t);
    void PlayTrack(Track t, const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace game

/*
 * Changes music by comparing the track that plays with the one that is wanted. The Activate
 * methods only set `targetTrack`; Update then lowers `fade` to zero and calls SwitchTrack, which
 * starts the new clip through the matching Play method and PlayTrack. A direct call to a Play
 * method starts its clip at once and leaves `track` for Update to bring in line. Main hands over
 * to the layered music and returns both values to None. Both values are static, so they are shared
 * by all instances.
 */
#include "world/music_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace game {

engine::Handle<MusicController> MusicController::instance;
Track MusicController::track = Track::None;
Track MusicController::targetTrack = Track::None;

namespace {
constexpr float kPlaceholderTrackSeconds = 30;

std::shared_ptr<engine::AudioClip> PlaceholderClip(const std::string& name) {
    std::string path = "Music/" + name;
    engine::AudioClips::Register(path, kPlaceholderTrackSeconds);
    return engine::AudioClips::Get(path);
}

engine::AudioSource* AddMusicSource(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    auto* src = go->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    src->loop = true;
    src->outputAudioMixerGroup = "Music";
    return src;
}

// The comma expression turns the registration into the initializer of a constant, so it runs
// during static initialization without an explicit call. The callback returns the three statics to
// their starting values.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    MusicController::instance.Reset();
                                                    MusicController::track = Track::None;
                                                    MusicController::targetTrack = Track::None;
                                                }),
                                                true);
}  // namespace

MusicController* MusicController::CreatePlaceholder() {
    engine::GameObject* go = engine::GameObject::Create("MusicController");
    go->SetActive(false);  // wakes once its fields are set
    // The source comes first, so that it is enabled when the controller wakes and starts the intro.
    auto* single = go->AddComponent<engine::AudioSource>();
    single->playOnAwake = false;
    single->loop = true;
    single->outputAudioMixerGroup = "Music";
    auto* controller = go->AddComponent<MusicController>();
    controller->sourceMusic = single;
    controller->introMusic = PlaceholderClip("Intro");
    controller->drawingMusic = PlaceholderClip("Drawing");
    controller->revuvarurorederMusic = PlaceholderClip("Revuvaruroreder");
    controller->woodSquaresMusic = PlaceholderClip("JaxWoodSquares");
    controller->woodSquaresQuestionMusic = PlaceholderClip("JaxWoodSquaresQuestion");
    controller->dancingMusic = PlaceholderClip("Dancing");

    engine::GameObject* layersObject = engine::GameObject::Create("MainGameMusic", go->transform());
    auto* layers = layersObject->AddComponent<MainGameMusic>();
    auto layerSource = [&](const std::string& name) {
        engine::AudioSource* src = AddMusicSource(layersObject->transform(), name);
        src->clip = PlaceholderClip(name);
        return engine::Handle<engine::AudioSource>(src);
    };
    layers->roomMusic.sources = {layerSource("Room")};
    layers->beachMusic.sources = {layerSource("Beach")};
    controller->discoMusic = layerSource("Disco");
    controller->drumsMusic = layerSource("Drums");
    controller->guitarMusic = layerSource("Guitar");
    // The layer and the controller's fields hold handles to the same three sources, so a volume
    // set through either one is heard in both.
    layers->discoMusic.sources = {controller->discoMusic, controller->drumsMusic, controller->guitarMusic};
    // This has to be set before the activation below, because Awake uses it to switch the layers
    // off.
    controller->mainMusic = layers;
    go->SetActive(true);
    return controller;
}

void MusicController::Awake() {
    // A duplicate must leave before it touches the music: the wanted track is static, so its
    // PlayIntroMusic would overwrite what the surviving copy is asked to play.
    if (!engine::ClaimPersistentInstance(instance, this)) return;
    // The layers stay inactive until SwitchTrack reaches Main.
    if (mainMusic) mainMusic->gameObject()->SetActive(false);
    PlayIntroMusic();
}

void MusicController::Update() {
    // None is excluded, so with nothing wanted `fade` sinks to 0 and stays there instead of rising
    // over an empty source.
    if (track == targetTrack && track != Track::None) {
        fade += engine::Time::deltaTime();
    } else {
        fade -= engine::Time::deltaTime();
        // From full volume this takes about 0.7 s; at 60 frames per second that is some 42 frames.
        // With `fade` already at 0 the switch happens in the same frame.
        if (fade <= 0) SwitchTrack(targetTrack);
    }
    // The subtraction can overshoot, for example 0.01 - 0.016 = -0.006; clamping lets the next
    // track rise from exactly 0.
    fade = std::clamp(fade, 0.0f, kMaxVolume);
    if (sourceMusic) sourceMusic->volume = fade;
}

void MusicController::PlayTrack(Track t, const std::shared_ptr<engine::AudioClip>& clip) {
    // The wish is recorded before the source is checked, so it stands even when there is no source
    // to play it.
    targetTrack = t;
    engine::AudioSource* src = sourceMusic.Get();
    if (!src) return;
    src->clip = clip;
    // The volume is set before Play, so the clip does not begin at a level left on the source.
    src->volume = fade;
    src->Play();
}

void MusicController::PlayIntroMusic() { PlayTrack(Track::Intro, introMusic); }
void MusicController::PlayDrawingSoundtrack() { PlayTrack(Track::Drawing, drawingMusic); }
void MusicController::PlayRevuvarurorederSoundtrack() { PlayTrack(Track::Revuvaruroreder, revuvarurorederMusic); }
void MusicController::PlayDancingSoundtrack() { PlayTrack(Track::Dancing, dancingMusic); }
void MusicController::PlayJaxWoodSquaresSoundtrack() { PlayTrack(Track::JaxWoodSquares, woodSquaresMusic); }
void MusicController::PlayJaxWoodSquaresQuestionSoundtrack() {
    PlayTrack(Track::JaxWoodSquaresQuestion, woodSquaresQuestionMusic);
}

void MusicController::ActivateMainTrack() { targetTrack = Track::Main; }

void MusicController::ActivateIntroMusic() { targetTrack = Track::Intro; }

void MusicController::DisableMainTrack() {
    // Writing both values drops any pending change. Update then fades the single track down and
    // stops it through the None case.
    targetTrack = track = Track::None;
    if (mainMusic) mainMusic->FadeOut();
}

void MusicController::ForceSwitchTrack(Track t) {
    if (t == track) return;
    SwitchTrack(t);
    // SwitchTrack copies the earlier wish into `track`, so both values are written again
    // afterwards; otherwise Update could see a difference and begin a fade.
    targetTrack = track = t;
}

void MusicController::SwitchTrack(Track t) {
    // This takes the wanted track rather than `t`. Update passes `targetTrack`, so there the two
    // are equal and the next frame starts raising the volume.
    track = targetTrack;
    switch (t) {
        case Track::None:
            // Update arrives here on every frame while None is wanted and `fade` is 0, so this
            // case must stay harmless when repeated.
            if (sourceMusic) {
                sourceMusic->Stop();
                sourceMusic->clip = nullptr;
            }
            break;
        case Track::Intro: PlayIntroMusic(); break;
        case Track::Drawing: PlayDrawingSoundtrack(); break;
        case Track::Revuvaruroreder: PlayRevuvarurorederSoundtrack(); break;
        case Track::Dancing: PlayDancingSoundtrack(); break;
        case Track::JaxWoodSquares: PlayJaxWoodSquaresSoundtrack(); break;
        case Track::JaxWoodSquaresQuestion: PlayJaxWoodSquaresQuestionSoundtrack(); break;
        case Track::Main:
            if (mainMusic) {
                // The object has to be active before FadeIn, since Awake switched it off.
                mainMusic->gameObject()->SetActive(true);
                mainMusic->FadeIn();
            }
            if (sourceMusic) {
                sourceMusic->Stop();
                sourceMusic->clip = nullptr;
            }
            // The layers play from here on; the single-track source rests.
            targetTrack = track = Track::None;
            break;
    }
}

}  // namespace game

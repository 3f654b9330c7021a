/*
 * Plays sounds picked at random from tables indexed by enum value. Flat sounds go as one-shots
 * through a single shared audio source, while positional and looping ones each get their own
 * object spawned from a template. A positional object is left to its SoundSource component for
 * removal, but a loop has that component disabled and is listed in loopingSounds until a
 * StopLoopSound call destroys it. Awake must have claimed the instance before other code reaches
 * the controller through it.
 */
#include "world/sound_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "world/sound_source.h"

namespace game {

engine::Handle<SoundController> SoundController::instance;

namespace {
// Registers the reset during static initialisation; the comma expression exists only to give the
// constant a value. The reset clears the static handle so that it does not carry over from one run
// to the next.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { SoundController::instance.Reset(); }), true);

std::vector<Sound> PlaceholderTable(int count, std::string (*nameOf)(int)) {
    std::vector<Sound> table;
    table.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Sound s;
        s.name = nameOf(i);
        // "None" still gets a row, with no clips, because a row's position must equal its enum
        // value. Any other name gets two clips, such as "Sounds/Name_1" and "Sounds/Name_2" for
        // "Name".
        if (s.name != "None")
            for (const char* suffix : {"_1", "_2"}) s.clips.push_back(engine::AudioClips::Get("Sounds/" + s.name + suffix));
        table.push_back(std::move(s));
    }
    return table;
}
}  // namespace

SoundController* SoundController::CreatePlaceholder() {
    engine::GameObject* go = engine::GameObject::Create("SoundController");
    go->SetActive(false);  // wakes once its fields are set
    auto* controller = go->AddComponent<SoundController>();
    auto* shared = go->AddComponent<engine::AudioSource>();
    shared->playOnAwake = false;
    shared->outputAudioMixerGroup = "SFX";
    controller->source = shared;
    controller->prefabSound = MakeSoundPrefab();
    controller->soundsFX = PlaceholderSoundsFX();
    controller->sounds = PlaceholderSounds();
    go->SetActive(true);
    return controller;
}

void SoundController::Awake() {
    // A controller that fails to claim the instance stops here and leaves its list alone.
    if (!engine::ClaimPersistentInstance(instance, this)) return;
    loopingSounds.clear();
}

std::shared_ptr<engine::AudioClip> SoundController::PickClip(const std::vector<Sound>& table, int index,
                                                            const std::string& name) const {
    if (table.empty()) return nullptr;  // a scene without effects: silence, by design
    // The range is tested before the row is read, so a bad index and a row without clips both end
    // in a logged error and null. The name serves only the message, with the index standing in
    // when it is empty.
    if (index < 0 || index >= static_cast<int>(table.size()) || table[static_cast<size_t>(index)].clips.empty()) {
        engine::Log::Error("SoundController: no clips for " + (name.empty() ? std::to_string(index) : name));
        return nullptr;
    }
    const auto& clips = table[static_cast<size_t>(index)].clips;
    // The upper bound is exclusive: with two clips the result is index 0 or 1.
    return clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

namespace {
// A positional sound object from the template at x, or null (logged) when the template is unusable.
engine::AudioSource* SpawnPositional(const engine::Prefab& prefabSound, float positionX) {
    if (!prefabSound) {
        engine::Log::Error("SoundController: no template for positional sounds");
        return nullptr;
    }
    engine::GameObject* go =
        engine::Instantiate(prefabSound, engine::Vector3(positionX, SoundController::kSoundY, SoundController::kSoundZ),
                            engine::Quaternion::Identity());
    auto* src = go ? go->GetComponent<engine::AudioSource>() : nullptr;
    if (!src) {
        engine::Log::Error("SoundController: the positional sound template has no audio source");
        // The spawned object is destroyed here because the caller receives null and could not
        // clean it up.
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    // Set on each spawned source, so the controller's distance wins over whatever the template
    // holds.
    src->maxDistance = SoundController::kMaxDistance;
    return src;
}
}  // namespace

engine::AudioSource* SoundController::PlayPositional(const std::shared_ptr<engine::AudioClip>& clip, float positionX,
                                                     float delay) {
    if (!clip) return nullptr;
    engine::AudioSource* src = SpawnPositional(prefabSound, positionX);
    if (!src) return nullptr;
    engine::GameObject* go = src->gameObject();
    src->clip = clip;
    auto* remover = go->GetComponent<SoundSource>();
    if (delay > 0) {
        // The remover arms itself once it sees the source playing.
        src->PlayDelayed(delay);
    } else {
        src->Play();
        // Set only after Play, so the remover does not take a source that has not started for one
        // that has finished.
        if (remover) remover->canDestroy = true;
    }
    return src;
}

engine::AudioSource* SoundController::PlaySound(SoundsFX sound, float volume, bool isSpatial, float positionX,
                                                float delay) {
    if (sound == SoundsFX::None) return nullptr;
    std::shared_ptr<engine::AudioClip> clip = PickClip(soundsFX, static_cast<int>(sound), SoundsFXName(sound));
    // The positional path returns a new source that belongs to this sound, or null. The flat path
    // returns the shared source even when no clip was found, so a change made to it also affects
    // other flat sounds.
    if (isSpatial) return PlayPositional(clip, positionX, delay);
    engine::AudioSource* shared = source.Get();
    if (!clip || !shared) return shared;
    if (delay > 0) {
        // The source may be destroyed before the delay ends, so the call holds a handle and tests
        // it. The clip is captured as a shared pointer, which keeps it alive, and was already
        // picked, so the random choice is made now and not when it plays.
        engine::Handle<engine::AudioSource> target(shared);
        engine::Tweens::DelayedCall(delay, [target, clip, volume] {
            if (target) target->PlayOneShot(clip, volume);
        });
    } else {
        shared->PlayOneShot(clip, volume);
    }
    return shared;
}

engine::AudioSource* SoundController::PlaySound(Sounds sound, float volume, bool isSpatial, float positionX,
                                                float delay) {
    std::shared_ptr<engine::AudioClip> clip = PickClip(sounds, static_cast<int>(sound), SoundsName(sound));
    if (isSpatial) return PlayPositional(clip, positionX, delay);
    engine::AudioSource* shared = source.Get();
    if (clip && shared) shared->PlayOneShot(clip, volume);
    return shared;
}

engine::AudioSource* SoundController::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, bool, float) {
    engine::AudioSource* shared = source.Get();
    if (clip && shared) shared->PlayOneShot(clip);
    return shared;
}

engine::AudioSource* SoundController::PlaySound(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, bool,
                                                float) {
    // An empty list plays nothing but still returns the shared source; it also keeps the random
    // pick below from indexing into nothing.
    if (clips.empty()) return source.Get();
    return PlaySound(clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

engine::AudioSource* SoundController::StartLoop(const std::shared_ptr<engine::AudioClip>& clip, float positionX,
                                                float volume, const std::string& identifier) {
    if (!clip) return nullptr;
    engine::AudioSource* src = SpawnPositional(prefabSound, positionX);
    if (!src) return nullptr;
    engine::GameObject* go = src->gameObject();
    // The remover is switched off because a loop's lifetime is ruled by loopingSounds, not by
    // playback.
    if (auto* remover = go->GetComponent<SoundSource>()) remover->SetEnabled(false);
    src->clip = clip;
    src->loop = true;
    src->volume = volume;
    src->Play();
    // The identifier is what StopLoopNamed searches for. Starting the same sound twice adds two
    // entries with the same identifier, and each needs its own stop.
    loopingSounds.push_back(CustomAudioSource{src, identifier, {}});
    return src;
}

engine::AudioSource* SoundController::PlayLoopSound(Sounds sound, bool, float positionX, float volume,
                                                    float customPitch) {
    std::string name = SoundsName(sound);
    engine::AudioSource* src = StartLoop(PickClip(sounds, static_cast<int>(sound), name), positionX, volume, name);
    // A customPitch of -1 asks for a random pitch between 0.95 and 1.05, so repeated loops do not
    // sound identical; other values are used as given. StartLoop has already called Play, so the
    // pitch is applied to a running source.
    if (src) src->pitch = customPitch == -1 ? engine::Random::Range(0.95f, 1.05f) : customPitch;
    return src;
}

engine::AudioSource* SoundController::PlayLoopSound(SoundsFX sound, bool, float positionX, float volume, float) {
    if (sound == SoundsFX::None) return nullptr;
    std::string name = SoundsFXName(sound);
    return StartLoop(PickClip(soundsFX, static_cast<int>(sound), name), positionX, volume, name);
}

void SoundController::StopLoopNamed(const std::string& identifier) {
    for (auto it = loopingSounds.begin(); it != loopingSounds.end(); ++it) {
        if (it->identifier != identifier) continue;
        // Copied before the erase, which destroys the element and invalidates the iterator.
        // Returning straight after also means the loop never steps on from it, and only the oldest
        // match is stopped.
        CustomAudioSource entry = *it;
        loopingSounds.erase(it);
        // The source's object may already have been destroyed elsewhere, so the handle is tested
        // before use; the list entry is removed either way.
        if (entry.src) engine::Object::Destroy(entry.src->gameObject());
        if (entry.extraObject) engine::Object::Destroy(entry.extraObject.Get());
        return;
    }
}

void SoundController::StopLoopSound(Sounds sound) { StopLoopNamed(SoundsName(sound)); }

void SoundController::StopLoopSound(SoundsFX sound) { StopLoopNamed(SoundsFXName(sound)); }

void SoundController::StopLoopSound(engine::AudioSource* loopSource) {
    if (!loopSource) return;
    for (auto it = loopingSounds.begin(); it != loopingSounds.end(); ++it) {
        // Sources are matched by identity, so one that is not in the list, such as the shared
        // source, is left untouched.
        if (it->src.Get() != loopSource) continue;
        CustomAudioSource entry = *it;
        loopingSounds.erase(it);
        // Stopping and muting silence the loop at once, whenever the object itself goes away.
        loopSource->Stop();
        loopSource->volume = 0;
        engine::Object::Destroy(loopSource->gameObject());
        if (entry.extraObject) engine::Object::Destroy(entry.extraObject.Get());
        return;
    }
}

engine::Prefab SoundController::MakeSoundPrefab() {
    return engine::Prefab{"SoundFX", [](engine::GameObject& go) {
                              auto* src = go.AddComponent<engine::AudioSource>();
                              src->playOnAwake = false;
                              src->spatialBlend = 1;
                              src->rolloffMode = engine::AudioRolloffMode::Linear;
                              src->maxDistance = kMaxDistance;
                              src->outputAudioMixerGroup = "SFX";
                              // The remover is given the source it has to watch. PlayPositional
                              // and StartLoop look this component up on the spawned object.
                              go.AddComponent<SoundSource>()->source = src;
                          }};
}

std::vector<Sound> SoundController::PlaceholderSoundsFX() {
    // The count sets the number of rows and the cast turns each row index back into its enum
    // value, so this works only while the values run from 0 without gaps.
    return PlaceholderTable(kSoundsFXCount, [](int i) { return SoundsFXName(static_cast<SoundsFX>(i)); });
}

std::vector<Sound> SoundController::PlaceholderSounds() {
    return PlaceholderTable(kSoundsCount, [](int i) { return SoundsName(static_cast<Sounds>(i)); });
}

}  // namespace game

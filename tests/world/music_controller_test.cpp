/*
 * Steps the music controller through its tracks and checks volumes, clips and start events. A
 * single source plays one track at a time: a request waits in targetTrack while fade falls to 0,
 * then track takes it over and fade climbs to 0.7, both at one per second. The room music is a
 * separate object with several layers, switched on once the single source is silent and faded by
 * its own volumes. ForceSwitchTrack skips the fade. Both track variables are static, so they
 * belong to the class and not to the controller under test.
 */
#include "world/music_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "world/main_game_music.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::AudioEvent;
using engine::AudioSource;

class MusicControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // No frame is stepped here, so each test begins before the controller's first update and
        // can look at the state right after creation.
        music = MusicController::CreatePlaceholder();
        layers = music->mainMusic.Get();
    }
    // Steps frame by frame, tracking the single-track volume.
    void StepWatching(float seconds) {
        // Adding half a frame before truncating rounds to the nearest frame: 0.35 s gives 21
        // frames and 0.37 s gives 22, even if the product lands just below a whole number.
        int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Step();
            minFade = std::min(minFade, music->fade);
            maxFade = std::max(maxFade, music->fade);
            EXPECT_FLOAT_EQ(music->sourceMusic->volume, music->fade);
        }
    }
    // Counts over the whole recording, not since the last call, so a test that looks for a restart
    // takes the count before and compares.
    int StartsOf(const std::string& clip) const {
        int n = 0;
        for (const AudioEvent& e : engine::Audio::recording()->EventsOf(AudioEvent::Kind::Start)) n += e.clip == clip;
        return n;
    }
    // Reads the first source only and needs a layer that has at least one.
    static float VolumeOf(const MusicAndVolume& layer) { return layer.sources.front()->volume; }
    static bool Playing(const MusicAndVolume& layer) {
        return std::all_of(layer.sources.begin(), layer.sources.end(), [](const auto& s) { return s->isPlaying(); });
    }

    MusicController* music = nullptr;
    MainGameMusic* layers = nullptr;
    // Extremes over the frames run by StepWatching; a plain Step does not update them. They start
    // the wrong way round so that watched values take over.
    float minFade = 1, maxFade = 0;
};

TEST_F(MusicControllerTest, IntroRestartsAfterOneFrameAndRisesAtOnePerSecondToPointSeven) {
    EXPECT_EQ(MusicController::targetTrack, Track::Intro);
    EXPECT_EQ(MusicController::track, Track::None);
    EXPECT_FALSE(layers->gameObject()->activeSelf()) << "the room music waits";
    EXPECT_EQ(music->sourceMusic->clip->name, "Intro");
    EXPECT_TRUE(music->sourceMusic->isPlaying()) << "started at creation";
    EXPECT_FALSE(LogContains("[warning]"));
    Step();
    EXPECT_EQ(MusicController::track, Track::Intro);
    EXPECT_EQ(music->fade, 0);
    EXPECT_TRUE(music->sourceMusic->isPlaying());
    // 41 frames reach 41 / 60 = 0.683, the last whole frame below the 0.7 cap, so the rise is
    // still linear throughout the loop.
    for (int frame = 1; frame <= 41; ++frame) {
        Step();
        ASSERT_NEAR(music->fade, frame * kFrame, 1e-4) << frame;
    }
    StepWatching(1);
    EXPECT_FLOAT_EQ(music->fade, 0.7f);
    EXPECT_LE(maxFade, 0.7f);
}

TEST_F(MusicControllerTest, PlayFadesIntoTheLayeredRoomMusicAndBackToTheTitle) {
    StepWatching(1.5f);
    ASSERT_FLOAT_EQ(music->fade, 0.7f);
    music->ActivateMainTrack();
    StepWatching(0.35f);
    EXPECT_NEAR(music->fade, 0.35f, 0.02f) << "falling at 1 per second";
    EXPECT_FALSE(layers->gameObject()->activeSelf());
    // 21 + 22 = 43 frames in all, one more than the 42 that 0.7 needs at one per second, which
    // leaves a frame for the switch.
    StepWatching(0.37f);
    EXPECT_EQ(music->fade, 0);
    EXPECT_TRUE(layers->gameObject()->activeSelf()) << "switched once silent, after 0.7 s";
    EXPECT_EQ(MusicController::track, Track::None);
    EXPECT_EQ(MusicController::targetTrack, Track::None);
    EXPECT_FALSE(music->sourceMusic->isPlaying());
    EXPECT_EQ(music->sourceMusic->clip, nullptr);
    EXPECT_TRUE(Playing(layers->roomMusic) && Playing(layers->beachMusic) && Playing(layers->discoMusic));

    StepWatching(0.5f);
    // 30 frames alone would give 0.5; the slightly higher target and the tolerance allow for a
    // frame of rise before this wait began.
    EXPECT_NEAR(VolumeOf(layers->roomMusic), 0.52f, 0.03f) << "rising at 1 per second";
    EXPECT_NEAR(VolumeOf(layers->beachMusic), 0.52f, 0.03f);
    EXPECT_EQ(VolumeOf(layers->discoMusic), 0) << "the black light raises the disco layer";
    StepWatching(0.6f);
    EXPECT_FLOAT_EQ(VolumeOf(layers->roomMusic), 1);
    EXPECT_EQ(music->fade, 0) << "the single-track source rests while the layers play";

    music->discoMusic->volume = 0.7f;  // the black light is on
    music->DisableMainTrack();
    music->ActivateIntroMusic();
    StepWatching(0.5f);
    EXPECT_NEAR(VolumeOf(layers->roomMusic), 0.5f, 0.03f);
    // Each layer falls from its own level at the same rate: 0.7 - 0.5 = 0.2 here, while the room
    // layer goes from 1 to 0.5.
    EXPECT_NEAR(music->discoMusic->volume, 0.2f, 0.03f) << "the disco layer fades out with the others";
    EXPECT_EQ(MusicController::track, Track::Intro) << "the intro started at once, the volume being 0";
    // Brings the wait to 1.1 s, enough for a layer to fall from 1 to 0 and for the intro to rise
    // to 0.7.
    StepWatching(0.6f);
    EXPECT_FALSE(Playing(layers->roomMusic) || Playing(layers->beachMusic) || music->discoMusic->isPlaying());
    EXPECT_EQ(VolumeOf(layers->roomMusic), 1) << "the layer's volume is back for the next start";
    EXPECT_EQ(music->discoMusic->volume, 1);
    EXPECT_FLOAT_EQ(music->fade, 0.7f) << "the intro is back at full volume";
    EXPECT_GE(minFade, 0);
    EXPECT_LE(maxFade, 0.7f);
}

TEST_F(MusicControllerTest, LayerVolumesCapTheFadeAndCanBeLowered) {
    layers->roomMusic.volume = 0.6f;
    music->ActivateMainTrack();
    StepWatching(2);
    EXPECT_FLOAT_EQ(VolumeOf(layers->roomMusic), 0.6f);
    EXPECT_FLOAT_EQ(VolumeOf(layers->beachMusic), 1);
    layers->DecreaseRoomMusicVolume();
    layers->DecreaseBeachMusicVolume();
    // No frame passes between the calls and the checks, so lowering and resetting act at once. The
    // reset returns to the layer's own 0.6, not to 1.
    EXPECT_FLOAT_EQ(VolumeOf(layers->roomMusic), 0.2f);
    EXPECT_FLOAT_EQ(VolumeOf(layers->beachMusic), 0.3f);
    layers->ResetRoomMusicVolume();
    layers->ResetBeachMusicVolume();
    EXPECT_FLOAT_EQ(VolumeOf(layers->roomMusic), 0.6f);
    EXPECT_FLOAT_EQ(VolumeOf(layers->beachMusic), 1);
}

TEST_F(MusicControllerTest, MinigameTrackRestartsWithoutDroppingTheVolume) {
    music->DisableMainTrack();  // entering a minigame from the room
    music->PlayDancingSoundtrack();
    Step();
    EXPECT_EQ(MusicController::track, Track::Dancing);
    StepWatching(1);
    ASSERT_FLOAT_EQ(music->fade, 0.7f);
    int before = StartsOf("Dancing");
    music->PlayDancingSoundtrack();
    // Six frames are enough to expose a fade, which would have pulled the volume down by up to
    // 0.1.
    StepWatching(0.1f);
    EXPECT_EQ(StartsOf("Dancing"), before + 1) << "restarted from the beginning";
    EXPECT_FLOAT_EQ(music->fade, 0.7f);
}

TEST_F(MusicControllerTest, ForceSwitchTrackSwitchesAtOnceAtTheCurrentVolume) {
    music->PlayJaxWoodSquaresSoundtrack();
    StepWatching(1);
    ASSERT_EQ(MusicController::track, Track::JaxWoodSquares);
    int before = StartsOf("JaxWoodSquares");
    music->ForceSwitchTrack(Track::JaxWoodSquares);
    Step();
    EXPECT_EQ(StartsOf("JaxWoodSquares"), before) << "already playing: nothing";

    music->ForceSwitchTrack(Track::JaxWoodSquaresQuestion);
    // Checked before any Step: the call itself sets both variables, so no pending change is left
    // to start a fade on the next frame.
    EXPECT_EQ(MusicController::track, Track::JaxWoodSquaresQuestion);
    EXPECT_EQ(MusicController::targetTrack, Track::JaxWoodSquaresQuestion);
    EXPECT_EQ(music->sourceMusic->clip->name, "JaxWoodSquaresQuestion");
    EXPECT_FLOAT_EQ(music->sourceMusic->volume, 0.7f);
    StepWatching(0.2f);
    EXPECT_FLOAT_EQ(music->fade, 0.7f) << "no fade";
    EXPECT_EQ(StartsOf("JaxWoodSquaresQuestion"), 1);
}

TEST_F(MusicControllerTest, FadeOutOfInactiveRoomMusicDoesNothing) {
    // The room music object is still inactive here. Fading it out, directly or through the
    // controller, must neither log an error nor switch it on.
    layers->FadeOut();
    music->DisableMainTrack();
    StepWatching(0.2f);
    EXPECT_FALSE(LogContains("[error]"));
    EXPECT_FALSE(layers->gameObject()->activeSelf());
}

TEST_F(MusicControllerTest, OneControllerSurvivesSceneChanges) {
    // Loading this scene creates a second controller, which is what the surviving one has to win
    // against.
    engine::SceneManager::AddToBuild("A", [](engine::Scene&) { MusicController::CreatePlaceholder(); });
    // A handle tests false once its object is destroyed, which a raw pointer could not show.
    engine::Handle<MusicController> first(music);
    StepWatching(1);
    engine::SceneManager::LoadScene("A");
    Step();
    EXPECT_TRUE(first);
    EXPECT_EQ(MusicController::instance.Get(), first.Get());
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<MusicController>(true).size(), 1u);
    EXPECT_FLOAT_EQ(music->fade, 0.7f) << "the intro carries on";
}

}  // namespace
}  // namespace game

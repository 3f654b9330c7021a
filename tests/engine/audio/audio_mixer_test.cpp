/*
 * Tests the mixer's named volume parameters in decibels and the linear gain they give each group.
 * A parameter belongs to a group, and a group's gain is its own factor times those of its parents.
 * The mixer is one shared object, so values set in a test persist until they are cleared or the
 * process state is reset.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/process_state.h"
#include "support/engine_test.h"

namespace {

using engine::AudioMixer;

class AudioMixerTest : public testsupport::EngineTest {
protected:
    // Asks for the main mixer on each call instead of keeping a pointer, so the tests can go on
    // using it after ResetAll.
    AudioMixer& mixer() { return *AudioMixer::main(); }
};

TEST_F(AudioMixerTest, ExposedParametersAndUnknownNames) {
    // Starts at a value no parameter has, so a GetFloat that returned true without writing would
    // be noticed.
    float db = 42;
    EXPECT_TRUE(mixer().GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, 0);
    EXPECT_TRUE(mixer().GetFloat("SFXVolume", db));
    EXPECT_FLOAT_EQ(db, 0);

    EXPECT_TRUE(mixer().SetFloat("MusicVolume", -5));
    EXPECT_TRUE(mixer().GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -5);

    db = 42;
    EXPECT_FALSE(mixer().GetFloat("musicvolume", db)) << "names are exact";
    EXPECT_FLOAT_EQ(db, 42) << "untouched";
    EXPECT_FALSE(mixer().SetFloat("MasterVolume", 0));
    EXPECT_FALSE(mixer().SetFloat("", 0));
    EXPECT_FALSE(mixer().ClearFloat("Nope"));

    // Clearing drops the -5 set above and brings back the default of 0 dB.
    EXPECT_TRUE(mixer().ClearFloat("MusicVolume"));
    EXPECT_TRUE(mixer().GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, 0);
}

TEST_F(AudioMixerTest, ValuesAreClampedAndNotANumberIsRefused) {
    float db = 0;
    // An out-of-range value is accepted and clamped, so the call still returns true: -200 is
    // stored as -80 and 50 as 20.
    EXPECT_TRUE(mixer().SetFloat("SFXVolume", -200));
    mixer().GetFloat("SFXVolume", db);
    EXPECT_FLOAT_EQ(db, -80);
    EXPECT_TRUE(mixer().SetFloat("SFXVolume", 50));
    mixer().GetFloat("SFXVolume", db);
    EXPECT_FLOAT_EQ(db, 20);
    // NaN cannot be clamped to either end, so it is refused and the stored 20 stays.
    EXPECT_FALSE(mixer().SetFloat("SFXVolume", NAN));
    mixer().GetFloat("SFXVolume", db);
    EXPECT_FLOAT_EQ(db, 20);
}

TEST_F(AudioMixerTest, DecibelsToLinear) {
    struct Case {
        float db, linear;
    };
    // The factor is 10^(dB / 20): -20 gives 0.1, and -6.0206 gives 10^-0.30103 = 0.5. At -80 and
    // below the sound counts as silent.
    for (Case c : {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{20, 10}, Case{-80, 0}, Case{-120, 0}}) {
        SCOPED_TRACE(c.db);
        EXPECT_NEAR(AudioMixer::DbToLinear(c.db), c.linear, 1e-4);
    }
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDb(1), 0);
    // The logarithm of 0 is minus infinity, so the result stops at the -80 dB floor.
    EXPECT_FLOAT_EQ(AudioMixer::LinearToDb(0), -80);
    EXPECT_NEAR(AudioMixer::LinearToDb(0.5f), -6.0206f, 1e-3);
}

TEST_F(AudioMixerTest, GroupGainMultipliesDownTheTree) {
    EXPECT_FLOAT_EQ(mixer().GroupGain("SFX"), 1);
    ASSERT_TRUE(mixer().AddGroup("Voices", "SFX"));
    EXPECT_FALSE(mixer().AddGroup("Voices", "SFX")) << "taken";
    EXPECT_FALSE(mixer().AddGroup("Steps", "Nowhere")) << "unknown parent";
    // The last argument is both the starting value and the default that ClearFloat returns to.
    ASSERT_TRUE(mixer().ExposeParameter("VoicesVolume", "Voices", -6.0206f));
    EXPECT_FALSE(mixer().ExposeParameter("SFXVolume", "Voices")) << "taken";
    EXPECT_FALSE(mixer().ExposeParameter("StepsVolume", "Steps")) << "unknown group";

    EXPECT_NEAR(mixer().GroupGain("Voices"), 0.5f, 1e-4);
    // The parent is now halved too: 0.5 * 0.5 = 0.25. Music is not below SFX and keeps its gain of
    // 1.
    mixer().SetFloat("SFXVolume", -6.0206f);
    EXPECT_NEAR(mixer().GroupGain("Voices"), 0.25f, 1e-4);
    EXPECT_NEAR(mixer().GroupGain("Music"), 1, 1e-6);
    // At the floor the parent's factor is exactly 0; the plain formula would leave 0.0001, which
    // the float comparison would reject.
    mixer().SetFloat("SFXVolume", -80);
    EXPECT_FLOAT_EQ(mixer().GroupGain("Voices"), 0);
    EXPECT_TRUE(mixer().ClearFloat("VoicesVolume"));
    float db = 0;
    mixer().GetFloat("VoicesVolume", db);
    EXPECT_NEAR(db, -6.0206f, 1e-4) << "back to its own default";

    // A reset removes the groups added here and also takes SFXVolume from -80 back to 0 dB, hence
    // the gain of 1.
    engine::ProcessState::ResetAll();
    EXPECT_FALSE(mixer().HasGroup("Voices"));
    EXPECT_FLOAT_EQ(mixer().GroupGain("SFX"), 1);
}

}  // namespace

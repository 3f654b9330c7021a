/*
 * Checks how sound clips are looked up by path: a WAV file under the resource root supplies the
 * samples, and otherwise a tone is generated whose length comes from a registered table or a
 * default. The helpers at the top build WAV bytes in memory and write them to a temporary folder,
 * so the file cases need no stored assets. Clips and registered lengths are shared by path across
 * calls, which is why several checks depend on the order of Register, Get and EnsureSamples.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/resources.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace {

using engine::AudioClip;
using engine::AudioClips;

class AudioClipsTest : public testsupport::EngineTest {};

// Returns the largest distance from zero, so loud negative samples count as much as positive ones;
// an empty buffer gives 0.
int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    // Widened to int first because -32768 has no positive counterpart in 16 bits.
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Writes the lowest byte first, as WAV requires, whatever the byte order of the machine. For
// example 8036 (0x1F64) becomes 64 1F 00 00.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, uint16_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A mono 16-bit PCM WAV file.
std::string Wav(const std::vector<int16_t>& samples, uint32_t rate) {
    std::string data;
    for (int16_t s : samples) Put16(data, static_cast<uint16_t>(s));
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the data.
    // 4000 samples give 8000 data bytes and a size of 8036.
    Put32(out, static_cast<uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, rate);
    // Bytes per second, at 2 bytes for each mono sample: 8000 Hz gives 16000. The block size and
    // bit depth below must agree with it.
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, static_cast<uint32_t>(data.size()));
    return out + data;
}

// An output stream does not create folders, so they are made first. The temporary stream closes at
// the end of its statement, so the bytes are on disk before a clip is asked for.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(AudioClipsTest, PlaceholderLengthsComeFromTheTableOrTheDefault) {
    AudioClips::Register("Music/Intro", 12);
    auto intro = AudioClips::Get("Music/Intro");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->name, "Intro");
    EXPECT_TRUE(intro->generated());
    EXPECT_FLOAT_EQ(intro->length, 12);

    auto click = AudioClips::Get("Sounds/ButtonClick");
    EXPECT_FLOAT_EQ(click->length, AudioClips::kDefaultLength);
    EXPECT_EQ(AudioClips::Get("Sounds/ButtonClick"), click) << "one clip per path";

    // Fills the buffer at the old length, so the count below shows that a later Register makes the
    // samples anew instead of keeping the stale ones.
    click->EnsureSamples();
    AudioClips::Register("Sounds/ButtonClick", 0.5f);
    EXPECT_FLOAT_EQ(click->length, 0.5f) << "updated in place";
    click->EnsureSamples();
    EXPECT_EQ(click->samples.size(), static_cast<size_t>(0.5f * AudioClips::kToneFrequency));

    // Register accepts any positive finite length, but the clip is held to the maximum, which
    // keeps a huge entry from asking for a huge buffer.
    AudioClips::Register("Music/Huge", 1e9f);
    EXPECT_FLOAT_EQ(AudioClips::Get("Music/Huge")->length, AudioClips::kMaxGeneratedLength);
}

TEST_F(AudioClipsTest, BadPathsAndLengthsAreRefused) {
    EXPECT_EQ(AudioClips::Get(""), nullptr);
    EXPECT_TRUE(LogContains("[warning] Audio: a clip was asked for with an empty path"));
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
        // Cleared on each pass so that every bad value must log its own warning.
        ClearLog();
        AudioClips::Register("Sounds/Pop", bad);
        EXPECT_TRUE(LogContains("[warning] Audio: clip length for \"Sounds/Pop\" must be a positive number"));
    }
    // None of the refused values was stored, so the path still gets the default length.
    EXPECT_FLOAT_EQ(AudioClips::Get("Sounds/Pop")->length, AudioClips::kDefaultLength);
}

TEST_F(AudioClipsTest, GeneratedTonesDifferByNameAndAreAudible) {
    const char* names[] = {"ButtonClick", "PopupShow", "PopupHide", "ClickBuy", "BallJump", "ClueFound",
                           "DiamondCollected", "PaintBucket"};
    // Eight names must give at least five different tones; a few may share one. The allowed range
    // of 440 up to but not including 1760 Hz spans two octaves.
    std::set<float> tones;
    for (const char* n : names) {
        float hz = AudioClips::ToneFor(n);
        EXPECT_EQ(hz, AudioClips::ToneFor(n)) << "stable";
        EXPECT_GE(hz, 440);
        EXPECT_LT(hz, 1760);
        tones.insert(hz);
    }
    EXPECT_GE(tones.size(), 5u);

    for (float length : {0.3f, 2.5f}) {  // an effect's chirp, a track's tune
        SCOPED_TRACE(length);
        auto clip = AudioClip::CreateTone("Tone", length, 440);
        EXPECT_TRUE(clip->samples.empty()) << "made on demand only";
        clip->EnsureSamples();
        // Rounded rather than cut off, because 0.3f is not exactly 0.3 and the product may land
        // just beside a whole number.
        EXPECT_EQ(clip->samples.size(), static_cast<size_t>(std::lround(length * AudioClips::kToneFrequency)));
        EXPECT_GT(Peak(clip->samples), 3000);
        EXPECT_LT(Peak(clip->samples), 32767) << "no clipping";
    }
}

TEST_F(AudioClipsTest, WavFileIsUsedWhenItExists) {
    testsupport::TempDir assets;
    // The root must be set before the first Get, since clip paths are resolved below it with
    // ".wav" added.
    engine::Resources::SetRoot(assets.str());
    std::vector<int16_t> samples(4000);
    // A sawtooth from -10000 to 9900 that repeats every 200 samples. The subtraction wraps in
    // size_t, and the cast to 16 bits brings back the negative value.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 200 * 100 - 10000);
    WriteFile(assets.path() / "Sounds/Beep.wav", Wav(samples, 8000));
    WriteFile(assets.path() / "Sounds/Broken.wav", "RIFF nonsense");

    // 4000 samples at 8000 Hz last 0.5 s, so the length here comes from the file and not from the
    // table.
    auto beep = AudioClips::Get("Sounds/Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_FALSE(beep->generated());
    EXPECT_EQ(beep->frequency, 8000);
    EXPECT_EQ(beep->channels, 1);
    EXPECT_FLOAT_EQ(beep->length, 0.5f);
    EXPECT_EQ(beep->samples, samples);

    // An unreadable file still yields a clip: the generated tone stands in and the log says why.
    auto broken = AudioClips::Get("Sounds/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->generated());
    EXPECT_FLOAT_EQ(broken->length, AudioClips::kDefaultLength);
    EXPECT_TRUE(LogContains("[warning] Audio: cannot read Sounds/Broken.wav ("));
}

}  // namespace

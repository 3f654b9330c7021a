#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: a name, a length in seconds and, when its PCM is known, 16-bit samples. No sound files
// ship with the game, so most clips are placeholders: a short generated tone whose pitch comes
// from the name (toneHz > 0), its samples made only when a backend that makes sound asks for
// them (headless runs never spend the memory).
struct AudioClip {
    std::string name;
    float length = 0;  // seconds
    int channels = 1;
    int frequency = 44100;  // frames per second
    // Interleaved 16-bit PCM (frames * channels values); empty until loaded or generated.
    std::vector<int16_t> samples;
    // Base pitch of a generated placeholder, 0 for a clip with real samples.
    float toneHz = 0;

    bool generated() const { return toneHz > 0; }
    // Frames the clip lasts at its frequency.
    int frameCount() const;
    // Makes the samples of a generated clip if they are not there yet (no-op for loaded clips).
    // Clips of up to a second get a rising chirp, longer ones (music) a quiet run of notes.
    void EnsureSamples();

    // A placeholder tone of the given length (seconds) and base pitch (Hz).
    static std::shared_ptr<AudioClip> CreateTone(std::string name, float lengthSeconds, float toneHz);
    // A clip over ready samples (interleaved 16-bit); the length follows from them.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples, int channels,
                                             int frequency);
};

// Shared clips by resource path ("Sounds/ButtonClick"). The first Get of a path makes the clip:
// from "<path>.wav" in the assets folder when that file exists and reads, else a generated tone
// whose pitch comes from a hash of the name (the last part of the path) and whose length comes
// from Register, else kDefaultLength. Later Gets return the same clip. Main thread only.
class AudioClips {
public:
    static constexpr float kDefaultLength = 0.3f;
    // Generated placeholders are capped to this length (a bad table value cannot eat memory).
    static constexpr float kMaxGeneratedLength = 600;
    // Rate of the generated placeholders.
    static constexpr int kToneFrequency = 22050;

    // Null (and a warning) for an empty path.
    static std::shared_ptr<AudioClip> Get(const std::string& path);
    // Sets the length the placeholder of this path gets (seconds, > 0); a placeholder already made
    // is updated in place. A length that is not a positive number is refused with a warning.
    static void Register(const std::string& path, float lengthSeconds);
    // Puts a ready clip under a path; later Gets return it.
    static void Add(const std::string& path, std::shared_ptr<AudioClip> clip);
    static bool Contains(const std::string& path);
    // The stable base pitch of a placeholder name: one of two octaves of semitones above 440 Hz.
    static float ToneFor(const std::string& name);
};

}  // namespace engine

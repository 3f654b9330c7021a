#pragma once

#include <string>
#include <vector>

namespace engine {

// The game's mixer: a tree of groups under "Master" ("Music" and "SFX" by default), each with a
// fader in dB, and exposed parameters that name a group's fader ("MusicVolume" drives "Music",
// "SFXVolume" drives "SFX", both 0 dB by default). An audio source routed to a group (its
// outputAudioMixerGroup) is scaled by the group's fader and those of its parents. Faders are
// clamped to [-80, 20] dB; -80 dB and below is silence. Changes apply to playing sounds from the
// next frame's audio update. Main thread only.
class AudioMixer {
public:
    static constexpr float kMinDb = -80;
    static constexpr float kMaxDb = 20;

    AudioMixer();  // the default layout

    // The process's mixer (reset with the process state).
    static AudioMixer* main();

    // Sets an exposed parameter (dB, clamped). False, with nothing changed, for an unknown name
    // or a value that is not a number.
    bool SetFloat(const std::string& name, float dB);
    // Reads an exposed parameter; false (out untouched) for an unknown name.
    bool GetFloat(const std::string& name, float& out) const;
    // Puts an exposed parameter back to its default; false for an unknown name.
    bool ClearFloat(const std::string& name);

    // Adds a group under parent (an existing group). False when the name is taken or empty, or the
    // parent is unknown.
    bool AddGroup(const std::string& name, const std::string& parent = "Master");
    bool HasGroup(const std::string& name) const;
    // Exposes a group's fader under a parameter name, starting at defaultDb. False when the group
    // is unknown or the parameter name is taken or empty.
    bool ExposeParameter(const std::string& parameter, const std::string& group, float defaultDb = 0);

    // Linear gain of a group: the product of its and its parents' faders. An unknown group plays
    // through Master (see AudioSource).
    float GroupGain(const std::string& group) const;

    // 10^(dB/20); kMinDb and below give 0.
    static float DbToLinear(float dB);
    // 20 log10(linear), kMinDb for silence.
    static float LinearToDb(float linear);

private:
    struct Group {
        std::string name;
        int parent = -1;
        float db = 0;
    };
    struct Parameter {
        std::string name;
        int group = 0;
        float defaultDb = 0;
    };
    int FindGroup(const std::string& name) const;
    const Parameter* FindParameter(const std::string& name) const;

    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace engine

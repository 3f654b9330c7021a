/*
 * Keeps the groups as a flat list in which each names its parent by index, and lets parameters
 * point at a group's fader the same way. Groups are only ever appended, and under a parent that
 * already exists, so indices stay valid and a walk up the parents ends at Master.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/process_state.h"

namespace engine {

AudioMixer::AudioMixer() {
    // The numbers below are positions in groups_, so the push order matters: Master 0, Music 1,
    // SFX 2.
    groups_.push_back({"Master", -1, 0});
    groups_.push_back({"Music", 0, 0});
    groups_.push_back({"SFX", 0, 0});
    parameters_.push_back({"MusicVolume", 1, 0});
    parameters_.push_back({"SFXVolume", 2, 0});
}

AudioMixer* AudioMixer::main() {
    static ResettableState<AudioMixer> s;
    return &s.Get();
}

int AudioMixer::FindGroup(const std::string& name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(const std::string& name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float dB) {
    const Parameter* p = FindParameter(name);
    if (!p || std::isnan(dB)) return false;
    groups_[p->group].db = std::clamp(dB, kMinDb, kMaxDb);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& out) const {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    out = groups_[p->group].db;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    groups_[p->group].db = p->defaultDb;
    return true;
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
    int parentIndex = FindGroup(parent);
    if (name.empty() || parentIndex < 0 || FindGroup(name) >= 0) return false;
    groups_.push_back({name, parentIndex, 0});
    return true;
}

bool AudioMixer::HasGroup(const std::string& name) const { return FindGroup(name) >= 0; }

bool AudioMixer::ExposeParameter(const std::string& parameter, const std::string& group, float defaultDb) {
    int g = FindGroup(group);
    if (parameter.empty() || g < 0 || FindParameter(parameter) || std::isnan(defaultDb)) return false;
    float db = std::clamp(defaultDb, kMinDb, kMaxDb);
    parameters_.push_back({parameter, g, db});
    // Overwrites the group's current fader, including a value set through another parameter of the
    // same group.
    groups_[g].db = db;
    return true;
}

float AudioMixer::GroupGain(const std::string& group) const {
    int g = FindGroup(group);
    if (g < 0) g = 0;
    float gain = 1;
    // Master at -6 dB and Music at -20 dB give Music 0.501 * 0.1, about 0.05; Master's parent of
    // -1 ends the loop.
    for (; g >= 0; g = groups_[g].parent) gain *= DbToLinear(groups_[g].db);
    return gain;
}

float AudioMixer::DbToLinear(float dB) {
    // -80 dB would work out to 0.0001, so true silence needs its own case.
    if (std::isnan(dB) || dB <= kMinDb) return 0;
    return std::pow(10.0f, dB / 20.0f);
}

float AudioMixer::LinearToDb(float linear) {
    // The negated test sends NaN to the floor along with zero and negatives.
    if (!(linear > 0)) return kMinDb;
    return std::max(kMinDb, 20.0f * std::log10(linear));
}

}  // namespace engine

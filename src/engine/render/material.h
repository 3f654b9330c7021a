#pragma once

#include <map>
#include <string>

namespace engine {

// The named float values a renderer or a UI graphic hands to whatever draws it (the properties of
// its shader). Unknown names are kept and ignored. The window backend reads:
//   "_Arc1"          degrees: only a pie of the ellipse inside the drawn quad shows, clockwise from
//                    twelve o'clock over that many degrees (clamped to 0..360); the rest of the quad
//                    is drawn faintly, so a lock's progress ring reads at a glance (a sprite with a
//                    picture shows the picture, the pie part of it in the sprite's colour);
//   "_ShineLocation" 0..1: a slanted light band crosses the picture, from beyond its left edge (0)
//                    to beyond its right edge (1); "_ShineWidth" is the band's width as a part of
//                    the picture's width (0.25 when not set). ShineEffect writes them.
// The CPU render (Camera::Render) draws without them. Main thread only.
class Material {
public:
    static constexpr const char* kArc = "_Arc1";
    static constexpr const char* kShineLocation = "_ShineLocation";
    static constexpr const char* kShineWidth = "_ShineWidth";

    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    // The value set under the name, else the fallback.
    float GetFloat(const std::string& name, float fallback = 0) const {
        const auto it = floats_.find(name);
        return it == floats_.end() ? fallback : it->second;
    }
    bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
    void ClearFloat(const std::string& name) { floats_.erase(name); }
    const std::map<std::string, float>& floats() const { return floats_; }

private:
    std::map<std::string, float> floats_;
};

}  // namespace engine

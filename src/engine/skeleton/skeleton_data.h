#pragma once

// Skeleton data: what one skeleton file holds (slots, skins, animations with their event
// timelines), loaded once and shared by every Skeleton and AnimationState made from it.
//
// File format: assets/skeletons/<name>.json, one JSON object (unknown members are ignored):
//
//   {
//     "name": "doll",                      optional; the name the file was loaded by when missing
//     "color": "#f4a3c1",                  optional; the look of the doll's figure in the window
//     "figure": "ball",                    optional; the figure the window draws ("" a doll)
//     "bones": ["root", "body", "head"],   optional; names only (nothing animates bones here)
//     "slots": [                           draw order, back to front
//       {"name": "body", "attachment": "body"},
//       {"name": "hat", "bone": "head", "color": [1, 1, 1, 0.5]}
//     ],
//     "skins": {                           optional; skin name -> slot name -> attachment names
//       "default": {"body": ["body"]},
//       "Zarabel_front": {"body": ["body"], "hat": ["hat", "crown"]}
//     },
//     "animations": {                      optional; animation name -> duration and events
//       "idle": {"duration": 1.5, "events": [
//         {"name": "loopEvent", "time": 0.25},
//         {"name": "skin-front", "time": 0, "int": 2, "float": 0.5, "string": "left"}
//       ]}
//     }
//   }
//
// Color: "#rrggbb" (hex digits, either case). Missing, or not of that form (a warning line), it is
// a colour made from the data's name (Sprites::PlaceholderColor), so every skeleton has one.
// Figure: a text naming the shape the window draws while there is no art: "" (missing) a doll,
// "ball", "ballTop" or "ballBottom" (a disc or its upper or lower half), "object" (a part of the
// scenery that plays, such as a drum kit: a disc that beats while it plays); any other text draws a
// doll.
// Slots: "name" is required and unique; "attachment" (the setup-pose attachment, none when missing
// or empty), "bone" (must be listed in "bones" when bones are given) and "color" (3 or 4 numbers,
// 0 to 1; white when missing) are optional.
// Skins: every slot named must exist; attachment names are non-empty texts. A skeleton always has a
// skin named "default" (empty when the file has none): attachments not found in the current skin
// are looked up there.
// Animations: "duration" is a number of seconds >= 0 (0 when missing); each event needs a non-empty
// "name" and a "time" from 0 to the duration; "int" (an integer), "float" and "string" are optional
// data (0, 0 and "" when missing). Events are kept sorted by time, events at the same time in file
// order: that is the timeline order the game walks.
//
// Failures never throw: a missing file, text that is not JSON, or any rule above broken (an event
// beyond its animation's duration, a skin naming an unknown slot, a duplicate slot) gives null and
// one error line "Skeleton data '<name>': <what is wrong>".
//
// Main thread only (the cache is process state and resets with ProcessState::ResetAll).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

// One named event of an animation's timeline, with its optional data.
struct SkeletonEvent {
    std::string name;
    float time = 0;  // seconds from the animation's start
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// One animation of a skeleton: a duration and its event timeline (sorted by time).
struct SkeletonClip {
    std::string name;
    float duration = 0;
    std::vector<SkeletonEvent> events;

    // The animation of empty entries (SetEmptyAnimation): "<empty>", zero length, no events.
    static const SkeletonClip& Empty();
};

struct SlotData {
    int index = 0;
    std::string name;
    std::string bone;        // "" when the file names none
    std::string attachment;  // setup-pose attachment, "" for none
    Color color = Color::White();
};

// An attachment that a skin holds for a slot. `skin` names the skin it was authored in, which
// stays so when skins are combined (a renderer draws "<skin>/<name>").
struct SkinAttachment {
    int slotIndex = 0;
    std::string name;
    std::string skin;
};

// A set of attachments by (slot, name). Skins of a file come with the data; code may build new
// ones, typically by adding several skins of the data together (AddSkin).
class Skin {
public:
    explicit Skin(std::string name = "") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Adds, or replaces the attachment with the same slot and name. `fromSkin` "" means this skin.
    void SetAttachment(int slotIndex, const std::string& attachmentName, const std::string& fromSkin = "");
    // Adds every attachment of `other`; where both have the same slot and name, other's wins.
    void AddSkin(const Skin& other);
    const SkinAttachment* Find(int slotIndex, std::string_view attachmentName) const;
    const std::vector<SkinAttachment>& attachments() const { return attachments_; }

private:
    std::string name_;
    std::vector<SkinAttachment> attachments_;
};

class SkeletonData {
public:
    const std::string& name() const { return name_; }
    // The colour the window draws the skeleton's figure in (opaque).
    Color color() const { return color_; }
    // The shape the window draws ("" a doll figure); see the file format above.
    const std::string& figure() const { return figure_; }
    const std::vector<std::string>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<Skin>& skins() const { return skins_; }
    const std::vector<SkeletonClip>& animations() const { return animations_; }

    // Lookups by name; null (or -1) when missing. No log lines: callers decide what a miss means.
    const SlotData* FindSlot(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    int FindBoneIndex(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Skin& defaultSkin() const;
    const SkeletonClip* FindAnimation(std::string_view name) const;

    // assets/skeletons/<name>.json through Resources; one shared object per name (cached after
    // the first successful load; failures are not cached, so a later call tries again).
    static std::shared_ptr<const SkeletonData> Load(const std::string& name);
    // From text or parsed JSON (not cached); `name` is the fallback name and the one in log lines.
    static std::shared_ptr<const SkeletonData> FromJsonText(const std::string& text, const std::string& name);
    static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::ordered_json& json,
                                                        const std::string& name);
    static void ClearCache();

private:
    friend struct SkeletonDataBuilder;
    std::string name_;
    Color color_ = Color::White();
    std::string figure_;
    std::vector<std::string> bones_;
    std::vector<SlotData> slots_;
    std::vector<Skin> skins_{Skin("default")};  // "default" always first
    std::vector<SkeletonClip> animations_;
    std::map<std::string, int, std::less<>> slotIndex_, animationIndex_;
    std::map<std::string, int, std::less<>> skinIndex_{{"default", 0}};
};

}  // namespace engine

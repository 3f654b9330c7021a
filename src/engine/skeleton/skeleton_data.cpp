/*
 * Turns skeleton JSON into SkeletonData objects that are handed out as const, and answers lookups
 * by name on them. Load looks in a process-wide cache, then reads the file through Resources;
 * FromJsonText parses a string; both end in FromJson. There SkeletonDataBuilder fills a fresh
 * object section by section and throws Bad at the first broken rule, which FromJson turns into a
 * log line and a null result, so a half-filled object is not returned. The name maps store
 * positions in the matching vectors, so the two must grow together.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/render/sprite.h"
#include "engine/storage/json_mapping.h"
#include "engine/storage/resources.h"

namespace engine {

using OJson = nlohmann::ordered_json;

namespace {

// Keyed by the name given to Load, not by the "name" inside the file, which may differ.
struct CacheState {
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> byName;
};
// The static is built on first use, so callers do not depend on the initialisation order of other
// globals.
CacheState& Cache() {
    static ResettableState<CacheState> s;
    return s.Get();
}

// Shortest text that reads back to the same number ("1", "0.1", "1.25").
template <class T>
std::string Num(T v) {
    // The shortest form of a double needs at most 24 characters, so 64 cannot overflow and r.ec is
    // not checked. to_chars writes no terminating zero; the length comes from r.ptr.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Parse failure with its message; the loader turns it into one log line.
struct Bad {
    // Holds the message without the "Skeleton data '<name>': " prefix, which FromJson puts in
    // front.
    std::string what;
};

// Whole numbers count too, so 3 gives 3.0. JSON text cannot hold NaN or infinity, but a value
// built in code and passed to FromJson can, and NaN would slip through the range comparisons made
// later.
std::optional<double> Number(const OJson& j) {
    if (!j.is_number()) return std::nullopt;
    double v = j.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Wrong types and counts are refused, but numbers out of range are clamped: [2, 0.5, -1] gives 1,
// 0.5, 0 and, as the fourth number is missing, alpha 1.
Color ReadColor(const OJson& j, const std::string& where) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw Bad{where + ": \"color\" must be 3 or 4 numbers"};
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        auto v = Number(j[i]);
        if (!v) throw Bad{where + ": \"color\" must be 3 or 4 numbers"};
        c[i] = static_cast<float>(std::clamp(*v, 0.0, 1.0));
    }
    return {c[0], c[1], c[2], c[3]};
}

// "#rrggbb" as an opaque colour; nothing for any other text.
std::optional<Color> ParseHexColor(const std::string& text) {
    // The exact length also keeps the pointers data() + 1 and data() + 7 below inside the text.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned value = 0;
    auto r = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
    // from_chars stops at the first character that is not a hex digit and still reports success,
    // so "#12x456" is caught only by checking that all six digits were consumed.
    if (r.ec != std::errc() || r.ptr != text.data() + 7) return std::nullopt;
    // For "#f4a3c1" the shift by 16 leaves 0xf4, which is 244, and 244 / 255 gives about 0.957 for
    // red.
    auto channel = [&](int shift) { return static_cast<float>((value >> shift) & 0xffu) / 255.0f; };
    return Color{channel(16), channel(8), channel(0), 1};
}

// `where` starts the message, as in "a slot has no name". A missing, non-text or empty name is
// refused alike; uniqueness is left to the caller.
std::string RequiredName(const OJson& obj, const std::string& where) {
    auto it = obj.find("name");
    if (it == obj.end() || !it->is_string() || it->get<std::string>().empty())
        throw Bad{where + " has no name"};
    return it->get<std::string>();
}

}  // namespace

// Each call returns the same object, so its address is stable and pointers to it do not dangle
// when skeleton data is freed.
const SkeletonClip& SkeletonClip::Empty() {
    static const SkeletonClip empty{"<empty>", 0, {}};
    return empty;
}

// The scan keeps (slot, name) unique in the list. A replaced entry stays at its old position and
// changes only the skin it is credited to.
void Skin::SetAttachment(int slotIndex, const std::string& attachmentName, const std::string& fromSkin) {
    const std::string& source = fromSkin.empty() ? name_ : fromSkin;
    for (auto& a : attachments_) {
        if (a.slotIndex == slotIndex && a.name == attachmentName) {
            a.skin = source;
            return;
        }
    }
    attachments_.push_back({slotIndex, attachmentName, source});
}

// Passing a.skin on keeps the credit with the skin an attachment came from, not with the one being
// built. Adding a skin to itself is harmless: every entry finds its own match, so the vector does
// not grow during the loop.
void Skin::AddSkin(const Skin& other) {
    for (const auto& a : other.attachments_) SetAttachment(a.slotIndex, a.name, a.skin);
}

// Looks in this skin alone; falling back to the default skin is up to the caller. The pointer
// refers into the vector, so a later SetAttachment or AddSkin that adds an entry may invalidate
// it.
const SkinAttachment* Skin::Find(int slotIndex, std::string_view attachmentName) const {
    for (const auto& a : attachments_)
        if (a.slotIndex == slotIndex && a.name == attachmentName) return &a;
    return nullptr;
}

// A friend of SkeletonData, so that the private fields can be written here while the public
// interface offers no setters.
struct SkeletonDataBuilder {
    static std::shared_ptr<SkeletonData> Build(const OJson& root, const std::string& fallbackName) {
        auto data = std::make_shared<SkeletonData>();
        if (!root.is_object()) throw Bad{"the top level is not an object"};
        // The fallback stays when the file has no "name" or an empty one; a "name" that is not a
        // text fails the load.
        data->name_ = fallbackName;
        if (auto it = root.find("name"); it != root.end()) {
            if (!it->is_string()) throw Bad{"\"name\" is not a text"};
            if (!it->get<std::string>().empty()) data->name_ = it->get<std::string>();
        }
        // Must come after the name is final, because the colour is derived from it.
        data->color_ = Sprites::PlaceholderColor(data->name_);
        if (auto it = root.find("color"); it != root.end()) {
            // Only the look depends on it: a bad value keeps the skeleton usable.
            std::optional<Color> c = it->is_string() ? ParseHexColor(it->get<std::string>()) : std::nullopt;
            if (c)
                data->color_ = *c;
            else
                Log::Warning("Skeleton data '" + fallbackName +
                             "': \"color\" is not \"#rrggbb\", using a colour of its own");
        }
        // Any text is stored as it is, without a check against the known shapes.
        if (auto it = root.find("figure"); it != root.end()) {
            // Only the look depends on it too.
            if (it->is_string())
                data->figure_ = it->get<std::string>();
            else
                Log::Warning("Skeleton data '" + fallbackName + "': \"figure\" is not a text, drawing a doll");
        }
        if (auto it = root.find("bones"); it != root.end()) {
            if (!it->is_array()) throw Bad{"\"bones\" is not a list"};
            for (const auto& b : *it) {
                if (!b.is_string() || b.get<std::string>().empty())
                    throw Bad{"a bone name is not a non-empty text"};
                // FindBoneIndex stops at the first match, so a second bone of the same name could
                // not be reached.
                if (std::find(data->bones_.begin(), data->bones_.end(), b.get<std::string>()) !=
                    data->bones_.end())
                    throw Bad{"bone '" + b.get<std::string>() + "' is listed twice"};
                data->bones_.push_back(b.get<std::string>());
            }
        }
        // The order matters: slots check their bone against the bones read above, and skins turn
        // slot names into indices. Animations use neither.
        ReadSlots(root, *data);
        ReadSkins(root, *data);
        ReadAnimations(root, *data);
        return data;
    }

    // The position in the file becomes the slot's index, which is also the draw order and the
    // number that skins refer to.
    static void ReadSlots(const OJson& root, SkeletonData& data) {
        auto it = root.find("slots");
        if (it == root.end()) return;
        if (!it->is_array()) throw Bad{"\"slots\" is not a list"};
        for (const auto& s : *it) {
            if (!s.is_object()) throw Bad{"a slot is not an object"};
            SlotData slot;
            slot.name = RequiredName(s, "a slot");
            std::string where = "slot '" + slot.name + "'";
            if (data.slotIndex_.count(slot.name)) throw Bad{where + " is listed twice"};
            // An explicit null means no attachment, the same as leaving it out. "bone" has no such
            // exception: null there is an error.
            if (auto a = s.find("attachment"); a != s.end() && !a->is_null()) {
                if (!a->is_string()) throw Bad{where + ": \"attachment\" is not a text"};
                slot.attachment = a->get<std::string>();
            }
            if (auto b = s.find("bone"); b != s.end()) {
                if (!b->is_string()) throw Bad{where + ": \"bone\" is not a text"};
                slot.bone = b->get<std::string>();
                // Without a bone list there is nothing to check against, so any bone name is
                // accepted; an empty one means no bone.
                if (!data.bones_.empty() && !slot.bone.empty() && data.FindBoneIndex(slot.bone) < 0)
                    throw Bad{where + ": unknown bone '" + slot.bone + "'"};
            }
            if (auto c = s.find("color"); c != s.end()) slot.color = ReadColor(*c, where);
            // Taken before push_back, so it equals the position the slot is about to get. The map
            // entry is written before the move as well, since slot.name cannot be relied on
            // afterwards.
            slot.index = static_cast<int>(data.slots_.size());
            data.slotIndex_[slot.name] = slot.index;
            data.slots_.push_back(std::move(slot));
        }
    }

    static void ReadSkins(const OJson& root, SkeletonData& data) {
        auto it = root.find("skins");
        if (it == root.end()) return;
        if (!it->is_object()) throw Bad{"\"skins\" is not an object"};
        for (const auto& [skinName, slots] : it->items()) {
            if (skinName.empty()) throw Bad{"a skin has an empty name"};
            std::string where = "skin '" + skinName + "'";
            if (!slots.is_object()) throw Bad{where + " is not an object"};
            int index;
            // SkeletonData starts with an empty "default" skin at index 0, already in skinIndex_.
            // The file's entry therefore fills that one, wherever it stands in the file; the
            // duplicate check below would refuse it.
            if (skinName == "default") {
                index = 0;
            } else {
                if (data.skinIndex_.count(skinName)) throw Bad{where + " is listed twice"};
                index = static_cast<int>(data.skins_.size());
                data.skins_.emplace_back(skinName);
                data.skinIndex_[skinName] = index;
            }
            for (const auto& [slotName, names] : slots.items()) {
                int slot = data.FindSlotIndex(slotName);
                if (slot < 0) throw Bad{where + ": unknown slot '" + slotName + "'"};
                if (!names.is_array())
                    throw Bad{where + ", slot '" + slotName + "': attachments are not a list"};
                for (const auto& n : names) {
                    if (!n.is_string() || n.get<std::string>().empty())
                        throw Bad{where + ", slot '" + slotName +
                                  "': an attachment name is not a non-empty text"};
                    // The skin is reached by index because emplace_back may move the elements of
                    // skins_. With no source skin given, the entry is credited to this skin, and a
                    // name repeated for the slot leaves a single entry.
                    data.skins_[index].SetAttachment(slot, n.get<std::string>());
                }
            }
        }
    }

    static void ReadAnimations(const OJson& root, SkeletonData& data) {
        auto it = root.find("animations");
        if (it == root.end()) return;
        if (!it->is_object()) throw Bad{"\"animations\" is not an object"};
        for (const auto& [animName, def] : it->items()) {
            if (animName.empty()) throw Bad{"an animation has an empty name"};
            std::string where = "animation '" + animName + "'";
            if (!def.is_object()) throw Bad{where + " is not an object"};
            if (data.animationIndex_.count(animName)) throw Bad{where + " is listed twice"};
            SkeletonClip clip;
            clip.name = animName;
            // Read before the events, which are checked against it. Without a duration the clip is
            // 0 long, so only events at time 0 pass.
            if (auto d = def.find("duration"); d != def.end()) {
                auto v = Number(*d);
                if (!v || *v < 0) throw Bad{where + ": \"duration\" is not a number of seconds >= 0"};
                clip.duration = static_cast<float>(*v);
            }
            if (auto ev = def.find("events"); ev != def.end()) {
                if (!ev->is_array()) throw Bad{where + ": \"events\" is not a list"};
                for (const auto& e : *ev) {
                    if (!e.is_object()) throw Bad{where + ": an event is not an object"};
                    SkeletonEvent event;
                    event.name = RequiredName(e, where + ": an event");
                    std::string ewhere = where + ": event '" + event.name + "'";
                    auto t = e.find("time");
                    std::optional<double> time = t != e.end() ? Number(*t) : std::nullopt;
                    if (!time) throw Bad{ewhere + " has no time"};
                    if (*time < 0) throw Bad{ewhere + " at " + Num(*time) + " s is before the start"};
                    event.time = static_cast<float>(*time);
                    // Both sides are compared as floats. An event at 0.7 in a clip of 0.7 is
                    // accepted, whereas the double 0.7 is slightly above the float 0.7 and would
                    // be refused.
                    if (event.time > clip.duration)
                        throw Bad{ewhere + " at " + Num(*time) + " s is beyond the duration " +
                                  Num(clip.duration) + " s"};
                    if (auto i = e.find("int"); i != e.end()) {
                        // A number written with a fraction is refused even when it is whole: 2
                        // passes, 2.0 does not.
                        if (!i->is_number_integer()) throw Bad{ewhere + ": \"int\" is not an integer"};
                        auto v = i->get<int64_t>();
                        if (v < INT32_MIN || v > INT32_MAX) throw Bad{ewhere + ": \"int\" is out of range"};
                        event.intValue = static_cast<int>(v);
                    }
                    if (auto f = e.find("float"); f != e.end()) {
                        auto v = Number(*f);
                        if (!v) throw Bad{ewhere + ": \"float\" is not a number"};
                        event.floatValue = static_cast<float>(*v);
                    }
                    if (auto s = e.find("string"); s != e.end()) {
                        if (!s->is_string()) throw Bad{ewhere + ": \"string\" is not a text"};
                        event.stringValue = s->get<std::string>();
                    }
                    clip.events.push_back(std::move(event));
                }
                // WalkTimeline finds its starting mark by binary search, so the times must ascend.
                // The stable sort keeps events at equal times in file order: times 0.25, 0, 0
                // become 0, 0, 0.25 with the two zeros in their written order.
                std::stable_sort(
                    clip.events.begin(), clip.events.end(),
                    [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
            }
            data.animationIndex_[animName] = static_cast<int>(data.animations_.size());
            data.animations_.push_back(std::move(clip));
        }
    }
};

// The pointer refers into this object's vector, so the caller must keep the shared SkeletonData
// alive while using it. The same holds for FindSkin and FindAnimation.
const SlotData* SkeletonData::FindSlot(std::string_view name) const {
    int i = FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[i];
}

// The map compares with std::less<>, which lets a string_view be looked up without building a
// string.
int SkeletonData::FindSlotIndex(std::string_view name) const {
    auto it = slotIndex_.find(name);
    return it == slotIndex_.end() ? -1 : it->second;
}

// Bones have no index map, so this is a linear scan; the result is the position in the file's
// list.
int SkeletonData::FindBoneIndex(std::string_view name) const {
    auto it = std::find(bones_.begin(), bones_.end(), name);
    return it == bones_.end() ? -1 : static_cast<int>(it - bones_.begin());
}

// An unknown name gives null, not the default skin.
const Skin* SkeletonData::FindSkin(std::string_view name) const {
    auto it = skinIndex_.find(name);
    return it == skinIndex_.end() ? nullptr : &skins_[it->second];
}

// front() is valid even for a file without skins, because the list starts with "default" and the
// builder only appends to it.
const Skin& SkeletonData::defaultSkin() const { return skins_.front(); }

const SkeletonClip* SkeletonData::FindAnimation(std::string_view name) const {
    auto it = animationIndex_.find(name);
    return it == animationIndex_.end() ? nullptr : &animations_[it->second];
}

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const OJson& json, const std::string& name) {
    // Bad does not derive from std::exception and needs its own handler; the second one covers
    // exceptions from the JSON and standard libraries. A partly built object is freed as the
    // exception leaves Build.
    try {
        return SkeletonDataBuilder::Build(json, name);
    } catch (const Bad& bad) {
        Log::Error("Skeleton data '" + name + "': " + bad.what);
    } catch (const std::exception& e) {
        Log::Error("Skeleton data '" + name + "': " + e.what());
    }
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::FromJsonText(const std::string& text,
                                                               const std::string& name) {
    std::string error;
    // Parse catches syntax errors itself and puts the reason in error. Broken skeleton rules are
    // logged by FromJson instead, so each failure gives one line.
    auto json = engine::Json::Parse(text, &error);
    if (!json) {
        Log::Error("Skeleton data '" + name + "': not JSON (" + error + ")");
        return nullptr;
    }
    return FromJson(*json, name);
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& name) {
    auto& cache = Cache().byName;
    // An empty name cannot be found here, since the check below returns before anything is stored
    // under it.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (name.empty()) {
        Log::Error("Skeleton data '': no name given");
        return nullptr;
    }
    std::string path = "skeletons/" + name + ".json";
    // Asked separately so that the log tells a missing file from one that exists but cannot be
    // read.
    if (!Resources::Exists(path)) {
        Log::Error("Skeleton data '" + name + "': no file " + path);
        return nullptr;
    }
    auto json = Resources::LoadJson(path);
    if (!json) {
        Log::Error("Skeleton data '" + name + "': " + path + " could not be read");
        return nullptr;
    }
    auto data = FromJson(*json, name);
    if (data) cache[name] = data;
    return data;
}

// Drops only the cache's own references: skeletons still in use stay alive. The next Load of such
// a name builds a second object, so pointers from before and after differ.
void SkeletonData::ClearCache() { Cache().byName.clear(); }

}  // namespace engine

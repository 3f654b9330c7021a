#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

class AnimationState;

// A slot of a skeleton instance: which attachment it shows (by name, "" for none) and its tint.
// The name is resolved against the skeleton's skin, then the "default" skin (Skeleton::
// VisibleAttachment), so changing skins changes what a slot shows without touching the slot.
struct Slot {
    const SlotData* data = nullptr;
    std::string attachment;
    Color color = Color::White();

    const std::string& name() const { return data->name; }
};

// One instance of a skeleton: current skin, slot states, tint and mirroring. Made from shared
// SkeletonData; a renderer walks slots() in draw order and draws VisibleAttachment of each.
// Nothing here fires notifications; everything runs on the main thread.
class Skeleton {
public:
    // `data` must not be null.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

    // Tint of the whole skeleton (multiplied with each slot's colour when drawn).
    Color color = Color::White();
    // Mirroring: scaleX = -1 draws the skeleton flipped left to right, scaleY = -1 upside down.
    float scaleX = 1;
    float scaleY = 1;

    // Skeleton clock (seconds), advanced by Update; nothing in this module depends on it.
    float time() const { return time_; }
    void Update(float dt);

    // ---- skins ----
    // The current skin, or null before any skin is set (then only "default" attachments show).
    const Skin* skin() const { return skin_.get(); }
    const std::string& skinName() const;
    // A skin of the data by name; "" removes the skin. Unknown name: false, an error line
    // "Skeleton '<data>': no skin named '<name>'", skin unchanged. Slots keep their attachment
    // names (call SetSlotsToSetupPose to go back to the setup attachments).
    bool SetSkin(std::string_view name);
    // A skin built by code (copied), e.g. several skins of the data added together.
    void SetSkin(const Skin& skin);
    // Builds a skin called newName from the named skins of the data, in order (later ones win
    // where two hold the same slot and name) and sets it. Any unknown name: false, an error line
    // per unknown name, skin unchanged.
    bool SetCombinedSkin(const std::string& newName, const std::vector<std::string>& skinNames);

    // ---- pose ----
    void SetToSetupPose();       // bones and slots
    void SetBonesToSetupPose();  // bones have no animated state here; kept for callers
    // Every slot back to its setup attachment and colour.
    void SetSlotsToSetupPose();

    // ---- slots and attachments ----
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Slot* FindSlot(std::string_view name);
    const Slot* FindSlot(std::string_view name) const;
    // The attachment `name` of a slot from the current skin, else the default skin; null if neither.
    const SkinAttachment* GetAttachment(int slotIndex, std::string_view name) const;
    const SkinAttachment* GetAttachment(std::string_view slotName, std::string_view name) const;
    // What the slot shows now, or null (no attachment set, or the skins do not hold it).
    const SkinAttachment* VisibleAttachment(const Slot& slot) const;
    // Shows `attachment` in the slot; "" clears it. False, with a warning line, when the slot is
    // unknown or neither the skin nor the default skin holds the attachment (slot unchanged).
    bool SetAttachment(std::string_view slotName, std::string_view attachment);

    // ---- what AnimationState::Apply last posed ----
    struct AppliedTrack {
        int track = 0;
        const SkeletonClip* animation = nullptr;
        float time = 0;  // seconds into the animation
    };
    const std::vector<AppliedTrack>& appliedTracks() const { return applied_; }

private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonData> data_;
    std::shared_ptr<const Skin> skin_;
    std::vector<Slot> slots_;
    std::vector<AppliedTrack> applied_;
    float time_ = 0;
};

}  // namespace engine

/*
 * Holds the changeable part of a skeleton: a list of slot states parallel to the shared data's
 * slots, plus the current skin. Slots store attachment names, and each lookup resolves them
 * through the current skin and then the default one, so a skin change needs no slot updates. The
 * setters check names first and leave the skeleton unchanged on failure.
 */
#include "engine/skeleton/skeleton.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<SkeletonData>();  // a caller bug; stay usable, draw nothing
    slots_.reserve(data_->slots().size());
    // Slots are copied in data order, so an index from FindSlotIndex also indexes slots_;
    // reordering or removing entries would break FindSlot. Each slot points into the data, which
    // data_ keeps alive.
    for (const auto& s : data_->slots()) slots_.push_back({&s, s.attachment, s.color});
}

void Skeleton::Update(float dt) {
    if (std::isfinite(dt) && dt > 0) time_ += dt;
}

// Returns a reference, so the case without a skin needs a string that outlives the call.
const std::string& Skeleton::skinName() const {
    static const std::string none;
    return skin_ ? skin_->name() : none;
}

bool Skeleton::SetSkin(std::string_view name) {
    if (name.empty()) {
        skin_.reset();
        return true;
    }
    const Skin* skin = data_->FindSkin(name);
    if (!skin) {
        Log::Error("Skeleton '" + data_->name() + "': no skin named '" + std::string(name) + "'");
        return false;
    }
    // Shares ownership with the data, so the skin lives as long as this skeleton needs it.
    skin_ = std::shared_ptr<const Skin>(data_, skin);
    return true;
}

// Takes a private copy, so later changes to the caller's skin do not show here.
void Skeleton::SetSkin(const Skin& skin) { skin_ = std::make_shared<const Skin>(skin); }

bool Skeleton::SetCombinedSkin(const std::string& newName, const std::vector<std::string>& skinNames) {
    Skin combined(newName);
    bool ok = true;
    // An unknown name does not end the loop, so one call logs all of them. An empty list counts as
    // success and sets a skin without attachments.
    for (const auto& n : skinNames) {
        const Skin* s = data_->FindSkin(n);
        if (!s) {
            Log::Error("Skeleton '" + data_->name() + "': no skin named '" + n + "'");
            ok = false;
            continue;
        }
        combined.AddSkin(*s);
    }
    if (ok) SetSkin(combined);
    return ok;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {}

void Skeleton::SetSlotsToSetupPose() {
    for (auto& s : slots_) {
        s.attachment = s.data->attachment;
        s.color = s.data->color;
    }
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_->FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[i];
}

const Slot* Skeleton::FindSlot(std::string_view name) const {
    int i = data_->FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[i];
}

const SkinAttachment* Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (const SkinAttachment* a = skin_->Find(slotIndex, name)) return a;
    return data_->defaultSkin().Find(slotIndex, name);
}

const SkinAttachment* Skeleton::GetAttachment(std::string_view slotName, std::string_view name) const {
    int i = data_->FindSlotIndex(slotName);
    return i < 0 ? nullptr : GetAttachment(i, name);
}

const SkinAttachment* Skeleton::VisibleAttachment(const Slot& slot) const {
    return GetAttachment(slot.data->index, slot.attachment);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachment) {
    Slot* slot = FindSlot(slotName);
    if (!slot) {
        Log::Warning("Skeleton '" + data_->name() + "': no slot named '" + std::string(slotName) + "'");
        return false;
    }
    // The name is checked against the skins of this moment only. After a later skin change it may
    // resolve to nothing, and VisibleAttachment then returns null.
    if (!attachment.empty() && !GetAttachment(slot->data->index, attachment)) {
        Log::Warning("Skeleton '" + data_->name() + "': slot '" + slot->name() + "' has no attachment '" +
                     std::string(attachment) + "' in skin '" + skinName() + "' or the default skin");
        return false;
    }
    slot->attachment = std::string(attachment);
    return true;
}

}  // namespace engine

/*
 * Dresses a skeleton once at start by merging its enabled skins into one.
 */
#include "world/skelly_doll.h"

namespace game {

void SkellyDoll::Start() {
    if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
    engine::SkeletonAnimation* renderer = skeletonAnimation.Get();
    if (!renderer || !renderer->Initialize()) return;  // the loader has logged why
    skeleton = renderer->skeleton();
    skeletonData = renderer->skeletonData();

    std::vector<std::string> names;
    for (const SkinData& s : skinsData)
        if (s.enabled) names.push_back(s.skinName);
    skeleton->SetCombinedSkin(kMergedSkinName, names);
    // Follows the skin change so that slots take their attachments from the merged skin; Apply
    // then lays the current animation over that pose.
    skeleton->SetSlotsToSetupPose();
    renderer->state()->Apply(*skeleton);
}

}  // namespace game

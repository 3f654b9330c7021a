#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/skeleton_animation.h"

namespace game {

// One skin of a dressed-up skeleton, switched on or off in the scene.
struct SkinData {
    std::string skinName;
    bool enabled = false;
};

// A skeleton dressed from several skins of its data (body, clothes, accessories).
//
// Start: initialises the renderer (`skeletonAnimation`, else the one on this object), takes its
// skeleton and data, and sets a skin "new-skin" made by adding the enabled skinsData entries in
// list order (a later skin wins where two hold the same attachment); then the slots go to their
// setup pose and the animation state is applied. An enabled entry naming a skin the data lacks is
// logged by the skeleton and leaves the skin as it was (nothing half-dressed).
class SkellyDoll : public engine::Component {
public:
    static constexpr const char* kMergedSkinName = "new-skin";

    engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
    engine::Skeleton* skeleton = nullptr;  // the renderer's, taken at Start
    std::shared_ptr<const engine::SkeletonData> skeletonData;
    std::vector<SkinData> skinsData;
    std::string confusedAnimation;
    std::string defaultAnimation;

    void Start() override;
};

}  // namespace game

#pragma once

#include <memory>
#include <vector>

#include "world/animation_list_base.h"

namespace game {

// A doll's animation lists: 21 scene arrays of weighted assets and the lists built from them on
// track 0. The furniture reads its lists by index. Init() is called by the doll's Init.
class DollAnimList : public AnimationListBase {
public:
    std::vector<WeightedAsset> BodyWalkRefs, BodyPickupRefs, bodyDragLeftRefs, bodyDragRightRefs, BodyIdleRefs,
        BodyDanceRefs, BodyDanceFailRefs, BodyTalkRefs, BodyListenRefs, SofaBeginRefs, LoungeChairsRefs, DrumsRefs,
        GuitarRefs, BedRefs, KitchenTableRefs, VanityTableRefs, PoolRefs, SlideRefs, ClosetRefs, SwingChairRefs,
        ArcadeRefs;
    WeightedAnimList bodyWalks, bodyPickups, bodyDragLeft, bodyDragRight, bodyIdles, bodyDances, bodyDanceFails,
        bodyTalks, bodyListen, sofaBegin, loungeChairsBegin, objectDrums, objectGuitar, objectBed, kitchenTable,
        vanityTable, pool, slide, closet, swingChair, arcade;

    std::shared_ptr<SkellyAnimationsController> Init() override;
};

}  // namespace game

/*
 * Builds a doll's animation controller and fills its weighted lists from the scene arrays. Init
 * picks the skeleton, creates the controller over it, runs through a table pairing lists with
 * arrays, and takes the track-0 record last.
 */
#include "world/doll_anim_list.h"

#include "engine/core/game_object.h"
#include "world/base_animal_behaviour.h"

namespace game {

std::shared_ptr<SkellyAnimationsController> DollAnimList::Init() {
    // The doll's own renderer; a list on an object without a doll uses the object's renderer.
    engine::SkeletonAnimation* renderer = nullptr;
    if (const BaseAnimalBehaviour* doll = GetComponent<BaseAnimalBehaviour>())
        renderer = doll->skeletonAnimation.Get();
    if (!renderer) renderer = GetComponent<engine::SkeletonAnimation>();
    actions = std::make_shared<SkellyAnimationsController>(renderer);

    // Holds references, so AddRefs receives the member lists themselves and not copies that would
    // be lost when Init returns.
    struct Pair {
        WeightedAnimList& list;
        const std::vector<WeightedAsset>& refs;
    };
    // An array takes part only through its row here; a new list needs one too, or this loop leaves
    // it out.
    const Pair pairs[] = {
        {bodyWalks, BodyWalkRefs},
        {bodyPickups, BodyPickupRefs},
        {bodyDragLeft, bodyDragLeftRefs},
        {bodyDragRight, bodyDragRightRefs},
        {bodyIdles, BodyIdleRefs},
        {bodyDances, BodyDanceRefs},
        {bodyDanceFails, BodyDanceFailRefs},
        {bodyTalks, BodyTalkRefs},
        {bodyListen, BodyListenRefs},
        {sofaBegin, SofaBeginRefs},
        {loungeChairsBegin, LoungeChairsRefs},
        {objectDrums, DrumsRefs},
        {objectGuitar, GuitarRefs},
        {objectBed, BedRefs},
        {kitchenTable, KitchenTableRefs},
        {vanityTable, VanityTableRefs},
        {pool, PoolRefs},
        {slide, SlideRefs},
        {closet, ClosetRefs},
        {swingChair, SwingChairRefs},
        {arcade, ArcadeRefs},
    };
    for (const Pair& p : pairs) AddRefs(p.list, p.refs, 0);
    TrackMovement = actions->GetTrackByIndex(0);
    return actions;
}

}  // namespace game

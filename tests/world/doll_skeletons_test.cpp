// The doll skeleton files in assets/skeletons: every doll type's file loads and holds the skins,
// slots, animations and events the doll, its controller and the furniture rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_data.h"
#include "support/engine_test.h"
#include "world/doll_types.h"
#include "world/skelly_animations_controller.h"

namespace game {
namespace {

// Each test runs in the shared engine fixture, because loading a skeleton by its stem goes through
// the engine and not through a path given here.
class DollSkeletonsTest : public testsupport::EngineTest {};

// Animation -> events it must carry, in timeline order.
struct Needed {
    // The name must match the clip's name in the skeleton file exactly, since it goes to
    // FindAnimation unchanged.
    const char* animation;
    // An empty list, as for "danceJump03", asks only that the clip exists and has a length. A clip
    // may carry further events that are not listed; they are not looked at.
    std::vector<std::string> events;
};

// The table is built on the first call and handed out by reference afterwards, so the loop over
// doll types reads the same list for each type. A new animation row is therefore demanded of every
// doll type at once, not just of one.
const std::vector<Needed>& NeededAnimations() {
    static const std::vector<Needed> needed = {
        {"idle01", {"skin-front"}},
        {"idle02", {"skin-front"}},
        {"walk01", {"skin-sideRight"}},
        {"walk02", {"skin-sideRight"}},
        {"pickup", {"skin-front"}},
        {"dragLeft", {"skin-sideRight"}},
        {"dragRight", {"skin-sideRight"}},
        {"danceJump03", {}},
        {"objectBed", {"loopEvent", "endEvent"}},
        {"objectDrums", {"loopEvent", "endEvent"}},
        {"objectGuitar", {"loopEvent", "endEvent"}},
        {"objectCloset", {"startEvent", "startEvent2", "startEvent3", "endEvent"}},
        {"objectArcade01", {"loopEvent", "endEvent", "endEvent2"}},
        {"objectArcade02", {"loopEvent", "endEvent", "endEvent2"}},
        {"objectSwingChair", {"loopEvent", "endEvent"}},
        {"objectSlide", {"startEvent", "startJump", "loopEvent", "endEvent"}},
        {"objectVanityTable",
         {"loopEvent", "soundPowder", "startEvent2", "soundSelfie", "startEvent3", "endEvent"}},
        {"objectSofa", {"loopEvent", "loopEvent2", "endEvent"}},
        {"objectSofaPhone", {"loopEvent2", "endEvent"}},
        {"objectSofaNap", {"loopEvent2", "endEvent"}},
        {"objectLoungeChair", {"loopEvent", "loopEvent2", "endEvent"}},
        {"objectLoungeChairPhone", {"loopEvent", "loopEvent2", "endEvent"}},
        {"objectLoungeChairMagazine", {"loopEvent", "loopEvent2", "endEvent"}},
        {"objectPool", {"loopEvent", "loopEvent2", "startEvent2", "startEvent3", "endEvent"}},
        {"objectTable", {"startEventEnd", "loopEvent", "endEvent"}},
        {"objectFridge", {"fridgeFood", "flipEvent", "endEvent"}},
        {"objectFridge2", {"fridgeFood", "flipEvent", "endEvent"}},
        {"objectFoosballTableStart01", {"endEvent"}},
        {"objectFoosballTableStart02", {"endEvent"}},
        {"objectFoosballTablePlaying01", {"loopEvent", "endEvent"}},
        {"objectFoosballTablePlaying02", {"loopEvent", "endEvent"}},
        {"objectFoosballTableWin01", {"endEvent"}},
        {"objectFoosballTableLose02", {"endEvent"}},
    };
    return needed;
}

TEST_F(DollSkeletonsTest, EveryDollTypeHasItsSkeleton) {
    const SkellyAnimationsController lists(nullptr);  // only for its doll lists
    // These slots are looked up by name in every doll's skeleton, and a missing one is reported
    // with its name while the rest are still checked.
    const char* slots[] = {"body",
                           "water",
                           "phone1",
                           "food1",
                           "food2",
                           "food3",
                           "food4",
                           "makeup_powder_puff",
                           "makeup_powder_container",
                           "makeup_powder_container_back",
                           "makeup_powder_container_top"};
    for (int type = 0; type < kDollTypesCount; ++type) {
        std::string stem = DollTypesName(type);
        // Underscores are dropped from the type's name because the skeleton files and the skins
        // inside them are named without them. The same stem is the file to load, the prefix of the
        // skins and the key in the controller's list.
        std::erase(stem, '_');
        SCOPED_TRACE(stem);
        auto data = engine::SkeletonData::Load(stem);
        // The test stops at the first file that fails to load, since all the checks below read
        // through this pointer.
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->FindSkin(stem + "_front"));
        EXPECT_TRUE(data->FindSkin(stem + "_sideRight"));
        const bool nonSymmetric = std::find(lists.nonSymmetricDolls.begin(), lists.nonSymmetricDolls.end(),
                                            stem) != lists.nonSymmetricDolls.end();
        // This works in both directions: a doll on the non-symmetric list must have its own left
        // skin, and a doll off the list must not have one. Adding a left skin therefore also means
        // adding the stem to the list.
        EXPECT_EQ(data->FindSkin(stem + "_sideLeft") != nullptr, nonSymmetric);
        for (const char* slot : slots) EXPECT_TRUE(data->FindSlot(slot)) << slot;
        // The lookup uses the slot's index and the attachment's name together in the default skin,
        // so a "cookie1" under another slot, or only in one of the doll's own skins, would not
        // satisfy it.
        EXPECT_TRUE(data->defaultSkin().Find(data->FindSlotIndex("food1"), "cookie1"));

        for (const Needed& n : NeededAnimations()) {
            const engine::SkeletonClip* clip = data->FindAnimation(n.animation);
            ASSERT_TRUE(clip) << n.animation;
            EXPECT_GT(clip->duration, 0) << n.animation;
            // The named events exist, in this order, and none sits at the very end (a jump from
            // there would land on the completion).
            float last = -1;
            for (const std::string& name : n.events) {
                // The search takes the first event of that name, so for a name that occurs several
                // times in the clip the order is judged by its earliest occurrence.
                auto it = std::find_if(clip->events.begin(), clip->events.end(),
                                       [&](const engine::SkeletonEvent& e) { return e.name == name; });
                ASSERT_NE(it, clip->events.end()) << n.animation << " " << name;
                // Two events may share a time, and the start value of -1 lets the first one sit at
                // 0. With events at 0, 1.5 and 1.5 in a clip of 2 seconds all checks pass; a last
                // event at 2 would fail the next line.
                EXPECT_GE(it->time, last) << n.animation << " " << name;
                EXPECT_LT(it->time, clip->duration) << n.animation << " " << name;
                last = it->time;
            }
        }
    }
}

}  // namespace
}  // namespace game

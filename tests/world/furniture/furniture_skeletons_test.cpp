// The skeleton data the furniture plays: every animation, event, slot and attachment that the
// pieces' code names (FurnitureAnimationUses, FurnitureSlotUses) is in the doll skeletons or in
// the piece's own skeleton file.
#include "world/furniture/furniture_animation_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_data.h"
#include "support/engine_test.h"
#include "world/doll_types.h"

namespace game {
namespace {

class FurnitureSkeletonsTest : public testsupport::EngineTest {
protected:
    // The doll skeletons, or the one file a piece's own skeleton comes from.
    static std::vector<std::shared_ptr<const engine::SkeletonData>> SkeletonsFor(const char* file) {
        std::vector<std::shared_ptr<const engine::SkeletonData>> out;
        if (*file) {
            out.push_back(engine::SkeletonData::Load(file));
            return out;
        }
        for (int type = 0; type < kDollTypesCount; ++type) {
            std::string stem = DollTypesName(type);
            std::erase(stem, '_');
            out.push_back(engine::SkeletonData::Load(stem));
        }
        return out;
    }
};

TEST_F(FurnitureSkeletonsTest, EveryAnimationAndEventTheFurnitureNamesIsInTheData) {
    ASSERT_FALSE(FurnitureAnimationUses().empty());
    for (const FurnitureAnimationUse& use : FurnitureAnimationUses()) {
        SCOPED_TRACE(std::string(use.piece) + " " + (*use.skeleton ? use.skeleton : "doll") + " " + use.animation);
        for (const auto& data : SkeletonsFor(use.skeleton)) {
            ASSERT_TRUE(data);
            const engine::SkeletonClip* clip = data->FindAnimation(use.animation);
            ASSERT_TRUE(clip) << data->name();
            EXPECT_GT(clip->duration, 0) << data->name();
            for (const std::string& name : use.events) {
                const auto it = std::find_if(clip->events.begin(), clip->events.end(),
                                             [&](const engine::SkeletonEvent& e) { return e.name == name; });
                ASSERT_NE(it, clip->events.end()) << data->name() << ": " << name;
                // A jump to an event at the very end would land on the completion.
                EXPECT_LT(it->time, clip->duration) << data->name() << ": " << name;
            }
        }
    }
}

TEST_F(FurnitureSkeletonsTest, EverySlotAndAttachmentTheFurnitureSetsIsInTheData) {
    for (const FurnitureSlotUse& use : FurnitureSlotUses()) {
        SCOPED_TRACE(std::string(use.piece) + " " + use.slot + " " + use.attachment);
        for (const auto& data : SkeletonsFor(use.skeleton)) {
            ASSERT_TRUE(data);
            const int slot = data->FindSlotIndex(use.slot);
            ASSERT_GE(slot, 0) << data->name();
            if (use.attachment.empty()) continue;
            const bool found = std::any_of(data->skins().begin(), data->skins().end(),
                                           [&](const engine::Skin& s) { return s.Find(slot, use.attachment); });
            EXPECT_TRUE(found) << data->name();
        }
    }
}

TEST_F(FurnitureSkeletonsTest, TheTimedSectionsSitWhereThePiecesExpectThem) {
    auto doll = engine::SkeletonData::Load("Zarabel");
    ASSERT_TRUE(doll);
    auto times = [&](const char* animation, const char* event) {
        std::vector<float> at;
        for (const auto& e : doll->FindAnimation(animation)->events)
            if (e.name == event) at.push_back(e.time);
        return at;
    };
    // The slide: after the last pass a first "startJump" arms the hop, a second one makes it.
    const float slideEnd = times("objectSlide", "endEvent").at(0);
    const std::vector<float> jumps = times("objectSlide", "startJump");
    EXPECT_EQ(std::count_if(jumps.begin(), jumps.end(), [&](float t) { return t > slideEnd; }), 2);
    // The fridge's walk cycle, then the sit-down after "endEvent".
    EXPECT_LT(times("objectFridge", "flipEvent").at(0), times("objectFridge", "loopEvent").at(0));
    EXPECT_LT(times("objectFridge", "loopEvent").at(0), times("objectFridge", "endEvent").at(0));
    // At the table the fridge's doll starts at "startEvent2" and eats four bites before "endEvent".
    EXPECT_LT(times("objectTable", "loopEvent").at(0), times("objectTable", "startEvent2").at(0));
    EXPECT_LT(times("objectTable", "food4").at(0), times("objectTable", "endEvent").at(0));
    EXPECT_LT(times("objectTable", "endEvent").at(0), times("objectTable", "resetEvent").at(0));
}

}  // namespace
}  // namespace game

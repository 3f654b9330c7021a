/*
 * Checks how a dance formation is chosen and placed, and how a rope's line is kept up to date. The
 * fixture gives one manager three formations of two, three and four places; tests ask it for a
 * formation, turn a place index into a world position, and find the point where dolls gather.
 * Unlocking goes through saved data, which the fixture initialises first, and takes effect during
 * a frame step, as do the duplicate check and the rope.
 */
#include "world/dancing_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/line_renderer.h"
#include "foundation/saved_data.h"
#include "support/engine_test.h"
#include "world/attach_rope.h"
#include "world/doll_behaviour.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class DancingManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Kelvanto::SavedData::Init();
        GameObject* go = GameObject::Create("DancingManager");
        go->transform()->SetPosition({4, 0, 0});
        manager = go->AddComponent<DancingManager>();
        manager->formations = {{"Pair", {{-1, 0}, {1, 0}}}, {"Line", {{-1, 0}, {0, 0}, {1, 0}}},
                               {"Square", {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}}};
    }
    DancingManager* manager = nullptr;
};

TEST_F(DancingManagerTest, RandomFormationIsDrawnEvenlyAmongThoseThatFit) {
    EXPECT_EQ(manager->GetRandomUnlocked(1), nullptr);
    EXPECT_FALSE(manager->FormationOfLengthAvailable(1));
    EXPECT_TRUE(manager->FormationOfLengthAvailable(2));
    EXPECT_EQ(manager->GetRandomUnlocked(2)->name, "Pair");
    // Three dolls can fill Pair or Line. 3000 fair draws average 1500 each with a standard
    // deviation near 27, so a margin of 150 fails on a clearly biased draw and hardly ever by
    // chance.
    std::map<std::string, int> drawn;
    for (int i = 0; i < 3000; ++i) ++drawn[manager->GetRandomUnlocked(3)->name];
    ASSERT_EQ(drawn.size(), 2u) << "the square needs four";
    EXPECT_NEAR(drawn["Pair"], 1500, 150);
    EXPECT_NEAR(drawn["Line"], 1500, 150);
}

TEST_F(DancingManagerTest, PlacesAndTheGatheringPoint) {
    const DancingFormation& square = manager->formations[2];
    const Vector3 centre{2, 0.5f, 1};
    struct Case {
        int index, flip;
        Vector3 want;
    };
    // Index 0 is place (-1, -1), scaled by 1.5 and added to the centre. Index 3 is (1, 1), which a
    // flip of -1 turns on both axes into the same spot. Indices 4 and -1 lie outside the four
    // places and give the centre itself.
    for (const Case c : {Case{0, 1, {2 - 1.5f, 0.5f - 1.5f / 2.7475f, 1 - 1.5f}},
                         Case{3, -1, {2 - 1.5f, 0.5f - 1.5f / 2.7475f, 1 - 1.5f}},
                         Case{1, 1, {2 + 1.5f, 0.5f - 1.5f / 2.7475f, 1 - 1.5f}},
                         Case{4, 1, centre}, Case{-1, 1, centre}}) {
        SCOPED_TRACE(c.index * 10 + c.flip);
        const Vector3 got = square.GetPosition(c.index, centre, c.flip, 1.5f);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f);
        EXPECT_NEAR(got.y, c.want.y, 1e-5f);
        EXPECT_NEAR(got.z, c.want.z, 1e-5f);
    }
    std::vector<DollBehaviour*> dolls;
    for (float x : {2.0f, 6.0f}) {
        GameObject* go = GameObject::Create("Doll");
        go->transform()->SetPosition({x, 0, 0});
        dolls.push_back(go->AddComponent<DollBehaviour>());
    }
    // The null adds no position but still counts: the manager's 4 plus 2 and 6 is divided by 4,
    // giving 3. Depth comes out as -3.86 although the manager and both dolls are at z 0.
    dolls.push_back(nullptr);
    const Vector3 at = manager->GetAveragePosition(dolls);
    EXPECT_FLOAT_EQ(at.x, (4 + 2 + 6) * 0.25f);
    EXPECT_FLOAT_EQ(at.z, -3.86f);
    EXPECT_FLOAT_EQ(at.y, -3.86f / 2.7475f);
}

TEST_F(DancingManagerTest, UnlockAllStoresEveryFormationOnce) {
    Step();
    EXPECT_FALSE(Kelvanto::SavedData::HasKey("FormationPair"));
    manager->unlockAll = true;
    Step();
    for (const char* name : {"Pair", "Line", "Square"})
        EXPECT_EQ(Kelvanto::SavedData::GetInt(std::string("Formation") + name, 0), 1) << name;
    EXPECT_FALSE(manager->unlockAll);
}

TEST_F(DancingManagerTest, ASecondManagerRemovesItself) {
    // Held by handle because the component is gone after the step, when a raw pointer would
    // dangle.
    engine::Handle<DancingManager> second = GameObject::Create("Another")->AddComponent<DancingManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(DancingManager::instance.Get(), manager);
}

TEST_F(DancingManagerTest, RopeFollowsItsTwoPoints) {
    GameObject* top = GameObject::Create("Top");
    top->transform()->SetPosition({1, 8, 4});
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({1, 6, 4});
    GameObject* ropeObject = GameObject::Create("Rope");
    auto* line = ropeObject->AddComponent<engine::LineRenderer>();
    auto* rope = ropeObject->AddComponent<AttachRope>();
    rope->point1 = top->transform();
    rope->point2 = ball->transform();
    Step();
    ball->transform()->SetPosition({1.5f, 6.1f, 4});
    Step();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), (Vector3{1, 8, 4}));
    EXPECT_EQ(line->GetPosition(1), (Vector3{1.5f, 6.1f, 4}));
    engine::Object::DestroyImmediate(ball);
    Step();  // a point that is gone leaves the line as it was
    EXPECT_EQ(line->GetPosition(1), (Vector3{1.5f, 6.1f, 4}));
}

}  // namespace
}  // namespace game

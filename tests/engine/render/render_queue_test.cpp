/*
 * Checks which renderers a camera draws and in what order. The fixture sets three sorting layers
 * and one camera; the tests fill the scene, and Order() builds the queue afresh and turns it into
 * object names to compare. Sorting goes by layer, then order, then depth, then creation, with a
 * sorting group standing in for its children. The later tests cover culling, a custom sort axis,
 * lines and particles, and the order of the screen cameras themselves.
 */
#include "engine/render/render_queue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_test.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::RenderQueue;
using engine::SortingGroup;
using engine::Sprite;
using engine::SpriteRenderer;
using engine::Vector3;

class RenderQueueTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list order is the draw order, so Background lies behind Default and Front lies on
        // top. It is set anew for each test because the layers are shared state.
        engine::SortingLayer::SetLayers({"Background", "Default", "Front"});
        GameObject* go = GameObject::Create("Main Camera");
        go->transform()->SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
    }

    // Names of the drawn renderers' objects, first drawn first.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        // Nothing is kept between calls, so a test can change the scene and ask again at once.
        for (const auto& item : RenderQueue::Build(*camera)) names.push_back(item.renderer->name());
        return names;
    }

    Camera* camera = nullptr;
};

// One object of a draw-order case: a sprite renderer, or with `group` a sorting group (whose
// children are listed after it with `parent` naming it).
struct Node {
    // The defaults let a case name only what it varies: {"first"} is a sprite on Default with
    // order 0 at depth 0.
    Node(std::string n, std::string l = "Default", int o = 0, float depth = 0, std::string p = "",
         bool g = false)
        : name(std::move(n)), layer(std::move(l)), order(o), z(depth), parent(std::move(p)), group(g) {}
    std::string name;
    std::string layer;
    int order;
    float z;
    std::string parent;
    bool group;
};

struct OrderCase {
    const char* name;
    std::vector<Node> nodes;
    std::vector<std::string> expected;
};

TEST_F(RenderQueueTest, DrawOrderFollowsLayerOrderDepthAndCreation) {
    // Inside a group the children sort among themselves by the same rules, and their values do not
    // count outside it. So "inside low" on Front draws after "inside high" on Default, yet both
    // stay between loose 4 and loose 6 because G has order 5. In the nested case Inner (-1) comes
    // before outer c (0), and within Inner order 3 comes before 7; loose (2) follows the whole of
    // Outer (1).
    const OrderCase cases[] = {
        {"layer before order",
         {{"front", "Front", -5}, {"default", "Default", 10}, {"back", "Background", 99}},
         {"back", "default", "front"}},
        {"order within a layer",
         {{"two", "Default", 2}, {"one", "Default", 1}, {"minus", "Default", -1}},
         {"minus", "one", "two"}},
        {"farther first at equal order",
         {{"near", "Default", 0, 1}, {"far", "Default", 0, 3}, {"mid", "Default", 0, 2}},
         {"far", "mid", "near"}},
        {"creation order breaks ties", {{"first"}, {"second"}, {"third"}}, {"first", "second", "third"}},
        {"unknown layer counts as Default",
         {{"typo", "Nope", 1}, {"plain", "Default", 0}, {"bg", "Background", 5}},
         {"bg", "plain", "typo"}},
        {"a group sorts as one unit",
         {{"G", "Default", 5, 0, "", true},
          {"inside high", "Default", 100, 0, "G"},
          {"inside low", "Front", -100, 0, "G"},
          {"loose 6", "Default", 6},
          {"loose 4", "Default", 4}},
         {"loose 4", "inside high", "inside low", "loose 6"}},
        {"groups compare by their own depth",
         {{"G", "Default", 0, 5, "", true}, {"in group", "Default", 0, -50, "G"}, {"loose", "Default", 0, 0}},
         {"in group", "loose"}},
        {"nested groups",
         {{"Outer", "Default", 1, 0, "", true},
          {"Inner", "Default", -1, 0, "Outer", true},
          {"inner a", "Default", 7, 0, "Inner"},
          {"inner b", "Default", 3, 0, "Inner"},
          {"outer c", "Default", 0, 0, "Outer"},
          {"loose", "Default", 2}},
         {"inner b", "inner a", "outer c", "loose"}},
    };
    for (const auto& c : cases) {
        std::map<std::string, GameObject*> made;
        for (const Node& n : c.nodes) {
            // at() throws for a parent that has not been made yet, so a case must list each group
            // before its children.
            GameObject* go =
                GameObject::Create(n.name, n.parent.empty() ? nullptr : made.at(n.parent)->transform());
            // This is a world position, so a child's depth does not add to its group's: "in group"
            // sits at -50 although G is at 5. G at 5 is farther than loose at 0 and draws first;
            // had the child's own -50 counted, it would have come last.
            go->transform()->SetPosition({0, 0, n.z});
            made[n.name] = go;
            if (n.group) {
                auto* g = go->AddComponent<SortingGroup>();
                g->sortingLayerName = n.layer;
                g->sortingOrder = n.order;
            } else {
                auto* sr = go->AddComponent<SpriteRenderer>();
                sr->sprite = Sprite::CreateSolid(n.name, 10, 10, engine::Color::White());
                sr->sortingLayerName = n.layer;
                sr->sortingOrder = n.order;
            }
        }
        EXPECT_EQ(Order(), c.expected) << c.name;
        // The scene must be empty before the next case. Only roots are destroyed, since their
        // children go with them, and they are collected first so that parentObject() is not asked
        // of an object that is already gone.
        std::vector<GameObject*> roots;
        for (auto& [name, go] : made)
            if (!go->parentObject()) roots.push_back(go);
        for (GameObject* go : roots) engine::Object::DestroyImmediate(go);
    }
}

TEST_F(RenderQueueTest, OnlyWhatTheCameraCanSeeIsListed) {
    auto make = [](const std::string& name, Vector3 pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::CreateSolid(name, 100, 100, engine::Color::White());
        return sr;
    };
    make("seen", {0, 0, 0});
    make("off to the side", {20, 0, 0});
    make("no sprite", {0, 0, 0})->sprite = nullptr;
    make("disabled", {0, 0, 0})->SetEnabled(false);
    make("inactive", {0, 0, 0})->gameObject()->SetActive(false);
    make("culled layer", {0, 0, 0})->gameObject()->layer = 5;
    GameObject* parent = GameObject::Create("disabled group");
    parent->AddComponent<SortingGroup>()->SetEnabled(false);
    // Disabling a group does not hide its children; this one is listed as a loose sprite, after
    // "seen" because it was created later.
    make("in a disabled group", {1, 0, 0})->transform()->SetParent(parent->transform());
    camera->cullingMask = ~(1 << 5);

    EXPECT_EQ(Order(), (std::vector<std::string>{"seen", "in a disabled group"}));
    // The view now runs from about 11.1 to 28.9 in x, which takes in the sprite at 20 and drops
    // the ones at 0 and 1.
    camera->transform()->SetPosition({20, 0, -10});
    EXPECT_EQ(Order(), (std::vector<std::string>{"off to the side"}));
}

TEST_F(RenderQueueTest, ACustomSortAxisOrdersAlongIt) {
    for (float x : {-1.0f, 2.0f, 0.5f}) {
        GameObject* go = GameObject::Create("x" + std::to_string(static_cast<int>(x * 10)));
        go->transform()->SetPosition({x, 0, 0});
        go->AddComponent<SpriteRenderer>()->sprite = Sprite::CreateSolid("s", 10, 10, engine::Color::White());
    }
    // All three objects share one depth, so the axis alone decides: the farthest along it draws
    // first, 2, then 0.5, then -1. They were created in the order -1, 2, 0.5, so falling back to
    // creation order would fail the test.
    camera->transparencySortAxis = {1, 0, 0};
    EXPECT_EQ(Order(), (std::vector<std::string>{"x20", "x5", "x-10"}));
}

TEST_F(RenderQueueTest, LinesAndParticlesTakePartWithTheirBounds) {
    GameObject* rope = GameObject::Create("rope");
    auto* line = rope->AddComponent<engine::LineRenderer>();
    line->sortingOrder = 2;
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    line->SetPositions({{-20, 1, 0}, {-9.5f, 3, 0}});
    // The wider end reaches 0.3 to the right of -9.5: not quite into the view at -8.89.
    EXPECT_TRUE(Order().empty());
    // Half the end width is 0.3, so the line now reaches -8.8 and just enters the view. Half the
    // start width would reach only -9.0, which shows that the width at the end point is the one
    // that counts.
    line->SetPosition(1, {-9.1f, 3, 0});
    EXPECT_EQ(Order(), (std::vector<std::string>{"rope"}));
    EXPECT_NEAR(line->bounds().max().x, -8.8f, 1e-5f);

    GameObject* fx = GameObject::Create("confetti");
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    auto* pr = fx->AddComponent<engine::ParticleSystemRenderer>();
    pr->sortingOrder = 4;
    EXPECT_EQ(Order(), (std::vector<std::string>{"rope"}));  // nothing emitted yet
    // The three particles make a single queue entry, placed after the rope because its order 4 is
    // above 2.
    ps->Emit(3);
    EXPECT_EQ(Order(), (std::vector<std::string>{"rope", "confetti"}));
    ps->Clear();
    EXPECT_EQ(Order(), (std::vector<std::string>{"rope"}));
}

TEST_F(RenderQueueTest, ScreenCamerasComeByDepth) {
    auto make = [](const std::string& name, float depth) {
        auto* c = GameObject::Create(name)->AddComponent<Camera>();
        c->depth = depth;
        return c;
    };
    // Created out of depth order on purpose. The fixture's camera and "also 0" share a depth and
    // keep their creation order, while the offscreen one would come first at -9 if its target
    // texture did not leave it out.
    Camera* ui = make("ui", 5);
    Camera* back = make("back", -1);
    Camera* also = make("also 0", 0);
    engine::RenderTexture target(4, 4);
    make("offscreen", -9)->targetTexture = &target;
    EXPECT_EQ(RenderQueue::ScreenCameras(), (std::vector<Camera*>{back, camera, also, ui}));
}

}  // namespace

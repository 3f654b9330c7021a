/*
 * Checks the life cycle of objects and components, the transform tree, lookups and templates.
 * Journal components write their hooks into one vector owned by the fixture, and tests compare it
 * with the exact expected sequence. Destruction is watched through Handles, which read empty once
 * the object is gone, whereas a raw pointer would dangle. Deferred work such as Destroy, Start and
 * Update needs a Step; activation changes and DestroyImmediate act within the call.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/object_store.h"
#include "engine/core/prefab.h"
#include "support/engine_test.h"

namespace engine {
namespace {

// Records its hooks into a shared journal, prefixed with its name.
struct Journal : Component {
    // Null until Make sets it, so hooks that run before then leave no trace.
    std::vector<std::string>* out = nullptr;
    std::string id;
    void Note(const std::string& what) {
        if (out) out->push_back(id + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class ObjectTest : public testsupport::EngineTest {
protected:
    std::vector<std::string> journal;
    // On an active object Awake and OnEnable run inside AddComponent, before out and id are set,
    // so they are not recorded. Tests that need to see them use an inactive object or a
    // ConstructionScope, which put the hooks off until Make has returned.
    Journal* Make(GameObject* go, const std::string& id) {
        auto* j = go->AddComponent<Journal>();
        j->out = &journal;
        j->id = id;
        return j;
    }
};

TEST_F(ObjectTest, HandlesReadEmptyOnlyOnceTheDeferredDestroyHasRun) {
    GameObject* go = GameObject::Create("a");
    auto* comp = go->AddComponent<Journal>();
    Handle<GameObject> hgo = go;
    Handle<Journal> hc = comp;
    // Only marks the object. After the Step below, go and comp must not be dereferenced, so the
    // checks go through the handles and Find.
    Object::Destroy(go);
    EXPECT_TRUE(hgo);  // still there until the end of the frame
    EXPECT_TRUE(go->IsPendingDestroy());
    Step();
    EXPECT_FALSE(hgo);
    EXPECT_FALSE(hc);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(ObjectTest, ImmediateDestroyTakesChildrenAndRunsHooks) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    Make(parent, "p");
    Make(child, "c");
    Handle<GameObject> hchild = child;
    journal.clear();
    Object::DestroyImmediate(parent);
    EXPECT_FALSE(hchild);
    // The hooks run in two passes over the tree, parent first: everything is disabled before
    // anything is destroyed, so the child still exists while the parent is being disabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
}

TEST_F(ObjectTest, DelayedDestroyWaitsForGameTime) {
    Handle<GameObject> go = GameObject::Create("timed");
    Object::Destroy(go.Get(), 0.5f);
    // 0.45 s is short of the 0.5 s delay; a further 0.1 s makes 0.55 s and passes it.
    StepSeconds(0.45f);
    EXPECT_TRUE(go);
    StepSeconds(0.1f);
    EXPECT_FALSE(go);
}

TEST_F(ObjectTest, RemovingAComponentAtRunTime) {
    GameObject* go = GameObject::Create("a");
    Make(go, "x");
    // Destroying a component leaves its object and transform in place.
    Object::Destroy(go->GetComponent<Journal>());
    Step();
    EXPECT_EQ(go->GetComponent<Journal>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
}

TEST_F(ObjectTest, ActiveFlagsSelfAndInHierarchy) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    Make(leaf, "leaf");
    journal.clear();

    // The leaf's own flag stays set; only its effective state changes, and hooks follow the
    // effective state.
    root->SetActive(false);
    EXPECT_TRUE(leaf->activeSelf());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf:OnDisable"}));
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);  // Find skips inactive objects

    journal.clear();
    // The leaf is already off through root, so switching mid off changes nothing for it and no
    // second OnDisable may come.
    mid->SetActive(false);
    root->SetActive(true);  // leaf stays inactive through mid
    EXPECT_TRUE(journal.empty());
    // The last inactive ancestor is gone, so the leaf comes back with a single OnEnable; Awake is
    // not repeated.
    mid->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"leaf:OnEnable"}));
}

TEST_F(ObjectTest, AwakeOfAComponentOnAnInactiveObjectWaitsForActivation) {
    GameObject* go = GameObject::Create("sleeper");
    go->SetActive(false);
    Make(go, "s");
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"s:Awake", "s:OnEnable"}));
    Step();
    EXPECT_EQ(journal.back(), "s:Update");
    // Index 2 follows Awake and OnEnable: Start and the first Update both ran in the one frame
    // stepped.
    EXPECT_EQ(journal[2], "s:Start");
}

TEST_F(ObjectTest, DisabledComponentGetsAwakeButNoStartUntilEnabled) {
    GameObject* go = GameObject::Create("a");
    {
        // Holds back the hooks until the block closes. Without it the component would be enabled
        // inside AddComponent, before SetEnabled(false) could take effect. At the closing brace it
        // gets Awake but no OnEnable.
        ConstructionScope batch;
        auto* j = Make(go, "j");
        j->SetEnabled(false);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"j:Awake"}));
    Step(2);
    // Two frames passed and the journal still holds Awake alone: a disabled component gets neither
    // Start nor Update.
    EXPECT_EQ(journal.size(), 1u);
    go->GetComponent<Journal>()->SetEnabled(true);
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"j:Awake", "j:OnEnable", "j:Start", "j:Update"}));
}

TEST_F(ObjectTest, TransformHierarchyLocalAndWorld) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1,0,0) is doubled to (2,0,0), turned by 90 degrees
    // to (0,2,0) and moved to (10,2,0).
    Vector3 w = child->transform()->position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(child->transform()->lossyScale().x, 2, 1e-5);
    EXPECT_NEAR(child->transform()->eulerAngles().z, 90, 1e-3);

    // Reparenting keeps the world pose by default.
    child->transform()->SetParent(nullptr);
    EXPECT_NEAR(child->transform()->position().y, 2, 1e-4);
    // With no parent left, the local scale has to take over the factor 2 that the parent supplied,
    // or the object would shrink.
    EXPECT_NEAR(child->transform()->localScale().x, 2, 1e-5);
    // Passing false keeps the local values instead, so the former root position (10,2,0) becomes
    // the local position and the object moves in the world.
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(child->transform()->localPosition().y, 2, 1e-4);

    // A cycle is refused.
    parent->transform()->SetParent(child->transform());
    EXPECT_EQ(parent->transform()->parent(), nullptr);
}

TEST_F(ObjectTest, SiblingOrderAndFindByPath) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    GameObject::Create("deep", b->transform());
    // The children were a, b and are now b, a, so a has index 1.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // Transform::Find takes a path relative to the transform it is called on, while
    // GameObject::Find starts the path at a root object's name.
    EXPECT_EQ(root->transform()->Find("b/deep")->gameObject()->name, "deep");
    EXPECT_EQ(GameObject::Find("root/b/deep")->name, "deep");
    EXPECT_EQ(root->transform()->Find("missing"), nullptr);
}

TEST_F(ObjectTest, FindByTypeAndTag) {
    GameObject* a = GameObject::Create("a");
    a->tag = "Doll";
    Make(a, "a");
    GameObject* b = GameObject::Create("b");
    Make(b, "b");
    b->SetActive(false);
    // Inactive objects are left out unless true is passed, so b appears in the second count only.
    EXPECT_EQ(GameObject::FindObjectsOfType<Journal>().size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Journal>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindWithTag("Doll"), a);
    // The search includes the object itself, not just those below it.
    EXPECT_EQ(a->GetComponentInChildren<Journal>(), a->GetComponent<Journal>());
}

struct Needy : Component {
    // Awake copies what it can see at that moment. The -1 tells "Awake has not run" apart from
    // "Awake saw the default value 0".
    int valueSeenInAwake = -1;
    bool childSeenInAwake = false;
    int value = 0;
    void Awake() override {
        valueSeenInAwake = value;
        childSeenInAwake = transform()->Find("part") != nullptr;
    }
};

TEST_F(ObjectTest, InstantiatedTemplateIsCompleteWhenAwakeRuns) {
    Prefab prefab{"Thing", [](GameObject& go) {
                      // Runs after AddComponent has returned, and the child is created later
                      // still. Awake sees both only because Instantiate holds it back until this
                      // builder has finished.
                      go.AddComponent<Needy>()->value = 7;
                      GameObject::Create("part", go.transform());
                  }};
    GameObject* parent = GameObject::Create("holder");
    GameObject* copy = Instantiate(prefab, parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Thing(Clone)");
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    auto* needy = copy->GetComponent<Needy>();
    EXPECT_EQ(needy->valueSeenInAwake, 7);
    EXPECT_TRUE(needy->childSeenInAwake);
    // Outside a batch, Awake runs at once.
    auto* late = GameObject::Create("late")->AddComponent<Needy>();
    // Awake ran inside AddComponent, before a caller could set value, so it saw 0.
    EXPECT_EQ(late->valueSeenInAwake, 0);
}

// Adds nothing to its base; it is a distinct type so that the dynamic_cast in the test can tell
// which transform the root was given.
struct WideTransform : Transform {};

TEST_F(ObjectTest, TemplateRootCanCarryATransformSubclass) {
    // The third field supplies the function that creates the root object. The builder then
    // receives that object and hangs its child below the special transform.
    Prefab prefab{"Panel", [](GameObject& go) { GameObject::Create("child", go.transform()); },
                  &GameObject::CreateWith<WideTransform>};
    GameObject* copy = Instantiate(prefab, GameObject::Create("canvas")->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(dynamic_cast<WideTransform*>(copy->transform()), nullptr);
    EXPECT_EQ(copy->transform()->childCount(), 1);
}

struct SelfDestroyer : Component {
    void Awake() override { Object::DestroyImmediate(gameObject()); }
};

TEST_F(ObjectTest, ComponentThatDestroysItsObjectInAwake) {
    GameObject* go = GameObject::Create("doomed");
    Handle<GameObject> h = go;
    // The object dies while AddComponent is still running, so the result has to be null rather
    // than a pointer to a destroyed component.
    EXPECT_EQ(go->AddComponent<SelfDestroyer>(), nullptr);
    EXPECT_FALSE(h);
    // The frame loop must also cope with an object that vanished before its first frame.
    Step();
}

struct Thrower : Component {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the total shows that Update is called again in later frames
        // despite the exception.
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST_F(ObjectTest, AnExceptionInAHookIsLoggedAndTheLoopGoesOn) {
    auto* t = GameObject::Create("t")->AddComponent<Thrower>();
    Step(3);
    EXPECT_EQ(t->updates, 3);
    EXPECT_TRUE(LogContains("[error] Exception in Update: boom"));
}

}  // namespace
}  // namespace engine

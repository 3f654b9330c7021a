#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "support/engine_test.h"

namespace physics3dtest {

using namespace engine;

// Writes every physics callback it receives as "<Hook>:<other object's name>" ("-" when the
// other side is gone) and keeps the last Collision; `hook` runs after each record.
struct Recorder : Component {
    std::vector<std::string> events;
    Collision last;
    std::function<void(const std::string& hook)> then;

    void Note(const std::string& hook, const Collider* other) {
        events.push_back(hook + ":" + (other ? other->gameObject()->name : "-"));
        if (then) then(hook);
    }
    void OnCollisionEnter(const Collision& c) override { last = c; Note("CollisionEnter", c.collider); }
    void OnCollisionStay(const Collision& c) override { last = c; Note("CollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { last = c; Note("CollisionExit", c.collider); }
    void OnTriggerEnter(Collider* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(Collider* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider* o) override { Note("TriggerExit", o); }

    int Count(const std::string& e) const {
        int n = 0;
        for (auto& s : events) n += s == e;
        return n;
    }
    // The events without the stays, which repeat every step.
    std::vector<std::string> Transitions() const {
        std::vector<std::string> out;
        for (auto& s : events)
            if (s.find("Stay") == std::string::npos) out.push_back(s);
        return out;
    }
};

class Physics3DFixture : public testsupport::EngineTest {
protected:
    // A static box with a Recorder.
    BoxCollider* Box(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        go->AddComponent<Recorder>();
        return box;
    }
    // The floor: a 10 x 1 x 10 static box whose top face is y = 0.
    BoxCollider* Ground(const std::string& name = "ground") { return Box(name, {0, -0.5f, 0}, {10, 1, 10}); }
    // A dynamic sphere with a Recorder.
    Rigidbody* Ball(const std::string& name, Vector3 pos, float radius = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->radius = radius;
        go->AddComponent<Recorder>();
        return go->AddComponent<Rigidbody>();
    }
    static Recorder* Rec(Component* c) { return c->GetComponent<Recorder>(); }
    static Recorder* Rec(GameObject* go) { return go->GetComponent<Recorder>(); }

    // Steps until the recorder holds an event, at most `frames` frames; true when it came.
    bool StepUntil(Recorder* r, const std::string& event, int frames = 240) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (r->Count(event) > 0) return true;
        }
        return false;
    }
};

}  // namespace physics3dtest

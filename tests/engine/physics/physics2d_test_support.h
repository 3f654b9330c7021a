/*
 * Gives the 2D physics tests a component that logs callbacks and a fixture that builds objects in
 * one call. Tests attach the recorder to an object, step the engine, then read its log. The
 * fixture's shape helpers build on Make and add no body, so a shape stays static until Body is
 * called on it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "support/engine_test.h"

namespace testsupport {

// Records the 2D callbacks its object receives, as "Kind:OtherName" lines in arrival order.
class Recorder2D : public engine::Component {
public:
    // Holds both collision and trigger lines, while collisions gets an entry only for the former.
    // The same index fits both lists only as long as no trigger event has arrived.
    std::vector<std::string> events;
    std::vector<engine::Collision2D> collisions;  // copies, pointers only valid during the call

    // Compares whole lines, so the kind and the name must both match; each match adds 1.
    int Count(const std::string& line) const {
        int n = 0;
        for (auto& e : events) n += e == line;
        return n;
    }
    void OnCollisionEnter2D(const engine::Collision2D& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay2D(const engine::Collision2D& c) override { Add("CollisionStay", c); }
    void OnCollisionExit2D(const engine::Collision2D& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter2D(engine::Collider2D* other) override {
        events.push_back("TriggerEnter:" + other->name());
    }
    void OnTriggerStay2D(engine::Collider2D* other) override {
        events.push_back("TriggerStay:" + other->name());
    }
    void OnTriggerExit2D(engine::Collider2D* other) override {
        events.push_back("TriggerExit:" + other->name());
    }

private:
    void Add(const std::string& kind, const engine::Collision2D& c) {
        // The name is copied as text during the call, so the log stays readable after the other
        // object has been destroyed.
        events.push_back(kind + ":" + c.collider->name());
        collisions.push_back(c);
    }
};

class Physics2DTest : public EngineTest {
protected:
    // The position is a world position and is set after parenting, so a parent does not shift it.
    // Use SetLocalPosition afterwards for a place relative to the parent.
    static engine::GameObject* Make(const std::string& name, engine::Vector3 position,
                                    engine::Transform* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, parent);
        go->transform()->SetPosition(position);
        return go;
    }
    static engine::CircleCollider2D* Circle(const std::string& name, engine::Vector3 position, float radius) {
        auto* c = Make(name, position)->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(radius);
        return c;
    }
    // The angle is in degrees around z, and the size is the full width and height, not half of it.
    static engine::BoxCollider2D* Box(const std::string& name, engine::Vector3 position, engine::Vector2 size,
                                      float angleDeg = 0) {
        auto* go = Make(name, position);
        go->transform()->SetEulerAngles({0, 0, angleDeg});
        auto* b = go->AddComponent<engine::BoxCollider2D>();
        b->SetSize(size);
        return b;
    }
    // Takes any component and adds the body to that component's object, so a collider or a
    // transform will do.
    static engine::Rigidbody2D* Body(engine::Component* on,
                                     engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        auto* rb = on->gameObject()->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    static std::string NameOf(const engine::Collider2D* c) { return c ? c->name() : std::string("none"); }
    // Keeps the order of the list, so tests can check the order of query results too.
    static std::vector<std::string> Names(const std::vector<engine::Collider2D*>& list) {
        std::vector<std::string> out;
        for (auto* c : list) out.push_back(NameOf(c));
        return out;
    }
};

}  // namespace testsupport

// Cost of one fixed step of the 3D physics: bodies moving over static geometry, with contacts and
// triggers reported every step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/physics/physics.h"

namespace {

using namespace engine;

// Walks its body round a circle, as the dolls walk over the room floor, and counts its callbacks.
struct Walker : Component {
    Rigidbody* rb = nullptr;
    float angle = 0;
    int calls = 0;
    void Start() override { rb = GetComponent<Rigidbody>(); }
    void FixedUpdate() override {
        angle += 0.05f;
        rb->AddForce({std::cos(angle) * 8, 0, std::sin(angle) * 8});
    }
    void OnCollisionStay(const Collision&) override { ++calls; }
    void OnTriggerStay(Collider*) override { ++calls; }
};

void BuildRoom() {
    // 40 static boxes: a floor of 8 x 4 tiles, 4 posts and 4 walls.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) {
            GameObject* tile = GameObject::Create("tile");
            tile->transform()->SetPosition({i * 4.0f - 14, -0.5f, j * 4.0f - 6});
            tile->AddComponent<BoxCollider>()->size = {4, 1, 4};
        }
    const Vector3 posts[] = {{-6, 0.5f, -2}, {6, 0.5f, 2}, {-2, 0.5f, 3}, {2, 0.5f, -3}};
    for (Vector3 p : posts) {
        GameObject* post = GameObject::Create("post");
        post->transform()->SetPosition(p);
        post->AddComponent<BoxCollider>();
    }
    const Vector3 walls[][2] = {{{-16.5f, 2, 0}, {1, 4, 16}}, {{16.5f, 2, 0}, {1, 4, 16}},
                                {{0, 2, -8.5f}, {34, 4, 1}}, {{0, 2, 8.5f}, {34, 4, 1}}};
    for (auto& w : walls) {
        GameObject* wall = GameObject::Create("wall");
        wall->transform()->SetPosition(w[0]);
        wall->AddComponent<BoxCollider>()->size = w[1];
    }
    // 5 trigger volumes on the floor.
    for (int i = 0; i < 5; ++i) {
        GameObject* zone = GameObject::Create("zone");
        zone->transform()->SetPosition({i * 6.0f - 12, 0.5f, 0});
        auto* box = zone->AddComponent<BoxCollider>();
        box->size = {3, 1, 3};
        box->isTrigger = true;
    }
    // 20 dynamic spheres standing on the floor.
    for (int i = 0; i < 20; ++i) {
        GameObject* ball = GameObject::Create("ball");
        ball->transform()->SetPosition({(i % 10) * 3.0f - 13.5f, 0.5f, (i / 10) * 6.0f - 3});
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->drag = 1;
        rb->SetFreezeRotation(true);
        ball->AddComponent<Walker>();
    }
}

void BM_Physics3DFixedStep(benchmark::State& state) {
    ProcessState::ResetAll();
    Log::SetEchoToStderr(false);
    BuildRoom();
    for (int i = 0; i < 60; ++i) FrameLoop::Step(1.0f / 60);  // settled and walking
    for (auto _ : state) FrameLoop::Step(1.0f / 60);
    ProcessState::ResetAll();
}
BENCHMARK(BM_Physics3DFixedStep);

}  // namespace

#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "progression/coins_bar.h"
#include "scenes/room_furniture.h"
#include "scenes/scenes.h"
#include "support/engine_test.h"
#include "world/doll_behaviour.h"
#include "world/furniture/toy_base.h"
#include "world/kelv_touch.h"
#include "world/visual/hover_feedback.h"
#include "world/world.h"

namespace game::testing {

// The real house scene, its room started with one saved doll standing apart from the furniture;
// the tests give the doll to the room's pieces and step the room at 1/60 s.
class FurnitureRoomTest : public testsupport::EngineTest {
protected:
    static constexpr float kSlope = 2.7475f;

    void SetUp() override {
        EngineTest::SetUp();
        RegisterScenes();
        Kelvanto::SavedData::Init();
        engine::SceneManager::LoadScene("Game");
        Step();
    }

    World& world() { return *World::instance.Get(); }

    // Item indices in gift order of the two pieces right of the first room width.
    static constexpr int kPoolItem = 12;
    static constexpr int kFoosballItem = 14;

    // Every gift item unlocked as if its gift had been opened; the pool and the foosball table only
    // with `withPoolAndFoosball`.
    static void UnlockFurniture(bool withPoolAndFoosball = false) {
        for (int level = 0; level < kGiftItems; ++level)
            if (withPoolAndFoosball || (level != kPoolItem && level != kFoosballItem))
                Kelvanto::SavedData::SetInt("SortedItemUnlocked" + std::to_string(level), 1);
    }

    // The room with one doll at (x, z) that has been seen before (it waits, it does not stand still),
    // its furniture unlocked (but the pool and the foosball table).
    DollBehaviour* EnterRoomWithDoll(float x = 0, float z = -2) {
        using Kelvanto::SavedData;
        UnlockFurniture();
        SavedData::SetInt("Zarabel", 1);
        SavedData::SetInt("ZarabelNumber", 0);
        SavedData::SetInt("dollId 0_first_time_appear", 1);
        SavedData::SetString("Zarabelx", std::to_string(x));
        SavedData::SetString("Zarabelz", std::to_string(z));
        World::inGame = true;
        world().GameStarted();
        Step();
        return world().dolls.empty() ? nullptr : world().dolls.front().Get();
    }

    template <class T = ToyBase>
    static T* Piece(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find("Room/" + name);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // The middle of the piece's drop area, in the world.
    static engine::Vector2 DropPoint(const ToyBase* piece) {
        const HoverFeedback* hover = piece->hoverFeedback.Get();
        const engine::Collider2D* area = hover ? hover->GetComponent<engine::Collider2D>() : nullptr;
        return area ? area->bounds().center.XY() : piece->transform()->position().XY();
    }

    // The finger lifted over the piece a moment after the doll was let go (it gets back up first).
    void Drop(DollBehaviour* doll, const ToyBase* piece) {
        doll->interact_type = InteractionTypes::Drop;
        doll->SetState(AnimalState::GetBackUp);
        const engine::Vector2 at = DropPoint(piece);
        engine::Camera* cam = world().gameCamera.Get();
        const engine::Vector3 screen = cam->WorldToScreenPoint({at.x, at.y, 0});
        World::OnAnimalRelease(doll, KelvTouch(screen.x, screen.y, cam));
    }

    // The doll walks along the front of the piece, through its trigger volume.
    void WalkPast(DollBehaviour* doll, const ToyBase* piece) {
        const engine::Vector3 p = piece->transform()->position();
        const float z = p.z - 0.6f;
        doll->transform()->SetPosition({p.x - 2.5f, z / kSlope, z});
        if (doll->rb) doll->rb->SetPosition({p.x - 2.5f, z / kSlope, z});
        doll->customDestination = {p.x + 3, z};
        doll->SetState(AnimalState::Walking);
    }

    // The doll waits where it is until told otherwise (no walk of its own into a piece).
    static void Hold(DollBehaviour* doll) {
        doll->SetState(AnimalState::Waiting);
        doll->waitTime = 1e9f;
    }

    // Steps until `done` holds or `seconds` have passed; the seconds stepped.
    template <class Pred>
    float StepUntil(Pred done, float seconds) {
        float t = 0;
        while (!done() && t < seconds) {
            Step();
            t += kFrame;
        }
        return t;
    }

    static int FurnitureHits(const std::string& label) {
        int n = 0;
        for (const auto& hit : Kelvanto::GoogleAnalytics::recorded)
            if (hit.type == "event" && hit.name == "Furniture" && hit.action == std::string("Use Count") &&
                hit.label == label)
                ++n;
        return n;
    }
    static int AllFurnitureHits() {
        int n = 0;
        for (const auto& hit : Kelvanto::GoogleAnalytics::recorded)
            if (hit.type == "event" && hit.name == "Furniture") ++n;
        return n;
    }
    // Coins paid out: counted, or flying to the counter (they are counted when they arrive).
    static int Coins() {
        const CoinsBar* bar = World::coinsBar.Get();
        if (!bar) return -1;
        float flying = 0;
        for (const auto& coin : bar->coins)
            if (const Coin* c = coin.Get()) flying += c->amount;
        return bar->value + static_cast<int>(flying);
    }
};

}  // namespace game::testing

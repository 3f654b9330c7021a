/*
 * Fills the memory game's result popup once from the running SequenceController, then animates it
 * every frame until a button closes it. The popup never leaves the game itself: Back and Retry
 * only raise a flag on the controller and destroy the popup. The saved highscore is read and, when
 * beaten, raised here.
 */
#include "minigames/sequence/sequence_game_over.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "minigames/sequence/sequence_controller.h"
#include "world/world.h"

namespace game {

void SequenceGameOver::Awake() { transform()->SetLocalScale({scale, scale, scale}); }

void SequenceGameOver::Start() {
    // Without a controller the popup still opens, showing zeros and no gift.
    const SequenceController* controller = SequenceController::instance.Get();
    const int coins = controller ? controller->coinsCollected : 0;
    const int score = controller ? controller->score : 0;
    const bool gift = controller && controller->giftCollected;
    // Read before the save below, so the label keeps the earlier record: with 7 saved and a score
    // of 9 it shows "Best: 7" and then stores 9.
    const int best = World::SavedInt("SequenceHighscore", 0);
    if (engine::Text* t = textCoins.Get()) t->text = std::to_string(coins);
    if (engine::Text* t = textScore.Get()) t->text = std::to_string(score);
    if (engine::Text* t = textBestScore.Get()) t->text = "Best: " + std::to_string(best);
    if (engine::GameObject* g = giftGO.Get()) g->SetActive(gift);
    if (engine::Transform* light = purpleLight.Get()) light->gameObject()->SetActive(gift);
    if (score > best) Kelvanto::SavedData::SetInt("SequenceHighscore", score);
    engine::Log::Info(fmt::format("SequenceGameOver: score {}, Best: {}, coins {}", score, best, coins));
}

void SequenceGameOver::Update() {
    const float dt = engine::Time::deltaTime();
    if (engine::Transform* light = purpleLight.Get()) {
        engine::Vector3 angles = light->localEulerAngles();
        angles.z += purpleLightSpeed * dt;
        light->SetLocalEulerAngles(angles);
    }
    // The scale is uniform, so x stands for all three axes; `velocity` carries the easing speed
    // from frame to frame.
    const float s = engine::Mathf::SmoothDamp(transform()->localScale().x, 1.0f, velocity, smoothTime, dt);
    transform()->SetLocalScale({s, s, s});
}

void SequenceGameOver::Back() {
    // The first press wins: Retry after Back changes nothing, so the controller gets one flag per
    // popup.
    if (closing_) return;
    closing_ = true;
    if (SequenceController* c = SequenceController::instance.Get()) c->goBack = true;
    engine::Object::Destroy(gameObject());
}

void SequenceGameOver::Retry() {
    if (closing_) return;
    closing_ = true;
    if (SequenceController* c = SequenceController::instance.Get()) c->retry = true;
    engine::Object::Destroy(gameObject());
}

}  // namespace game

#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/ui/event_handlers.h"
#include "progression/vobble_capsule.h"
#include "world/animal_data.h"

namespace engine {
class Animator;
class CircleCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Timer;
class ZuzuBallAnimController;

// A collectible ball in the room (object tagged "AnimalBaby") with the doll inside it. It counts
// down on the device's real clock (Timer), jumps when the countdown is over, and opens after four
// counted taps at least half a second apart: the camera closes in, the ball unwraps and the doll
// steps out. The first ball ever opened also brings the first furniture gift and the gift of the
// clue hunt, 5.2 s later; a marker saved with the doll ("FirstHatchGiftsPending") brings them at
// the next room start when the game was left before.
//
// Taps come through the engine's pointer-click event (the ball's circle collider, seen by the
// camera's 2D raycaster), not through the house input. Saved per doll id: "EggHatching<id>",
// "EggStart_<id>", "EggEnd_<id>", "EggSkipMinutes<id>" (read), "tapToHatchCounter<id>".
//
// Hooks: Awake takes its parts from its object when the scene left them unset and binds the
// animator's "Jump"/"FastJump" events; Update reports a finished countdown once and runs the tap
// cool-down; OnDestroy takes the countdown (which stands beside the ball) with it. Delayed steps
// belong to the ball and never run after it is gone. Main thread only.
class ZuzuBall : public engine::Component, public engine::IPointerClickHandler {
public:
    enum class BallState { InCapsule = 0, Spawned = 1 };

    static constexpr const char* kFirstGiftsPendingKey = "FirstHatchGiftsPending";
    static constexpr float kTapCooldown = 0.5f;
    static constexpr float kOpenDelay = 0.3f;
    static constexpr float kFirstGiftsDelay = 5.2f;

    BallState state = BallState::InCapsule;
    engine::Prefab fxEgg;
    engine::Prefab fxEggNight;
    engine::Handle<engine::Animator> animator;
    // Where the doll is placed when it comes out.
    engine::Handle<engine::Transform> pivot;
    engine::Handle<Timer> timer;
    VobbleCapsule::SpawnPosition assignedPosition;
    // The shop pool's entry a capsule ball holds ("doll <n>"), saved as handed out when it lands.
    std::string poolEntryName;
    int tapToHatchCount = 4;
    float tapToHatchCooldown = 0;
    int tapToHatchCounter = 0;
    std::optional<AnimalData> animalData;
    engine::Handle<engine::SpriteRenderer> shadow;
    engine::Handle<ZuzuBallAnimController> zuzuBallAnimController;
    engine::Handle<engine::CircleCollider2D> circleCollider;
    // A countdown was started or resumed for this ball.
    bool timerStarted = false;
    // How high the ball's look hops on a jump event (the animator's states show nothing of their
    // own); 0 keeps it still.
    float hopHeight = 0;

    // Shop and free balls, right after the room made them (new or loaded).
    void InitBall(const AnimalData& data);
    // A ball the capsule is about to throw: it takes a doll out of the pool.
    void Prepare();
    // The capsule's ball has landed.
    void OnEggSpawned();
    // Starts or resumes the countdown (see the hatch table World::timersEggHatch).
    void InitTimer();
    void SetBallSkin();
    // The animator's jump events.
    void Jump();
    void FastJump();

    void OnPointerClick(engine::PointerEventData& eventData) override;
    // The doll comes out (0.3 s after the opening tap).
    virtual void SpawnAdult();

    // The first opening's gifts: "ToyGiftIndex" = 1, the first furniture gift, and (once) the clue
    // hunt's gift; then the pending marker is cleared. Nothing without a house controller.
    static void GiveFirstOpeningGifts(engine::Vector3 at);
    // At a room start: gifts that a quit or a scene change kept from coming.
    static void ReplayPendingFirstOpeningGifts();
    // "tapToHatchCounter<id>" and the like.
    static std::string Key(const char* prefix, int id) { return prefix + std::to_string(id); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BeginOpening();
    // The opening could not bring a doll: the room takes taps and pans again.
    void AbortOpening(const std::string& why);
    bool opening_ = false;
};

}  // namespace game

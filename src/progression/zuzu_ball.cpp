/*
 * Takes a ball from its making to the moment a doll steps out of it. A bought or loaded ball
 * enters through InitBall, a thrown one through Prepare and, on landing, OnEggSpawned; both ways
 * end in InitTimer, which needs animalData set first. Once the timer no longer shows,
 * OnPointerClick counts taps and hands over to BeginOpening, which waits kOpenDelay and calls
 * SpawnAdult. Progress sits in saved keys built from the doll's id or type name, so a reload can
 * resume it. The camera's ballOpening flag is shared by the balls and keeps a second one from
 * starting to open.
 */
#include "progression/zuzu_ball.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/wall_clock.h"
#include "engine/render/particle_system.h"
#include "engine/render/sorting_group.h"
#include "engine/skeleton/animator.h"
#include "engine/tween/tweens.h"
#include "foundation/saved_data.h"
#include "progression/ball_shop_controller.h"
#include "progression/hint.h"
#include "progression/item_spy_glass.h"
#include "progression/timer.h"
#include "progression/zuzu_ball_anim_controller.h"
#include "world/black_light_toggle.h"
#include "world/camera_movement.h"
#include "world/doll_behaviour.h"
#include "world/doll_types.h"
#include "world/saveable.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {
namespace {

using Kelvanto::SavedData;

// Depth follows height: z is y times this factor, so at y = -4 a ball or doll is set to z =
// -10.99.
constexpr float kDepthPerHeight = 2.7475f;

void PlayFx(SoundsFX sound, float volume = 1, bool positional = false, float x = 0) {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(sound, volume, positional, x);
}

// The room's own camera link wins; the static instance is the fallback when there is no room or
// its link is empty. The result can still be null.
CameraMovement* Camera() {
    if (World* world = World::instance.Get())
        if (CameraMovement* mover = world->camMovement.Get()) return mover;
    return CameraMovement::instance.Get();
}

bool BallOpening() {
    const CameraMovement* mover = Camera();
    return mover && mover->ballOpening;
}

// Without a camera the value is dropped and BallOpening answers false, which leaves opening_ as
// the guard of a single ball.
void SetBallOpening(bool value) {
    if (CameraMovement* mover = Camera()) mover->ballOpening = value;
}

}  // namespace

// ---- lifecycle ----

void ZuzuBall::Awake() {
    if (!circleCollider) circleCollider = GetComponent<engine::CircleCollider2D>();
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!zuzuBallAnimController) zuzuBallAnimController = gameObject()->GetComponentInChildren<ZuzuBallAnimController>(true);
    if (engine::Animator* a = animator.Get()) {
        // The handlers stay with the animator after Awake returns, so they hold a handle and look
        // the ball up at each event instead of keeping a raw pointer.
        engine::Handle<ZuzuBall> self(this);
        a->AddEventHandler("Jump", [self](const std::string&) {
            if (ZuzuBall* b = self.Get()) b->Jump();
        });
        a->AddEventHandler("FastJump", [self](const std::string&) {
            if (ZuzuBall* b = self.Get()) b->FastJump();
        });
    }
}

void ZuzuBall::OnDestroy() {
    // The countdown stands beside the ball (Timer::Awake): it goes with it.
    if (Timer* t = timer.Get()) engine::Object::Destroy(t->gameObject());
}

void ZuzuBall::Update() {
    if (Timer* t = timer.Get(); t && t->IsDone()) {
        t->Hide();
        t->skipMinutes = 0;  // the saved skip stays
        if (animalData) engine::Log::Info("ZuzuBall: " + DollTypesName(animalData->type) + "'s ball can open");
        if (engine::Animator* a = animator.Get()) a->SetTrigger("Jump");
    }
    // The last step can end slightly below zero, which is why OnPointerClick tests for <= 0 and
    // not for equality.
    if (tapToHatchCooldown > 0) tapToHatchCooldown -= engine::Time::deltaTime();
}

// ---- making a ball ----

void ZuzuBall::SetBallSkin() {
    // The pointer leads into animalData itself and is good only while the optional holds this
    // value; a ball without a doll passes null.
    if (ZuzuBallAnimController* look = zuzuBallAnimController.Get())
        look->SetBallSkin(animalData ? &*animalData : nullptr);
}

// The doll must be stored before SetBallSkin and InitTimer, as both read it.
void ZuzuBall::InitBall(const AnimalData& data) {
    animalData = data;
    SetBallSkin();
    if (Timer* t = timer.Get()) t->gameObject()->SetActive(true);
    InitTimer();
    if (World* world = World::instance.Get()) {
        auto& balls = world->zuzuBalls;
        // Compares by pointer, so a second InitBall on the same ball does not list it twice.
        if (std::none_of(balls.begin(), balls.end(), [this](const auto& h) { return h.Get() == this; }))
            balls.emplace_back(this);
    }
    state = BallState::Spawned;
    // Earlier taps count on after a reload: with 2 saved and four needed, two more open the ball.
    tapToHatchCounter = World::SavedInt(Key("tapToHatchCounter", data.id), 0);
}

void ZuzuBall::Prepare() {
    tapToHatchCounter = 0;
    state = BallState::InCapsule;
    transform()->SetLocalScale({1, 1, 1});
    gameObject()->SetActive(true);
    if (Timer* t = timer.Get()) t->gameObject()->SetActive(false);
    // Out of the live pool, but saved as handed out only when the ball lands (OnEggSpawned): a game
    // left mid-throw keeps the doll in the pool.
    animalData.reset();
    poolEntryName.clear();
    // When no entry comes back, animalData and poolEntryName both stay empty, and OnEggSpawned
    // later returns at once without saving anything.
    if (std::optional<SpawnData> entry = BallShopController::TakeRandomEntry()) {
        animalData = AnimalData(entry->dollType, DollLifeTypes::Adult);
        poolEntryName = entry->name;
    }
    SetBallSkin();
}

void ZuzuBall::OnEggSpawned() {
    if (!animalData) return;
    World* world = World::instance.Get();
    const std::string name = DollTypesName(animalData->type);
    if (!poolEntryName.empty()) BallShopController::SaveHandedOut(poolEntryName);
    if (world) world->SavePosition(name, transform()->position());
    SavedData::SetInt(name + "_ballFromCapsule", 1);
    SavedData::SetString(name + "_spawnedPosition", assignedPosition.animationName);
    engine::Handle<engine::Transform> self(transform());
    // Sets the depth from the height 0.1 s after landing, reading the position at that moment.
    // SavePosition has already run by then, with the z of the landing.
    engine::Tweens::DelayedCall(0.1f, [self] {
        if (engine::Transform* t = self.Get()) {
            engine::Vector3 p = t->position();
            t->SetPosition({p.x, p.y, p.y * kDepthPerHeight});
        }
    }).SetTarget(this);
    if (world) world->SaveVobbleBallData(*animalData);
    InitTimer();
}

void ZuzuBall::InitTimer() {
    Timer* t = timer.Get();
    if (!t) return;
    t->transform()->SetRotation(engine::Quaternion::Identity());

    const World* world = World::instance.Get();
    const int n = BallShopController::ownedCount;
    const int count = world ? static_cast<int>(world->timersEggHatch.size()) : 0;
    // The number of owned balls picks the duration, and the last entry serves all beyond the
    // table: with 5 entries, 3 owned gives index 2 and 9 owned gives index 4. None owned, an empty
    // table or no room gives -1.
    const int k = std::min(n, count) - 1;
    if (k < 0 || !animalData) {
        // No countdown: the ball opens at once.
        t->Hide();
        return;
    }
    const int id = animalData->id;
    // A countdown already under way keeps its saved start and end, so a change in ownedCount or in
    // the table does not alter its length.
    if (World::SavedInt(Key("EggHatching", id), 0) != 0) {
        t->SetSkipMinutes(World::SavedInt(Key("EggSkipMinutes", id), 0));
        t->SetTime(Timer::GetEggEndHatchTime(id), Timer::GetEggStartHatchTime(id));
        t->Show();
    } else {
        // world needs no test here: without a room count is 0, k is -1 and the method has
        // returned.
        float d = world->timersEggHatch[static_cast<size_t>(k)];
        // NaN compares false with 0, so the isfinite test is needed besides d < 0.
        if (!std::isfinite(d) || d < 0) {
            engine::Log::Error(fmt::format("ZuzuBall: hatch time {} of the room is not a duration; using 0", k));
            d = 0;
        }
        const engine::DateTime start = engine::WallClock::Now();
        Timer::SetEggStartHatchTime(id, start);
        // SetTime comes before the end is saved because that value is read back from targetTime.
        // The "EggHatching" flag is set last, once both times it vouches for are stored.
        t->SetTime(start.AddSeconds(d), start);
        Timer::SetEggEndHatchTime(id, t->targetTime);
        SavedData::SetInt(Key("EggHatching", id), 1);
        t->Show();
        engine::Log::Info(fmt::format("ZuzuBall: {}'s ball counts down {} s", DollTypesName(animalData->type), d));
    }
    timerStarted = true;
}

void ZuzuBall::Jump() {
    PlayFx(SoundsFX::BallJump, 1, true, transform()->position().x);
    if (hopHeight <= 0) return;
    // A jump event during a running tween gives the sound but no new hop, so hops of 0.45 s do not
    // pile up on a displaced look.
    if (ZuzuBallAnimController* look = zuzuBallAnimController.Get())
        if (!engine::Tweens::IsTweening(look->transform()))
            engine::Tweens::PunchPosition(look->transform(), {0, hopHeight, 0}, 0.45f, 2, 0.5f);
}

void ZuzuBall::FastJump() { Jump(); }

// ---- taps ----

void ZuzuBall::OnPointerClick(engine::PointerEventData&) {
    engine::CircleCollider2D* collider = circleCollider.Get();
    if (!collider || !collider->enabled() || opening_) return;
    if (BallOpening()) return;

    // While the countdown shows, a tap asks for the speed-up pop-up and is not counted towards
    // opening.
    if (Timer* t = timer.Get(); t && t->showing) {
        if (timerStarted)
            if (World* world = World::instance.Get()) world->OpenWatchAdToSpeedUpPopUp(this);
        return;
    }

    const engine::Prefab& fx = BlackLightToggle::IsOn() ? fxEggNight : fxEgg;
    World* world = World::instance.Get();
    engine::Instantiate(fx, transform()->position(), engine::Quaternion::Identity(),
                        world ? world->gameParent.Get() : nullptr);
    // The effect above appears for uncounted taps too. With taps at 0, 0.3 and 0.6 s, the first
    // and third count and the second falls in the cool-down.
    if (tapToHatchCooldown <= 0) {
        tapToHatchCooldown = kTapCooldown;
        ++tapToHatchCounter;
        if (tapToHatchCounter == 3)
            if (engine::Animator* a = animator.Get()) a->SetTrigger("Jump");
        if (animalData) SavedData::SetInt(Key("tapToHatchCounter", animalData->id), tapToHatchCounter);
    }
    // The test is >= because the saved counter may already be at the limit: a ball left during its
    // opening delay reloads with 4, and the next tap makes 5 and opens it.
    if (tapToHatchCounter >= tapToHatchCount)
        BeginOpening();
    else
        PlayFx(SoundsFX::UnwrapClick);
}

void ZuzuBall::BeginOpening() {
    // Set before anything else, so further taps during the opening delay are turned away.
    opening_ = true;
    if (Hint* hint = gameObject()->GetComponentInChildren<Hint>(true)) hint->Disable();
    // The capsule's landing spot is free again.
    VobbleCapsule::FreeSpawnPosition(assignedPosition.animationName);
    assignedPosition.taken = false;
    ItemSpyGlass::TryEnableSpyGlass();
    state = BallState::InCapsule;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("End");
    if (engine::CircleCollider2D* collider = circleCollider.Get()) collider->SetEnabled(false);
    // From now on the doll owns this key: an opened ball must not write its position over the doll's.
    if (Saveable* save = GetComponent<Saveable>()) engine::Object::Destroy(save);
    // Raised before the delay, so other balls refuse taps from now on. AbortOpening lowers it when
    // no doll comes; SpawnAdult does not do so itself on success.
    SetBallOpening(true);
    engine::Handle<ZuzuBall> self(this);
    engine::Tweens::DelayedCall(kOpenDelay, [self] {
        ZuzuBall* ball = self.Get();
        if (!ball) return;
        PlayFx(SoundsFX::UnwrapOpened, 0.7f);
        ball->SpawnAdult();
    }).SetTarget(this);
}

// Also runs for failures that come before ShowBallOpenBG, so the background may not be up when it
// is hidden here.
void ZuzuBall::AbortOpening(const std::string& why) {
    engine::Log::Error("ZuzuBall::SpawnAdult: " + why);
    SetBallOpening(false);
    BallShopController::HideBallOpenBG();
}

// ---- the doll comes out ----

void ZuzuBall::SpawnAdult() {
    World* world = World::instance.Get();
    if (!animalData) {
        AbortOpening("the ball holds no doll");
        return;
    }
    if (!world) {
        AbortOpening("no room to put the doll in");
        return;
    }
    BallShopController::TryDisableShopButton();
    // Must be worked out before LoadAdult adds a doll to the room. Empty handles in the list do
    // not count as dolls.
    const bool firstDoll =
        std::none_of(world->dolls.begin(), world->dolls.end(), [](const auto& d) { return d.Get(); });
    SavedData::SetInt("GamesUnlocked", 1);
    if (engine::GameObject* games = world->uiGames.Get()) games->SetActive(true);

    const engine::Vector3 at = transform()->position();
    const engine::Prefab& fx = BlackLightToggle::IsOn() ? fxEggNight : world->prefabFXStars;
    if (engine::GameObject* effect = engine::Instantiate(fx, at, engine::Quaternion::Identity(), nullptr))
        for (auto* particles : effect->GetComponentsInChildren<engine::ParticleSystemRenderer>(true)) {
            // Order 6 puts the effect in front of the doll, which gets order 5 on the same layer.
            particles->sortingLayerName = "UI";
            particles->sortingOrder = 6;
        }
    BallShopController::ShowBallOpenBG();

    const engine::Vector3 p = pivot ? pivot->position() : at;
    DollBehaviour* doll = world->LoadAdult({p.x, p.y, p.y * kDepthPerHeight}, engine::Quaternion::Identity(),
                                           world->gameParent.Get(), *animalData, true, true);
    // Leaves before the doll's own key is written, so a doll that could not be made is not saved
    // as an adult.
    if (!doll) {
        AbortOpening("the doll " + DollTypesName(animalData->type) + " could not be made");
        return;
    }
    if (engine::Rigidbody* body = doll->rb.Get()) body->useGravity = false;
    if (engine::SortingGroup* group = doll->sortingGroup.Get()) {
        group->sortingLayerName = "UI";
        group->sortingOrder = 5;
    }
    // BeginOpening has freed this ball's landing spot, so a capsule with two full slots may now
    // throw.
    VobbleCapsule::OnCapsuleFilled();

    // The doll and, for the first one, the marker of the gifts still to come are saved together.
    SavedData::SetInt(DollTypesName(animalData->type), static_cast<int>(DollLifeTypes::Adult));
    if (firstDoll) {
        SavedData::SetInt(kFirstGiftsPendingKey, 1);
        // The call is tied to the ball: if the ball goes first, the gifts do not come and the
        // marker stays 1 for ReplayPendingFirstOpeningGifts. The position is captured by value and
        // the callee is static, so neither needs the ball.
        engine::Tweens::DelayedCall(kFirstGiftsDelay, [at] { GiveFirstOpeningGifts(at); }).SetTarget(this);
    }

    engine::Log::Info("ZuzuBall: " + DollTypesName(animalData->type) + " came out of the ball");
    if (CameraMovement* mover = Camera()) mover->ZoomToPosition(p.x, p.y, doll, 0.5f);
    if (ZuzuBallAnimController* look = zuzuBallAnimController.Get()) look->PlayOpenAnimation(doll->transform());
}

void ZuzuBall::GiveFirstOpeningGifts(engine::Vector3 at) {
    World* world = World::instance.Get();
    if (!world) return;  // the marker stays for the next room start
    SavedData::SetInt("ToyGiftIndex", 1);
    world->CreateGift(GiftboxType::ItemLevel, true, at, -1);
    // Both the live flag and the saved key must be unset, and both are set before the gift is
    // made, so a later run brings the furniture gift without a second clue hunt gift.
    if (!world->eyeSpyUnlocked && World::SavedInt("EyeSpyUnlocked", 0) != 1) {
        world->eyeSpyUnlocked = true;
        SavedData::SetInt("EyeSpyUnlocked", 1);
        world->CreateGift(GiftboxType::EyeSpy, true, at, -1);
    }
    // Cleared after the gifts are made; leaving before this point makes the next room start run
    // the whole step again.
    SavedData::SetInt(kFirstGiftsPendingKey, 0);
    engine::Log::Info("ZuzuBall: the first opening's gifts are in the room");
}

void ZuzuBall::ReplayPendingFirstOpeningGifts() {
    if (World::SavedInt(kFirstGiftsPendingKey, 0) != 1) return;
    engine::Log::Info("ZuzuBall: the first opening's gifts come now");
    // The ball's position is not kept with the marker, so late gifts start from the origin.
    GiveFirstOpeningGifts({0, 0, 0});
}

}  // namespace game

/*
 * Pans the house camera with a finger and plays the tweened close-up of a doll. BeginDragging
 * keeps the finger's record and its offset from the camera, and LateUpdate turns changes of that
 * offset into clamped moves. ZoomToPosition sets ballOpening, which makes LateUpdate return early,
 * and the end of its size tween calls ZoomOutCamera; that waits, sends the camera back, clears the
 * flag and then returns the doll to the room. The delayed callbacks hold handles and test them
 * when they run, because the mover or the doll may be destroyed in the seconds between.
 */
#include "world/camera_movement.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "minigames/dance/dance_correct_fx.h"
#include "progression/ball_shop_controller.h"
#include "world/base_animal_behaviour.h"
#include "world/black_light_toggle.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"
#include "world/house_context.h"
#include "world/saveable.h"

namespace game {

engine::Handle<CameraMovement> CameraMovement::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { CameraMovement::instance.Reset(); }), true);

constexpr engine::Ease kEase = engine::Ease::OutSine;

engine::Tween TweenSize(engine::Camera* camera, float size, float duration) {
    engine::Handle<engine::Camera> c(camera);
    return engine::Tweens::To([c] { return c ? c->orthographicSize : 0.0f; },
                              [c](float v) {
                                  if (c) c->orthographicSize = v;
                              },
                              size, duration)
        .SetTarget(static_cast<const engine::Object*>(camera))
        .SetEase(kEase);
}

// Does nothing for a null doll, one that is not a DollBehaviour, or one without a controller,
// lists or an idle at this index. A doll with a single body idle thus plays index 0 and skips
// index 1.
void PlayIdle(BaseAnimalBehaviour* doll, int index, Direction facing) {
    auto* d = dynamic_cast<DollBehaviour*>(doll);
    SkellyAnimationsController* anim = d ? d->animController.get() : nullptr;
    const DollAnimList* lists = d ? d->dollAnimList.Get() : nullptr;
    if (!anim || !lists || index >= lists->bodyIdles.Count()) return;
    if (std::optional<SkellyAni> idle = lists->bodyIdles.SpecificAnim(index)) anim->PlayAnimation(*idle, false, facing);
}

// The finger's world x relative to the camera, through the camera as it is now: the record's pos
// was taken earlier in the frame, before tweens or arrows may have moved the camera, and such a
// move must not read as a move of the finger.
float FingerOffset(const KelvTouch& t, const engine::Camera& c) {
    // With the camera at x 1 and the finger at world x 3 the offset is 2; if a tween takes the
    // camera to 5, the same screen point reads 7 and the offset is still 2.
    return c.ScreenToWorldPoint({t.screenPos.x, t.screenPos.y, 0}).x - c.transform()->position().x;
}
}  // namespace

void CameraMovement::Awake() { instance = this; }

void CameraMovement::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

engine::Camera* CameraMovement::Cam() const {
    if (engine::Camera* c = cam.Get()) return c;
    if (engine::Camera* c = house::GameCamera()) return c;
    return GetComponent<engine::Camera>();
}

float CameraMovement::HalfWidth() const {
    engine::Camera* c = Cam();
    return c ? c->orthographicSize * c->aspect() : 0;
}

// Derived from the current orthographic size, so the range widens during the zoom. At size 5 and
// aspect 1.6 the half width is 8, and a left room width of 20 gives -12; at size 3 it is 4.8,
// giving -15.2.
float CameraMovement::MinX() const { return HalfWidth() - house::RoomWidthLeft(); }

float CameraMovement::MaxX() const { return house::RoomWidthRight() - HalfWidth(); }

void CameraMovement::Start() {
    if (!cam) cam = house::GameCamera();
    if (!cam) cam = GetComponent<engine::Camera>();
    // A room narrower than the view keeps the scene's camera position.
    if (MinX() < MaxX()) SetPosition(Cam() ? Cam()->transform()->position().x : 0);
}

void CameraMovement::BeginDragging(std::shared_ptr<KelvTouch> panTouch) {
    engine::Camera* c = Cam();
    if (!panTouch || !c) return;
    touch = std::move(panTouch);
    dragging = true;
    // The starting offset is taken here so that the first LateUpdate applies only movement made
    // since the pan began, without a jump.
    last_x = FingerOffset(*touch, *c);
}

void CameraMovement::LateUpdate() {
    if (!dragging || ballOpening) return;
    engine::Camera* c = Cam();
    if (!touch || !c) {
        dragging = false;
        return;
    }
    if (touch->ended()) dragging = false;  // this frame's move still applies
    float m = FingerOffset(*touch, *c);
    // The sign is reversed so the room follows the finger: an offset going from 2 to 2.5 moves the
    // camera by -0.5. Being relative to the camera, m is still valid as last_x after this move.
    MovePosition(-(m - last_x));
    last_x = m;
}

// The result is the requested dx, not the distance covered: at x 11.5 with MaxX 12, a dx of 1
// stops at 12 and still returns 1.
float CameraMovement::MovePosition(float dx) {
    engine::Camera* c = Cam();
    if (!c) return dx;
    engine::Transform* t = c->transform();
    engine::Vector3 p = t->position();
    p.x = engine::Mathf::Clamp(p.x + dx, MinX(), MaxX());
    t->SetPosition(p);
    return dx;
}

void CameraMovement::SetPosition(float x) {
    engine::Camera* c = Cam();
    if (!c) return;
    engine::Transform* t = c->transform();
    engine::Vector3 p = t->position();
    p.x = engine::Mathf::Clamp(x, MinX(), MaxX());
    t->SetPosition(p);
}

std::string CameraMovement::DisplayName(const std::string& saveKey) {
    if (saveKey == "Rivetta") return "Rivvetta";
    if (saveKey == "Lumira") return "Lumirra";
    std::string name = saveKey;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

void CameraMovement::ZoomToPosition(float x, float y, DollBehaviour* doll, float duration) {
    engine::Camera* c = Cam();
    if (!c) return;
    house::ToggleUI(false);
    if (doll) doll->EnableCollision(false);
    ballOpening = true;
    engine::Transform* camTransform = c->transform();
    // Read before the move tween starts, since start.x is where ZoomOutCamera brings the camera
    // back to.
    const engine::Vector3 start = camTransform->position();

    if (DanceCorrectFX* praise = DanceCorrectFX::instance.Get()) {
        const Saveable* save = doll ? doll->GetComponent<Saveable>() : nullptr;
        praise->SetName(DisplayName(save ? save->key : std::string()), 0);
    }

    engine::Handle<CameraMovement> self(this);
    engine::Handle<BaseAnimalBehaviour> dollHandle(doll);
    // The size tween ends before the move does: with a duration of 0.5 they take 0.5 s and 0.7 s.
    // The hold in ZoomOutCamera begins at 0.5 s, so the move is long finished when the way back
    // starts at 5.5 s.
    TweenSize(c, kZoomSize, duration).OnComplete([self, dollHandle, start] {
        if (self) self->ZoomOutCamera(dollHandle.Get(), start.x, start.y);
    });
    BallShopController* shop = BallShopController::instance.Get();
    if (engine::GameObject* backdrop = shop ? shop->ballOpenBG.Get() : nullptr) {
        engine::Handle<engine::Transform> bg(backdrop->transform());
        engine::Tweens::Scale(bg.Get(), 0.39f, duration).SetEase(kEase).OnComplete([bg] {
            if (bg) engine::Tweens::Scale(bg.Get(), 0.65f, 0.25f).SetDelay(kHoldSeconds).SetEase(kEase);
        });
    }
    engine::Tweens::Move(camTransform, {x, y + kZoomRise, start.z}, 1.4f * duration).SetEase(kEase);

    PlayIdle(doll, 0, Direction::Neutral);
    engine::Tweens::DelayedCall(1, [dollHandle] { PlayIdle(dollHandle.Get(), 1, Direction::Right); });
}

// Works in two stages. After the hold, the tweens start, ballOpening is cleared and the doll's
// collision returns; when the size tween completes, the doll gets gravity, its new state and its
// sorting, and the UI comes back.
void CameraMovement::ZoomOutCamera(BaseAnimalBehaviour* doll, float x, float y) {
    engine::Handle<CameraMovement> self(this);
    engine::Handle<BaseAnimalBehaviour> dollHandle(doll);
    engine::Tweens::DelayedCall(kHoldSeconds, [self, dollHandle, x] {
        CameraMovement* mover = self.Get();
        engine::Camera* c = mover ? mover->Cam() : nullptr;
        if (!c) return;
        engine::Transform* camTransform = c->transform();
        TweenSize(c, mover->defaultOrtagraphicSize, kZoomOutSeconds).OnComplete([dollHandle] {
            if (BaseAnimalBehaviour* d = dollHandle.Get()) {
                if (engine::Rigidbody* body = d->rb.Get()) body->useGravity = true;
                d->SetState(AnimalState::ShowAffection);
                if (engine::SortingGroup* group = d->sortingGroup.Get()) {
                    group->sortingOrder = 0;
                    group->sortingLayerName = "Default";
                }
                BlackLightToggle::AddSkeletonAnimObject(d->skeletonAnimation.Get());
            }
            // Outside the doll check, so the UI returns even if the doll was destroyed during the
            // close-up.
            house::ToggleUI(true);
        });
        const float z = camTransform->position().z;
        engine::Tweens::Move(camTransform, {x, mover->defaultYPos, z}, kZoomOutSeconds).SetEase(kEase);
        engine::Tweens::MoveY(camTransform, mover->defaultYPos, kZoomOutSeconds).SetEase(kEase);
        BallShopController::HideBallOpenBG();
        mover->ballOpening = false;
        if (BaseAnimalBehaviour* d = dollHandle.Get()) d->EnableCollision(true);
    });
}

void CameraMovement::PlayConfettiFX() {
    CameraMovement* mover = instance.Get();
    if (!mover) return;
    if (engine::ParticleSystemRenderer* confetti = mover->confettiFX.Get()) {
        confetti->gameObject()->SetActive(true);
        confetti->sortingOrder = 4;
        if (engine::Camera* c = mover->Cam()) {
            engine::Transform* t = confetti->transform();
            engine::Vector3 at = c->transform()->position();
            // Only x and y come from the camera; the effect keeps its own depth.
            t->SetPosition({at.x, at.y, t->position().z});
        }
    }
    if (DanceCorrectFX* praise = DanceCorrectFX::instance.Get()) praise->PlayFX(2.3f);
}

void CameraMovement::DisableOpenBallParticle() {
    if (engine::ParticleSystemRenderer* confetti = confettiFX.Get()) confetti->gameObject()->SetActive(false);
}

}  // namespace game

/*
 * Runs a spy glass that rests on a screen dock, follows a finger and glides back. LateUpdate
 * drives the states: None pins it to the dock, OnTouch starts Dragging, EndDrag starts Returning,
 * and a second later it is None again; DisableSpyGlass sets Hidden, which EnableSpyGlass leaves.
 * The dock is fixed on the screen while the glass lives in the world, so its place is converted
 * anew as the camera moves. During the tutorial a hand travels from the dock to the first clue,
 * started by ShowHint and ended by StopHint.
 */
#include "progression/item_spy_glass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/saved_data.h"
#include "progression/ball_shop_controller.h"
#include "progression/vobble_capsule.h"
#include "world/camera_movement.h"
#include "world/house_context.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {

engine::Handle<ItemSpyGlass> ItemSpyGlass::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { ItemSpyGlass::instance.Reset(); }), true);

// Tries the world's camera, then the house's, then the main one. The result can still be null, so
// callers check it.
engine::Camera* Cam() {
    if (World* world = World::instance.Get())
        if (engine::Camera* cam = world->gameCamera.Get()) return cam;
    if (engine::Camera* cam = house::GameCamera()) return cam;
    return engine::Camera::main();
}

// The handle is empty until Awake has run, so a glass that hasn't woken yet is reached through
// World's uiSpyGlass object.
ItemSpyGlass* Instance() {
    if (ItemSpyGlass* glass = ItemSpyGlass::instance.Get()) return glass;
    if (World* world = World::instance.Get())
        if (engine::GameObject* go = world->uiSpyGlass.Get()) return go->GetComponent<ItemSpyGlass>();
    return nullptr;
}

void SetScale2(engine::Transform* t, engine::Vector2 s) { t->SetLocalScale({s.x, s.y, 1}); }

bool TutorialDone() { return World::SavedInt("spy_glass_tutorial_done", 0) == 1; }

}  // namespace

// ---- lifecycle ----

void ItemSpyGlass::Awake() {
    instance = this;
    const engine::Vector3 dock = DockWorldPoint();
    transform()->SetPosition({dock.x, dock.y, zPos});
    const engine::Vector3 s = transform()->localScale();
    // The tweens and drags below change the live scales, so the scene's values are noted here as
    // the base for later sizes.
    originalScale = {s.x, s.y};
    isTutorial = !TutorialDone();
    if (engine::GameObject* h = hint.Get()) {
        const engine::Vector3 hs = h->transform()->localScale();
        hintOriginalScale = {hs.x, hs.y};
        if (!hintCollider) hintCollider = h->GetComponent<engine::Collider2D>();
        if (!hintRenderer) hintRenderer = h->GetComponent<engine::SpriteRenderer>();
    }
    if (engine::GameObject* hand = handHint.Get()) {
        const engine::Vector3 hs = hand->transform()->localScale();
        hintHandOriginalScale = {hs.x, hs.y};
        if (!hintChildRenderer) hintChildRenderer = hand->GetComponent<engine::SpriteRenderer>();
    }
}

void ItemSpyGlass::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

engine::Vector3 ItemSpyGlass::ScreenToWorld(engine::Vector2 screen) const {
    engine::Camera* cam = Cam();
    if (!cam) return {screen.x, screen.y, 0};
    return cam->ScreenToWorldPoint({screen.x, screen.y, 0});
}

engine::Vector2 ItemSpyGlass::WorldToScreen(engine::Vector3 world) const {
    engine::Camera* cam = Cam();
    if (!cam) return {world.x, world.y};
    return cam->WorldToScreenPoint(world).XY();
}

engine::Vector3 ItemSpyGlass::DockWorldPoint() const {
    engine::RectTransform* dock = spyGlassUI.Get();
    if (!dock) return transform()->position();
    // Brings the layout up to date before the dock's rectangle is read. Without a dock the glass's
    // own position is returned, which leaves it where it stands.
    engine::Canvas::ForceUpdateCanvases();
    return ScreenToWorld(dock->GetScreenRect().center());
}

// ---- showing and hiding ----

void ItemSpyGlass::EnableRigidBody(bool value) {
    if (ItemSpyGlass* glass = Instance())
        if (engine::Rigidbody2D* body = glass->rb.Get()) body->SetSimulated(value);
}

void ItemSpyGlass::EnableSpyGlass() {
    ItemSpyGlass* glass = Instance();
    if (!glass || glass->gameObject()->activeSelf()) return;
    glass->state = ItemState::None;
    glass->isTutorial = !TutorialDone();
    // Awake copies originalScale from the transform, so it must have run before the scale is set
    // to zero below; otherwise the glass would grow to nothing.
    glass->gameObject()->SetActive(true);
    if (engine::Image* dock = glass->img.Get()) dock->raycastTarget = true;
    // The body stays out of the simulation while the glass grows from zero and joins when the
    // tween completes. A touch that cuts the tween short turns the body on itself in OnTouch.
    EnableRigidBody(false);
    engine::Tweens::Kill(glass->transform());
    glass->transform()->SetLocalScale({0, 0, 1});
    engine::Handle<ItemSpyGlass> self(glass);
    engine::Tweens::Scale(glass->transform(), {glass->originalScale.x, glass->originalScale.y, 1}, 0.5f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self] {
            if (self) EnableRigidBody(true);
        });
    glass->ShowHint();
}

void ItemSpyGlass::DisableSpyGlass() {
    ItemSpyGlass* glass = instance.Get();
    if (!glass) return;
    glass->isTutorial = false;
    glass->StopHint(true);
    // Set before the shrinking starts, so OnTouch refuses fingers and LateUpdate leaves the glass
    // alone while the tween runs.
    glass->state = ItemState::Hidden;
    glass->touch.reset();
    if (engine::Image* dock = glass->img.Get()) dock->raycastTarget = false;
    EnableRigidBody(false);
    if (engine::SpriteMask* mask = glass->spriteMask.Get()) mask->SetEnabled(false);
    engine::Handle<ItemSpyGlass> self(glass);
    engine::Tweens::Kill(glass->transform());
    engine::Tweens::Scale(glass->transform(), {0, 0, 1}, 0.3f)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([self] {
            ItemSpyGlass* g = self.Get();
            // The glass is switched off only if it is still meant to be hidden when the tween
            // ends.
            if (!g || g->state != ItemState::Hidden) return;
            g->gameObject()->SetActive(false);
            const engine::Vector3 dock = g->DockWorldPoint();
            g->transform()->SetPosition({dock.x, dock.y, g->zPos});
        });
    glass->offsetAdjusted = true;
}

void ItemSpyGlass::TryEnableSpyGlass() {
    VobbleCapsule* capsule = VobbleCapsule::instance.Get();
    if (!capsule || !capsule->IsSpawnPositionAvailable()) return;
    // The clues are checked after the delay, not before it, so the answer is current when the
    // glass appears. With the capsule as its target, the call can be cancelled along with the
    // capsule's tweens.
    engine::Tweens::DelayedCall(0.3f, [] {
        if (VobbleCapsule::IsActiveCluesInScene()) EnableSpyGlass();
    }).SetTarget(capsule);
}

// The dock takes the finger and passes it on, so the glass is dragged by touching its place in the
// interface.
void SpyGlassDock::OnTouch(std::shared_ptr<KelvTouch> newTouch) {
    if (ItemSpyGlass* glass = ItemSpyGlass::instance.Get(); glass && glass->gameObject()->activeInHierarchy())
        glass->OnTouch(std::move(newTouch));
}

void ItemSpyGlass::ToggleUI() {
    // Each sprite flips from its own state: one shown and one hidden swap, while two in the same
    // state change together.
    for (engine::GameObject* go : {sprite1.Get(), sprite2.Get()})
        if (go) go->SetActive(!go->activeSelf());
}

// ---- the finger ----

void ItemSpyGlass::OnTouch(std::shared_ptr<KelvTouch> newTouch) {
    if (state == ItemState::Hidden || !newTouch) return;
    // The base stores the finger in touch, which the offset below reads, so this call has to come
    // first.
    ItemBehaviour::OnTouch(newTouch);
    EnableRigidBody(true);
    if (engine::SpriteMask* mask = spriteMask.Get()) mask->SetEnabled(true);
    const engine::Vector3 p = transform()->position();
    // Keeps the glass from jumping under the finger: with the glass at x = 2 and the finger at 1.5
    // the offset is 0.5, and dragging adds it to each new finger position.
    touchOffset = p - touch->pos;
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(SoundsFX::ButtonClick);
    engine::Tweens::Kill(transform());
    engine::Tweens::Scale(transform(), {originalScale.x * 1.3f, originalScale.y * 1.3f, 1}, 0.5f)
        .SetEase(engine::Ease::OutBack);
    StopHint(true);
    offsetAdjusted = false;
    originalOffset = touchOffset;
    dragDistance = 0;
}

// Blends the grip as the glass leaves the dock: the size goes from 1.3 times the original to
// scaleMultipler times, and the vertical offset goes to 0.6. The blend f is half the distance,
// capped at 1. With a starting offset of 0.2, a glass 1 unit away has f = 0.5 and an offset of
// 0.4; from 2 units on it is 0.6 and the blending ends.
void ItemSpyGlass::AdjustOffset() {
    if (offsetAdjusted) return;
    const engine::Vector3 dock = DockWorldPoint();
    const engine::Vector3 p = transform()->position();
    const float d = engine::Vector2::Distance({dock.x, dock.y}, {p.x, p.y}) / 2;
    // Keeps the largest distance reached, so moving back towards the dock doesn't undo the blend.
    dragDistance = std::max(dragDistance, d);
    // Until the glass has really moved, the growing tween from OnTouch is left running; after that
    // the scale is set directly and the tween must go.
    if (dragDistance <= 0.01f) return;
    const float f = std::clamp(dragDistance, 0.0f, 1.0f);
    engine::Tweens::Kill(transform());
    const float k = 1.3f + (scaleMultipler - 1.3f) * f;
    SetScale2(transform(), {originalScale.x * k, originalScale.y * k});
    touchOffset = {originalOffset.x, originalOffset.y + (0.6f - originalOffset.y) * f, 0};
    if (f >= 1) offsetAdjusted = true;
}

void ItemSpyGlass::EndDrag() {
    state = ItemState::Returning;
    EnableRigidBody(false);
    if (engine::SpriteMask* mask = spriteMask.Get()) mask->SetEnabled(false);
    // The way back is measured on the screen, so it still ends at the dock if the camera moves
    // meanwhile.
    lastScreenPos = WorldToScreen(transform()->position());
    timer = 0;
    touch.reset();
    engine::Tweens::Kill(transform());
    engine::Tweens::Scale(transform(), {originalScale.x, originalScale.y, 1}, 0.5f).SetEase(engine::Ease::OutBack);
}

void ItemSpyGlass::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    switch (state) {
        case ItemState::None: {
            ShowHint();
            const engine::Vector3 dock = DockWorldPoint();
            transform()->SetPosition({dock.x, dock.y, zPos});
            break;
        }
        case ItemState::Returning: {
            timer += dt;
            engine::RectTransform* dock = spyGlassUI.Get();
            engine::Vector2 target = dock ? dock->GetScreenRect().center() : lastScreenPos;
            // lastScreenPos is overwritten below, so each step covers a share of what is left, not
            // of the whole way. With 100 pixels to go and steps of 0.1 s, the first leaves 90 and
            // the second 72; at 1 s the share is the whole rest.
            const engine::Vector2 s = engine::Vector2::Lerp(lastScreenPos, target, std::clamp(timer, 0.0f, 1.0f));
            const engine::Vector3 w = ScreenToWorld(s);
            transform()->SetPosition({w.x, w.y, zPos});
            lastScreenPos = s;
            if (timer >= 1) state = ItemState::None;
            break;
        }
        case ItemState::Dragging: {
            if (!touch) {
                EndDrag();
                break;
            }
            const float width = static_cast<float>(engine::Device::ScreenWidth());
            const float minX = ScreenToWorld({kEdge, 0}).x;
            const float maxX = ScreenToWorld({width - kEdge, 0}).x;
            engine::Vector3 p = touch->pos + touchOffset;
            const float sx = touch->screenPos.x;
            CameraMovement* mover = nullptr;
            if (World* world = World::instance.Get()) mover = world->camMovement.Get();
            if (sx >= width - kEdge) {
                // The pull grows with the depth into the edge strip: a finger halfway in asks for
                // 0.5 x 16 = 8 per second, one at the very edge for 16. The left side mirrors this
                // with a negative sign.
                if (mover) mover->MovePosition((sx - (width - kEdge)) / kEdge * dt * 16);
                // Converted again instead of using maxX, which was measured before the camera was
                // asked to move.
                p.x = ScreenToWorld({width - kEdge, 0}).x;
            } else if (sx < kEdge) {
                if (mover) mover->MovePosition(-(kEdge - sx) / kEdge * dt * 16);
                p.x = ScreenToWorld({kEdge, 0}).x;
            } else {
                // std::clamp needs its bounds in order, and they cross on a screen narrower than
                // two edge strips; the position is then left as it is.
                p.x = minX <= maxX ? std::clamp(p.x, minX, maxX) : p.x;
            }
            transform()->SetPosition({p.x, p.y, zPos});
            // Measures from the position just set; the offset it changes takes effect in the next
            // frame.
            AdjustOffset();
            // Tested after the move, so the glass still takes the finger's last position before it
            // turns back.
            if (!touch->active || touch->ended()) EndDrag();
            break;
        }
        case ItemState::Hidden:
            break;
    }
}

// ---- the tutorial hand ----

void ItemSpyGlass::ShowHint() {
    // Called each frame while the glass is docked. The first call with a clue starts the sequence;
    // later ones hold the hint on the dock until hintMoving_, then watch for a press on it.
    // Without a clue nothing is marked as started, so the next frame tries again.
    engine::GameObject* h = hint.Get();
    if (!h || !isTutorial || !BallShopController::IsAvailableBallsLeft()) return;
    if (hintTweenID != -1) {
        if (!hintMoving_) {
            const engine::Vector3 dock = DockWorldPoint();
            h->transform()->SetPosition({dock.x, dock.y, -9});
        } else if (engine::Input::GetMouseButtonDown(0)) {
            engine::Collider2D* c = hintCollider.Get();
            engine::Camera* cam = Cam();
            // The collider is off until the hand has reached the clue, so earlier presses don't
            // dismiss the hint.
            if (c && c->enabled() && cam) {
                const engine::Vector2 m = engine::Input::mousePosition();
                const engine::Vector3 w = cam->ScreenToWorldPoint({m.x, m.y, 0});
                if (c->OverlapPoint({w.x, w.y})) StopHint(false);
            }
        }
        return;
    }
    engine::Transform* target = firstClue.Get();
    if (!target) return;
    // A flag rather than a tween's id: a value other than -1 means that a hint is running.
    hintTweenID = 1;
    hintMoving_ = false;
    spyGlassHintStarted = true;
    if (engine::Collider2D* c = hintCollider.Get()) c->SetEnabled(false);
    const engine::Vector3 p = transform()->position();
    h->SetActive(true);
    h->transform()->SetPosition({p.x, p.y, -9});
    SetScale2(h->transform(), hintOriginalScale);
    engine::GameObject* hand = handHint.Get();
    if (hand) {
        hand->SetActive(false);
        SetScale2(hand->transform(), hintHandOriginalScale * 1.5f);
    }
    for (engine::SpriteRenderer* sr : {hintRenderer.Get(), hintChildRenderer.Get()})
        if (sr) sr->color = engine::Color(1, 1, 1, 0);

    engine::Handle<ItemSpyGlass> self(this);
    const engine::Vector3 to = target->position();
    const float distance = engine::Vector2::Distance({p.x, p.y}, {to.x, to.y});
    engine::Tweens::Sequence()
        .AppendInterval(1)
        .AppendCallback([self] {
            ItemSpyGlass* g = self.Get();
            if (!g) return;
            if (engine::GameObject* hd = g->handHint.Get()) {
                hd->SetActive(true);
                // Two yoyo loops of 0.4 s shrink the hand and bring it back, which fills the 0.8 s
                // interval that follows.
                engine::Tweens::Scale(hd->transform(), {g->hintHandOriginalScale.x * 0.6f, g->hintHandOriginalScale.y * 0.6f, 1}, 0.4f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(2, engine::LoopType::Yoyo);
            }
            for (engine::SpriteRenderer* sr : {g->hintRenderer.Get(), g->hintChildRenderer.Get()})
                if (sr) sr->color = engine::Color(1, 1, 1, 0.6f);
        })
        .AppendInterval(0.8f)
        .AppendCallback([self] {
            // From here ShowHint stops pinning the hint to the dock, which would otherwise fight
            // the move that starts next.
            if (ItemSpyGlass* g = self.Get()) g->hintMoving_ = true;
        })
        .Append(engine::Tweens::Move(h->transform(), {to.x, to.y, -9}, distance / 7).SetEase(engine::Ease::InOutSine))
        .AppendCallback([self] {
            ItemSpyGlass* g = self.Get();
            if (!g) return;
            if (engine::Collider2D* c = g->hintCollider.Get()) c->SetEnabled(true);
            for (engine::SpriteRenderer* sr : {g->hintRenderer.Get(), g->hintChildRenderer.Get()})
                if (sr) sr->color = engine::Color(1, 1, 1, 0.9f);
        })
        .Append(engine::Tweens::Move(h->transform(), {1.4f, 1.12f, 0}, 0.9f)
                    .SetRelative()
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(2, engine::LoopType::Yoyo))
        .AppendCallback([self] {
            if (ItemSpyGlass* g = self.Get()) g->StopHint(false);
        })
        .SetTarget(h);
}

// Ends the hint at once or with a short shrink. In the slow case hintTweenID keeps its value until
// the shrink is done, so ShowHint can't start a second hint over it. Afterwards a docked glass
// still in the tutorial begins the hint anew, with ShowHint restoring the scale.
void ItemSpyGlass::StopHint(bool instant) {
    engine::GameObject* h = hint.Get();
    if (!h) {
        hintTweenID = -1;
        return;
    }
    // Two kills for two targets: the sequence hangs on the object, while tweens made on the
    // transform itself hang on the transform.
    engine::Tweens::Kill(h);
    engine::Tweens::Kill(h->transform());
    hintMoving_ = false;
    engine::Handle<ItemSpyGlass> self(this);
    auto finish = [self] {
        ItemSpyGlass* g = self.Get();
        if (!g) return;
        if (engine::GameObject* hh = g->hint.Get()) hh->SetActive(false);
        if (engine::GameObject* hd = g->handHint.Get()) hd->SetActive(false);
        g->hintTweenID = -1;
    };
    if (instant || !h->activeSelf()) {
        finish();
        return;
    }
    engine::Tweens::Scale(h->transform(), {0, 0, 1}, 0.3f).OnComplete(finish).SetTarget(h);
}

}  // namespace game

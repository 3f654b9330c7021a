/*
 * Turns a pair of found clues into a new ball. OnCapsuleFilled starts a throw once both slots are
 * filled: ThrowTo reserves a landing spot and flies the clues in, SpawnBallFromCapsule prepares
 * the ball and opens the doors, PlaySpawnBallAnimation sends it off, and SpawnBall, called by an
 * animation event, lands it, consumes the clues and closes the doors. The closed doors ask
 * OnCapsuleFilled again. throwPending_, doorsAnimStarted and doorsOpened together mark a throw in
 * progress. Clues and taken spots are restored from the saved data at Start.
 */
#include "progression/vobble_capsule.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/printable_text.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/animator.h"
#include "engine/tween/tweens.h"
#include "foundation/saved_data.h"
#include "progression/ball_shop_controller.h"
#include "progression/clue_item.h"
#include "progression/item_spy_glass.h"
#include "progression/timer.h"
#include "progression/zuzu_ball.h"
#include "world/black_light_toggle.h"
#include "world/developer_keys.h"
#include "world/doll_types.h"
#include "world/saveable.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {

engine::Handle<VobbleCapsule> VobbleCapsule::instance;
int VobbleCapsule::activeClueCount = 0;
VobbleCapsule::ClueList VobbleCapsule::clueList;

namespace {
// The comma expression registers the reset during static initialization and gives the constant its
// value. The reset is needed because these statics outlive any one capsule.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    VobbleCapsule::instance.Reset();
                                                    VobbleCapsule::activeClueCount = 0;
                                                    VobbleCapsule::clueList = {};
                                                }),
                                                true);

using Kelvanto::SavedData;

// Ratio of z to y for a ball standing in the room; SpawnBall applies it on landing.
constexpr float kDepthPerHeight = 2.7475f;
constexpr float kSamePoint = 1e-10f;

// Keeps the order of world->clueItems and drops dead handles. ActivateClue uses a saved number as
// an index into this list, so the order decides which clue comes next.
std::vector<ClueItem*> Clues() {
    std::vector<ClueItem*> out;
    if (World* world = World::instance.Get())
        for (const auto& h : world->clueItems)
            if (ClueItem* c = h.Get()) out.push_back(c);
    return out;
}

ClueItem* FirstClueIn(engine::Transform* slot) {
    if (!slot || slot->childCount() == 0) return nullptr;
    return slot->GetChild(0)->GetComponent<ClueItem>();
}

// Inactive children are included, so parts that are switched on later are registered as well.
void RegisterSprites(engine::GameObject* root) {
    if (!root) return;
    for (auto* renderer : root->GetComponentsInChildren<engine::SpriteRenderer>(true))
        BlackLightToggle::AddSpriteRendererObject(renderer);
}

}  // namespace

// ---- lifecycle ----

void VobbleCapsule::Awake() {
    instance = this;
    if (!animator) animator = GetComponent<engine::Animator>();
    if (engine::Animator* a = animator.Get()) {
        engine::Handle<VobbleCapsule> self(this);
        // The handler holds a handle instead of this, so an event that arrives after the capsule
        // is destroyed does nothing.
        a->AddEventHandler("SpawnBall", [self](const std::string&) {
            if (VobbleCapsule* c = self.Get()) c->SpawnBall();
        });
    }
    // The flight moves ballPosition away; SpawnBall puts it back to this local position for the
    // next throw.
    if (engine::Transform* at = ballPosition.Get()) ballRest_ = at->localPosition();
}

void VobbleCapsule::OnDestroy() {
    // Another capsule may have taken over instance in its Awake; that one must stay registered.
    if (instance.Get() == this) instance.Reset();
}

// The order matters: clues must be back in their slots and used spots marked as taken before
// OnCapsuleFilled decides whether a throw can start.
void VobbleCapsule::Start() {
    LoadAllClue();
    DisableNotMatchingClues();
    LoadSpawnedPositionsData();
    OnCapsuleFilled();
    if (World* world = World::instance.Get()) world->ExtendRoom();
}

void VobbleCapsule::Update() {
    // A shortcut for trying the throw on a desktop.
    if (!DeveloperKeys::On() || !engine::Input::GetKeyDown(engine::KeyCode::A)) return;
    engine::Log::Info("VobbleCapsule: developer key A throws a ball");
    for (SpawnPosition& spot : spawnPositions) {
        if (spot.taken) continue;
        // The same conditions that hold back a normal throw, apart from the filled slots, which
        // the key does not need.
        if (!BallShopController::IsAvailableBallsLeft() || doorsAnimStarted || doorsOpened || throwPending_) {
            engine::Log::Info("VobbleCapsule: no ball to throw now");
            return;
        }
        spot.taken = true;
        throwSpot_ = static_cast<size_t>(&spot - spawnPositions.data());
        throwPending_ = true;
        // No clues are recorded for this throw, so the landing consumes none and any in the slots
        // stay there.
        throwClues_.clear();
        SpawnBallFromCapsule(&spot);
        return;
    }
    engine::Log::Info("VobbleCapsule: every landing spot is taken");
}

// ---- clues ----

void VobbleCapsule::ActivateClue() {
    // clueCount is the index of the next clue to reveal: at 0 the first clue of the list appears
    // and 1 is stored.
    const int n = World::SavedInt("clueCount", 0);
    const std::vector<ClueItem*> clues = Clues();
    if (n >= 0 && n < static_cast<int>(clues.size())) {
        ClueItem* clue = clues[static_cast<size_t>(n)];
        clue->gameObject()->SetActive(true);
        clue->EnableSpriteRenderer();
        if (VobbleCapsule* capsule = instance.Get()) capsule->SetCluePosition(clue);
        ItemSpyGlass::TryEnableSpyGlass();
    }
    // The count grows even when no clue is left at that index, and a negative saved value restarts
    // at 1.
    SavedData::SetInt("clueCount", std::max(n, 0) + 1);
    // Saved after the activation, because SaveClues leaves out clues that are neither active nor
    // found.
    SaveClues();
    DisableNotMatchingClues();
    if (World* world = World::instance.Get()) world->ExtendRoom();
}

// A clue strictly between the walls keeps its place. Outside them, or with a wall missing, it
// moves to a point from the spy glass's list.
void VobbleCapsule::SetCluePosition(ClueItem* clue) {
    if (!clue) return;
    const float x = clue->transform()->position().x;
    World* world = World::instance.Get();
    engine::Transform* left = world ? world->leftWall.Get() : nullptr;
    engine::Transform* right = world ? world->rightWall.Get() : nullptr;
    if (left && right && x > left->position().x && x < right->position().x) return;
    const engine::Vector2 p = GetRandomSpawnPosition();
    // A zero vector is how GetRandomSpawnPosition says that no point is left; the clue then stays
    // where it is. For the same reason the origin cannot serve as a spawn point.
    if (p.SqrMagnitude() < kSamePoint) return;
    clue->originlPos = p;
    clue->transform()->SetPosition({p.x, p.y, 0});
}

bool VobbleCapsule::IsVisible(float x) {
    World* world = World::instance.Get();
    engine::Transform* left = world ? world->leftWall.Get() : nullptr;
    engine::Transform* right = world ? world->rightWall.Get() : nullptr;
    return left && right && x > left->position().x && x < right->position().x;
}

// Checks the recorded positions of all clues, inactive ones included, so a hidden clue keeps its
// point reserved.
bool VobbleCapsule::IsPositionUsed(engine::Vector2 point) const {
    for (ClueItem* clue : Clues())
        if ((clue->originlPos - point).SqrMagnitude() < kSamePoint) return true;
    return false;
}

// Makes no random draw: it walks the list from the back and takes the first unused point. With
// points A, B, C and C in use, it returns B.
engine::Vector2 VobbleCapsule::GetRandomSpawnPosition() {
    ItemSpyGlass* glass = ItemSpyGlass::instance.Get();
    if (!glass) return {0, 0};
    auto& points = glass->clueSpawnPositions;
    for (size_t i = points.size(); i-- > 0;) {
        if (IsPositionUsed(points[i])) continue;
        const engine::Vector2 p = points[i];
        // Removing the point from the spy glass's own list keeps it from being handed out twice.
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        return p;
    }
    return {0, 0};
}

void VobbleCapsule::SaveClues() {
    clueList.list.clear();
    // A clue in a slot is stored as found but not consumed until the ball lands, even while it is
    // inactive during the throw. That is what lets LoadAllClue put it back.
    for (ClueItem* clue : Clues())
        if (clue->gameObject()->activeSelf() || clue->isFound)
            clueList.list.emplace_back(clue->isFound, clue->clueName, clue->isConsumed, clue->originlPos);
    SavedData::SetJSON("ClueList", engine::Json::ToJson(clueList));
}

void VobbleCapsule::DisableNotMatchingClues() {
    if (!instance) return;
    const std::vector<ClueItem*> clues = Clues();
    // Starts as false without clues, so an empty list does not switch the spy glass off.
    bool allLocked = !clues.empty();
    // The call stands left of && on purpose: the other way round, the first false would stop
    // HideFromSpyGlass from running on the remaining clues.
    for (ClueItem* clue : clues) allLocked = clue->HideFromSpyGlass() && allLocked;
    if (allLocked) ItemSpyGlass::DisableSpyGlass();
}

void VobbleCapsule::EnableMatchinClues() {
    // Only the first slot is looked at. The partner is matched by name, so every clue sharing that
    // name is shown.
    ClueItem* first = FirstClueIn(clueContainer1.Get());
    ClueItem* match = first ? first->matchingClue.Get() : nullptr;
    if (!match) return;
    for (ClueItem* clue : Clues())
        if (clue->clueName == match->clueName) clue->EnableSpriteRenderer();
}

bool VobbleCapsule::IsActiveCluesInScene() {
    for (ClueItem* clue : Clues())
        if (clue->gameObject()->activeSelf() && !clue->isFound && !clue->isConsumed) return true;
    return false;
}

void VobbleCapsule::TryHideSpyGlass() {
    if (!IsActiveCluesInScene()) ItemSpyGlass::DisableSpyGlass();
}

// Consumed clues are counted too, because consuming leaves isFound set.
int VobbleCapsule::CollectedClueCount() const {
    int n = 0;
    for (ClueItem* clue : Clues()) n += clue->isFound ? 1 : 0;
    return n;
}

// Rebuilds the clue states from the saved list, matching by name; entries whose clue no longer
// exists are dropped. activeClueCount ends up as the number of clues still to be found.
void VobbleCapsule::LoadAllClue() {
    activeClueCount = 0;
    ClueList saved;
    const std::string text = SavedData::GetJSON("ClueList", "");
    std::string error;
    if (!text.empty() && !engine::Json::FromJson(text, saved, &error)) {
        engine::Log::Error(fmt::format("VobbleCapsule: the saved \"ClueList\" is not a valid list ({}); it is read as empty",
                                       engine::PrintableText(error)));
        // A failed parse may have filled part of the list, so it is emptied before use.
        saved = {};
    }
    const std::vector<ClueItem*> clues = Clues();
    for (size_t i = 0; i < saved.list.size(); ++i) {
        const ClueData& entry = saved.list[i];
        auto it = std::find_if(clues.begin(), clues.end(), [&](ClueItem* c) { return c->clueName == entry.clueName; });
        if (it == clues.end()) continue;
        ClueItem* clue = *it;
        if (entry.isFound && entry.isConsumed) {
            clue->gameObject()->SetActive(false);
        } else if (entry.isFound) {
            // A third found clue (both slots full) waits, findable again, for a later slot.
            if (engine::Transform* slot = EmptyContainer()) {
                clue->PlaceInSlot(slot);
            } else {
                clue->gameObject()->SetActive(true);
                clue->isFound = false;
                clue->isConsumed = false;
                clue->originlPos = entry.cluePosition;
                ++activeClueCount;
                // Skips the assignments after the branches, which would mark this clue as found
                // again although it sits in no slot.
                continue;
            }
        } else {
            clue->gameObject()->SetActive(true);
            ++activeClueCount;
        }
        // Written after PlaceInSlot, so the saved flags and position have the last word.
        clue->isFound = entry.isFound;
        clue->isConsumed = entry.isConsumed;
        clue->originlPos = entry.cluePosition;
    }
    if (activeClueCount > 0) ItemSpyGlass::EnableSpyGlass();
    TryActivateLights();
}

void VobbleCapsule::LoadSpawnedPositionsData() {
    World* world = World::instance.Get();
    if (!world) return;
    for (const auto& h : world->zuzuBalls) {
        ZuzuBall* ball = h.Get();
        if (!ball || !ball->animalData) continue;
        // The stored value is the animation name of the spot, under the name of the ball's animal
        // type followed by "_spawnedPosition".
        const std::string spot = SavedData::GetString(DollTypesName(ball->animalData->type) + "_spawnedPosition", "");
        for (SpawnPosition& p : spawnPositions)
            if (!spot.empty() && p.animationName == spot) {
                // Without this mark, the next throw could land on a ball that is already in the
                // room.
                p.taken = true;
                ball->assignedPosition = p;
            }
    }
}

// ---- slots and spots ----

void VobbleCapsule::FreeSpawnPosition(const std::string& animationName) {
    // Spots are identified by animation name because each throw shuffles the list, so an index or
    // pointer kept by a ball would go stale.
    VobbleCapsule* capsule = instance.Get();
    if (!capsule || animationName.empty()) return;
    for (SpawnPosition& p : capsule->spawnPositions)
        if (p.animationName == animationName) p.taken = false;
}

// Fullness is read from the hierarchy: any child fills a slot, and it stays full until that child
// is moved to another parent.
bool VobbleCapsule::IsFull(const engine::Handle<engine::Transform>& slot) const {
    const engine::Transform* t = slot.Get();
    return t && t->childCount() > 0;
}

engine::Transform* VobbleCapsule::EmptyContainer() const {
    if (clueContainer1 && !IsFull(clueContainer1)) return clueContainer1.Get();
    if (clueContainer2 && !IsFull(clueContainer2)) return clueContainer2.Get();
    return nullptr;
}

bool VobbleCapsule::IsSpawnPositionAvailable() const {
    return std::any_of(spawnPositions.begin(), spawnPositions.end(), [](const SpawnPosition& p) { return !p.taken; });
}

// Only switches lights on. They go off, and the empty icons come back, when SpawnBallFromCapsule
// starts opening the doors.
void VobbleCapsule::TryActivateLights() {
    const bool full[2] = {IsFull(clueContainer1), IsFull(clueContainer2)};
    const engine::Handle<engine::GameObject>* lights[2] = {&lightActive1, &lightActive2};
    const engine::Handle<engine::GameObject>* icons[2] = {&emptyIcon1, &emptyIcon2};
    for (int i = 0; i < 2; ++i) {
        if (!full[i]) continue;
        if (engine::GameObject* light = lights[i]->Get()) light->SetActive(true);
        if (engine::GameObject* icon = icons[i]->Get()) icon->SetActive(false);
    }
}

void VobbleCapsule::TryDisableEmptyIcons() {
    if (IsFull(clueContainer1))
        if (engine::GameObject* icon = emptyIcon1.Get()) icon->SetActive(false);
    if (IsFull(clueContainer2))
        if (engine::GameObject* icon = emptyIcon2.Get()) icon->SetActive(false);
}

// ---- opening ----

void VobbleCapsule::OnCapsuleFilled() {
    VobbleCapsule* capsule = instance.Get();
    if (!capsule) return;
    // With no ball left to give, the capsule stops here: even two full slots start no throw.
    if (!BallShopController::IsAvailableBallsLeft()) {
        ItemSpyGlass::DisableSpyGlass();
        SaveClues();
        return;
    }
    const auto freeSpot = std::find_if(capsule->spawnPositions.begin(), capsule->spawnPositions.end(),
                                       [](const SpawnPosition& p) { return !p.taken; });
    // The three flags cover successive stages: throwPending_ from the reservation to the landing,
    // doorsAnimStarted while the doors move, and doorsOpened until they are shut. A pair completed
    // meanwhile waits for CloseCapsule to call here again.
    if (capsule->IsFull(capsule->clueContainer1) && capsule->IsFull(capsule->clueContainer2) &&
        freeSpot != capsule->spawnPositions.end() && !capsule->throwPending_ && !capsule->doorsAnimStarted &&
        !capsule->doorsOpened) {
        // Taking the first free spot still varies the landing place, because the list was shuffled
        // by the throw before.
        capsule->ThrowTo(static_cast<size_t>(freeSpot - capsule->spawnPositions.begin()));
    } else {
        DisableNotMatchingClues();
    }
    capsule->TryActivateLights();
    if (!capsule->IsSpawnPositionAvailable()) ItemSpyGlass::DisableSpyGlass();
}

void VobbleCapsule::ThrowTo(size_t spot) {
    // Reserved before any animation starts, so no other throw can choose the same spot.
    spawnPositions[spot].taken = true;
    throwSpot_ = spot;
    throwPending_ = true;
    throwClues_.clear();
    engine::Transform* target = ballPosition.Get();
    const engine::Vector3 to = target ? target->position() : transform()->position();
    float delay = 0;
    for (engine::Transform* slot : {clueContainer1.Get(), clueContainer2.Get()}) {
        ClueItem* clue = FirstClueIn(slot);
        if (!clue) continue;
        throwClues_.emplace_back(clue);
        engine::Handle<ClueItem> handle(clue);
        // The clue stays in its slot (inactive) until the ball has landed: a game left before
        // then finds it there again.
        engine::Tweens::Move(clue->transform(), to, kClueFlySeconds)
            .SetDelay(delay)
            .OnComplete([handle] {
                if (ClueItem* c = handle.Get()) c->gameObject()->SetActive(false);
            })
            .SetTarget(clue);
        // The first clue leaves at once, the second 0.4 s later; an empty slot adds no delay.
        delay += 0.4f;
    }
    if (SoundController* player = SoundController::instance.Get())
        player->PlaySound(SoundsFX::CapsuleOpened, 1, true, transform()->position().x);

    engine::Handle<VobbleCapsule> self(this);
    engine::Tweens::DelayedCall(kThrowDelay, [self] {
        VobbleCapsule* capsule = self.Get();
        if (!capsule) return;
        World* world = World::instance.Get();
        if (world && capsule->ballPosition) {
            const engine::Prefab& fx = BlackLightToggle::IsOn() ? world->poofFXNight : world->prefabFXStars;
            if (fx) engine::Instantiate(fx, capsule->ballPosition->position(), engine::Quaternion::Identity(), nullptr);
        }
        // The spot is looked up through throwSpot_ when the call runs, so no pointer into the list
        // is held during the delay.
        capsule->SpawnBallFromCapsule(&capsule->spawnPositions[capsule->throwSpot_]);
    }).SetTarget(this);

    // Clues still to be found get their renderers back before the unmatched ones are hidden again;
    // with none left, the spy glass goes off.
    if (IsActiveCluesInScene()) {
        for (ClueItem* clue : Clues())
            if (!clue->isFound) clue->EnableSpriteRenderer();
        DisableNotMatchingClues();
    } else {
        ItemSpyGlass::DisableSpyGlass();
    }
}

void VobbleCapsule::SpawnBallFromCapsule(SpawnPosition* spawnPosition) {
    if (doorsAnimStarted || !spawnPosition) return;
    // A ball is made only while the doors are shut, so a call with open doors does not replace the
    // one waiting.
    if (!doorsOpened && BallShopController::IsAvailableBallsLeft()) PrepareBall();
    if (!ball_) {
        // Nothing to throw: the spot is free again and the clues go back into their slots.
        engine::Log::Warning("VobbleCapsule: no ball could be prepared; the clues stay in the capsule");
        spawnPosition->taken = false;
        throwPending_ = false;
        for (const auto& h : throwClues_)
            if (ClueItem* clue = h.Get()) {
                // The flight must stop first; otherwise its end would deactivate a clue that has
                // just been put back. The clue never left its slot in the hierarchy, so parent()
                // is still the right slot.
                engine::Tweens::Kill(clue);
                clue->PlaceInSlot(clue->transform()->parent());
            }
        throwClues_.clear();
        TryActivateLights();
        return;
    }
    if (engine::GameObject* particle = spawnBallParticle.Get()) particle->SetActive(true);
    doorsAnimStarted = true;
    engine::Handle<VobbleCapsule> self(this);
    if (engine::Transform* d = doors.Get()) {
        engine::Tweens::MoveLocalY(d, 3, kDoorSeconds)
            .SetEase(engine::Ease::OutSine)
            .OnComplete([self] {
                VobbleCapsule* capsule = self.Get();
                if (!capsule) return;
                // The flags change before the throw animation starts, since CloseCapsule does
                // nothing unless the doors count as open and at rest.
                capsule->doorsOpened = true;
                capsule->doorsAnimStarted = false;
                capsule->PlaySpawnBallAnimation(&capsule->spawnPositions[capsule->throwSpot_]);
            })
            .SetTarget(this);
    } else {
        // Without a door object the same wait and the same follow-up run, so the timing of the
        // throw does not change.
        engine::Tweens::DelayedCall(kDoorSeconds, [self] {
            VobbleCapsule* capsule = self.Get();
            if (!capsule) return;
            capsule->doorsOpened = true;
            capsule->doorsAnimStarted = false;
            capsule->PlaySpawnBallAnimation(&capsule->spawnPositions[capsule->throwSpot_]);
        }).SetTarget(this);
    }
    // The slots already look empty here, although the clues remain in them until the ball lands.
    for (const engine::Handle<engine::GameObject>* light : {&lightActive1, &lightActive2})
        if (engine::GameObject* go = light->Get()) go->SetActive(false);
    for (const engine::Handle<engine::GameObject>* icon : {&emptyIcon1, &emptyIcon2})
        if (engine::GameObject* go = icon->Get()) go->SetActive(true);
}

// Leaves ball_ empty on every failure, which is how SpawnBallFromCapsule learns that it must undo
// the throw.
void VobbleCapsule::PrepareBall() {
    ball_.Reset();
    engine::Transform* at = ballPosition.Get();
    // Created as a child of ballPosition, so moving that carrier moves the ball.
    engine::GameObject* go = engine::Instantiate(zuzuBallPrefab, at ? at->position() : transform()->position(),
                                                 engine::Quaternion::Identity(), at);
    if (!go) return;
    ZuzuBall* ball = go->GetComponent<ZuzuBall>();
    if (!ball) {
        engine::Log::Error("VobbleCapsule: the ball template makes no ball");
        engine::Object::Destroy(go);
        return;
    }
    // Off while the ball is in the capsule; PlaySpawnBallAnimation turns it on again after
    // kShadowSeconds.
    if (engine::CircleCollider2D* c = ball->circleCollider.Get()) c->SetEnabled(false);
    RegisterSprites(go);
    if (Timer* t = ball->timer.Get()) {
        RegisterSprites(t->gameObject());
        // Timer::Awake moves the timer up to its grandparent, so it may lie outside the ball. It
        // is therefore registered separately and put under the ball to travel with it.
        t->transform()->SetParent(go->transform(), true);
    }
    ball->Prepare();
    // A ball without animal data cannot be used: its type supplies the save key on landing.
    if (!ball->animalData) {
        engine::Object::Destroy(go);
        return;
    }
    ball_ = ball;
}

void VobbleCapsule::PlaySpawnBallAnimation(SpawnPosition* spawnPosition) {
    if (!spawnPosition) return;
    // Must be a copy: the argument points into spawnPositions, and the shuffle below puts another
    // spot in that place.
    const SpawnPosition spot = *spawnPosition;
    // Shuffled as the throw starts; the spot of this throw is found again by name.
    for (size_t i = spawnPositions.size(); i > 1; --i)
        std::swap(spawnPositions[i - 1], spawnPositions[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
    // The taken flags move along with their entries in the swaps; only the index has to be found
    // again.
    for (size_t i = 0; i < spawnPositions.size(); ++i)
        if (spawnPositions[i].animationName == spot.animationName) throwSpot_ = i;
    spawnPositions[throwSpot_].taken = true;
    ZuzuBall* ball = ball_.Get();
    if (!ball) return;
    ball->assignedPosition = spawnPositions[throwSpot_];
    if (engine::SpriteRenderer* shadow = ball->shadow.Get()) shadow->SetEnabled(false);
    engine::Handle<ZuzuBall> handle(ball);
    engine::Tweens::DelayedCall(kShadowSeconds, [handle] {
        ZuzuBall* b = handle.Get();
        if (!b) return;
        // Shadow and collider return together, so the ball cannot be hit during the first part of
        // its throw.
        if (engine::SpriteRenderer* shadow = b->shadow.Get()) shadow->SetEnabled(true);
        if (engine::CircleCollider2D* c = b->circleCollider.Get()) c->SetEnabled(true);
    }).SetTarget(ball);
    if (engine::Animator* a = animator.Get()) a->Play(spot.animationName);
    // The flight: ballPosition carries the ball on an arc to the landing spot.
    const size_t name = static_cast<size_t>(spot.animationName == "JumpLeft" ? 1 : spot.animationName == "JumpMid" ? 2 : 0);
    engine::Transform* at = ballPosition.Get();
    if (!at || name >= throwTargets.size()) return;
    const engine::Vector3 from = at->position();
    const engine::Vector3 base = transform()->position();
    // The targets are offsets from the capsule, so they follow it if it is placed elsewhere; z
    // stays that of the start.
    const engine::Vector3 to{base.x + throwTargets[name].x, base.y + throwTargets[name].y, from.z};
    engine::Handle<engine::Transform> carrier(at);
    engine::Tweens::Value(0.0f, 1.0f, throwSeconds, [carrier, from, to](float t) {
        if (engine::Transform* c = carrier.Get()) c->SetPosition(World::Parabola(from, to, 2, t));
    }).SetTarget(this);
}

void VobbleCapsule::SpawnBall() {
    ZuzuBall* ball = ball_.Get();
    World* world = World::instance.Get();
    // Only a ball still hanging on the carrier is landed. The cleanup after this block runs either
    // way, so a lost ball does not leave the capsule blocked.
    if (ball && ball->transform()->parent() == ballPosition.Get()) {
        engine::Transform* from = ballPosition.Get();
        const engine::Vector3 p = from ? from->position() : transform()->position();
        ball->transform()->SetParent(world ? world->gameParent.Get() : nullptr, true);
        // A ball landing at y = -2 gets z = -5.495, so its depth follows its height in the room.
        ball->transform()->SetPosition({p.x, p.y, p.y * kDepthPerHeight});
        ball->state = ZuzuBall::BallState::Spawned;
        if (Timer* t = ball->timer.Get()) t->gameObject()->SetActive(true);
        ball->transform()->SetRotation(engine::Quaternion::Identity());
        ball->OnEggSpawned();
        if (ball->animalData && !ball->GetComponent<Saveable>())
            ball->gameObject()->AddComponent<Saveable>()->key = DollTypesName(ball->animalData->type);
        if (world) {
            auto& balls = world->zuzuBalls;
            // The ball may already be in the list; adding it twice would make loops over zuzuBalls
            // treat it twice.
            if (std::none_of(balls.begin(), balls.end(), [ball](const auto& h) { return h.Get() == ball; }))
                balls.emplace_back(ball);
        }
        ConsumeThrownClues();
        engine::Log::Info("VobbleCapsule: a ball landed on " + ball->assignedPosition.animationName);
    }
    ball_.Reset();
    throwPending_ = false;
    // Done after the ball has moved to its new parent; earlier, the reset would drag it back to
    // the capsule.
    if (engine::Transform* at = ballPosition.Get()) at->SetLocalPosition(ballRest_);
    CloseCapsule();
}

void VobbleCapsule::ConsumeThrownClues() {
    for (const auto& h : throwClues_)
        if (ClueItem* clue = h.Get()) {
            clue->isConsumed = true;
            clue->gameObject()->SetActive(false);
            World* world = World::instance.Get();
            // Changing the parent is what frees the slot, because IsFull counts children and an
            // inactive clue would still fill it.
            clue->transform()->SetParent(world ? world->gameParent.Get() : nullptr, true);
        }
    throwClues_.clear();
    // The first save that lists these clues as consumed; a game left before this point gets them
    // back in their slots.
    SaveClues();
}

void VobbleCapsule::CloseCapsule() {
    // Acts only on doors that are fully open and at rest, so a repeated call cannot start a second
    // closing.
    if (doorsAnimStarted || !doorsOpened) return;
    doorsAnimStarted = true;
    engine::Handle<VobbleCapsule> self(this);
    auto closed = [self] {
        if (VobbleCapsule* capsule = self.Get()) {
            // Both flags must be cleared before OnCapsuleFilled, which refuses to throw while
            // either is set.
            capsule->doorsOpened = false;
            capsule->doorsAnimStarted = false;
            // A pair that filled during the throw goes next.
            OnCapsuleFilled();
        }
    };
    // 0.08 is the closed height of the doors in local y; opening moves them to 3.
    if (engine::Transform* d = doors.Get())
        engine::Tweens::MoveLocalY(d, 0.08f, kDoorSeconds).SetEase(engine::Ease::OutSine).OnComplete(closed).SetTarget(this);
    else
        engine::Tweens::DelayedCall(kDoorSeconds, closed).SetTarget(this);
}

}  // namespace game

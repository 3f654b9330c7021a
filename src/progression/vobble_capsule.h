#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/storage/json_mapping.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ClueItem;
class ZuzuBall;

// The clue hunt's capsule (one per room, made from World::prefabCapsule once the eye-spy gift opened).
// Clues found with the magnifier fly into its two slots; with both full and one of its three landing
// spots free it opens its doors, throws a ball with a doll from the shop's pool to that spot, and
// closes again. The clues are saved under "ClueList" (the JSON mapping of ClueList).
//
// Saving a throw: the doll is taken out of the pool and the clue pair used up only when the thrown
// ball lands (ZuzuBall::OnEggSpawned, which saves the ball, its "Shop_" entry and then the clues), so
// a game left mid-throw keeps both clues in their slots and the doll in the pool.
//
// Hooks: Awake claims `instance`; Start loads the clues and the taken spots and opens when it can;
// Update takes the developer key A (developer mode only); OnDestroy gives `instance` up. Delayed
// steps belong to the capsule, its clues or its ball and never run after they are gone. Main thread
// only.
class VobbleCapsule : public engine::Component {
public:
    enum class CapsuleAnimationNames { JumpRight = 0, JumpLeft = 1, JumpMid = 2 };
    // The height the capsule stands at, where its gift opened it and at every room load after.
    static constexpr float kHeight = 3.77f;

    // A spot a thrown ball lands on: the capsule animation that throws it there, and whether a ball
    // stands on it. Balls from elsewhere carry a default record.
    struct SpawnPosition {
        bool taken = false;
        std::string animationName;
    };

    struct ClueData {
        bool isFound = false;
        bool isConsumed = false;
        std::string clueName;
        engine::Vector2 cluePosition;
        ClueData() = default;
        ClueData(bool found, std::string name, bool consumed, engine::Vector2 position)
            : isFound(found), isConsumed(consumed), clueName(std::move(name)), cluePosition(position) {}
    };
    struct ClueList {
        std::vector<ClueData> list;
    };

    static constexpr float kClueFlySeconds = 0.8f;
    static constexpr float kThrowDelay = 1.2f;
    static constexpr float kDoorSeconds = 0.7f;
    static constexpr float kShadowSeconds = 1.28f;

    // ---- process state (reset with it) ----
    static engine::Handle<VobbleCapsule> instance;
    static int activeClueCount;
    static ClueList clueList;

    // ---- scene values ----
    std::vector<SpawnPosition> spawnPositions = {{false, "JumpRight"}, {false, "JumpLeft"}, {false, "JumpMid"}};
    engine::Handle<engine::Animator> animator;
    engine::Prefab zuzuBallPrefab;
    engine::Handle<engine::Transform> doors;
    engine::Handle<engine::Transform> clueContainer1;
    engine::Handle<engine::Transform> clueContainer2;
    engine::Handle<engine::GameObject> lightActive1;
    engine::Handle<engine::GameObject> lightActive2;
    engine::Handle<engine::GameObject> emptyIcon1;
    engine::Handle<engine::GameObject> emptyIcon2;
    engine::Handle<engine::Transform> ballPosition;
    engine::Handle<engine::GameObject> spawnBallParticle;
    // Where each throw animation puts the ball, from the capsule, and how long the flight takes (its
    // "SpawnBall" event comes at the end).
    std::vector<engine::Vector3> throwTargets = {{3.75f, -4.17f, 0}, {-3.75f, -4.17f, 0}, {0, -4.67f, 0}};
    float throwSeconds = 0.9f;
    bool doorsOpened = false;
    bool doorsAnimStarted = false;

    // ---- called by others ----
    // A ball was bought: the next clue of the room shows.
    static void ActivateClue();
    // A clue landed, a ball opened, or the capsule started: throws when both slots are full and a
    // spot is free.
    static void OnCapsuleFilled();
    static void SaveClues();
    static void DisableNotMatchingClues();
    static bool IsActiveCluesInScene();
    // A ball standing on the spot of that name was opened: the spot is free again.
    static void FreeSpawnPosition(const std::string& animationName);

    void LoadAllClue();
    void LoadSpawnedPositionsData();
    bool IsSpawnPositionAvailable() const;
    // The first empty slot, null when both are full.
    engine::Transform* EmptyContainer() const;
    void TryActivateLights();
    void TryDisableEmptyIcons();
    void EnableMatchinClues();
    void SetCluePosition(ClueItem* clue);
    static bool IsVisible(float x);
    engine::Vector2 GetRandomSpawnPosition();
    bool IsPositionUsed(engine::Vector2 point) const;
    void TryHideSpyGlass();
    int CollectedClueCount() const;
    void SpawnBallFromCapsule(SpawnPosition* spawnPosition);
    void PrepareBall();
    void PlaySpawnBallAnimation(SpawnPosition* spawnPosition);
    // The throw animations' event: the ball leaves the capsule and lands.
    void SpawnBall();
    void CloseCapsule();

    // A thrown ball landed: the two clues it was made from are used up (saved with the ball).
    void ConsumeThrownClues();
    // A throw is under way (from the clues' flight until the ball has landed).
    bool throwPending() const { return throwPending_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool IsFull(const engine::Handle<engine::Transform>& slot) const;
    void ThrowTo(size_t spot);
    engine::Handle<ZuzuBall> ball_;
    engine::Vector3 ballRest_;
    // The clues of the throw under way (used up when its ball lands).
    std::vector<engine::Handle<ClueItem>> throwClues_;
    size_t throwSpot_ = 0;
    bool throwPending_ = false;
};

ENGINE_JSON_RECORD(VobbleCapsule::ClueData, isFound, isConsumed, clueName, cluePosition)
ENGINE_JSON_RECORD(VobbleCapsule::ClueList, list)

}  // namespace game

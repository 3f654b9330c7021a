#pragma once

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
class SkeletonAnimation;
class Text;
class Transform;
}  // namespace engine

namespace game {

class CoinsBar;

enum class SequenceState { PlayingSequence = 0, WaitingForInput = 1, NewAnimal = 2, GameOver = 3 };

// One level of the memory game: dolls in play, jumps in a turn, coins a correct turn pays.
struct SequenceLevel {
    int animalCount = 3;
    int jumpCount = 1;
    int coins = 1;
};

// The memory-sequence game: some of three or four dolls jump one after another and the player taps
// the buttons under them in the same order. Every correct turn pays the level's coins and raises the
// saved level; a gift level wins a furniture gift and ends the game; a wrong order ends it with the
// result popup. Its way back is the house.
//
// Awake: `instance`, the overlay black. Start: the levels and gift levels are checked, the starting
// level comes from the saved "SequenceLevel". Update: fidgets, the fade, the jumps, the progress
// display and the turn state. LateUpdate: the sky fills the camera's view. Main thread only.
class SequenceController : public engine::Component {
public:
    static engine::Handle<SequenceController> instance;

    // ---- scene ----
    engine::Handle<engine::Camera> gameCamera;
    engine::Handle<engine::Transform> transformSky;
    std::vector<SequenceLevel> levels;
    int levelIndex = 0;
    engine::Handle<CoinsBar> coinsBar;
    std::array<engine::Handle<engine::Transform>, 4> animals;
    std::array<engine::Handle<engine::SkeletonAnimation>, 4> animalsSkelly;
    engine::Handle<engine::Transform> canvas;
    engine::Handle<engine::GameObject> newButton;
    engine::Handle<engine::GameObject> tapToStart;
    engine::Handle<engine::RectTransform> rectProgress;
    engine::Handle<engine::RectTransform> rectAnimal;
    engine::Handle<engine::RectTransform> rectGiftBox;
    engine::Handle<engine::Image> imgProgress;
    engine::Prefab gameOverPrefab;
    engine::Handle<engine::GameObject> backButton;
    engine::Handle<engine::Text> textScore;
    engine::Handle<engine::Image> imgFade;
    std::vector<std::string> animalAnimations;
    std::vector<int> giftLevels;

    // ---- physics ----
    float jumpVelocity = 5;
    float gravity = -19.62f;
    std::array<float, 4> animalY{};
    std::array<float, 4> velocity{};
    float newAnimalY = 8.5f;
    float newAnimalVelocity = 0;
    float animalReorderTime = 0;

    // ---- turn ----
    SequenceState state = SequenceState::PlayingSequence;
    std::vector<int> sequence;
    std::vector<int> lastSequence;
    std::vector<int> inputSequence;
    int sequenceIndex = 0;
    int inputs = 0;
    int lastInput = -1;
    int pressedIndex = -1;
    float playDelay = 0;
    bool started = false;

    // ---- results ----
    int score = 0;
    int coinsCollected = 0;
    int giftLevel = 0;
    bool giftCollected = false;

    // ---- scene flow ----
    float fade = 1;
    bool goBack = false;
    bool retry = false;
    std::array<float, 4> randomAnimTimers{};

    // The back button.
    void Back();

    // A new sequence for the current level (see DrawSequence).
    void GenerateSequence();
    // `jumpCount` doll indexes in [0, animalCount): never the same doll twice in a row and, where
    // `last` has an entry at a position, never that entry. When the two rules leave no doll (two
    // dolls, say) only the rule of the last sequence is dropped at that position; with one doll
    // the rules cannot hold and the draw takes doll 0. Always ends.
    // `draw(n)` gives a uniform integer in [0, n) (the shared random source when empty).
    static std::vector<int> DrawSequence(int animalCount, int jumpCount, const std::vector<int>& last,
                                         const std::function<int(int)>& draw = {});
    // Checks scene levels: 2..4 dolls, never fewer than the level before, at least one jump, coins
    // not negative. A level out of those bounds is brought into them with an error line; false then.
    static bool ValidateLevels(std::vector<SequenceLevel>& levels);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void StartGame();
    void PlaySequence();
    void AddAnimal();
    void AddCoin();
    void AddGift();
    void GameOver();
    bool FadeOut();
    void Jump(int index);
    void PlayIdle(int index);
    void UpdateWaitingForInput();
    void UpdateNewAnimal(float dt);
    void LayOutDolls(int count);
    bool LastGiftStageReached() const;
    const SequenceLevel& Level() const;
    // The sequences' own random stream, seeded from the device clock when the game starts, so that
    // what the house drew before (its effects differ between the window and a headless run) does not
    // change them.
    std::mt19937 sequenceRandom_;
    bool loading_ = false;
    bool reorderDone_ = false;
    bool fallDone_ = false;
};

}  // namespace game

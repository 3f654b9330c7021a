#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/tween/ease.h"
#include "minigames/clothes_race/zerizez_aziduzira_item.h"
#include "minigames/clothes_race/zerizez_aziduzira_item_target_display.h"
#include "minigames/framework/base_minigame_controller.h"
#include "world/sounds_fx.h"

namespace engine {
class Button;
class Camera;
class GestureHost;
class PolygonCollider2D;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

class Ray2DShooter;
class ZerizezAziduziraHint;
class ZerizezAziduziraTimer;
class ZozaruzivariridLevelCompletePopup;

class IZerizezAziduziraMode {
public:
    virtual ~IZerizezAziduziraMode() = default;
    virtual void Init() = 0;
    virtual std::vector<engine::Transform*> SpawnItems() = 0;
    virtual void IncorrectClick(engine::Vector3 shootPosition, engine::Transform* hitTransform) = 0;
    virtual void CorrectClick(engine::Vector3 shootPosition, engine::Transform* hitTransform) = 0;
    virtual void Click() = 0;
    virtual void GameEnd() = 0;
};

// Grid width, grid height and camera size of a level from the rows of levelsGrid: rows in order,
// then the rows again, each round two cells wider and taller and 1.5 units further out.
struct LevelLayout {
    int gridWidth = 0;
    int gridHeight = 0;
    float cameraSize = 0;
};

// The rule keeper of the clothes race: levels of garments scattered over a play field, one target
// at a time on the card, a 60 s clock that finds feed and misses drain, a level popup between
// levels, and the minigame frame's continue and result popups at the end.
class ZerizezAziduziraModeTimerSingleItem : public BaseMinigameController, public IZerizezAziduziraMode {
public:
    enum class GameState { PLAYING = 0, PAUSED = 1 };
    struct ScriptablesList {
        std::vector<ItemRecord> scriptablesList;
    };

    static engine::Handle<ZerizezAziduziraModeTimerSingleItem> instance;
    static GameState state;
    static bool isGameEnded;

    engine::Handle<engine::GestureHost> fingersScript;
    engine::Handle<PopupController> levelPopupController;
    engine::Handle<ZozaruzivariridLevelCompletePopup> levelCompletePopUp;
    engine::Handle<engine::Button> btnContinue;
    engine::Handle<engine::Camera> cam;
    engine::Prefab itemPrefab;
    engine::Handle<engine::PolygonCollider2D> spawnBoundaryPolygonCollider2D;
    std::vector<engine::Handle<engine::PolygonCollider2D>> spawnBoundaries;
    engine::Handle<Ray2DShooter> ray2DShooter;
    float shootCooldown = 0.8f;
    float nextAvailableShootTime = 0;
    engine::Handle<ZerizezAziduziraHint> hint;
    engine::Handle<engine::GameObject> btnHint;
    engine::Handle<engine::Text> hintCountText;
    engine::Handle<engine::GameObject> handHint;
    int hintCount = 3;
    float randomOffsetAmount = 0.3f;
    float additionalScale = 0.45f;
    std::vector<engine::Vector3> levelsGrid{
        {10, 9, 4.7f}, {13, 10, 5.2f}, {13, 11, 5.7f}, {15, 13, 6.4f}, {14, 12, 6.4f}};
    float playTime = 60;
    float bonusTime = 10;
    float timeBonusOnCorrect = 2;
    std::vector<float> bonusTimeOnLevelComplete;
    std::vector<int> bonusCoinsOnLevelComplete;
    std::vector<int> hintCountOnLevelComplete;
    engine::Handle<ZerizezAziduziraItemTargetDisplay> itemTargetDisplay;
    bool gameEnd = false;
    std::vector<ItemRecord> allItemScriptables;
    std::vector<ScriptablesList> scriptables;
    engine::Handle<engine::GameObject> tapToStart;
    engine::Handle<engine::GameObject> pauseButton;
    std::vector<int> chosenFillerItemIndexes;
    std::vector<int> chosenTargetItemIndexes;
    std::vector<engine::Handle<ZerizezAziduziraItemTimerSingleItem>> upcomingTargetItems;
    engine::Handle<ZerizezAziduziraItemTimerSingleItem> targetItem;
    engine::Handle<ZerizezAziduziraTimer> timer;
    engine::Handle<engine::GameObject> timerObject;  // the clock's object, shown while playing
    engine::Handle<engine::GameObject> genericClothesBg;
    engine::Handle<engine::Transform> spawnedObjectParent;
    int coinsBonus = 0;
    engine::Handle<engine::Slider> slider;
    int level = 0;
    static constexpr float difficultyIncrease = 0.2f;
    bool tapToContinueClicked = false;
    int score = 0;
    int foundCount = 0;
    int coinsCollected = 0;
    bool isFirstRun = false;
    float firstRunTimer = 5;
    int targetsCount = 0;
    int giveCoinsForFirstItems = 5;
    int giveCoinAfterSeconds = 2;
    int randomGiveCoinsPercentage = 10;
    std::vector<int> targetItemsCount;
    std::vector<int> fillerItemsCount;

    // ---- frame operations ----
    void Awake() override;
    void HideHomeButton() override;
    RewardData GenerateRewardData() override;
    void ShowGameLostPopUp() override;
    void PartialRestart() override;
    void Pause() override;
    void SaveCoinsOnManuallExit() override;
    void ExitGame(bool manually) override;
    void ExitGameManually() override;

    // ---- IZerizezAziduziraMode ----
    void Init() override;
    std::vector<engine::Transform*> SpawnItems() override;
    void IncorrectClick(engine::Vector3 shootPosition, engine::Transform* hitTransform) override;
    void CorrectClick(engine::Vector3 shootPosition, engine::Transform* hitTransform) override;
    void Click() override;
    void GameEnd() override;

    // ---- own operations ----
    // Shows the tap-to-start prompt and waits for a tap; does nothing while that wait runs or
    // once play has started, so a second caller never restarts the clock.
    void ActivateTapToStart();
    void StartTimer();
    void ActivateTapToContinue();
    void EanbleTopPanel(bool enable);
    void SetNewRandomTarget();
    std::vector<int> GenerateTargetItemIndexes(int itemsCount);
    std::vector<int> GenerateFillerItemIndexes(int itemsCount);
    engine::Vector2 GenerateItemSpawnPos(int i, int j);
    void LevelCompleted();
    void ShowLevelCompletePopUp();
    void ContinueGame();
    void GenerateNewLevel();
    void UpdateHintCount();
    void ShowClothHint();

    int gridWidth() const { return Layout(level).gridWidth; }
    int gridHeight() const { return Layout(level).gridHeight; }
    float ortographicSize() const { return Layout(level).cameraSize; }
    int TotalCoinsCollected() const { return coinsCollected + coinsBonus; }
    static float BonusTimeValue();
    static float BonusCoinsValue();
    static float BonusHintsValue();

    LevelLayout Layout(int forLevel) const;
    static LevelLayout LayoutFor(const std::vector<engine::Vector3>& rows, int forLevel);
    // Time lost by a miss and gained by a find at a level.
    static float MissPenalty(int forLevel);
    float FindGain(int forLevel) const;

    // ---- helpers the pieces call ----
    static void PlayFx(SoundsFX sound);
    bool hintShowing() const;
    // The clock's ticking and colour (the pause panel's clock visuals).
    void ClockChanged(float secondsLeft);
    void ClockBeat();
    void StopClockTicking();
    void ResetClockColor();
    void PauseClockTicking(bool pause);
    bool playStarted() const { return playStarted_; }
    bool waitingForTap() const { return waitingForTap_; }
    // How often the wait for the first tap began (once a game).
    int tapToStartWaits() const { return tapToStartWaits_; }

    void Update() override;
    void OnDestroy() override;

private:
    // While the frame is paused, state and clock changes land on what the resume restores.
    void SetState(GameState s);
    void SetClockPaused(bool pause);
    engine::Routine WaitForTapToStart();
    void TweenCamera(float from, float to, float duration, engine::Ease ease, std::function<void()> done);
    void CheckSceneData();
    template <class T>
    static T LevelEntry(const std::vector<T>& list, int index, T fallback);

    bool playStarted_ = false;
    bool waitingForTap_ = false;
    int tapToStartWaits_ = 0;
    bool levelCompleting_ = false;  // the last target was found; the level popup follows
    bool awaitingContinue_ = false;  // the level popup is up, its continue not yet taken
    bool heldBgActive_ = true;
    GameState heldState_ = GameState::PAUSED;
    bool heldClockPaused_ = true;
    bool boundariesUsable_ = true;
    bool gridUsable_ = true;
};

}  // namespace game

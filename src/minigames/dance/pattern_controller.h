#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class BlinkingLight;
class DanceGameController;
class LightsController;
class SnapToScreenPosition;

// The dance game's mode, read by its clock, move buttons and dancers and by the light effects.
enum class PatternType { PATTERNS_MODE = 0, REST_MODE = 1, REST_MODE_END = 2, DISABLED = 3, PAUSED = 4 };

// Sizes one of the three icon rows; the short one is the static `instance`.
// Awake: the rectangle and its size when created.
class PatternPanel : public engine::Component {
public:
    enum class PatternPanelType { Size_Three = 0, Size_Four = 1, Size_Five = 2 };

    static engine::Handle<PatternPanel> instance;

    engine::Handle<engine::Image> image;
    PatternPanelType type = PatternPanelType::Size_Three;
    engine::Vector2 startSize;
    engine::Handle<engine::RectTransform> rectTransform;
    float resizeDuration = 0.1f;

    // The row shrinks a step as its icons are tapped (`objCount` icons left).
    void TryResizeDown(int objCount);
    void ResetSize();

    void Awake() override;
};

// Fades its object's image from one alpha to another over `duration`, keeping the colour; with no
// duration (0 or less) the image takes the end alpha at once. Awake takes its own image and colour.
class PatternFade : public engine::Component {
public:
    float duration = 0.15f;
    float currentDuration = 0;
    engine::Color initialColor;
    engine::Handle<engine::Image> image;

    engine::Routine Fade(float from, float to);
    void SetDuration(float value) { duration = value; }

    void Awake() override;
};

// The dance game's play: waits for the first tap, slides the move buttons in, builds each pattern
// of move icons, checks the taps against it, repeats it after a wrong tap, pays for a finished one,
// lengthens the patterns as coins grow, and runs the freestyle phase (rest mode) that unlocks a move.
//
// Awake: the mode DISABLED, the moves beyond the first unlocked ones hidden, the icon panel at scale
// 0; the scene data (targets, moves) is checked there. Start: the level counter and the wait for the
// first tap. Update: that wait, the tap to continue, and the developer key R. OnDestroy: a pause
// still open (the game left from the pause panel) gives the mode back to what it held. Delayed steps
// are routines and tweens of this component. Main thread only.
class PatternController : public engine::Component {
public:
    static engine::Handle<PatternController> instance;
    // Process state (reset with it).
    static int currentLevel;
    static PatternType patternType;

    PatternType lastState = PatternType::DISABLED;

    // ---- scene ----
    engine::Handle<engine::RectTransform> leftButtonsContainer;
    engine::Handle<engine::RectTransform> rightButtonsContainer;
    engine::Handle<LightsController> lights;
    engine::Handle<engine::RectTransform> timerRectTransf;
    engine::Handle<engine::RectTransform> timerTransf;
    engine::Handle<engine::RectTransform> patternsPanel;
    engine::Handle<engine::GameObject> tapToStart;
    engine::Handle<engine::GameObject> confettiFX;
    engine::Handle<SnapToScreenPosition> newMoveFX;
    engine::Handle<engine::GameObject> buttonContainer;
    int patternLength = 3;
    int duplicateDepthLimit = 1;
    int maxConsecativeDupes = 1;
    std::vector<int> levelTargets;
    engine::Handle<DanceGameController> danceGameController;
    int movesCount = 4;
    int freestyleCount = 0;
    engine::Handle<engine::GameObject> maskObject;
    engine::Handle<engine::Text> freestyleText;
    engine::Handle<engine::HorizontalLayoutGroup> layoutGroup;
    engine::Handle<engine::HorizontalLayoutGroup> layoutGroupMedium;
    engine::Handle<engine::HorizontalLayoutGroup> layoutGroupLong;
    int correctInRow = 0;
    float maskStartY = -8.47f;
    float maskMoveDist = 4.4f;
    float restBarFillDuration = 0.3f;
    bool middleGround = false;
    engine::Handle<PatternPanel> currentPatternPanel;
    bool alwaysLightsOn = true;
    std::vector<std::string> restModeNames;
    std::vector<engine::Handle<engine::Image>> buttonImages;
    std::vector<engine::Handle<engine::Image>> objectsInPool;
    std::vector<engine::Handle<BlinkingLight>> bottomLights;
    std::vector<engine::Handle<engine::GameObject>> spawnedObjects;
    std::vector<int> currentPattern;
    std::vector<int> backupPattern;

    void InitializeButtonLayout();
    void SlideInUI();
    void SpawnPattern();
    int GenerateIndex();
    engine::Image* GetImageFromPool(int index);
    // A move tap in pattern mode: true when it is the pattern's next move (the pattern advances),
    // false otherwise (the pattern starts over).
    bool ValidatePattern(int index);
    void OnPatternCompleted();
    void OnPatternFailed();
    void PlayScaleAnimForObject(engine::GameObject* objectToScale);
    void MoveMask();
    void StartRestMode();
    void UnlockNewMove();
    void EndRestMode();
    void DestroyObjects();
    void HidePatternsUI(bool hide, float delay, bool onlyPatterns, bool onlyTimer);
    void HideActionButtons(bool hide, float delay);
    void ActivateTapToContinue();
    void ContinueGame();

    // 0 outside pattern mode; 2 a pattern with advertising off, else 1.
    static float coinValue();
    // The pattern's next move; -1 when there is none.
    static int currentIndex();

    // Shared by the creation step and tests: how many moves the scene has.
    int moveImagesCount() const { return static_cast<int>(buttonImages.size()); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForLastDanceMove();
    engine::Routine SpawnIcons();
    void ReachLevelTarget();
    void ChangeModePauseAware(PatternType mode);
    void Delay(float seconds, std::function<void()> fn);
    void SlideColumns(bool hide, float delay, float duration);
    engine::HorizontalLayoutGroup* RowFor(int n) const;
    float LandedCoins() const;
    // The patterns' own random stream, seeded from the device clock when play starts, so what the
    // scene's effects drew before does not change them.
    std::mt19937 patternRandom_;
    int Draw(int maxExclusive);
    bool waitingForStart_ = false;
    bool waitingForContinue_ = false;
    engine::RoutineHandle iconRoutine_;
};

}  // namespace game

/*
 * Turns a drawn list of move numbers into a row of icons and checks each tap against the front of
 * that list. SpawnPattern starts the routine that draws and shows the pattern, ValidatePattern
 * consumes it, and its end leads to the next pattern or, at a level target, to a freestyle that
 * later calls SpawnPattern again. currentPattern holds the moves still to tap, while backupPattern
 * and spawnedObjects keep the full pattern, so their sizes tell which icon is next. The mode is
 * static and shared with other classes; steps that run later wait out a pause or write through
 * ChangeModePauseAware.
 */
#include "minigames/dance/pattern_controller.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/wall_clock.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/dance/action_click_handler.h"
#include "minigames/dance/dance_coins_bar.h"
#include "minigames/dance/dance_correct_fx.h"
#include "minigames/dance/dance_game_controller.h"
#include "minigames/dance/dance_timer.h"
#include "minigames/dance/snap_to_screen_position.h"
#include "minigames/framework/timer_controller.h"
#include "world/developer_keys.h"
#include "world/global_variables.h"
#include "world/lights/background_effects.h"
#include "world/lights/blinking_light.h"
#include "world/lights/lights_controller.h"
#include "world/sound_controller.h"

namespace game {

engine::Handle<PatternController> PatternController::instance;
engine::Handle<PatternPanel> PatternPanel::instance;
int PatternController::currentLevel = 0;
PatternType PatternController::patternType = PatternType::DISABLED;

namespace {
// The registration runs during static initialisation, and the constant exists only to trigger it.
// These statics outlive any one controller, so a process reset has to put them back here.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                     PatternController::instance.Reset();
                                                     PatternPanel::instance.Reset();
                                                     PatternController::currentLevel = 0;
                                                     PatternController::patternType = PatternType::DISABLED;
                                                 }),
                                                 true);

// Compared with the straight-line distance between a touch and the home button, in the units of
// the touch position.
constexpr float kHomeButtonClearance = 105;
constexpr int kMaxPatternLength = 5;

void PlayFx(SoundsFX sound) {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(sound, 1);
}

// Read afresh at each call, so one SpawnIcons run can see it change between steps. While it is
// true, the long waits before a pattern are skipped and the panel stays open between patterns.
bool ClockTicking() { return DanceTimer::isClockTicking; }

// Returns at once when the game is not paused. Code that writes patternType directly after a wait
// calls this first, since writing over PAUSED would end the pause.
engine::Routine WaitWhilePaused() {
    while (PatternController::patternType == PatternType::PAUSED) co_await engine::NextFrame{};
}

// Counts only touches that start in this frame, so a finger held down from earlier does not
// trigger anything.
bool PressBeganThisFrame() {
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.phase == engine::TouchPhase::Began) return true;
    return false;
}
}  // namespace

// ---- PatternPanel ----

void PatternPanel::Awake() {
    // Only the short row registers itself, because the longer rows look it up in TryResizeDown to
    // switch off its background.
    if (type == PatternPanelType::Size_Three) instance = this;
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    rectTransform = rect;
    if (rect) startSize = rect->sizeDelta();
}

// Each step starts at the scale where the previous one ended: a row of five goes 1 to 0.9 with
// four icons left, then to 0.8 with three and 0.7 with two. The last icon and the short row cause
// no resizing.
void PatternPanel::TryResizeDown(int objCount) {
    float from = 0, to = 0;
    if (type == PatternPanelType::Size_Five) {
        if (objCount == 4) from = 1, to = 0.9f;
        if (objCount == 3) from = 0.9f, to = 0.8f;
        if (objCount == 2) from = 0.8f, to = 0.7f;
    } else if (type == PatternPanelType::Size_Four) {
        if (objCount == 3) from = 1, to = 0.9f;
        if (objCount == 2) from = 0.9f, to = 0.8f;
    }
    // A target of 0 means that no step matched, so neither the background nor the scale is
    // touched.
    if (to == 0) return;
    if (PatternPanel* shortPanel = instance.Get())
        if (engine::Image* background = shortPanel->image.Get()) background->SetEnabled(false);
    // The start scale is set outright, so the step begins at its own size whatever the scale was
    // before.
    transform()->SetLocalScale({from, from, from});
    engine::Tweens::Scale(transform(), to, resizeDuration);
}

void PatternPanel::ResetSize() {
    // A shrink still running would write its own scale over the reset, so it is stopped first.
    engine::Tweens::Kill(static_cast<const engine::Object*>(transform()));
    transform()->SetLocalScale({1, 1, 1});
}

// ---- PatternFade ----

void PatternFade::Awake() {
    image = GetComponent<engine::Image>();
    if (engine::Image* i = image.Get()) initialColor = i->color;
}

// Progress lives in a member that is zeroed here, so run one fade at a time on a component.
engine::Routine PatternFade::Fade(float from, float to) {
    currentDuration = 0;
    // A fade of no length ends where it was going, rather than never starting.
    if (!(duration > 0))
        if (engine::Image* i = image.Get()) i->color.a = to;
    while (currentDuration < duration) {
        currentDuration += engine::Time::deltaTime();
        // The clamp makes the last step land exactly on the end alpha. With a duration of 0.15 and
        // frames of 0.1 s, the fraction goes 0.67 and then 1, not 1.33.
        const float f = duration > 0 ? std::clamp(currentDuration / duration, 0.0f, 1.0f) : 1.0f;
        if (engine::Image* i = image.Get()) i->color.a = from + (to - from) * f;
        co_await engine::NextFrame{};
    }
}

// ---- PatternController ----

void PatternController::Awake() {
    patternType = PatternType::DISABLED;
    const int images = moveImagesCount();
    // The unlocked moves never exceed the moves the scene has.
    movesCount = std::min(4, images);
    if (images < 2)
        engine::Log::Error(fmt::format(
            "PatternController: the scene has {} move(s); a pattern cannot avoid repeating its move", images));
    for (int i = movesCount; i < images; ++i)
        if (engine::Image* image = buttonImages[static_cast<size_t>(i)].Get()) image->gameObject()->SetActive(false);
    instance = this;
    // The panel stays invisible until SpawnIcons scales it up for the first pattern.
    if (engine::RectTransform* panel = patternsPanel.Get()) panel->SetLocalScale({0, 0, 0});
    if (levelTargets.empty())
        engine::Log::Error("PatternController: the scene has no level targets; there is no freestyle");
    // A target is compared with a streak that has just been raised, so 0 could never be met, and
    // MoveMask divides by it. Raising it to 1 keeps both working.
    for (int& target : levelTargets)
        if (target < 1) {
            engine::Log::Error(fmt::format("PatternController: level target {} counts as 1", target));
            target = 1;
        }
}

void PatternController::OnDestroy() {
    // If another controller has registered since, the instance and the mode belong to it and are
    // left alone.
    if (instance.Get() != this) return;
    instance.Reset();
    // Leaving from the pause panel ends the pause with the scene: the mode outlives it and the
    // house's lights read it, so it goes back to the mode the pause held.
    if (patternType == PatternType::PAUSED)
        patternType = lastState == PatternType::PAUSED ? PatternType::DISABLED : lastState;
}

void PatternController::Start() {
    // The level is static and would otherwise carry over from the previous visit to the scene.
    currentLevel = 0;
    waitingForStart_ = true;
}

void PatternController::Update() {
    if (waitingForStart_ && patternType != PatternType::PAUSED && PressBeganThisFrame()) {
        // A press close to a visible home button is meant for that button and does not start play.
        // The wait stays on, so a later press elsewhere still can.
        bool nearHome = false;
        const DanceGameController* game = danceGameController.Get();
        const engine::GameObject* home = game ? game->homeButton.Get() : nullptr;
        if (home && home->activeInHierarchy()) {
            const engine::Vector3 h = home->transform()->position();
            for (const engine::Touch& touch : engine::Input::touches()) {
                if (touch.phase != engine::TouchPhase::Began) continue;
                const float dx = touch.position.x - h.x, dy = touch.position.y - h.y;
                // The comparison is strict: a press offset by 63 and 84 is exactly 105 away and
                // starts the game. One near press among several in the same frame is enough to
                // hold it back.
                nearHome = nearHome || std::sqrt(dx * dx + dy * dy) < kHomeButtonClearance;
            }
        }
        if (!nearHome) {
            waitingForStart_ = false;
            InitializeButtonLayout();
        }
    } else if (waitingForContinue_ && patternType != PatternType::PAUSED && PressBeganThisFrame()) {
        waitingForContinue_ = false;
        ContinueGame();
    }
    // Developer shortcut into the freestyle. The icons go first, because ReachLevelTarget does not
    // remove them; once all targets are used up, it returns without starting anything.
    if (DeveloperKeys::On() && engine::Input::GetKeyDown(engine::KeyCode::R) && !waitingForStart_) {
        DestroyObjects();
        correctInRow = 0;
        if (!levelTargets.empty() && currentLevel < static_cast<int>(levelTargets.size()))
            correctInRow = levelTargets[static_cast<size_t>(currentLevel)];
        ReachLevelTarget();
    }
}

void PatternController::InitializeButtonLayout() {
    if (DanceGameController* game = danceGameController.Get()) {
        game->HideHomeButton();
        game->EnableCameraAnimation();
    }
    if (engine::GameObject* prompt = tapToStart.Get()) prompt->SetActive(false);
    // Seeding has to come before SlideInUI, whose delayed SpawnPattern makes the first draws from
    // this stream.
    patternRandom_.seed(static_cast<uint32_t>(engine::WallClock::UtcNow().ToUnixSeconds() * 1000));
    DestroyObjects();
    currentPattern.clear();
    SlideInUI();
    // Applies only when a pattern is longer than the number of unlocked moves. With 4 moves,
    // length 5 and a limit of 4, the limit becomes 3.
    if (movesCount < patternLength && duplicateDepthLimit >= movesCount) {
        duplicateDepthLimit = movesCount - 1;
        engine::Log::Error(fmt::format(
            "Pattern depth limit is too big for a given length,there will be no possible non-duplicate action "
            "left after: [{}] combinations. Reducing depth limit...",
            moveImagesCount() + 1));
    }
    for (auto& light : bottomLights)
        if (BlinkingLight* l = light.Get()) l->InitLights();
    engine::Log::Info("PatternController: play starts");
}

namespace {
// Interface elements move by their anchored position (from their anchor, not the parent's centre).
engine::Tween MoveAnchored(engine::RectTransform* rect, bool alongX, float to, float duration) {
    engine::Handle<engine::RectTransform> h(rect);
    return engine::Tweens::To(
               [h, alongX] {
                   const engine::RectTransform* r = h.Get();
                   return r ? (alongX ? r->anchoredPosition().x : r->anchoredPosition().y) : 0.0f;
               },
               [h, alongX](float v) {
                   if (engine::RectTransform* r = h.Get()) {
                       // The whole position is read again and one axis replaced, so a tween along
                       // the other axis keeps its progress.
                       engine::Vector2 p = r->anchoredPosition();
                       (alongX ? p.x : p.y) = v;
                       r->SetAnchoredPosition(p);
                   }
               },
               to, duration)
        .SetTarget(static_cast<const engine::Object*>(rect));
}
}  // namespace

// The columns mirror each other: the left one rests at 200 and hides at -400, the right one at
// -200 and 400.
void PatternController::SlideColumns(bool hide, float delay, float duration) {
    if (engine::RectTransform* left = leftButtonsContainer.Get())
        MoveAnchored(left, true, hide ? -400.0f : 200.0f, duration).SetDelay(delay);
    if (engine::RectTransform* right = rightButtonsContainer.Get())
        MoveAnchored(right, true, hide ? 400.0f : -200.0f, duration).SetDelay(delay);
}

// The delays form one timeline: the pattern is requested at 0.2 s, the columns move from 0.4 to
// 0.7 s, the mode opens at 0.7 s and the clock slides in from 1 s.
void PatternController::SlideInUI() {
    Delay(0.2f, [this] { SpawnPattern(); });
    SlideColumns(false, 0.4f, 0.3f);
    Delay(0.7f, [this] { ChangeModePauseAware(PatternType::PATTERNS_MODE); });
    HidePatternsUI(false, 1, false, true);
}

void PatternController::Delay(float seconds, std::function<void()> fn) {
    // A delayed call of the tweening facility, so the pause holds it; it dies with this component.
    engine::Handle<PatternController> self(this);
    // The handle is tested just before the call, which is why callers can capture a bare `this` in
    // their function.
    engine::Tweens::DelayedCall(seconds, [self, fn = std::move(fn)] {
        if (self.Get()) fn();
    }).SetTarget(static_cast<const engine::Object*>(this));
}

// During a pause the new mode goes into lastState, the mode the pause holds, so a delayed step
// neither ends the pause nor loses its change.
void PatternController::ChangeModePauseAware(PatternType mode) {
    if (patternType == PatternType::PAUSED)
        lastState = mode;
    else
        patternType = mode;
}

// Only the clock is moved here; asking for the patterns alone does nothing. The delay applies to
// the slide, while the clock object is switched on or off immediately.
void PatternController::HidePatternsUI(bool hide, float delay, bool onlyPatterns, bool onlyTimer) {
    if (!onlyTimer && onlyPatterns) return;
    if (engine::RectTransform* clock = timerRectTransf.Get())
        MoveAnchored(clock, false, hide ? 120.0f : -70.0f, 0.3f).SetDelay(delay).SetEase(engine::Ease::OutSine);
    if (engine::RectTransform* clock = timerTransf.Get()) clock->gameObject()->SetActive(!hide);
}

void PatternController::HideActionButtons(bool hide, float delay) { SlideColumns(hide, delay, 0.3f); }

engine::HorizontalLayoutGroup* PatternController::RowFor(int n) const {
    if (n <= 3) return layoutGroup.Get();
    if (n == 4) return layoutGroupMedium.Get();
    return layoutGroupLong.Get();
}

// Call DestroyObjects beforehand if icons are still out: new icons are appended to spawnedObjects,
// and their positions there must match the pattern's.
void PatternController::SpawnPattern() {
    if (patternType == PatternType::REST_MODE) return;
    if (PatternPanel* panel = currentPatternPanel.Get()) panel->ResetSize();
    if (engine::HorizontalLayoutGroup* row = layoutGroup.Get()) row->spacing = patternLength < 4 ? 10.0f : 0.0f;
    // With the list empty, ValidatePattern refuses taps and currentIndex gives -1 until the new
    // moves are drawn.
    currentPattern.clear();
    // An earlier run that is still waiting would add its moves to the same list, so it is stopped
    // first.
    StopRoutine(iconRoutine_);
    iconRoutine_ = StartRoutine(SpawnIcons());
}

engine::Routine PatternController::SpawnIcons() {
    co_await WaitWhilePaused();
    int n = patternLength;
    // After a freestyle the first two patterns are one icon shorter, but never under three: length
    // 5 gives 4, length 3 stays 3. A wrong tap clears middleGround and ends this early.
    if (correctInRow <= 1 && middleGround) n = std::clamp(patternLength - 1, 3, kMaxPatternLength);
    engine::HorizontalLayoutGroup* row = RowFor(n);
    // All three panels are hidden first, so a row used by the previous pattern does not stay on
    // beside the new one.
    for (engine::HorizontalLayoutGroup* each : {layoutGroup.Get(), layoutGroupMedium.Get(), layoutGroupLong.Get()}) {
        if (!each) continue;
        if (engine::Transform* parent = each->transform()->parent()) parent->gameObject()->SetActive(false);
    }
    engine::GameObject* rowPanel = row && row->transform()->parent() ? row->transform()->parent()->gameObject() : nullptr;
    currentPatternPanel = rowPanel ? rowPanel->GetComponent<PatternPanel>() : nullptr;
    if (!ClockTicking()) co_await engine::WaitForSeconds{0.9f};

    if (ActionClickHandler* handler = ActionClickHandler::instance.Get()) handler->PlayDefaultAnimations();
    if (engine::HorizontalLayoutGroup* shortRow = layoutGroup.Get())
        if (engine::Transform* parent = shortRow->transform()->parent()) parent->gameObject()->SetActive(true);
    if (rowPanel) rowPanel->SetActive(true);
    if (engine::RectTransform* panel = patternsPanel.Get())
        engine::Tweens::Scale(panel, 1.0f, 0.4f).SetEase(engine::Ease::OutBack);
    if (!ClockTicking()) co_await engine::WaitForSeconds{0.15f};

    co_await WaitWhilePaused();
    // The mode is closed while the list is being filled and the icons appear; it opens again once
    // the last icon has been started.
    patternType = PatternType::DISABLED;
    const float d = ClockTicking() ? 0.15f : 0.25f;
    for (int i = 0; i < n; ++i) {
        const int index = GenerateIndex();
        currentPattern.push_back(index);
        if (engine::Image* icon = GetImageFromPool(i)) {
            const engine::Image* move = index >= 0 && index < moveImagesCount()
                                            ? buttonImages[static_cast<size_t>(index)].Get()
                                            : nullptr;
            icon->sprite = move ? move->sprite : nullptr;
            // Icons enter the row fully transparent, one per frame, and turn white only when their
            // scale is 0, so their arrival in the layout is not seen.
            icon->color = engine::Color(1, 1, 1, 0);
            icon->gameObject()->SetActive(true);
            if (row) icon->transform()->SetParent(row->transform(), false);
            icon->transform()->SetLocalScale({1, 1, 1});
            spawnedObjects.emplace_back(icon->gameObject());
        }
        co_await engine::NextFrame{};
    }
    if (row) row->SetEnabled(false);
    for (size_t i = 0; i < spawnedObjects.size(); ++i) {
        engine::GameObject* icon = spawnedObjects[i].Get();
        if (!icon) continue;
        icon->transform()->SetLocalScale({0, 0, 0});
        if (engine::Image* image = icon->GetComponent<engine::Image>()) image->color = engine::Color::White();
        engine::Tweens::Scale(icon->transform(), 1.0f, d).SetEase(engine::Ease::OutBack);
        // Waiting half a tween makes the icons overlap: at 0.25 s each, a new one starts every
        // 0.125 s.
        co_await engine::WaitForSeconds{d / 2};
    }
    // The game may have been paused during the icon animation, and the next line writes the mode
    // directly.
    co_await WaitWhilePaused();
    patternType = PatternType::PATTERNS_MODE;
    if (row) row->SetEnabled(true);
    // The full copy lets a failed pattern start over without new draws, and its size gives
    // ValidatePattern the number of moves done.
    backupPattern = currentPattern;
    if (!spawnedObjects.empty()) PlayScaleAnimForObject(spawnedObjects.front().Get());
    std::string text;
    for (int v : currentPattern) text += (text.empty() ? "" : " ") + std::to_string(v);
    engine::Log::Info(fmt::format("PatternController: pattern {} at {:.2f} s", text, engine::Time::time()));
}

int PatternController::Draw(int maxExclusive) {
    // With one choice or none the answer is 0, and the random stream does not advance. It also
    // keeps the distribution from getting an upper bound below 0.
    if (maxExclusive <= 1) return 0;
    return std::uniform_int_distribution<int>(0, maxExclusive - 1)(patternRandom_);
}

// Walks back from the newest move counting a run of it, and once another repeat would exceed
// maxConsecativeDupes, draws a different move. With the default of 1 the first step already
// triggers this, so a move never directly follows itself.
int PatternController::GenerateIndex() {
    const int moves = std::max(1, movesCount);
    if (currentPattern.empty() || moves < 2) return Draw(moves);
    const int v = currentPattern.back();
    int c = 0;
    for (auto it = currentPattern.rbegin(); it != currentPattern.rend(); ++it) {
        c = *it == v ? c + 1 : 0;
        if (c + 1 > maxConsecativeDupes) {
            int r = Draw(moves - 1);
            while (r == v) r = Draw(moves);
            return r;
        }
    }
    return Draw(moves);
}

// Slots are reused by icon position, and a missing one is filled with a copy of the first icon.
// New slots are added at the end, so ask for positions in rising order. Without a first icon the
// result is null and the caller goes on without a picture.
engine::Image* PatternController::GetImageFromPool(int index) {
    if (index < 0) return nullptr;
    if (index < static_cast<int>(objectsInPool.size()))
        if (engine::Image* image = objectsInPool[static_cast<size_t>(index)].Get()) return image;
    const engine::Image* first = objectsInPool.empty() ? nullptr : objectsInPool.front().Get();
    if (!first) return nullptr;
    // A copy of the first icon.
    engine::GameObject* copy =
        engine::GameObject::CreateWith<engine::RectTransform>(first->gameObject()->name, first->transform()->parent());
    copy->layer = first->gameObject()->layer;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(copy->transform()))
        if (auto* from = dynamic_cast<const engine::RectTransform*>(first->transform())) rect->SetSizeDelta(from->sizeDelta());
    auto* image = copy->AddComponent<engine::Image>();
    image->sprite = first->sprite;
    image->color = first->color;
    // The copied icons only display the pattern and must not catch taps.
    image->raycastTarget = false;
    if (index < static_cast<int>(objectsInPool.size()))
        objectsInPool[static_cast<size_t>(index)] = image;
    else
        objectsInPool.emplace_back(image);
    return image;
}

bool PatternController::ValidatePattern(int index) {
    if (patternType == PatternType::REST_MODE) return false;
    if (currentPattern.empty()) return false;
    if (index != currentPattern.front()) {
        OnPatternFailed();
        return false;
    }
    if (ActionClickHandler* handler = ActionClickHandler::instance.Get()) handler->randomIndex = index;
    // The remaining moves are the tail of the full pattern: 3 in the backup and 2 left means one
    // is done, so the tapped icon is at position 1.
    const size_t done = backupPattern.size() - currentPattern.size();
    if (done < spawnedObjects.size())
        if (engine::GameObject* icon = spawnedObjects[done].Get()) {
            // The pulse on the current icon loops endlessly, so it has to be killed before the
            // icon is hidden.
            engine::Tweens::Kill(static_cast<const engine::Object*>(icon->transform()));
            icon->SetActive(false);
        }
    currentPattern.erase(currentPattern.begin());
    if (!currentPattern.empty()) {
        if (PatternPanel* panel = currentPatternPanel.Get()) panel->TryResizeDown(static_cast<int>(currentPattern.size()));
        const size_t next = done + 1;
        if (next < spawnedObjects.size()) PlayScaleAnimForObject(spawnedObjects[next].Get());
    } else {
        OnPatternCompleted();
    }
    return true;
}

// The same moves are offered again from the first one. The streak is lost, but patternLength and
// the level stay as they are.
void PatternController::OnPatternFailed() {
    if (patternType == PatternType::REST_MODE) return;
    if (patternType == PatternType::PATTERNS_MODE && currentPattern.empty()) return;
    if (PatternPanel* panel = currentPatternPanel.Get()) panel->ResetSize();
    middleGround = false;
    correctInRow = 0;
    // Needs the streak to be 0 already, since that value is what sends the bar back to its start.
    MoveMask();
    currentPattern = backupPattern;
    for (auto& handle : spawnedObjects) {
        engine::GameObject* icon = handle.Get();
        if (!icon) continue;
        engine::Tweens::Kill(static_cast<const engine::Object*>(icon->transform()));
        icon->SetActive(true);
        icon->transform()->SetLocalScale({1, 1, 1});
    }
    if (!spawnedObjects.empty()) PlayScaleAnimForObject(spawnedObjects.front().Get());
    engine::Log::Info("PatternController: wrong move, the pattern starts over");
}

float PatternController::LandedCoins() const {
    const DanceGameController* game = danceGameController.Get();
    const DanceCoinsBar* bar = game ? game->coinsBar.Get() : nullptr;
    // A missing bar counts as no coins, so the pattern length then grows only through level
    // targets.
    return bar ? bar->coinsCollected : 0;
}

void PatternController::OnPatternCompleted() {
    PlayFx(SoundsFX::DanceSequenceCompleted);
    ++correctInRow;
    MoveMask();
    BackgroundEffects::changeColor = true;
    if (DanceGameController* game = danceGameController.Get()) game->PatternCompleted();
    // Returns the icons to the pool and empties the list before SpawnPattern can fill it again.
    DestroyObjects();
    // The level is checked first, because after the last target it equals the list's size. From
    // then on patterns continue without another freestyle.
    const bool reachesTarget = currentLevel < static_cast<int>(levelTargets.size()) &&
                               correctInRow == levelTargets[static_cast<size_t>(currentLevel)];
    if (!ClockTicking() || reachesTarget)
        if (engine::RectTransform* panel = patternsPanel.Get())
            engine::Tweens::Scale(panel, 0.0f, 0.3f);
    // The coin of this pattern is still flying: only landed coins count.
    const float coins = LandedCoins();
    // Length 4 is tested before 3, so one finished pattern adds at most one icon. With 20 coins at
    // length 3 it becomes 4 now and 5 after the next pattern.
    if (patternLength == 4 && coins >= 20)
        patternLength = 5;
    else if (patternLength == 3 && coins >= 10)
        patternLength = 4;
    engine::Log::Info(fmt::format("PatternController: pattern done, {} in a row, length {}", correctInRow, patternLength));
    if (reachesTarget) {
        ReachLevelTarget();
        return;
    }
    if (DanceCorrectFX* praise = DanceCorrectFX::instance.Get()) praise->PlayFX(0.6f);
    SpawnPattern();
}

// The first target lifts length 3 to 4 but leaves a length already raised by coins; later targets
// add one each, up to five. From 3, two targets give 4 and then 5.
void PatternController::ReachLevelTarget() {
    if (currentLevel >= static_cast<int>(levelTargets.size())) return;  // every target reached
    correctInRow = 0;
    ++currentLevel;
    if (currentLevel == 1 && patternLength == 3)
        patternLength = 4;
    else if (currentLevel > 1)
        ++patternLength;
    patternLength = std::min(patternLength, kMaxPatternLength);
    patternType = PatternType::DISABLED;
    StartRestMode();
}

void PatternController::MoveMask() {
    engine::GameObject* mask = maskObject.Get();
    if (!mask) return;
    if (correctInRow == 0) {
        engine::Tweens::MoveLocalY(mask->transform(), maskStartY, 0.5f);
        return;
    }
    if (levelTargets.empty()) return;  // no target: the bar stays where it is
    const int count = static_cast<int>(levelTargets.size());
    // Each finished pattern adds an equal share: with a target of 4, four steps of 1.1 cover 4.4,
    // from -8.47 to -4.07. Past the last level the last target is used.
    const float step = maskMoveDist / static_cast<float>(levelTargets[static_cast<size_t>(std::clamp(currentLevel, 0, count - 1))]);
    engine::Tweens::MoveLocalY(mask->transform(), mask->transform()->localPosition().y + step, restBarFillDuration);
}

// Everything is scheduled from this moment: the first dance move at 1.3 s, the title gone by 1.7 s
// and EndRestMode at 9.3 s.
void PatternController::StartRestMode() {
    PlayFx(SoundsFX::DancingStinger);
    ++freestyleCount;
    DanceGameController* game = danceGameController.Get();
    if (game) game->TurnOnRestModeMusic(true);
    if (engine::GameObject* confetti = confettiFX.Get()) confetti->SetActive(true);
    if (TimerController* clock = TimerController::instance.Get()) clock->DisableTimerSound();
    // The count starts from zero because it is turned into extra clock time when the freestyle
    // ends.
    if (ActionClickHandler* handler = ActionClickHandler::instance.Get()) handler->correctClicked = 0;
    if (game) game->PlayRestModeEffect();
    UnlockNewMove();
    // The delay lets the bar finish its last fill step before it drains back to the start.
    if (engine::GameObject* mask = maskObject.Get())
        engine::Tweens::MoveLocalY(mask->transform(), maskStartY, 9.8f).SetDelay(restBarFillDuration);
    Delay(9.3f, [this] { EndRestMode(); });
    HidePatternsUI(true, 0, false, false);
    if (engine::Text* title = freestyleText.Get()) {
        if (!restModeNames.empty())
            title->text = restModeNames[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(restModeNames.size())))];
        title->gameObject()->SetActive(true);
        engine::Transform* t = title->transform();
        t->SetLocalScale({0.01f, 0.01f, 0.01f});
        engine::Tweens::Scale(t, 1.0f, 1).SetEase(engine::Ease::OutBack);
        engine::Handle<engine::Text> handle(title);
        // Starts at 1.4 s, after the one-second growth has ended, so the two tweens do not compete
        // for the same scale.
        engine::Tweens::Scale(t, 0.01f, 0.3f).SetDelay(1.4f).SetEase(engine::Ease::InOutSine).OnComplete([handle] {
            if (engine::Text* text = handle.Get()) text->gameObject()->SetActive(false);
        });
    }
    if (!alwaysLightsOn)
        if (LightsController* l = lights.Get()) l->TurnOnLights();
    Delay(1.3f, [] {
        if (ActionClickHandler* handler = ActionClickHandler::instance.Get()) handler->ChooseRandomDanceMove(true);
    });
    engine::Log::Info(fmt::format("PatternController: freestyle {}, {} moves", freestyleCount, movesCount));
}

void PatternController::UnlockNewMove() {
    const int images = moveImagesCount();
    if (images < 1) return;
    // With 6 moves in the scene, 4 becomes 5 and the button at index 4 appears. When all are
    // unlocked the count stays, and the marker points at the last button again. GenerateIndex uses
    // the larger range from the next pattern on.
    movesCount = std::clamp(movesCount + 1, std::min(4, images), images);
    engine::Image* button = buttonImages[static_cast<size_t>(movesCount - 1)].Get();
    if (!button) return;
    if (SnapToScreenPosition* marker = newMoveFX.Get()) marker->SnapToObject(button->transform());
    engine::Handle<engine::Image> handle(button);
    Delay(0.3f, [handle] {
        if (engine::Image* b = handle.Get()) b->gameObject()->SetActive(true);
    });
}

void PatternController::EndRestMode() {
    // Tells SpawnIcons to begin the coming round with shorter patterns.
    middleGround = true;
    StartRoutine(WaitForLastDanceMove());
}

// Holds the end back until the last dance move is collected or 3 seconds old, then hands over to
// pattern mode.
engine::Routine PatternController::WaitForLastDanceMove() {
    ChangeModePauseAware(PatternType::REST_MODE_END);
    while (true) {
        const ActionClickHandler* handler = ActionClickHandler::instance.Get();
        // The age is measured in real time, so it also runs during a pause; the pause is therefore
        // checked separately before leaving the loop.
        const bool pending = handler && !handler->collected &&
                             engine::Time::realtimeSinceStartup() - handler->danceMoveSpawnTime < 3;
        if (!pending && patternType != PatternType::PAUSED) break;
        co_await engine::NextFrame{};
    }
    ActionClickHandler* handler = ActionClickHandler::instance.Get();
    if (handler) handler->EndRestMode();
    PlayFx(SoundsFX::DancingStinger);
    if (!alwaysLightsOn)
        if (LightsController* l = lights.Get()) l->TurnOffLights();
    Delay(0.7f, [this] { HidePatternsUI(false, 0, false, false); });
    // The handler's count is passed on as seconds, so 7 adds 7 seconds. It is read after the
    // handler has ended its own rest mode.
    if (DanceTimer* clock = DanceTimer::instance.Get()) clock->AddTimeSeconds(handler ? handler->correctClicked : 0);
    Delay(0.7f, [this] {
        // Set before SpawnPattern, which does nothing while the mode is still REST_MODE.
        ChangeModePauseAware(PatternType::PATTERNS_MODE);
        SpawnPattern();
    });
    if (DanceGameController* game = danceGameController.Get()) game->TurnOnRestModeMusic(false);
    engine::Log::Info("PatternController: freestyle ends");
}

// Swings between the current scale and 1.15, half a second each way, without end. Whoever hides or
// resets the icon must kill the tween.
void PatternController::PlayScaleAnimForObject(engine::GameObject* objectToScale) {
    if (!objectToScale) return;
    engine::Tweens::Scale(objectToScale->transform(), 1.15f, 0.5f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// Nothing is destroyed: the icons are stopped, moved out of the row and switched off, and
// objectsInPool still holds them for the next pattern.
void PatternController::DestroyObjects() {
    for (auto& handle : spawnedObjects) {
        engine::GameObject* icon = handle.Get();
        if (!icon) continue;
        engine::Tweens::Kill(static_cast<const engine::Object*>(icon->transform()));
        icon->transform()->SetParent(transform(), false);
        icon->SetActive(false);
    }
    spawnedObjects.clear();
}

// Reuses the start prompt with a new text. The mode stays closed until Update sees a new press and
// calls ContinueGame.
void PatternController::ActivateTapToContinue() {
    if (engine::GameObject* prompt = tapToStart.Get()) {
        prompt->SetActive(true);
        if (engine::Text* text = prompt->GetComponentInChildren<engine::Text>()) text->text = "Tap to Continue";
    }
    patternType = PatternType::DISABLED;
    waitingForContinue_ = true;
}

// Clears the flag itself, so a direct call also ends the wait. The current pattern is kept, and
// play goes on where it stopped.
void PatternController::ContinueGame() {
    waitingForContinue_ = false;
    if (engine::GameObject* prompt = tapToStart.Get()) prompt->SetActive(false);
    HidePatternsUI(false, 0, false, false);
    patternType = PatternType::PATTERNS_MODE;
    SlideColumns(false, 0, 0.3f);
    BackgroundEffects::changeColor = true;
}

float PatternController::coinValue() {
    if (patternType != PatternType::PATTERNS_MODE) return 0;
    const DanceGameController* game = DanceGameController::instance.Get();
    return game && game->noAds ? static_cast<float>(GlobalVariables::doubleCoinsNoAdsMultipler) : 1.0f;
}

int PatternController::currentIndex() {
    const PatternController* p = instance.Get();
    // The front is the next move because ValidatePattern removes each correct one from there.
    return p && !p->currentPattern.empty() ? p->currentPattern.front() : -1;
}


}  // namespace game

/*
 * Runs the clothes search: it spawns a level's garments, picks one target at a time, judges taps,
 * and moves between levels until the clock runs out. Init spawns the first level, a tap on the
 * start prompt leads to StartTimer, and each find goes through SetNewRandomTarget, which schedules
 * LevelCompleted when no target is left; ContinueGame then builds the next level. Taps, finds and
 * the clock's end are gated by state, isGameEnded, levelCompleting_ and awaitingContinue_. Delayed
 * steps change state and clock through SetState and SetClockPaused, so that an open pause panel
 * holds them back.
 */
#include "minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/gesture_host.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/google_analytics.h"
#include "foundation/helper.h"
#include "foundation/list_extensions.h"
#include "foundation/saved_data.h"
#include "minigames/clothes_race/ray2d_shooter.h"
#include "minigames/clothes_race/zerizez_aziduzira_hint.h"
#include "minigames/clothes_race/zerizez_aziduzira_timer.h"
#include "minigames/clothes_race/zozaruzivaririd_level_complete_popup.h"
#include "minigames/framework/timer_controller.h"
#include "progression/popup_controller.h"
#include "world/developer_keys.h"
#include "world/global_variables.h"
#include "world/lights/fx_controller.h"
#include "world/music_controller.h"
#include "world/sound_controller.h"
#include "world/ui_animated_button.h"
#include "world/world.h"

namespace game {
using engine::Tweens;
using Self = ZerizezAziduziraModeTimerSingleItem;

// Static, so the hint, the card and the bonus getters can reach the running game without a
// reference of their own. Awake sets the handle and OnDestroy clears it, so readers have to cope
// with an empty one.
engine::Handle<Self> Self::instance;
Self::GameState Self::state = Self::GameState::PAUSED;
bool Self::isGameEnded = false;

namespace {
// The comma expression registers the reset while statics are initialised and yields true for the
// constant. The reset restores the starting values given above, so a new static of this class
// needs a line here too.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    Self::instance.Reset();
                                                    Self::state = Self::GameState::PAUSED;
                                                    Self::isGameEnded = false;
                                                }),
                                                true);

// The first two are keys in the saved data: with a changed text, the value stored under the old
// one would no longer be found.
constexpr const char* kFirstRunKey = "zozaruzivaririd_first_run";
constexpr const char* kHighscoreKey = "zerizezaziduzira_highscore";
constexpr const char* kLabel = "Revuvaruroreder";

void SetActive(const engine::Handle<engine::GameObject>& h, bool active) {
    if (engine::GameObject* go = h.Get()) go->SetActive(active);
}
}  // namespace

template <class T>
T Self::LevelEntry(const std::vector<T>& list, int index, T fallback) {
    // The fallback serves an empty list only. Otherwise the index is clamped, so with three
    // entries index 7 reads the last one and index -1 the first.
    if (list.empty()) return fallback;
    return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

void Self::PlayFx(SoundsFX sound) {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(sound, 1);
}

// ---- level layout and the time formulas ----

LevelLayout Self::LayoutFor(const std::vector<engine::Vector3>& rows, int forLevel) {
    // A row holds the grid width in x, the grid height in y and the camera size in z. Without rows
    // the result is a default layout.
    if (rows.empty()) return {};
    const int g = static_cast<int>(rows.size());
    forLevel = std::max(forLevel, 0);
    if (forLevel < g) {
        const engine::Vector3& r = rows[static_cast<size_t>(forLevel)];
        return {static_cast<int>(r.x), static_cast<int>(r.y), r.z};
    }
    // One row cannot grow round by round (a round is g - 1 levels): it repeats as it is.
    const int k = g > 1 ? forLevel / (g - 1) : 0;
    // Past the table the rows repeat and grow by k, which counts in steps of g - 1 levels while
    // the row is chosen modulo g. With the five default rows, level 7 has k = 7 / 4 = 1 and row 7
    // % 5 = 2, so {13, 11, 5.7} becomes 15 by 13 with camera size 7.2.
    const engine::Vector3& r = rows[static_cast<size_t>(forLevel % g)];
    return {static_cast<int>(r.x + 2.0f * static_cast<float>(k)), static_cast<int>(r.y + 2.0f * static_cast<float>(k)),
            r.z + 1.5f * static_cast<float>(k)};
}

LevelLayout Self::Layout(int forLevel) const { return LayoutFor(levelsGrid, forLevel); }

// Time lost per wrong tap, rising with the level between 0.1 and 1. With a difficultyIncrease of
// 0.05, level 4 costs 0.3 and the cap is reached at level 18.
float Self::MissPenalty(int forLevel) {
    return engine::Mathf::Clamp(difficultyIncrease * static_cast<float>(forLevel) + 0.1f, 0.1f, 1.0f);
}

float Self::FindGain(int forLevel) const {
    // Keeps the clamp's upper bound from falling below its lower one when timeBonusOnCorrect is
    // under 0.5. With a bonus of 2 and a difficultyIncrease of 0.05, level 10 gives 1.5 per find,
    // and from level 30 on it stays at 0.5.
    const float hi = std::max(timeBonusOnCorrect, 0.5f);
    return engine::Mathf::Clamp(timeBonusOnCorrect - difficultyIncrease * static_cast<float>(forLevel), 0.5f, hi);
}

float Self::BonusTimeValue() {
    Self* self = instance.Get();
    if (!self) return 0;
    // The bonus belongs to the level just finished, and LevelCompleted has already raised level by
    // then, hence the - 1. The coin and hint bonuses below count the same way.
    return LevelEntry(self->bonusTimeOnLevelComplete, self->level - 1, 0.0f);
}

float Self::BonusCoinsValue() {
    Self* self = instance.Get();
    if (!self) return 0;
    const int coins = LevelEntry(self->bonusCoinsOnLevelComplete, self->level - 1, 0);
    return static_cast<float>(self->noAds ? coins * GlobalVariables::doubleCoinsNoAdsMultipler : coins);
}

float Self::BonusHintsValue() {
    Self* self = instance.Get();
    if (!self) return 0;
    return static_cast<float>(LevelEntry(self->hintCountOnLevelComplete, self->level - 1, 0));
}

// ---- creation ----

void Self::CheckSceneData() {
    auto error = [](const std::string& what) { engine::Log::Error("Clothes race: " + what); };
    if (levelsGrid.empty()) {
        error("levelsGrid is empty; the default rows are used");
        levelsGrid = {{10, 9, 4.7f}, {13, 10, 5.2f}, {13, 11, 5.7f}, {15, 13, 6.4f}, {14, 12, 6.4f}};
    } else if (levelsGrid.size() == 1) {
        error("levelsGrid has one row; later levels repeat it without growing");
    }
    // The size test is written as a negation so that a NaN fails it as well. One bad row is enough
    // for the report.
    for (const engine::Vector3& row : levelsGrid)
        if (row.x < 1 || row.y < 1 || !(row.z > 0)) {
            error("a levelsGrid row has no cells or no camera size; it spawns nothing");
            break;
        }
    if (!spawnBoundaryPolygonCollider2D) error("no play field; no items are spawned");
    // Four is the least with which LevelCompleted can keep reusing the fields from index 3 on.
    if (!spawnBoundaries.empty() && spawnBoundaries.size() < 4)
        error(fmt::format("{} play fields for later levels; at least 4 are needed to reuse them, they repeat in turn",
                          spawnBoundaries.size()));
    if (scriptables.empty()) error("no item sets; no items are spawned");
    if (targetItemsCount.empty()) error("no target counts; levels have no targets");
    if (fillerItemsCount.empty()) error("no filler counts; levels have no fillers");
    if (bonusTimeOnLevelComplete.empty()) error("no time bonuses; levels add no time");
    if (bonusCoinsOnLevelComplete.empty()) error("no coin bonuses; levels add no coins");
    if (hintCountOnLevelComplete.empty()) error("no hint bonuses; levels add no hints");
    if (shootCooldown < 0) shootCooldown = 0;
}

void Self::Awake() {
    BaseMinigameController::Awake();
    isFirstRun = !Kelvanto::SavedData::HasKey(kFirstRunKey);
    SetActive(tapToStart, false);
    state = GameState::PAUSED;
    instance = this;
    // Scaled to nothing here so that StartTimer can let the button grow in.
    if (engine::GameObject* button = btnHint.Get()) button->transform()->SetLocalScale(engine::Vector3::Zero());
    if (engine::Camera* camera = cam.Get()) camera->orthographicSize = 7;
    if (ZerizezAziduziraItemTargetDisplay* card = itemTargetDisplay.Get()) card->DisableDisplay();
    if (engine::Button* button = btnContinue.Get()) {
        engine::Handle<Self> self(this);
        button->onClick.AddListener([self] {
            if (Self* s = self.Get()) s->ContinueGame();
        });
    }
    gameEnd = false;
    // Comes before any level is laid out, since Layout and the spawning read the lists it checks.
    CheckSceneData();
    UpdateHintCount();
    coinsCollected = 0;
    score = 0;
    foundCount = 0;
    if (MusicController* music = MusicController::instance.Get()) music->PlayRevuvarurorederSoundtrack();
}

void Self::OnDestroy() {
    // Clears the handle only while it still points here; another instance may have put itself
    // there in its own Awake.
    if (instance.Get() == this) instance.Reset();
}

// ---- levels ----

std::vector<int> Self::GenerateTargetItemIndexes(int itemsCount) {
    std::vector<int> list;
    for (int i = 0; i < static_cast<int>(allItemScriptables.size()); ++i) list.push_back(i);
    ListExtensions::Shuffle(list);
    const int n = std::max(itemsCount, 0);
    // The list is shuffled and its front cut off, which leaves n different kinds: with 12 kinds
    // and n = 5 the first 7 go. When n is the number of kinds or more, the whole list stays and
    // the message is logged.
    if (n < static_cast<int>(list.size()))
        list.erase(list.begin(), list.begin() + (static_cast<int>(list.size()) - n));
    else
        engine::Log::Error("To Small amount of items in 'Scriptables List'");
    return list;
}

// Leaves out the kinds chosen as targets, so chosenTargetItemIndexes has to be filled first.
// Otherwise a filler could look just like the target and, having no collider, count as a miss when
// tapped.
std::vector<int> Self::GenerateFillerItemIndexes(int itemsCount) {
    std::vector<int> list;
    for (int i = 0; i < static_cast<int>(allItemScriptables.size()); ++i)
        if (std::find(chosenTargetItemIndexes.begin(), chosenTargetItemIndexes.end(), i) ==
            chosenTargetItemIndexes.end())
            list.push_back(i);
    ListExtensions::Shuffle(list);
    const int n = std::max(itemsCount, 0);
    if (n < static_cast<int>(list.size()))
        list.erase(list.begin(), list.begin() + (static_cast<int>(list.size()) - n));
    return list;
}

engine::Vector2 Self::GenerateItemSpawnPos(int i, int j) {
    engine::PolygonCollider2D* field = spawnBoundaryPolygonCollider2D.Get();
    if (!field) return {};
    const LevelLayout layout = Layout(level);
    // At least 1, so the ratios below never divide by zero. With a width of 10 the columns lie at
    // 0, 0.1 and so on up to 0.9 of the field's bounds, before the random offset.
    const float w = static_cast<float>(std::max(layout.gridWidth, 1));
    const float h = static_cast<float>(std::max(layout.gridHeight, 1));
    const engine::Vector2 p =
        Helper::GetBoundsPointFromRatio(field->bounds(), static_cast<float>(i) / w, static_cast<float>(j) / h);
    return Helper::GetRandomOffset(p, randomOffsetAmount);
}

std::vector<engine::Transform*> Self::SpawnItems() {
    std::vector<engine::Transform*> spawned;
    // Created even when nothing can be spawned, so the level has its own parent object, which
    // LevelCompleted destroys together with the items under it.
    engine::GameObject* parent = engine::GameObject::Create("SpawnedObjects");
    spawnedObjectParent = parent->transform();
    engine::PolygonCollider2D* field = spawnBoundaryPolygonCollider2D.Get();
    if (!field || !itemPrefab) {
        engine::Log::Info(fmt::format("Level: {}, spawned objects: 0", level));
        return spawned;
    }
    // LevelCompleted may have just rescaled the field; its new shape has to reach the physics
    // before bounds and OverlapPoint are asked.
    engine::Physics2D::SyncTransforms();
    const LevelLayout layout = Layout(level);
    // The grid covers the bounding box of the field, so points outside the polygon itself are
    // dropped. The number of items therefore depends on the field's shape as well as on the grid.
    std::vector<engine::Vector2> points;
    for (int i = 0; i < layout.gridWidth; ++i)
        for (int j = 0; j < layout.gridHeight; ++j) {
            const engine::Vector2 p = GenerateItemSpawnPos(i, j);
            if (field->OverlapPoint(p)) points.push_back(p);
        }
    // Targets are handed out first, from the front of this list; without the shuffle they would
    // gather in the first columns.
    ListExtensions::Shuffle(points);
    bool warnedNoFillers = false;
    // One item per point: first each chosen target kind once, then fillers drawn at random, with
    // repeats. If the points run out early, the remaining target kinds are not spawned, which is
    // why targetsCount is taken from upcomingTargetItems and not from the scene's counts.
    for (const engine::Vector2& p : points) {
        int index = 0;
        const bool isTarget = !chosenTargetItemIndexes.empty();
        if (isTarget) {
            index = chosenTargetItemIndexes.front();
        } else if (chosenFillerItemIndexes.empty()) {
            // No filler kinds: the level holds its targets only.
            if (!warnedNoFillers) engine::Log::Warning("Clothes race: no filler kinds; only the targets are spawned");
            warnedNoFillers = true;
            break;
        } else {
            index = chosenFillerItemIndexes[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(chosenFillerItemIndexes.size())))];
        }
        if (index < 0 || index >= static_cast<int>(allItemScriptables.size()) || !allItemScriptables[static_cast<size_t>(index)]) {
            // An unusable target kind has to leave the list, or it would come up again at each
            // remaining point and no filler would be placed.
            if (isTarget) chosenTargetItemIndexes.erase(chosenTargetItemIndexes.begin());
            continue;
        }
        const ItemRecord& record = allItemScriptables[static_cast<size_t>(index)];
        engine::GameObject* go = engine::Instantiate(itemPrefab, engine::Vector3(p.x, p.y, 0), engine::Quaternion::Identity());
        if (!go) break;
        const float angle = engine::Random::Range(-record->maxRotationAmount, record->maxRotationAmount);
        go->transform()->Rotate({0, 0, angle});
        const float scale = engine::Random::Range(record->sizeRange.x, record->sizeRange.y) + additionalScale;
        go->transform()->SetLocalScale({scale, scale, scale});
        auto* item = go->GetComponent<ZerizezAziduziraItemTimerSingleItem>();
        // Init comes after rotation and scale because it sets the shadow 0.05 off in world units;
        // scaling afterwards would change that offset too.
        if (item) item->Init(record);
        go->transform()->SetParent(spawnedObjectParent.Get(), true);
        if (isTarget) {
            chosenTargetItemIndexes.erase(chosenTargetItemIndexes.begin());
            if (item) upcomingTargetItems.emplace_back(item);
        }
        spawned.push_back(go->transform());
    }
    engine::Log::Info(fmt::format("Level: {}, spawned objects: {}", level, spawned.size()));
    return spawned;
}

// Builds the first level from the first entries of the lists, but picks no target yet: StartTimer
// does that once the player has tapped to start.
void Self::Init() {
    isGameEnded = false;
    chosenFillerItemIndexes.clear();
    chosenTargetItemIndexes.clear();
    upcomingTargetItems.clear();
    allItemScriptables = scriptables.empty() ? std::vector<ItemRecord>{} : scriptables.front().scriptablesList;
    chosenTargetItemIndexes = GenerateTargetItemIndexes(LevelEntry(targetItemsCount, 0, 0));
    chosenFillerItemIndexes = GenerateFillerItemIndexes(LevelEntry(fillerItemsCount, 0, 0));
    SpawnItems();
    targetsCount = static_cast<int>(upcomingTargetItems.size());
    if (ZerizezAziduziraItemTargetDisplay* card = itemTargetDisplay.Get()) card->UpdateFoundCount(foundCount, targetsCount);
}

void Self::GenerateNewLevel() {
    upcomingTargetItems.clear();
    // A target left over from a level that ended before all were found would otherwise be treated
    // by SetNewRandomTarget as just found.
    targetItem.Reset();
    // Levels past the last item set keep using that last set.
    const int index = scriptables.empty() ? 0 : std::clamp(level, 0, static_cast<int>(scriptables.size()) - 1);
    allItemScriptables = scriptables.empty() ? std::vector<ItemRecord>{} : scriptables[static_cast<size_t>(index)].scriptablesList;
    chosenTargetItemIndexes = GenerateTargetItemIndexes(LevelEntry(targetItemsCount, level, 0));
    chosenFillerItemIndexes = GenerateFillerItemIndexes(LevelEntry(fillerItemsCount, level, 0));
    SpawnItems();
    SetNewRandomTarget();
    foundCount = 0;
    targetsCount = static_cast<int>(upcomingTargetItems.size());  // the current target among them
    if (ZerizezAziduziraItemTargetDisplay* card = itemTargetDisplay.Get()) card->UpdateFoundCount(0, targetsCount);
}

// ---- start of play ----

void Self::TweenCamera(float from, float to, float duration, engine::Ease ease, std::function<void()> done) {
    engine::Camera* camera = cam.Get();
    // Without a camera the follow-up still runs, at once, because starting and resuming play hang
    // on it.
    if (!camera) {
        if (done) done();
        return;
    }
    engine::Handle<engine::Camera> h(camera);
    // Ends an earlier zoom, so that two tweens don't pull the same camera size.
    Tweens::Kill(camera);
    camera->orthographicSize = from;
    auto tween = Tweens::Value(from, to, duration, [h](float v) {
                     if (engine::Camera* c = h.Get()) c->orthographicSize = v;
                 })
                     .SetEase(ease)
                     .SetTarget(camera);
    if (done) {
        engine::Handle<Self> self(this);
        // The callback may hold a bare this, as the one from WaitForTapToStart does, so it runs
        // only while this object exists.
        tween.OnComplete([self, done] {
            if (self) done();
        });
    }
}

void Self::ActivateTapToStart() {
    // Allows one wait per game; a second one would lead to StartTimer running twice.
    if (waitingForTap_ || playStarted_) return;
    waitingForTap_ = true;
    ++tapToStartWaits_;
    SetActive(tapToStart, true);
    // Click raises this flag on taps before the prompt as well, and such a tap must not start the
    // game.
    tapToContinueClicked = false;
    StartRoutine(WaitForTapToStart());
}

// Polls the flag set by Click once per frame. After the tap the camera zooms to the level's size
// for 1.5 s, and only the end of that zoom calls StartTimer.
engine::Routine Self::WaitForTapToStart() {
    while (!tapToContinueClicked) co_await engine::NextFrame{};
    waitingForTap_ = false;
    playStarted_ = true;
    SetActive(tapToStart, false);
    HideHomeButton();
    tapToContinueClicked = false;
    engine::Camera* camera = cam.Get();
    TweenCamera(camera ? camera->orthographicSize : 7, ortographicSize(), 1.5f, engine::Ease::OutBack,
                [this] { StartTimer(); });
}

void Self::HideHomeButton() {
    engine::GameObject* home = homeButton.Get();
    if (!home) return;
    engine::Handle<engine::GameObject> h(home);
    Tweens::Scale(home->transform(), 0, 0.3f).OnComplete([h] {
        if (engine::GameObject* go = h.Get()) go->SetActive(false);
    });
}

void Self::StartTimer() {
    SetActive(timerObject, true);
    SetActive(pauseButton, true);
    if (engine::GameObject* button = btnHint.Get()) {
        button->SetActive(true);
        Tweens::Scale(button->transform(), 1, 0.3f).SetEase(engine::Ease::OutBack);
    }
    // No target is set yet at this point, so this picks the first one without marking a find.
    SetNewRandomTarget();
    engine::Handle<Self> self(this);
    auto startClock = [self] {
        Self* s = self.Get();
        if (!s) return;
        ZerizezAziduziraTimer* clock = s->timer.Get();
        if (!clock) return;
        clock->Init(s->playTime, [self] {
            if (Self* t = self.Get()) t->GameEnd();
        });
        // Started under the pause panel: it waits for the resume.
        if (s->isPaused) {
            clock->PauseTimer(true);
            // Cleared so that Pause sets the clock going when the panel closes.
            s->heldClockPaused_ = false;
        }
    };
    // The clock starts only when the card has grown in, so that the animation costs no play time.
    if (ZerizezAziduziraItemTargetDisplay* card = itemTargetDisplay.Get())
        card->EnableDispay(startClock);
    else
        startClock();
    // Goes through SetState because the pause panel may open within these 0.4 s.
    Invoke([this] { SetState(GameState::PLAYING); }, 0.4f);
}

// ---- pause-aware state ----

void Self::SetState(GameState s) {
    // While the pause panel is open the wish is only noted, and Pause applies it on resume. A
    // PLAYING asked for by a finished animation therefore waits until the panel is closed.
    if (isPaused)
        heldState_ = s;
    else
        state = s;
}

void Self::SetClockPaused(bool pause) {
    // The same rule for the clock: under the pause panel only the flag changes, and the clock
    // follows on resume.
    if (isPaused) {
        heldClockPaused_ = pause;
        return;
    }
    if (ZerizezAziduziraTimer* clock = timer.Get()) clock->PauseTimer(pause);
}

// ---- targets and taps ----

void Self::SetNewRandomTarget() {
    // The found item leaves the list before OnCorrect, since it lives on while it grows; the sweep
    // for dead handles below would not remove it, and it could be drawn again.
    if (ZerizezAziduziraItemTimerSingleItem* current = targetItem.Get()) {
        std::erase_if(upcomingTargetItems, [current](const auto& h) { return h.Get() == current; });
        current->OnCorrect();
    }
    targetItem.Reset();
    std::erase_if(upcomingTargetItems, [](const auto& h) { return !h; });
    ZerizezAziduziraItemTargetDisplay* card = itemTargetDisplay.Get();
    if (!upcomingTargetItems.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(upcomingTargetItems.size()));
        ZerizezAziduziraItemTimerSingleItem* next = upcomingTargetItems[static_cast<size_t>(pick)].Get();
        targetItem = next;
        // Only now does the item get its collider and tag; until then a tap on it counts as a
        // miss.
        next->InitAsTarget();
        if (card) card->UpdateTargetItemDisplay(next->itemSO);
        const engine::Vector3 p = next->transform()->position();
        // Also turns off a hint that still circles the previous target.
        if (ZerizezAziduziraHint* h = hint.Get()) h->InitNewTarget({p.x, p.y});
        return;
    }
    // Reached after the last find, and also when a level spawned no targets at all, which then
    // completes by itself.
    if (card) card->RemoveLastItem();
    if (FXController* fx = FXController::instance.Get()) fx->SpawnFX(engine::Vector3::Zero(), "levelCompleted");
    // For the next 0.5 s this flag keeps CorrectClick from counting another find and GameEnd from
    // ending the game.
    levelCompleting_ = true;
    Invoke([this] { LevelCompleted(); }, 0.5f);
}

void Self::Click() {
    if (isGameEnded) return;
    // Set ahead of the cooldown and state checks, because the start prompt waits for this flag
    // while the state is still PAUSED.
    tapToContinueClicked = true;
    const float now = engine::Time::time();
    if (now < nextAvailableShootTime || state == GameState::PAUSED) return;
    // With a shootCooldown of 0.3, a tap at 10.0 s makes the shooter ignore taps until 10.3 s.
    nextAvailableShootTime = now + shootCooldown;
    if (Ray2DShooter* shooter = ray2DShooter.Get()) {
        // The result is not read here; CorrectClick and IncorrectClick take the same arguments as
        // the shooter's hit and miss events.
        engine::RaycastHit2D hit;
        shooter->ShootRaycast2D(hit);
    }
}

void Self::IncorrectClick(engine::Vector3 shootPosition, engine::Transform*) {
    ZerizezAziduziraTimer* clock = timer.Get();
    // A miss costs nothing while the clock stands still, for instance behind the level popup.
    if (!clock || clock->isPaused() || state == GameState::PAUSED) return;
    clock->SubtractTime(MissPenalty(level));
    if (FXController* fx = FXController::instance.Get()) fx->SpawnWrongFX(shootPosition + engine::Vector3(0, 0, 10));
    PlayFx(SoundsFX::ClothesWrong);
}

void Self::CorrectClick(engine::Vector3 shootPosition, engine::Transform*) {
    ZerizezAziduziraTimer* clock = timer.Get();
    if (!clock || clock->isPaused()) return;
    // A find needs a target still being looked for (not after the last one, not after the clock ran out).
    if (!targetItem || isGameEnded || levelCompleting_) return;
    const engine::Vector3 p = shootPosition + engine::Vector3(0, 0, 10);
    FXController* fx = FXController::instance.Get();
    if (fx) fx->SpawnFX(p, "timeFX");
    PlayFx(SoundsFX::ClothesCorrect);
    ZerizezAziduziraItemTargetDisplay* card = itemTargetDisplay.Get();
    // The moment the current target's picture came up; without a card it is 0, so finds soon count
    // as slow.
    const float shown = card ? card->targetTime : 0;
    // A find pays when few coins have been earned so far, when the search took longer than
    // giveCoinAfterSeconds, or by luck: a percentage of 25 pays on draws 0 to 24 out of 0 to 99.
    const bool pay = coinsCollected < giveCoinsForFirstItems ||
                     engine::Time::time() - shown > static_cast<float>(giveCoinAfterSeconds) ||
                     engine::Random::Range(0, 100) < randomGiveCoinsPercentage;
    if (pay) {
        // With noAds the count grows by the multiplier, so the early guarantee is used up in fewer
        // finds: at a multiplier of 2 and a limit of 6, three finds reach it.
        coinsCollected += noAds ? GlobalVariables::doubleCoinsNoAdsMultipler : 1;
        if (fx) fx->SpawnFX(p, "coinsFX");
    } else if (fx) {
        fx->SpawnFX(p, "rightFX");
    }
    SetNewRandomTarget();
    // Holds the multiplied value as well; GenerateRewardData divides it out again for the score it
    // reports.
    score += noAds ? GlobalVariables::doubleCoinsNoAdsMultipler : 1;
    foundCount += 1;
    if (card) card->UpdateFoundCount(foundCount, targetsCount);
    // The pointing hand is only for a player who has found nothing yet, so the first find removes
    // it for good.
    if (engine::GameObject* hand = handHint.Get()) engine::Object::Destroy(hand);
    handHint.Reset();
    // level has not been raised yet, so even the last find is rewarded at the rate of the level it
    // belongs to.
    clock->AddTime(FindGain(level), false);
}

// ---- level end and next level ----

void Self::LevelCompleted() {
    levelCompleting_ = false;
    if (isGameEnded || gameEnd || awaitingContinue_) return;  // the clock ran out first, or already done
    // From here until ContinueGame a second completion is refused and GameEnd has no effect.
    awaitingContinue_ = true;
    SetActive(pauseButton, false);
    SetActive(btnHint, false);
    SetActive(timerObject, false);
    if (ZerizezAziduziraHint* h = hint.Get()) h->ForceDisableHint();
    // Everything below sees the number of the next level; bonuses for the finished one read level
    // - 1.
    level += 1;
    if (engine::Transform* items = spawnedObjectParent.Get()) engine::Object::Destroy(items->gameObject());
    // The same size from which ContinueGame starts its zoom, so the view does not jump then.
    if (engine::Camera* camera = cam.Get()) camera->orthographicSize = 9;

    const int n = static_cast<int>(spawnBoundaries.size());
    if (n > 0) {
        int index = level;
        // Once each field has been used, play goes on with those from index 3 up. With 6 fields,
        // levels 6, 7 and 8 give remainders 0, 1 and 2 and all use field 3, level 10 uses field 4
        // and level 11 field 5. With fewer than 4 fields they simply take turns.
        if (level >= n) index = n >= 4 ? std::clamp(level % n, 3, n - 1) : level % n;
        if (engine::PolygonCollider2D* field = spawnBoundaries[static_cast<size_t>(index)].Get()) {
            spawnBoundaryPolygonCollider2D = field;
            const int g = static_cast<int>(levelsGrid.size());
            if (level > n && g > 1) {
                // The scale is set outright and not multiplied onto the old one, so a reused field
                // does not grow twice. With five grid rows, level 9 gives 9 / 4 = 2 in whole
                // numbers and a scale of 1.4.
                const float s = 1 + 0.2f * static_cast<float>(level / (g - 1));
                const engine::Vector3 old = field->transform()->localScale();
                field->transform()->SetLocalScale({s, s, old.z});
            }
        }
    }
    SetClockPaused(true);
    ShowLevelCompletePopUp();
    EanbleTopPanel(false);
    SetState(GameState::PAUSED);
    // Added after the popup was opened, which was handed the count without this bonus.
    hintCount += LevelEntry(hintCountOnLevelComplete, level - 1, 0);
    UpdateHintCount();
    // Undoes the greyed-out state that OnHintPressed leaves behind with the last hint.
    if (ZerizezAziduziraHint* h = hint.Get()) {
        if (engine::Image* image = h->hintBtnImage.Get()) image->color = engine::Color::White();
        if (UIAnimatedButton* button = h->animatedButton.Get()) button->SetEnabled(true);
    }
    // Gestures stay off and the fade image catches touches until ContinueGame reverses both.
    if (engine::GestureHost* host = fingersScript.Get()) host->SetEnabled(false);
    if (engine::Image* fade = imgFade.Get()) {
        fade->gameObject()->SetActive(true);
        fade->raycastTarget = true;
        fade->color = engine::Color(0, 0, 0, 0.25f);
    }
}

void Self::ShowLevelCompletePopUp() {
    SetActive(genericClothesBg, false);
    StopClockTicking();
    if (ZerizezAziduziraItemTargetDisplay* card = itemTargetDisplay.Get()) card->DisableDisplay();
    if (PopupController* popup = levelPopupController.Get()) {
        popup->gameObject()->SetActive(true);
        popup->InitPopupData(nullptr);
    }
    if (ZozaruzivariridLevelCompletePopup* content = levelCompletePopUp.Get())
        content->ShowPoup(level, playTime, hintCount);
    // Kept apart from coinsCollected, so that level bonuses do not use up the guaranteed coins of
    // the first finds in CorrectClick.
    coinsBonus += static_cast<int>(BonusCoinsValue());
    PlayFx(SoundsFX::ClothesLevelComplete);
}

void Self::EanbleTopPanel(bool enable) {
    // Only hiding is done here; the card comes back through EnableDispay, whose callback also
    // restarts the clock.
    if (enable) return;
    SetClockPaused(true);
    if (ZerizezAziduziraItemTargetDisplay* card = itemTargetDisplay.Get()) card->DisableDisplay();
}

void Self::ContinueGame() {
    // The continue button is taken once per level popup.
    if (!awaitingContinue_) return;
    awaitingContinue_ = false;
    SetActive(pauseButton, true);
    SetActive(btnHint, true);
    SetActive(timerObject, true);
    // Relies on LevelCompleted having raised level and chosen the field. The clock still stands
    // and the state is PAUSED, so spawning and the first pick cost the player no time.
    GenerateNewLevel();
    SetActive(genericClothesBg, true);
    ResetClockColor();
    if (ZerizezAziduziraTimer* clock = timer.Get()) {
        // A clock that ran out in the moment before the last find counts on from the bonus.
        clock->isInit = true;
        clock->AddTimeWithoutAnimation(BonusTimeValue() + 0.3f);
    }
    engine::Handle<Self> self(this);
    // Play resumes in steps: a 1.5 s zoom, then the card growing in, then state and clock
    // together. Handles are checked at each step because the scene may be left in between.
    TweenCamera(9, ortographicSize(), 1.5f, engine::Ease::OutBack, [self] {
        Self* s = self.Get();
        if (!s) return;
        auto resume = [self] {
            Self* t = self.Get();
            if (!t) return;
            // Both calls respect the pause panel, should it have been opened during the zoom.
            t->SetState(GameState::PLAYING);
            t->SetClockPaused(false);
        };
        if (ZerizezAziduziraItemTargetDisplay* card = s->itemTargetDisplay.Get())
            card->EnableDispay(resume);
        else
            resume();
    });
    if (PopupController* popup = levelPopupController.Get()) popup->gameObject()->SetActive(false);
    if (engine::GestureHost* host = fingersScript.Get()) host->SetEnabled(true);
    if (engine::Image* fade = imgFade.Get()) {
        fade->raycastTarget = false;
        fade->color = engine::Color(0, 0, 0, 0);
    }
}

void Self::UpdateHintCount() {
    // The text is not refreshed by itself, so whoever changes hintCount has to call this
    // afterwards.
    if (engine::Text* text = hintCountText.Get()) text->text = fmt::format("{}x", hintCount);
}

void Self::ShowClothHint() {
    engine::GameObject* hand = handHint.Get();
    ZerizezAziduziraItemTimerSingleItem* target = targetItem.Get();
    // Nothing to show once the hand has been destroyed by a first find, or between two targets.
    if (!hand || !target) return;
    hand->SetActive(true);
    hand->transform()->SetPosition(target->transform()->position());
}

bool Self::hintShowing() const {
    ZerizezAziduziraHint* h = hint.Get();
    return h && h->hintEnabled;
}

// ---- the end of a game ----

void Self::GameEnd() {
    // A last find in the same moment wins: its level popup follows and the clock is topped up there.
    if (levelCompleting_ || awaitingContinue_ || isGameEnded) return;
    SetActive(genericClothesBg, false);
    // Fades the circle out softly, unlike LevelCompleted, because the items stay on the field
    // here.
    if (ZerizezAziduziraHint* h = hint.Get()) h->DisableHint();
    // Makes Click and CorrectClick refuse further taps until ActivateTapToContinue clears it.
    isGameEnded = true;
    EanbleTopPanel(false);
    EndGame(false);
    SetState(GameState::PAUSED);
    engine::Camera* camera = cam.Get();
    TweenCamera(camera ? camera->orthographicSize : 9, 9, 1.5f, engine::Ease::OutSine, nullptr);
}

void Self::PartialRestart() {
    Kelvanto::GoogleAnalytics::TrackEvent("Minigames", "Watch Ad To Continue", std::string(kLabel) + " score", score);
    BaseMinigameController::PartialRestart();
    ActivateTapToContinue();
}

// Continues an ended game without spawning anything or picking a target: the garments on the field
// stay in play. The game counts as running again at once, but state and clock follow only after a
// 0.3 s delay and the card's animation.
void Self::ActivateTapToContinue() {
    SetActive(genericClothesBg, true);
    ResetClockColor();
    SetActive(tapToStart, false);
    isGameEnded = false;
    engine::Camera* camera = cam.Get();
    TweenCamera(camera ? camera->orthographicSize : 9, ortographicSize(), 1.5f, engine::Ease::OutBack, nullptr);
    engine::Handle<Self> self(this);
    Invoke(
        [self] {
            Self* s = self.Get();
            if (!s) return;
            auto resume = [self] {
                Self* t = self.Get();
                if (!t) return;
                t->SetClockPaused(false);
                t->SetState(GameState::PLAYING);
                // The clock has run out, so it is marked as running again before bonusTime is
                // added.
                if (ZerizezAziduziraTimer* clock = t->timer.Get()) {
                    clock->startTime = engine::Time::time();
                    clock->isInit = true;
                    clock->AddTime(t->bonusTime, true);
                }
            };
            if (ZerizezAziduziraItemTargetDisplay* card = s->itemTargetDisplay.Get())
                card->EnableDispay(resume);
            else
                resume();
        },
        0.3f);
}

void Self::Pause() {
    // Comes first, because the branch below goes by the value isPaused has after this call.
    BaseMinigameController::Pause();
    ZerizezAziduziraTimer* clock = timer.Get();
    ZerizezAziduziraItemTargetDisplay* card = itemTargetDisplay.Get();
    engine::GameObject* items = spawnedObjectParent ? spawnedObjectParent->gameObject() : nullptr;
    if (isPaused) {
        // Taken down before anything is stopped, since these values decide what the resume brings
        // back. A missing clock is noted as paused.
        heldState_ = state;
        heldClockPaused_ = clock ? clock->isPaused() : true;
        engine::GameObject* bg = genericClothesBg.Get();
        // The background may already be hidden, for instance behind the level popup, and must then
        // stay hidden on resume.
        heldBgActive_ = bg && bg->activeSelf();
        if (bg) bg->SetActive(false);
        if (items) items->SetActive(false);
        if (clock) clock->PauseTimer(true);
        // Written directly: isPaused is already true, so SetState would put PAUSED into heldState_
        // and the resume would bring that back.
        state = GameState::PAUSED;
        if (card) card->Pause(true);
        PauseClockTicking(true);
    } else {
        if (engine::GameObject* bg = genericClothesBg.Get()) bg->SetActive(heldBgActive_);
        if (items) items->SetActive(true);
        if (card) card->Pause(false);
        // What held when the pause began (or what a step during the pause asked for) comes back.
        state = heldState_;
        // A clock that stood still before the pause, and was not asked to run during it, stays
        // still.
        if (clock && !heldClockPaused_) clock->PauseTimer(false);
        PauseClockTicking(false);
    }
}

RewardData Self::GenerateRewardData() {
    RewardData data;
    // Takes the noAds multiplier back out, so that high scores compare: with a multiplier of 2, a
    // score of 14 is reported as 7.
    data.score = noAds ? score / GlobalVariables::doubleCoinsNoAdsMultipler : score;
    const int total = TotalCoinsCollected();
    int coins = total;
    // The bonus for doubled coins applies only without noAds, where finds were not multiplied
    // already. Both ways the amount is held within the coin limits.
    if (doubledCoins && !noAds)
        coins = static_cast<int>(std::clamp(GlobalVariables::GetDoubleCoinsMultipler(total) * static_cast<float>(total),
                                            static_cast<float>(GlobalVariables::MIN_COINS_VALUE),
                                            static_cast<float>(GlobalVariables::MAX_COINS_VALUE)));
    if (noAds) coins = std::clamp(coins, GlobalVariables::MIN_COINS_VALUE, GlobalVariables::MAX_COINS_VALUE);
    data.coinsCollected = coins;
    // Read before a new record is stored, so the returned data and the end text carry the previous
    // high score next to the new score.
    data.highscore = World::SavedInt(kHighscoreKey, 0);
    if (gameEnd) {
        if (data.score > data.highscore) Kelvanto::SavedData::SetInt(kHighscoreKey, data.score);
        // Copied for the delayed call, which runs after data has been returned.
        const int shownScore = data.score, shownHigh = data.highscore;
        Invoke([this, shownScore, shownHigh] { SetGameEndText(shownScore, shownHigh); }, 0.35f);
    }
    return data;
}

void Self::SaveCoinsOnManuallExit() {
    // Pays once; a repeated exit leaves the saved coins as they are.
    if (rewardCollected) return;
    int total = coinsCollected + coinsBonus;
    if (doubledCoins) total = std::clamp(total, GlobalVariables::MIN_COINS_VALUE, GlobalVariables::MAX_COINS_VALUE);
    AddSavedCoins(total);
    rewardCollected = true;
}

void Self::ShowGameLostPopUp() {
    // Set ahead of the base call because GenerateRewardData stores the high score only with this
    // flag on. ActivateTapToContinue clears isGameEnded but not this one.
    gameEnd = true;
    BaseMinigameController::ShowGameLostPopUp();
    SetActive(genericClothesBg, false);
    Kelvanto::GoogleAnalytics::TrackEvent("Minigames", "Coins Collected", kLabel, coinsCollected);
    Kelvanto::GoogleAnalytics::TrackEvent("Minigames", "Score", kLabel, score);
    Kelvanto::GoogleAnalytics::TrackEvent(kLabel, "Level Reached", std::to_string(level));
}

void Self::ExitGame(bool manually) {
    if (PopupController* popup = levelPopupController.Get()) popup->gameObject()->SetActive(false);
    if (!manually)
        Kelvanto::GoogleAnalytics::TrackEvent("Minigames", "Watch Ad To Get More Coins", kLabel, doubledCoins ? 1 : 0);
    // Sent as 1 or 0 on each exit, so that the average gives the share of games continued after an
    // ad.
    Kelvanto::GoogleAnalytics::TrackEvent("Minigames", "Watch Ad To Continue Percentage", kLabel,
                                          continueForAdUsed ? 1 : 0);
    BaseMinigameController::ExitGame(manually);
}

void Self::ExitGameManually() {
    Kelvanto::GoogleAnalytics::TrackEvent("Minigames", "Exit", kLabel,
                                          static_cast<int>(engine::Time::realtimeSinceStartup() - sceneStartTime));
    ExitGame(true);
}

// ---- per frame ----

void Self::Update() {
    // The timer runs only during play, so the start prompt, pauses and level popups do not use it
    // up. When it ends, the hand appears only if nothing has been found, but the first run is
    // marked as done either way.
    if (isFirstRun && state == GameState::PLAYING) {
        firstRunTimer -= engine::Time::deltaTime();
        if (firstRunTimer <= 0) {
            if (score == 0) ShowClothHint();
            Kelvanto::SavedData::SetInt(kFirstRunKey, 1);
            isFirstRun = false;
        }
    }
    // Developer shortcuts: A completes the level and E ends the game, under conditions that keep
    // them from firing in the middle of an ending.
    if (DeveloperKeys::On()) {
        if (engine::Input::GetKeyDown(engine::KeyCode::A) && state == GameState::PLAYING && !isGameEnded &&
            !levelCompleting_)
            LevelCompleted();
        if (engine::Input::GetKeyDown(engine::KeyCode::E) && !gameEnd) ShowGameLostPopUp();
    }
}

// ---- the clock's visuals (ticking, colour, beat) ----

void Self::ClockChanged(float secondsLeft) {
    // This and the four forwarders below do nothing without a TimerController, so the game also
    // runs without the clock's visuals.
    if (TimerController* visuals = TimerController::instance.Get()) visuals->ChangeBackgroundColor(secondsLeft);
}
void Self::ClockBeat() {
    if (TimerController* visuals = TimerController::instance.Get()) visuals->PlayPulsateEffect();
}
void Self::StopClockTicking() {
    if (TimerController* visuals = TimerController::instance.Get()) visuals->DisableTimerSound();
}
void Self::ResetClockColor() {
    if (TimerController* visuals = TimerController::instance.Get()) visuals->ResetClockColor();
}
void Self::PauseClockTicking(bool pause) {
    if (TimerController* visuals = TimerController::instance.Get()) visuals->PauseTimerSound(pause);
}

}  // namespace game

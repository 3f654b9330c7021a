/*
 * Runs a memory game in which dolls jump in a drawn order and the player taps them in the same
 * order. Start loads the saved progress, the first touch starts the game, and from then on Update
 * moves the dolls and steps the state machine. Each round plays the sequence, waits for input and
 * judges it; a right answer leads to the next round, to a new doll or to a gift that ends the
 * game, and a wrong one ends it too. Playback and taps share Jump, which only sets a speed that
 * Update turns into height.
 */
#include "minigames/sequence/sequence_controller.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/wall_clock.h"
#include "engine/render/camera.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/storage/json_mapping.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "minigames/sequence/sequence_button.h"
#include "progression/coins_bar.h"
#include "progression/gift_data.h"
#include "world/scenes.h"
#include "world/world.h"

namespace game {

engine::Handle<SequenceController> SequenceController::instance;

namespace {
// The comma expression runs the registration during static initialization and yields true for the
// constant. After a process reset, instance then no longer points at a controller from before it.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { SequenceController::instance.Reset(); }), true);

// With these two, four dolls stand evenly between -4 and 4, each 8/3 from the next.
constexpr float kReorderLeftX = -1.3333334f;
constexpr float kReorderRightX = 1.3333334f;
constexpr int kLastFurnitureGift = 14;

int SavedInt(const std::string& key, int defaultValue) { return World::SavedInt(key, defaultValue); }

// Null when the component is gone or Initialize fails, so callers test the result before they set
// an animation.
engine::AnimationState* StateOf(const engine::Handle<engine::SkeletonAnimation>& handle) {
    engine::SkeletonAnimation* skelly = handle.Get();
    if (!skelly || !skelly->Initialize()) return nullptr;
    return skelly->state();
}

// Empty when there is no state or nothing plays on track 0; Update then takes the doll as not
// idle.
std::string PlayingName(const engine::Handle<engine::SkeletonAnimation>& handle) {
    engine::AnimationState* state = StateOf(handle);
    if (!state) return {};
    engine::TrackEntryPtr current = state->GetCurrent(0);
    return current ? current->animationName() : std::string();
}
}  // namespace

// Draws a doll for each position and redraws until it differs from the one just before it and,
// where possible, from the doll at the same position in last. Positions past the end of last have
// only the first rule. A count below 1 gives an empty sequence. A draw function replaces the
// engine's random source; its result is clamped, but it must sooner or later return an allowed
// doll or the redraw loop does not end.
std::vector<int> SequenceController::DrawSequence(int animalCount, int jumpCount, const std::vector<int>& last,
                                                  const std::function<int(int)>& draw) {
    auto next = [&](int n) { return draw ? std::clamp(draw(n), 0, n - 1) : engine::Random::Range(0, n); };
    std::vector<int> out;
    if (animalCount < 1 || jumpCount < 1) return out;
    out.reserve(static_cast<size_t>(jumpCount));
    for (int i = 0; i < jumpCount; ++i) {
        const int previous = i > 0 ? out.back() : -1;
        const int lastHere = i < static_cast<int>(last.size()) ? last[static_cast<size_t>(i)] : -1;
        auto allowed = [&](int v, bool withLast) { return v != previous && (!withLast || v != lastHere); };
        bool withLast = false;
        // Finds out whether both rules can hold here; if not, the one about last is dropped. With
        // two dolls, previous 0 and lastHere 1, no doll passes both, so 1 is drawn although it
        // repeats the last round. With three or more dolls two exclusions always leave one.
        for (int v = 0; v < animalCount; ++v) withLast = withLast || allowed(v, true);
        bool any = withLast;
        for (int v = 0; v < animalCount && !any; ++v) any = allowed(v, false);
        if (!any) {
            out.push_back(0);  // one doll: no rule can hold
            continue;
        }
        int v = next(animalCount);
        while (!allowed(v, withLast)) v = next(animalCount);
        out.push_back(v);
    }
    return out;
}

// Repairs the levels in place and returns false if anything had to change. The lower bound for the
// dolls is the count of the level before, so a doll that has joined never leaves: counts of 3, 2
// and 5 become 3, 3 and 4. The first level has at least two.
bool SequenceController::ValidateLevels(std::vector<SequenceLevel>& list) {
    bool valid = true;
    int previousCount = 2;
    for (size_t i = 0; i < list.size(); ++i) {
        SequenceLevel& level = list[i];
        const SequenceLevel before = level;
        level.animalCount = std::clamp(level.animalCount, previousCount, 4);
        level.jumpCount = std::max(1, level.jumpCount);
        level.coins = std::max(0, level.coins);
        if (level.animalCount != before.animalCount || level.jumpCount != before.jumpCount ||
            level.coins != before.coins) {
            engine::Log::Error(fmt::format(
                "SequenceController: level {} ({} dolls, {} jumps, {} coins) is out of bounds; it plays as {} "
                "dolls, {} jumps, {} coins",
                i, before.animalCount, before.jumpCount, before.coins, level.animalCount, level.jumpCount,
                level.coins));
            valid = false;
        }
        previousCount = level.animalCount;
    }
    return valid;
}

void SequenceController::Awake() {
    instance = this;
    if (engine::Image* image = imgFade.Get()) image->color = engine::Color(0, 0, 0, fade);
}

void SequenceController::OnDestroy() {
    // Clears instance only if it is still this controller, so that one which has claimed it since
    // keeps it.
    if (instance.Get() == this) instance.Reset();
}

// Clamps levelIndex, so a caller gets a level even with an index out of range or an empty list.
// The reference points into levels, so it must not be kept across a change of that list.
const SequenceLevel& SequenceController::Level() const {
    static const SequenceLevel kFallback{};
    if (levels.empty()) return kFallback;
    return levels[static_cast<size_t>(std::clamp(levelIndex, 0, static_cast<int>(levels.size()) - 1))];
}

// The last entry counts as reached as soon as its stage begins: with three gift levels, stages 0
// and 1 can be won and stage 2 has no further goal. A false result also means that giftLevel is a
// valid index into giftLevels, because Start rules out negative values; Update and
// UpdateWaitingForInput index on that basis.
bool SequenceController::LastGiftStageReached() const {
    return giftLevels.empty() || giftLevel >= static_cast<int>(giftLevels.size()) - 1;
}

void SequenceController::Start() {
    if (levels.empty()) {
        engine::Log::Error("SequenceController: the scene has no levels; one level of three dolls is played");
        levels.push_back(SequenceLevel{});
    }
    ValidateLevels(levels);
    // The saved level only picks a starting point: 17 or more starts at 5, 9 to 16 at 2, and a
    // lower one leaves levelIndex as it was set. The range check below is needed because the list
    // may be shorter than that.
    const int saved = SavedInt("SequenceLevel", 0);
    if (saved >= 17)
        levelIndex = 5;
    else if (saved >= 9)
        levelIndex = 2;
    const int last = static_cast<int>(levels.size()) - 1;
    if (levelIndex < 0 || levelIndex > last) {
        engine::Log::Error(fmt::format("SequenceController: start level {} is outside 0..{}", levelIndex, last));
        levelIndex = std::clamp(levelIndex, 0, last);
    }
    // The score starts at the level index, so a game that starts at level 5 shows 5 before the
    // first round.
    score = levelIndex;
    if (engine::Text* text = textScore.Get()) text->text = std::to_string(score);
    for (float& timer : randomAnimTimers) timer = engine::Random::Range(5.0f, 10.0f);

    if (giftLevels.empty()) engine::Log::Error("SequenceController: the scene has no gift levels; no gift is won");
    // Update divides by the gift level, so zero must not remain in the list.
    for (int& level : giftLevels)
        if (level < 1) {
            engine::Log::Error(fmt::format("SequenceController: gift level {} counts as 1", level));
            level = 1;
        }
    giftLevel = SavedInt("MinigameLevel", 0);
    if (giftLevel < 0) {
        engine::Log::Error(fmt::format("SequenceController: the saved gift stage {} counts as 0", giftLevel));
        giftLevel = 0;
    }
    if (LastGiftStageReached()) {
        if (engine::RectTransform* progress = rectProgress.Get()) progress->gameObject()->SetActive(false);
    }
    if (animalAnimations.empty()) engine::Log::Error("SequenceController: the scene has no fidget animations");

    if (CoinsBar* bar = coinsBar.Get()) {
        bar->value = SavedInt("Coins", 0);
        if (engine::Text* text = bar->text.Get()) text->text = std::to_string(bar->value);
    }
    // Needs the validated levels and the clamped levelIndex from above, since the doll count comes
    // from both.
    LayOutDolls(Level().animalCount);
    if (engine::GameObject* button = newButton.Get()) button->SetActive(Level().animalCount >= 4);
}

// Puts the dolls on the ground at their places for this count and activates the first count of
// them. Height and speed are cleared with the position, because Update derives the height from
// them and would otherwise move the doll again.
void SequenceController::LayOutDolls(int count) {
    // Three dolls stand at -4, 0 and 4; the fourth takes x 4 and the middle two close up.
    static const float kThree[4] = {-4, 0, 4, 4};
    static const float kFour[4] = {-4, kReorderLeftX, kReorderRightX, 4};
    for (int i = 0; i < 4; ++i) {
        engine::Transform* doll = animals[static_cast<size_t>(i)].Get();
        if (!doll) continue;
        doll->SetLocalPosition({count >= 4 ? kFour[i] : kThree[i], 0, 0});
        doll->gameObject()->SetActive(i < count);
        animalY[static_cast<size_t>(i)] = 0;
        velocity[static_cast<size_t>(i)] = 0;
    }
}

// Only sets a flag; Update does the fade and loads the scene, and the game stands still meanwhile.
void SequenceController::Back() { goBack = true; }

void SequenceController::StartGame() {
    started = true;
    // The seed has to be set before PlaySequence, which draws the first sequence from this
    // generator.
    sequenceRandom_.seed(static_cast<uint32_t>(engine::WallClock::UtcNow().ToUnixSeconds() * 1000));
    if (engine::GameObject* prompt = tapToStart.Get()) prompt->SetActive(false);
    if (engine::Text* text = textScore.Get()) text->gameObject()->SetActive(true);
    engine::Log::Info(fmt::format("SequenceController: game started at level {}", levelIndex));
    PlaySequence();
}

// Starts a round at the current level, so levelIndex must be raised before the call. lastInput
// goes back to -1 so that the first tap may be on any doll, and the delay leaves a second before
// the first jump.
void SequenceController::PlaySequence() {
    sequenceIndex = 0;
    lastInput = -1;
    GenerateSequence();
    state = SequenceState::PlayingSequence;
    playDelay = 1;
}

void SequenceController::GenerateSequence() {
    pressedIndex = -1;
    // Keeps the old sequence before it is overwritten, as DrawSequence avoids repeating its dolls
    // at the same positions.
    lastSequence = sequence;
    const SequenceLevel& level = Level();
    sequence = DrawSequence(level.animalCount, level.jumpCount, lastSequence, [this](int n) {
        return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(sequenceRandom_));
    });
    std::string text;
    for (int v : sequence) text += (text.empty() ? "" : " ") + std::to_string(v);
    engine::Log::Info(fmt::format("SequenceController: level {} sequence {}", levelIndex, text));
}

// Gives the doll its upward speed; the height changes from the next movement step in Update on,
// and landing there brings back the idle animation. An index outside 0..3 is ignored.
void SequenceController::Jump(int index) {
    if (index < 0 || index >= 4) return;
    velocity[static_cast<size_t>(index)] = jumpVelocity;
    if (engine::AnimationState* s = StateOf(animalsSkelly[static_cast<size_t>(index)]))
        s->SetAnimation(0, "InTheAir", false);
}

void SequenceController::PlayIdle(int index) {
    if (engine::AnimationState* s = StateOf(animalsSkelly[static_cast<size_t>(index)])) s->SetAnimation(0, "Idle", true);
}

// Darkens the screen over one second from a clear start and returns true once it is black. It goes
// on returning true on later frames, so the caller needs loading_ to load the scene once.
bool SequenceController::FadeOut() {
    fade += engine::Time::deltaTime();
    if (engine::Image* image = imgFade.Get()) image->color = engine::Color(0, 0, 0, std::min(1.0f, fade));
    return fade >= 1;
}

// Order matters here: fidgets run even before the game starts, a fade-out stops everything below
// it, and the dolls move before the state machine looks at their heights. A jump started in the
// state machine therefore first shows on the next frame.
void SequenceController::Update() {
    const float dt = engine::Time::deltaTime();
    // Fidgets: an idle doll now and then plays one of its fidgets.
    for (size_t i = 0; i < 4; ++i) {
        randomAnimTimers[i] -= dt;
        if (randomAnimTimers[i] > 0) continue;
        // The timer restarts even if the doll is busy, so a missed fidget is not made up for on
        // landing but waits another 5 to 10 seconds.
        randomAnimTimers[i] = engine::Random::Range(5.0f, 10.0f);
        if (animalAnimations.empty() || PlayingName(animalsSkelly[i]) != "Idle") continue;
        // Not null here: PlayingName has just found "Idle" through the same state.
        engine::AnimationState* s = StateOf(animalsSkelly[i]);
        const auto& name = animalAnimations[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(animalAnimations.size())))];
        s->SetAnimation(0, name, false);
        // Queues the idle loop behind the fidget; without it the doll would not count as idle
        // again and would get no further fidgets.
        s->AddAnimation(0, "Idle", true, 0);
    }

    if (goBack || retry) {
        if (FadeOut() && !loading_) {
            loading_ = true;
            engine::Log::Info("SequenceController: back to the house");
            engine::SceneManager::LoadScene(static_cast<int>(Scenes::Game));
        }
        return;
    }
    if (fade > 0) {
        // Clears at twice the speed of the fade-out, so a black screen takes half a second.
        fade = std::max(0.0f, fade - 2 * dt);
        if (engine::Image* image = imgFade.Get()) image->color = engine::Color(0, 0, 0, fade);
    }

    // The touch that starts the game is not taken as an answer, since StartGame leaves the state
    // at PlayingSequence and input is read in WaitingForInput.
    if (!started) {
        for (const engine::Touch& touch : engine::Input::touches())
            if (touch.phase == engine::TouchPhase::Began) {
                StartGame();
                break;
            }
        if (!started) return;
    }

    // Jumps fall back under gravity; a landing doll idles.
    for (size_t i = 0; i < 4; ++i) {
        engine::Transform* doll = animals[i].Get();
        if (!doll || !doll->gameObject()->activeSelf()) continue;
        // UpdateNewAnimal moves the falling fourth doll with a speed of its own; moving it here
        // too would apply gravity twice in a frame.
        if (state == SequenceState::NewAnimal && i == 3 && !fallDone_) continue;
        const float before = animalY[i];
        velocity[i] += gravity * dt;
        animalY[i] = std::max(0.0f, animalY[i] + velocity[i] * dt);
        // Stops the fall on the ground; otherwise gravity would go on adding downward speed to a
        // standing doll.
        if (animalY[i] <= 0) velocity[i] = std::max(0.0f, velocity[i]);
        engine::Vector3 p = doll->localPosition();
        p.y = animalY[i];
        doll->SetLocalPosition(p);
        // The height before the step tells a landing from standing, so the idle animation is set
        // once per jump and does not cut off a fidget.
        if (before > 0 && animalY[i] <= 0) PlayIdle(static_cast<int>(i));
    }

    // Progress towards the next gift.
    if (!LastGiftStageReached()) {
        // The share of the way to the next gift: level 3 with a gift at 12 gives 0.25, which on a
        // bar 400 high puts the marker's goal at 100. Both goals are capped at the full bar.
        const float target = static_cast<float>(levelIndex) /
                             static_cast<float>(giftLevels[static_cast<size_t>(giftLevel)]);
        if (engine::RectTransform* marker = rectAnimal.Get()) {
            const engine::RectTransform* bar = rectProgress.Get();
            const float height = bar ? bar->rect().height : 0;
            engine::Vector2 p = marker->anchoredPosition();
            const float goal = std::min(height, target * height);
            // Moves 100 units a second towards the goal, up or down; the min and max stop it
            // exactly there instead of letting it swing around it.
            p.y = p.y < goal ? std::min(goal, p.y + 100 * dt) : std::max(goal, p.y - 100 * dt);
            marker->SetAnchoredPosition(p);
        }
        if (engine::Image* fill = imgProgress.Get()) {
            const float f = fill->fillAmount();
            const float goal = std::min(1.0f, target);
            fill->SetFillAmount(f < goal ? std::min(goal, f + 0.1f * dt) : std::max(goal, f - 0.1f * dt));
        }
    }

    switch (state) {
        case SequenceState::PlayingSequence: {
            if (playDelay > 0) {
                playDelay -= dt;
                if (playDelay <= 0 && !sequence.empty()) Jump(sequence[0]);
                break;
            }
            if (sequence.empty()) break;
            const size_t jumper = static_cast<size_t>(sequence[static_cast<size_t>(sequenceIndex)]);
            // Height alone is not enough: right after Jump the doll is still at 0 and only its
            // speed shows that it is about to leave the ground.
            if (jumper < 4 && (animalY[jumper] > 0 || velocity[jumper] > 0)) break;  // still in the air
            if (sequenceIndex + 1 >= static_cast<int>(sequence.size())) {
                state = SequenceState::WaitingForInput;
                // -1 is no doll's index, so a position not yet tapped cannot match the sequence.
                inputSequence.assign(sequence.size(), -1);
                inputs = 0;
            } else {
                ++sequenceIndex;
                Jump(sequence[static_cast<size_t>(sequenceIndex)]);
            }
            break;
        }
        case SequenceState::WaitingForInput:
            UpdateWaitingForInput();
            break;
        case SequenceState::NewAnimal:
            UpdateNewAnimal(dt);
            break;
        case SequenceState::GameOver:
            break;
    }
}

// Judges the round once all inputs are in, and otherwise collects taps. The check comes first, so
// the last tap is judged on the following frame, and a wrong tap earlier in the row has no effect
// until the row is full.
void SequenceController::UpdateWaitingForInput() {
    const int length = static_cast<int>(sequence.size());
    if (inputs >= length) {
        if (inputSequence != sequence) {
            engine::Log::Info(fmt::format("SequenceController: wrong order at level {}", levelIndex));
            GameOver();
            return;
        }
        // The coins, like previousCount and coinsCollected below, belong to the level just won, so
        // all three are taken before levelIndex goes up.
        AddCoin();
        ++score;
        if (engine::Text* text = textScore.Get()) text->text = std::to_string(score);
        const int previousCount = Level().animalCount;
        coinsCollected += Level().coins;
        // On the last level the index stays and further rounds repeat that level, while the score
        // keeps growing.
        if (levelIndex < static_cast<int>(levels.size()) - 1) {
            ++levelIndex;
            Kelvanto::SavedData::SetInt("SequenceLevel", levelIndex);
        }
        engine::Log::Info(fmt::format("SequenceController: turn won, score {}, level {}", score, levelIndex));
        // The gift is checked before the new doll: a level that brings both ends the game with the
        // gift, and AddAnimal is not called.
        if (!LastGiftStageReached() && levelIndex >= giftLevels[static_cast<size_t>(giftLevel)]) {
            giftCollected = true;
            AddGift();
            GameOver();
        } else if (Level().animalCount > previousCount) {
            AddAnimal();
        } else {
            PlaySequence();
        }
        return;
    }
    // Each new touch of this frame is one input at most, and never past the sequence's end.
    engine::Camera* cam = gameCamera.Get();
    if (!cam) return;
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (inputs >= length) break;
        if (touch.phase != engine::TouchPhase::Began) continue;
        const engine::Vector3 world = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
        engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
        SequenceButton* button = hit ? hit->GetComponent<SequenceButton>() : nullptr;
        if (!button || button->isAnimal || button->index < 0 || button->index >= 4) continue;
        // A second tap in a row on the same doll is dropped. This costs no right answer, because
        // with at least two dolls, which ValidateLevels ensures, DrawSequence never puts one doll
        // twice in a row.
        if (button->index == lastInput) continue;
        lastInput = pressedIndex = button->index;
        Jump(button->index);
        inputSequence[static_cast<size_t>(inputs)] = button->index;
        ++inputs;
    }
}

// Prepares the entrance of the doll that the new level adds; UpdateNewAnimal then plays it and
// starts the next round. Expects levelIndex to be at the new level already.
void SequenceController::AddAnimal() {
    state = SequenceState::NewAnimal;
    const int count = Level().animalCount;
    const int added = std::clamp(count - 1, 0, 3);
    if (engine::Transform* doll = animals[static_cast<size_t>(added)].Get()) doll->gameObject()->SetActive(true);
    if (engine::GameObject* button = newButton.Get()) button->SetActive(true);
    engine::Log::Info(fmt::format("SequenceController: doll {} joins", added));
    // The slide and the fall play once per game (their timers are not reset).
    if (animalReorderTime < 1) {
        for (size_t i : {1u, 2u}) {
            if (engine::AnimationState* s = StateOf(animalsSkelly[i])) s->SetAnimation(0, "WalkLeft", true);
        }
        // The third doll walks from 4 to 1.333 while the second walks from 0 to -1.333, twice the
        // distance in the same second, so its animation runs twice as fast.
        if (engine::SkeletonAnimation* two = animalsSkelly[2].Get()) two->timeScale = 2;
    }
    if (!fallDone_ && added == 3) {
        animalY[3] = newAnimalY;
        newAnimalVelocity = 0;
        if (engine::Transform* doll = animals[3].Get()) doll->SetLocalPosition({4, newAnimalY, 0});
    } else {
        // With no fall to wait for, UpdateNewAnimal has to find this flag set, or the next round
        // would not start.
        fallDone_ = true;
    }
}

// Plays the slide and the fall side by side, and the next round waits for the later of the two.
// The slide takes one second: at 0.5 the second doll is at -0.667 and the third at 2.667. Its end
// points equal the places in LayOutDolls for three and four dolls.
void SequenceController::UpdateNewAnimal(float dt) {
    if (animalReorderTime < 1) {
        animalReorderTime = std::min(1.0f, animalReorderTime + dt);
        if (engine::Transform* one = animals[1].Get()) one->SetLocalPosition({kReorderLeftX * animalReorderTime, 0, 0});
        if (engine::Transform* two = animals[2].Get())
            two->SetLocalPosition({4 + (kReorderRightX - 4) * animalReorderTime, 0, 0});
        if (animalReorderTime >= 1) {
            PlayIdle(1);
            PlayIdle(2);
            if (engine::SkeletonAnimation* two = animalsSkelly[2].Get()) two->timeScale = 1;
        }
    }
    if (!fallDone_) {
        newAnimalVelocity += gravity * dt;
        animalY[3] = std::max(0.0f, animalY[3] + newAnimalVelocity * dt);
        if (engine::Transform* doll = animals[3].Get()) doll->SetLocalPosition({4, animalY[3], 0});
        if (animalY[3] <= 0) {
            fallDone_ = true;
            // From the next frame on Update moves this doll as well, so it has to start there
            // without leftover speed.
            velocity[3] = 0;
            PlayIdle(3);
        }
    }
    if (animalReorderTime >= 1 && fallDone_) PlaySequence();
}

// Sends the coins of the current level to the bar from the doll that jumped last in the playback,
// as sequenceIndex still points at it. Without that doll they start from this object.
void SequenceController::AddCoin() {
    CoinsBar* bar = coinsBar.Get();
    const int coins = Level().coins;
    if (!bar || coins <= 0) return;
    engine::Vector3 from = transform()->position();
    const int jumper = sequence.empty() ? 0 : sequence[static_cast<size_t>(std::clamp(sequenceIndex, 0, static_cast<int>(sequence.size()) - 1))];
    if (engine::Transform* doll = animals[static_cast<size_t>(std::clamp(jumper, 0, 3))].Get()) from = doll->position();
    bar->AddCoins(coins, from);
}

// Adds a gift to the saved list and moves the saved indexes on. Both early returns come before the
// first write, so with no list or an unreadable one the saved data stays as it was, although
// giftCollected is set.
void SequenceController::AddGift() {
    giftCollected = true;
    const std::string text = Kelvanto::SavedData::GetJSON("GiftList", "");
    if (text.empty()) {
        engine::Log::Info("SequenceController: gift won; no gift list is saved, so none is stored");
        return;
    }
    GiftList list;
    std::string error;
    if (!engine::Json::FromJson(text, list, &error)) {
        engine::Log::Error(fmt::format("SequenceController: the saved \"GiftList\" is not a valid list ({}); the gift "
                                       "is not stored",
                                       error));
        return;
    }
    const int toy = SavedInt("ToyGiftIndex", 0);
    // Past the last furniture piece the gift is coins, as the quiz board gives.
    if (toy >= 0 && toy <= kLastFurnitureGift)
        list.list.emplace_back(0, 0, GiftboxType::ItemLevel, 0, static_cast<uint8_t>(toy));
    else
        list.list.emplace_back(0, 0, GiftboxType::Coins, 15, 0);
    Kelvanto::SavedData::SetJSON("GiftList", engine::Json::ToJson(list));
    Kelvanto::SavedData::SetInt("ToyGiftIndex", toy + 1);
    Kelvanto::SavedData::SetInt("MinigameLevel", SavedInt("MinigameLevel", -1) + 1);
    engine::Log::Info(fmt::format("SequenceController: gift {} stored", toy));
}

// Ends the round for good: Update has no work for this state, so the scene is left through goBack
// or retry. The back button goes as the game-over screen comes up.
void SequenceController::GameOver() {
    state = SequenceState::GameOver;
    engine::Log::Info(fmt::format("SequenceController: game over, score {}, coins {}", score, coinsCollected));
    if (gameOverPrefab) engine::Instantiate(gameOverPrefab, canvas.Get(), false);
    if (engine::GameObject* back = backButton.Get()) engine::Object::Destroy(back);
}

void SequenceController::LateUpdate() {
    engine::Camera* cam = gameCamera.Get();
    engine::Transform* sky = transformSky.Get();
    if (!cam || !sky) return;
    // The orthographic size is half the height of the view, hence the factor 2: size 5 with aspect
    // 0.5 gives a scale of 5 by 10.
    sky->SetLocalScale({2 * cam->orthographicSize * cam->aspect(), 2 * cam->orthographicSize, 1});
}

}  // namespace game

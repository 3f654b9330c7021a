/*
 * Runs a quiz in which the player judges statements true or false. ShowRandomCombination draws a
 * question and hands it to an IconsSet, which later calls EnableSelectionButtons; a tap goes
 * through OnAnswer to ShowCorrectAnswer, and HideCorrectAnswer then picks the next question, the
 * heart offer or an ending. The steps are chained by delayed calls that hold a handle to the
 * controller and do nothing once it is gone. correctCount, correctCountInRow and the heart count
 * steer the flow, while flags such as giftCollected, rewardCollected and bonusScheduled_ keep each
 * payment from being made twice.
 */
#include "minigames/quiz/jax_wood_squares_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "ads/ad_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/storage/json_mapping.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "minigames/quiz/icons_set.h"
#include "minigames/quiz/jax_wood_squares_hp.h"
#include "minigames/quiz/jax_wood_squares_lights.h"
#include "minigames/quiz/jax_wood_squares_transitions.h"
#include "progression/gift_data.h"
#include "progression/popup_controller.h"
#include "world/developer_keys.h"
#include "world/global_message.h"
#include "world/global_variables.h"
#include "world/music_controller.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace JaxWoodSquares {

engine::Handle<JaxWoodSquaresController> JaxWoodSquaresController::instance;

namespace {
// The comma expression yields true after registering, so initialising this constant is what
// installs the reset.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { JaxWoodSquaresController::instance.Reset(); }), true);

using engine::Ease;
using engine::Tweens;
using game::SoundsFX;

constexpr const char* kLabel = "Jax Wood Squares";
constexpr const char* kHighscoreKey = "jax_wood_squares_highscore";
constexpr const char* kRestartKey = "JaxWoodSquaresController_restart";
constexpr float kButtonsShownY = 250;
constexpr float kButtonsHiddenY = -300;
constexpr float kBonusDelay = 0.53f;

void PlayFx(SoundsFX sound) {
    if (game::SoundController* player = game::SoundController::instance.Get()) player->PlaySound(sound, 1);
}

// The callback holds the group's handle, as the group may go while the fade runs. The target ties
// the tween to its owner, so that it can be ended together with the owner's other tweens.
engine::Tween FadeGroup(const engine::Handle<engine::CanvasGroup>& group, float from, float to,
                        float duration, const engine::Object* target) {
    return Tweens::Value(from, to, duration,
                         [group](float a) {
                             if (engine::CanvasGroup* g = group.Get()) g->alpha = a;
                         })
        .SetTarget(target);
}

engine::Tween FillTo(const engine::Handle<engine::Image>& bar, float to, float duration,
                     const engine::Object* target) {
    // Starts from the fill on screen, so a bar grows on from its last value instead of from zero.
    engine::Image* image = bar.Get();
    return Tweens::Value(image ? image->fillAmount() : 0.0f, to, duration,
                         [bar](float v) {
                             if (engine::Image* i = bar.Get()) i->SetFillAmount(v);
                         })
        .SetTarget(target);
}

// The text of one random entry; empty list: a warning and nothing.
bool PickText(const std::vector<std::string>& list, engine::Text* label) {
    if (list.empty()) {
        engine::Log::Warning(
            "JaxWoodSquaresController: no end texts for this score; the end text stays as it is");
        return false;
    }
    // The list is not empty here, so there is an index to draw. The result is true even without a
    // label to write to.
    if (label)
        label->text = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    return true;
}
}  // namespace

// ---- rewards ----

int JaxWoodSquaresController::Reward(int correct) { return correct > 0 ? 2 * correct + 5 : 3; }

// The multiplier may depend on the reward and may be fractional; the product is rounded down and
// then held within the coin limits. A reward of 13 at 1.5 gives 19.5, so 19 before the limits
// apply.
int JaxWoodSquaresController::Doubled(int reward) {
    const float m = game::GlobalVariables::GetDoubleCoinsMultipler(reward);
    const int value = static_cast<int>(std::floor(m * static_cast<float>(reward)));
    return std::clamp(value, game::GlobalVariables::MIN_COINS_VALUE, game::GlobalVariables::MAX_COINS_VALUE);
}

int JaxWoodSquaresController::SavedInt(const char* key, int defaultValue) {
    return game::World::SavedInt(key, defaultValue);
}

void JaxWoodSquaresController::Track(const std::string& category, const std::string& action,
                                     const std::string& label, int value) {
    Kelvanto::GoogleAnalytics::TrackEvent(category, action, label, value);
}

// ---- lifecycle ----

void JaxWoodSquaresController::Awake() {
    BaseMinigameController::Awake();
    instance = this;
    // The listeners capture a handle instead of `this`, so a click that arrives after the
    // controller is gone does nothing.
    engine::Handle<JaxWoodSquaresController> self(this);
    if (engine::Button* up = btnThumbsUp.Get()) {
        up->onClick.AddListener([self] {
            if (JaxWoodSquaresController* c = self.Get()) c->OnThumbsUp();
        });
        // Both buttons stay hidden until EnableSelectionButtons brings them in for a fully shown
        // question.
        up->gameObject()->SetActive(false);
    }
    if (engine::Button* down = btnThumbsDown.Get()) {
        down->onClick.AddListener([self] {
            if (JaxWoodSquaresController* c = self.Get()) c->OnThumbsDown();
        });
        down->gameObject()->SetActive(false);
    }
    continueForAdUsed = true;  // the quiz has its own extra-heart offer instead
    // The board that slides in with a question is the parent of the answer text. If that parent is
    // no RectTransform, bg is null and the slide is skipped.
    if (engine::Text* field = correctAnswerField.Get())
        bg = dynamic_cast<engine::RectTransform*>(field->transform()->parent());
    gameEnd = false;
    // The hearts appear with the first question, in ShowRandomCombination.
    if (JaxWoodSquaresHP* hearts = hp.Get()) hearts->gameObject()->SetActive(false);
    if (colors.empty() || !(colorDelay > 0)) {
        engine::Log::Error(
            "JaxWoodSquaresController: the stage needs colours and a positive colour step; no colour cycle");
        // An empty list is the off switch that ChangeBackgroundColor tests. It also keeps a bad
        // colorDelay out of the division there.
        colors.clear();
    }
    PlayFx(SoundsFX::JaxwoodCurtainClose);
    PlayFx(SoundsFX::JaxCrowdCheer);
}

void JaxWoodSquaresController::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void JaxWoodSquaresController::Update() {
    ChangeBackgroundColor();
    // With the developer keys on, E ends the game as lost.
    if (game::DeveloperKeys::On() && engine::Input::GetKeyDown(engine::KeyCode::E)) ShowGameLostPopUp();
}

void JaxWoodSquaresController::ChangeBackgroundColor() {
    if (colors.empty()) return;
    const float dt = engine::Time::deltaTime();
    colorIndex = std::clamp(colorIndex, 0, static_cast<int>(colors.size()) - 1);
    // Blends from the colour now shown, so the stage drifts towards each colour in turn without
    // storing where it started.
    if (engine::Graphic* image = bgImage.Get())
        image->color =
            engine::Color::Lerp(image->color, colors[static_cast<size_t>(colorIndex)], dt / colorDelay);
    t += dt;
    if (t >= colorDelay) {
        t = 0;
        colorIndex = (colorIndex + 1) % static_cast<int>(colors.size());
    }
}

// ---- questions ----

bool JaxWoodSquaresController::DrawQuestion(JaxWoodSquaresCombination& out, bool& threeIcons) {
    // Index 0 is the two-icon pool and index 1 the three-icon pool; pools[three ? 1 : 0] relies on
    // this order.
    std::vector<JaxWoodSquaresCombination>* pools[2] = {&twoIconCombinations, &threeIconCombinations};
    // The pool the rules ask for first, then the other one if it has nothing left to show.
    const bool wantThree = correctCountInRow == 2 && engine::Random::Range(0, 2) == 1;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // With wantThree set, the first attempt takes the three-icon pool and the second the
        // two-icon pool; without it the order is reversed.
        const bool three = (attempt == 0) == wantThree;
        std::vector<JaxWoodSquaresCombination>& pool = *pools[three ? 1 : 0];
        std::vector<size_t> eligible;
        for (size_t i = 0; i < pool.size(); ++i) {
            // isCorrectAnswer has to be decided before the draw, because it selects which
            // statement of a row must be long enough. A row passed over now stays in the pool and
            // may qualify later with its other statement.
            const std::string& shown = isCorrectAnswer ? pool[i].correctAnswer : pool[i].wrongAnswer;
            if (shown.size() >= 3) eligible.push_back(i);
        }
        if (eligible.empty()) continue;
        const size_t pick =
            eligible[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(eligible.size())))];
        // The question leaves its pool for good, so it cannot come up twice in one game. It is
        // moved out before the erase, which shifts the later entries down.
        out = std::move(pool[pick]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
        threeIcons = three;
        return true;
    }
    return false;
}

void JaxWoodSquaresController::ShowRandomCombination() {
    Kelvanto::AdServices::HidePanelAd(false);
    if (game::MusicController* music = game::MusicController::instance.Get())
        music->ForceSwitchTrack(game::Track::JaxWoodSquaresQuestion);
    if (JaxWoodSquaresHP* hearts = hp.Get()) hearts->gameObject()->SetActive(true);
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
    // isGiftCollected still holds the value from the previous question here. The board therefore
    // drops in for each question up to and including the first one asked with more than two right
    // answers, and after that it stays in place.
    if (!isGiftCollected) {
        PlayFx(SoundsFX::JaxwoodQuestionPanelWhoosh);
        if (engine::RectTransform* board = bg.Get()) {
            board->SetAnchoredPosition({0, 1536});
            MoveAnchoredY(board, 0, 0.9f).SetEase(Ease::OutBack);
        }
    }
    // Set for the next call, so it must stay below the slide-in test. It is not giftCollected,
    // which guards the prize itself.
    isGiftCollected = correctCountInRow > 2;
    // An even chance of showing the true or the false statement. DrawQuestion reads the result, so
    // it comes first.
    isCorrectAnswer = engine::Random::Range(0, 2) == 0;
    JaxWoodSquaresCombination combination;
    bool threeIcons = false;
    if (!DrawQuestion(combination, threeIcons)) {
        engine::Log::Error(
            "JaxWoodSquaresController: no question left to ask; the game ends with what it earned");
        EndWithoutQuestions();
        return;
    }
    IconsSet* shown = (threeIcons ? threeIconsSet : twoIconsSet).Get();
    IconsSet* other = (threeIcons ? twoIconsSet : threeIconsSet).Get();
    if (other) other->gameObject()->SetActive(false);
    if (shown) shown->SetIcons(combination);
    const std::string& statement = isCorrectAnswer ? combination.correctAnswer : combination.wrongAnswer;
    if (engine::Text* field = questionField.Get()) {
        // Filled in while hidden; IconsSet::Display shows it once the icons are up.
        field->gameObject()->SetActive(false);
        field->text = statement + "?";
    }
    if (engine::Text* field = correctAnswerField.Get()) {
        field->gameObject()->SetActive(false);
        // The reveal shows the correct statement even when the question used the wrong one.
        field->text = combination.correctAnswer;
    }
    // Counts the questions shown. SaveCoinsOnManuallExit takes 0 as "nothing played", and ExitGame
    // wants more than 2 before it gives the prize.
    ++questionID;
    engine::Log::Info(fmt::format("JaxWoodSquaresController: question {} \"{}?\" is {}", questionID,
                                  statement, isCorrectAnswer ? "true" : "false"));
}

// Ends the game when the pools are empty, and also stands in for the congratulation screens when
// there is no transitions object. Reaching kPrizeAt makes it a win with the prize; anything less
// is a loss.
void JaxWoodSquaresController::EndWithoutQuestions() {
    HideSelectionButtons();
    if (correctCountInRow >= kPrizeAt) {
        CollectGift();
        EndGame(true);
    } else {
        EndGame(false);
    }
}

// ---- answers ----

void JaxWoodSquaresController::SetButtonsInteractable(bool on) {
    if (engine::Button* up = btnThumbsUp.Get()) up->SetInteractable(on);
    if (engine::Button* down = btnThumbsDown.Get()) down->SetInteractable(on);
}

void JaxWoodSquaresController::EnableSelectionButtons() {
    // The buttons slide in visible but dead and take taps only on arrival, so an answer cannot be
    // given while they are still moving.
    for (engine::Button* button : {btnThumbsUp.Get(), btnThumbsDown.Get()}) {
        if (!button) continue;
        button->gameObject()->SetActive(true);
        button->SetInteractable(false);
        auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
        if (!rect) continue;
        engine::Handle<engine::Button> h(button);
        MoveAnchoredY(rect, kButtonsShownY, 0.3f).OnComplete([h] {
            if (engine::Button* b = h.Get()) b->SetInteractable(true);
        });
    }
}

void JaxWoodSquaresController::HideSelectionButtons() {
    for (engine::Button* button : {btnThumbsUp.Get(), btnThumbsDown.Get()}) {
        if (!button) continue;
        if (auto* rect = dynamic_cast<engine::RectTransform*>(button->transform())) {
            Tweens::Kill(
                static_cast<const engine::Object*>(rect));  // an arrival still running must not re-enable it
            MoveAnchoredY(rect, kButtonsHiddenY, 0.35f);
        }
    }
}

void JaxWoodSquaresController::OnThumbsUp() { OnAnswer(true); }
void JaxWoodSquaresController::OnThumbsDown() { OnAnswer(false); }

void JaxWoodSquaresController::OnAnswer(bool thumbsUp) {
    PlayFx(SoundsFX::ButtonClick);
    // Both buttons: a second tap on the other one must not answer again.
    SetButtonsInteractable(false);
    // Stored before the reveal, because ShowCorrectAnswer is not passed the answer and judges it
    // through AnswerIsRight.
    playerAnswer = thumbsUp;
    engine::Log::Info(fmt::format("JaxWoodSquaresController: answered {}", thumbsUp ? "true" : "false"));
    ShowCorrectAnswer(false);
    HideSelectionButtons();
}

void JaxWoodSquaresController::ShowCorrectAnswer(bool isFinal) {
    const bool right = AnswerIsRight();
    JaxWoodSquaresHP* hearts = hp.Get();
    const int heartsLeft = hearts ? hearts->hpCount() : 0;
    JaxWoodSquaresTransitions* host = JaxWoodSquaresTransitions::instance.Get();
    // With two right answers so far, a reply that brings the third or costs the last heart goes to
    // the final-answer scene first. Nothing has been counted at that point, so the reveal has
    // still to be run with isFinal true, which skips this branch. A wrong reply with two hearts
    // left is revealed at once.
    if (!isFinal && correctCountInRow == 2 && (right || heartsLeft == 1) && host) {
        host->ShowFinalAnswer();
        return;
    }
    for (const auto& lights : panelLights)
        if (JaxWoodSquaresPanelLights* l = lights.Get()) l->PlayWaitAnimation(right);
    // Clears the mark of the previous reveal, since just one of the two is switched on below.
    SetShown(correctIcon, false);
    SetShown(wrongIcon, false);
    const engine::Object* target = this;
    FadeGroup(canvasGroup, 1, 0, 1, target);
    if (engine::Text* field = correctAnswerField.Get()) {
        field->gameObject()->SetActive(true);
        field->transform()->SetLocalScale({0, 0, 0});
    }
    // HideCorrectAnswer faded this group to 0 last time. The text itself waits at scale 0 until it
    // grows in at 1.3 s.
    if (engine::CanvasGroup* group = correctAnswerCanvasGroup.Get()) group->alpha = 1;
    engine::Handle<JaxWoodSquaresController> self(this);
    if (right) {
        if (engine::GameObject* tick = correctIcon.Get()) {
            tick->SetActive(true);
            tick->transform()->SetLocalScale({0, 0, 0});
            Tweens::Scale(tick->transform(), 1.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(1.6f);
        }
        Tweens::DelayedCall(0.5f, [] { PlayFx(SoundsFX::JaxWoodCorrect); }).SetTarget(target);
        // Both counts rise at once, before the delayed calls: FillBars, HideCorrectAnswer and the
        // panel test below all work with the new values. A wrong answer leaves both counts alone
        // and costs a heart instead.
        ++correctCount;
        ++correctCountInRow;
    } else {
        if (engine::GameObject* cross = wrongIcon.Get()) {
            cross->SetActive(true);
            engine::Transform* tr = cross->transform();
            tr->SetLocalScale({0, 0, 0});
            tr->SetLocalEulerAngles({0, 0, 0});
            // The cross grows and tilts to 20 degrees from 1.6 s to 2.2 s. From 2.3 s it
            // straightens until 3.3 s and shrinks to 0.6 until 2.8 s.
            Tweens::Scale(tr, 1.0f, 0.6f).SetEase(Ease::OutBack).SetDelay(1.6f);
            Tweens::RotateLocal(tr, {0, 0, 20}, 0.6f).SetEase(Ease::OutBack).SetDelay(1.6f);
            Tweens::RotateLocal(tr, {0, 0, 0}, 1.0f).SetEase(Ease::OutBack).SetDelay(2.3f);
            Tweens::Scale(tr, 0.6f, 0.5f).SetEase(Ease::OutSine).SetDelay(2.3f);
        }
        // The heart goes at 0.5 s, so heartsLeft above is the count before the loss. kRevealTime
        // has to stay later than this, or HideCorrectAnswer would decide on the old count.
        Tweens::DelayedCall(0.5f, [self] {
            PlayFx(SoundsFX::JaxWoodWrong);
            if (JaxWoodSquaresController* c = self.Get())
                if (JaxWoodSquaresHP* h = c->hp.Get()) h->RemoveHP();
        }).SetTarget(target);
    }
    Tweens::DelayedCall(1.3f, [self] {
        if (JaxWoodSquaresController* c = self.Get()) c->FillBars();
    }).SetTarget(target);
    if (engine::Text* field = correctAnswerField.Get())
        Tweens::Scale(field->transform(), 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(1.3f);
    // Tests the count after this answer: a right answer that brings it to three leaves the panel
    // up.
    if (correctCountInRow <= 2) {
        Tweens::DelayedCall(kRevealTime, [] {
            if (JaxWoodSquaresTransitions* h = JaxWoodSquaresTransitions::instance.Get())
                h->HideJaxWoodSquaresPanel();
        }).SetTarget(target);
    }
    // Hands over to the step that decides how the game goes on.
    Tweens::DelayedCall(kRevealTime, [self] {
        if (JaxWoodSquaresController* c = self.Get()) c->HideCorrectAnswer();
    }).SetTarget(target);
}

void JaxWoodSquaresController::FillBars() {
    const engine::Object* target = this;
    // The gift bar follows correctCountInRow up to kPrizeAt and the coin bar correctCount up to
    // kWinAt. The cap keeps a bar at full once its goal is passed.
    FillTo(giftFill, std::min(1.0f, static_cast<float>(correctCountInRow) / kPrizeAt), 1, target);
    FillTo(coinsFill, std::min(1.0f, static_cast<float>(correctCount) / kWinAt), 1, target);
}

// Closes the curtains and runs the given step 1.25 s later. Without a transitions object the step
// still runs after the same wait, so the game goes on either way.
void JaxWoodSquaresController::AfterCurtains(void (JaxWoodSquaresController::*step)()) {
    if (JaxWoodSquaresTransitions* host = JaxWoodSquaresTransitions::instance.Get()) {
        host->PlayCurtainsCloseAnim();
        host->HideHomeButton();
    }
    engine::Handle<JaxWoodSquaresController> self(this);
    Tweens::DelayedCall(1.25f, [self, step] {
        if (JaxWoodSquaresController* c = self.Get()) (c->*step)();
    }).SetTarget(static_cast<const engine::Object*>(this));
}

// Without a transitions object the win is settled directly: EndWithoutQuestions gives the prize
// and ends the game as won once kPrizeAt is reached.
void JaxWoodSquaresController::WinAfterTen() {
    if (JaxWoodSquaresTransitions* host = JaxWoodSquaresTransitions::instance.Get())
        host->ShowCongrats(true);
    else
        EndWithoutQuestions();
}

void JaxWoodSquaresController::WinAtPrizeLevel() {
    if (JaxWoodSquaresTransitions* host = JaxWoodSquaresTransitions::instance.Get())
        host->ShowCongrats(false);
    else
        EndWithoutQuestions();
}

void JaxWoodSquaresController::BetterLuck() {
    if (JaxWoodSquaresTransitions* host = JaxWoodSquaresTransitions::instance.Get())
        host->ShowBetterLuckNextTime();
    else
        EndGame(false);
}

// The one losing path, shared by the last lost heart, a heart that could not be added and a closed
// offer.
void JaxWoodSquaresController::LosingEnd() { AfterCurtains(&JaxWoodSquaresController::BetterLuck); }

void JaxWoodSquaresController::HideCorrectAnswer() {
    engine::Log::Info("HideCorrectAnswer");
    engine::Handle<engine::Text> field = correctAnswerField;
    // The field is switched off only after the fade, so the text does not vanish halfway.
    FadeGroup(correctAnswerCanvasGroup, 1, 0, 0.5f, this).OnComplete([field] {
        if (engine::Text* f = field.Get()) f->gameObject()->SetActive(false);
    });
    const int n = correctCountInRow;
    JaxWoodSquaresHP* hearts = hp.Get();
    const int h = hearts ? hearts->hpCount() : 0;
    const bool right = AnswerIsRight();
    JaxWoodSquaresTransitions* host = JaxWoodSquaresTransitions::instance.Get();
    // A right answer carries on whatever the heart count, which also covers a scene without a
    // hearts object, where h is 0.
    if (h > 0 || right) {
        // The higher goal is tested first; the other way round, kPrizeAt would catch these games
        // too and this win would not be reached.
        if (n >= kWinAt) {
            AfterCurtains(&JaxWoodSquaresController::WinAfterTen);
        } else if (n >= kPrizeAt) {
            // The prize is celebrated for the answer that reaches kPrizeAt. A wrong answer later
            // leaves n the same, and testing `right` keeps the scene from being repeated.
            if (n == kPrizeAt && right && host)
                host->ShowCongratsForPrize();
            else
                ShowRandomCombination();
        } else if (host) {
            // The last argument is true when two answers are right and one heart is left, so that
            // the coming question can decide the game.
            host->ShowQuestion(right, questionID, n == 2 && h == 1);
        } else {
            ShowRandomCombination();
        }
        return;
    }
    // From here on the last heart is gone and the answer was wrong. Below kPrizeAt there is an
    // offer or a loss; from kPrizeAt on the game still ends as a win.
    if (n < kPrizeAt) {
        // Without the popup, with ads disabled or once hpAdded is set, there is no offer and the
        // game is lost straight away.
        if (!JaxWoodSquaresHP::hpAdded &&
            Kelvanto::AdServices::state != Kelvanto::AdServices::STATE_DISABLED && getHPPopup) {
            getHPPopup->gameObject()->SetActive(true);
            getHPPopup->InitPopupData(nullptr);
            engine::Log::Info("JaxWoodSquaresController: the extra-heart offer");
        } else {
            LosingEnd();
        }
        return;
    }
    AfterCurtains(&JaxWoodSquaresController::WinAtPrizeLevel);
}

// ---- the extra heart ----

void JaxWoodSquaresController::AdHP() {
    JaxWoodSquaresHP* hearts = hp.Get();
    // If there is no hearts object or AddHP refuses, the game ends as lost instead of waiting on a
    // question that will not come.
    if (hearts && hearts->AddHP()) {
        if (JaxWoodSquaresTransitions* host = JaxWoodSquaresTransitions::instance.Get())
            if (engine::GameObject* panel = host->jaxWoodSquares.Get())
                Tweens::Scale(panel->transform(), 1.0f, 0.3f).SetEase(Ease::OutBack);
        ShowRandomCombination();
        return;
    }
    LosingEnd();
}

void JaxWoodSquaresController::CloseAdPopup() {
    LosingEnd();
    if (game::PopupController* popup = getHPPopup.Get()) popup->Close();
}

// ---- the prize ----

void JaxWoodSquaresController::CollectGift() {
    if (giftCollected) return;
    // Set before anything can fail, so both callers, EndWithoutQuestions and ExitGame, share one
    // attempt, whatever its outcome.
    giftCollected = true;
    const std::string text = Kelvanto::SavedData::GetJSON("GiftList", "");
    if (text.empty()) {
        engine::Log::Info("JaxWoodSquaresController: no saved gift list, no prize");
        return;
    }
    game::GiftList gifts;
    std::string error;
    // Returning here leaves the damaged text in storage as it is instead of overwriting it with a
    // shorter list.
    if (!engine::Json::FromJson(text, gifts, &error)) {
        engine::Log::Error(
            fmt::format("JaxWoodSquaresController: the saved \"GiftList\" is damaged ({}); no prize", error));
        return;
    }
    const int g = SavedInt("ToyGiftIndex", 0);
    // Indexes 1, 6 and 10 give two items at once. With g = 6 the loop adds items 6 and 7 and
    // leaves ToyGiftIndex at 8.
    const int count = (g == 1 || g == 6 || g == 10) ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        // Past the last furniture item a single coin gift takes the item's place. ToyGiftIndex is
        // not moved on, so later prizes end up here as well.
        if (g + i > game::GlobalVariables::FURNITURE_ITEMS_COUNT - 1) {
            gifts.list.emplace_back(0.0f, 0.0f, game::GiftboxType::Coins, uint8_t{15}, uint8_t{0});
            engine::Log::Info("JaxWoodSquaresController: prize, a coin gift");
            break;
        }
        // The item index is stored in a uint8_t, so indexes above 255 would wrap round.
        gifts.list.emplace_back(0.0f, 0.0f, game::GiftboxType::ItemLevel, uint8_t{0},
                                static_cast<uint8_t>(g + i));
        Kelvanto::SavedData::SetInt("ToyGiftIndex", g + i + 1);
        engine::Log::Info(fmt::format("JaxWoodSquaresController: prize, furniture gift {}", g + i));
    }
    // The list is written once, after the loop, with all gifts of this prize in it.
    Kelvanto::SavedData::SetJSON("GiftList", engine::Json::ToJson(gifts));
}

// ---- results ----

game::RewardData JaxWoodSquaresController::GenerateRewardData() {
    game::RewardData data = BaseMinigameController::GenerateRewardData();
    // Four right answers give 2 * 4 + 5 = 13 coins, and none at all still gives 3.
    const int reward = Reward(correctCount);
    data.coinsCollected = doubledCoins ? Doubled(reward) : reward;
    data.score = correctCount;
    // Read before the new record is saved, so the popup and the end text compare the score with
    // the old one. This method writes to storage and schedules a text, so it is more than a
    // getter.
    data.highscore = SavedInt(kHighscoreKey, 0);
    if (data.score > data.highscore) Kelvanto::SavedData::SetInt(kHighscoreKey, data.score);
    engine::Handle<JaxWoodSquaresController> self(this);
    const int score = data.score, highscore = data.highscore;
    Tweens::DelayedCall(0.35f, [self, score, highscore] {
        if (JaxWoodSquaresController* c = self.Get()) c->SetGameEndText(score, highscore);
    }).SetTarget(static_cast<const engine::Object*>(this));
    return data;
}

void JaxWoodSquaresController::ShowGameLostPopUp() {
    // Set before the base class call, because SetGameEndText and PlayTextStampAnimation use the
    // flag to choose the base class behaviour for a lost game.
    gameEnd = true;
    BaseMinigameController::ShowGameLostPopUp();
    // Reports the plain reward, without the doubling.
    Track("Minigames", "Coins Collected", kLabel, Reward(correctCount));
    Track("Minigames", "Score", kLabel, correctCount);
    // The win rate goes by the score and not by the popup: three right answers count as "Win" even
    // here.
    Kelvanto::GoogleAnalytics::TrackEvent(kLabel, std::string("Win Rate"),
                                          std::string(correctCount > 2 ? "Win" : "Lose"));
}

void JaxWoodSquaresController::ShowGameWinPopUp() {
    BaseMinigameController::ShowGameWinPopUp();
    // The bonus is a routine of this controller rather than a tween: a restart or the way home
    // ends every tween, and then pays the bonus at once instead of losing it.
    bonusScheduled_ = true;
    engine::Handle<JaxWoodSquaresController> self(this);
    Invoke(
        [self] {
            JaxWoodSquaresController* c = self.Get();
            // Restart and ExitGame clear the flag when they pay the bonus themselves, so a late
            // call must not pay it again.
            if (!c || !c->bonusScheduled_) return;
            c->bonusScheduled_ = false;
            if (JaxWoodSquaresHP* h = c->hp.Get()) h->AddBonusCoins();
        },
        kBonusDelay);
}

void JaxWoodSquaresController::SaveCoinsOnManuallExit() {
    if (questionID == 0) return;  // nothing played yet
    if (!rewardCollected) {
        // The doubled value is already held within the coin limits, and the no-ads factor comes on
        // top of it. With 4 right answers and a multiplier of 2 the steps are 13, 26 and then 26
        // times that factor.
        int reward = Reward(correctCountInRow);
        if (doubledCoins) reward = Doubled(reward);
        if (noAds) reward *= game::GlobalVariables::doubleCoinsNoAdsMultipler;
        AddSavedCoins(reward);
        engine::Log::Info(fmt::format("JaxWoodSquaresController: {} coins saved", reward));
    }
    // From now on a further call pays nothing.
    rewardCollected = true;
}

void JaxWoodSquaresController::Restart() {
    if (bonusScheduled_) {
        bonusScheduled_ = false;
        // The pending bonus is paid before the base class restarts, while the hearts object is
        // still there to pay it.
        if (JaxWoodSquaresHP* h = hp.Get()) h->PayBonusNow();
    }
    Kelvanto::SavedData::SetInt(kRestartKey, 1);
    // The restart mark is saved before the restart begins, so that it is in storage for whoever
    // reads it next.
    Kelvanto::SavedData::Save();
    BaseMinigameController::Restart();
}

void JaxWoodSquaresController::ExitGameManually() {
    // Time since sceneStartTime, cut down to whole seconds.
    const int seconds = static_cast<int>(engine::Time::realtimeSinceStartup() - sceneStartTime);
    Track("Minigames", "Exit", kLabel, seconds);
    ExitGame(true);
}

void JaxWoodSquaresController::ExitGame(bool manually) {
    if (!manually) Track("Minigames", "Watch Ad To Get More Coins", kLabel, doubledCoins ? 1 : 0);
    if (bonusScheduled_) {
        // Cleared before paying, so the routine from ShowGameWinPopUp finds nothing left to do.
        bonusScheduled_ = false;
        if (JaxWoodSquaresHP* h = hp.Get()) h->PayBonusNow();
    }
    if (JaxWoodSquaresTransitions* host = JaxWoodSquaresTransitions::instance.Get())
        if (engine::Button* skipBtn = host->skipButton.Get())
            if (engine::Graphic* image = skipBtn->GetComponent<engine::Image>()) image->SetEnabled(false);
    // The prize needs more than two questions shown and more than two right answers. If
    // EndWithoutQuestions has given it already, CollectGift returns at once.
    if (questionID > 2 && correctCountInRow > 2) CollectGift();
    game::GlobalMessage::Hide();
    // Runs on every exit, manual or not; rewardCollected decides whether there is anything left to
    // pay.
    SaveCoinsOnManuallExit();
    PlayFx(SoundsFX::ButtonClick);
    if (game::MusicController* music = game::MusicController::instance.Get()) music->ActivateMainTrack();
    HidePopup(loosePopUp.Get());
    HidePopup(winPopUp.Get());
    game::World::loadStartTime = engine::Time::realtimeSinceStartup();
    // Comes last, when prize, bonus and coins have been dealt with.
    LoadSceneAssync(game::Scenes::Game);
}

// ---- end texts ----

void JaxWoodSquaresController::SetGameEndText(int score, int highscore) {
    if (gameEnd) {
        BaseMinigameController::SetGameEndText(score, highscore);
        return;
    }
    // The text is chosen and stamped once; further reward data for the same game leaves it alone.
    if (gameEndTextShown) return;
    const std::vector<std::string>* list = &highscoreTexts;
    // Up to 2 is a low score. With an old record of 5, a 4 gets a medium text, while 5 or more
    // gets a highscore text, so a tie counts as a record. With no record yet, defaultHighScore is
    // the mark to beat.
    if (score <= 2)
        list = &lowScoreTexts;
    else if ((highscore != 0 && score < highscore) || (highscore == 0 && score <= defaultHighScore))
        list = &mediumScoreTexts;
    PickText(*list, gameWinText.Get());
    PlayTextStampAnimation();
    gameEndTextShown = true;
}

void JaxWoodSquaresController::PlayTextStampAnimation() {
    if (gameEnd) {
        BaseMinigameController::PlayTextStampAnimation();
        return;
    }
    engine::Text* label = gameWinText.Get();
    if (!label) return;
    label->gameObject()->SetActive(true);
    // The text starts at ten times its size and drops to 1 in 0.9 s along animationCurve, like a
    // stamp coming down.
    label->transform()->SetLocalScale({10, 10, 10});
    Tweens::Scale(label->transform(), 1.0f, 0.9f).SetEase(animationCurve);
}

}  // namespace JaxWoodSquares

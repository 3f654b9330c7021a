/*
 * Plays the host's part between questions: speech bubbles, the sliding doll and title, the
 * curtains, the stage lights and the closing lines. StartSpeech, ShowFinalAnswer and StartClosing
 * each put a routine in `speech_` after stopping the one before. When it ends, that routine hands
 * control back to the quiz controller: Speech asks for the next question, FinalAnswer for the
 * answer, and Closing ends the game. Two shared fields let the player hurry it: a tap zeroes
 * coroutineDelay and so ends the current wait, while the skip button sets `skip`, which drops the
 * lines still to come.
 */
#include "minigames/quiz/jax_wood_squares_transitions.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "minigames/quiz/jax_wood_squares_controller.h"
#include "minigames/quiz/jax_wood_squares_lights.h"
#include "world/developer_keys.h"
#include "world/music_controller.h"
#include "world/sound_controller.h"

namespace JaxWoodSquares {

engine::Handle<JaxWoodSquaresTransitions> JaxWoodSquaresTransitions::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { JaxWoodSquaresTransitions::instance.Reset(); }), true);

using engine::Ease;
using engine::Tweens;
using game::SoundsFX;

constexpr float kPop = 0.3f;
constexpr float kSlide = 0.5f;
constexpr float kTitleShownY = 400;
constexpr float kTitleHiddenY = 1136;

void PlayFx(SoundsFX sound) {
    if (game::SoundController* player = game::SoundController::instance.Get()) player->PlaySound(sound, 1);
}

void ForceTrack(game::Track track) {
    if (game::MusicController* music = game::MusicController::instance.Get()) music->ForceSwitchTrack(track);
}

// Upper case for the ASCII letters; other characters (the typographic apostrophe) stay.
std::string Upper(std::string text) {
    // Works byte by byte: the bytes of a multi-byte UTF-8 character lie outside a to z, so such a
    // character passes through whole.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A bubble is the parent object of its label, so showing and hiding act on the parent. Null when
// the field is missing or has no parent, which the callers test for.
engine::GameObject* PanelOf(engine::Text* field) {
    engine::Transform* parent = field ? field->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

}  // namespace

// Moves only the height: x is read afresh at each step and written back unchanged. The tween is
// returned so that callers can add their own ease and delay.
engine::Tween MoveAnchoredY(engine::RectTransform* rect, float y, float duration) {
    engine::Handle<engine::RectTransform> h(rect);
    return Tweens::To(
               [h] {
                   engine::RectTransform* r = h.Get();
                   return r ? r->anchoredPosition().y : 0.0f;
               },
               [h](float v) {
                   if (engine::RectTransform* r = h.Get())
                       r->SetAnchoredPosition({r->anchoredPosition().x, v});
               },
               y, duration)
        .SetTarget(static_cast<const engine::Object*>(rect));
}

void SetShown(const engine::Handle<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

// ---- lifecycle ----

void JaxWoodSquaresTransitions::Awake() {
    SetShown(jaxWoodSquares, false);
    // Taken before anything slides the doll, since SlideInDoll uses this height as its goal.
    if (engine::RectTransform* d = doll.Get()) dollStartPos = d->anchoredPosition();
    if (engine::Button* button = skipButton.Get()) {
        button->transform()->SetLocalScale({0, 0, 0});
        button->gameObject()->SetActive(false);
        engine::Handle<JaxWoodSquaresTransitions> self(this);
        // The button only raises the flag; the running routine acts on it at its next check.
        button->onClick.AddListener([self] {
            if (JaxWoodSquaresTransitions* host = self.Get()) {
                host->skip = true;
                PlayFx(SoundsFX::ButtonClick);
            }
        });
    }
    instance = this;
    if (engine::RectTransform* title = titleBar.Get())
        MoveAnchoredY(title, kTitleShownY, 0.8f).SetEase(Ease::OutBack).SetDelay(0.5f);
    // The animation state is used only once Initialize has succeeded.
    if (engine::SkeletonAnimation* curtains = curtainsSkeAnim.Get())
        if (curtains->Initialize() && curtains->state())
            curtains->state()->AddAnimation(0, curtainsIdle, true, 0);
}

void JaxWoodSquaresTransitions::Start() {
    int restarted = 0;
    try {
        restarted = Kelvanto::SavedData::GetInt("JaxWoodSquaresController_restart", 0);
    } catch (const std::exception&) {
        restarted = 0;  // a damaged value counts as a fresh start
    }
    // The flag is cleared as it is used, so one restart gives one short introduction and the next
    // plain start gets the full one.
    if (restarted == 1) {
        Kelvanto::SavedData::SetInt("JaxWoodSquaresController_restart", 0);
        StartSpeech(introductionSpeechShort);
    } else {
        StartSpeech(introductionSpeech);
    }
    if (game::MusicController* music = game::MusicController::instance.Get())
        music->PlayJaxWoodSquaresSoundtrack();
}

void JaxWoodSquaresTransitions::OnDestroy() {
    // Clears the pointer only if it is still this object, so a newer host that has already claimed
    // it in Awake keeps it.
    if (instance.Get() == this) instance.Reset();
}

void JaxWoodSquaresTransitions::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        // Ends the wait in progress and no more: in a speech the next bubble follows, among the
        // wonder faces the next face.
        coroutineDelay = 0;
        if (showingWonderFaces) PlayFx(SoundsFX::ButtonClick);
    }
    // Developer shortcuts from here on: W closes the curtains and plays the winning end 1.25 s
    // later, P plays the prize scene.
    if (!game::DeveloperKeys::On()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::W)) {
        PlayCurtainsCloseAnim();
        HideHomeButton();
        engine::Handle<JaxWoodSquaresTransitions> self(this);
        Tweens::DelayedCall(1.25f, [self] {
            if (JaxWoodSquaresTransitions* host = self.Get()) host->ShowCongrats(true);
        }).SetTarget(Target());
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::P)) ShowCongratsForPrize();
}

// ---- bubbles ----

void JaxWoodSquaresTransitions::ShowBubble(const engine::Handle<engine::Text>& field, const std::string& text,
                                           const engine::Handle<engine::GameObject>& icon) {
    engine::Text* label = field.Get();
    if (!label) return;
    // A bubble shows either an icon or words: with an icon the label is emptied, so the text
    // passed in is not shown.
    if (engine::GameObject* i = icon.Get()) {
        label->text.clear();
        i->SetActive(true);
    } else {
        label->text = Upper(text);
    }
    PlayFx(SoundsFX::ClothesCountingrizesPop);
    engine::GameObject* panel = PanelOf(label);
    if (!panel) return;
    panel->SetActive(true);
    panel->transform()->SetLocalScale({0, 0, 0});
    // The panel grows from 0 to the label's own scale, so a label scaled to 0.8 gives a panel at
    // 0.8.
    Tweens::Scale(panel->transform(), label->transform()->localScale(), kPop).SetEase(Ease::OutBack);
}

void JaxWoodSquaresTransitions::HideBubbleAnimated(const engine::Handle<engine::Text>& field) {
    engine::GameObject* panel = PanelOf(field.Get());
    if (!panel) return;
    engine::Handle<engine::GameObject> p(panel);
    Tweens::Scale(panel->transform(), 0.0f, kPop).SetEase(Ease::InSine).OnComplete([p] {
        SetShown(p, false);
    });
}

void JaxWoodSquaresTransitions::ShowText(const engine::Handle<engine::Text>& textField,
                                         const std::string& text, float duration,
                                         const engine::Handle<engine::GameObject>& icon) {
    engine::Handle<JaxWoodSquaresTransitions> self(this);
    Tweens::DelayedCall(delay, [self, textField, text, icon] {
        if (JaxWoodSquaresTransitions* host = self.Get()) host->ShowBubble(textField, text, icon);
    }).SetTarget(Target());
    Tweens::DelayedCall(delay + duration, [textField, icon] {
        engine::GameObject* panel = PanelOf(textField.Get());
        if (!panel) return;
        engine::Handle<engine::GameObject> p(panel);
        Tweens::Scale(panel->transform(), 0.0f, kPop).SetEase(Ease::InSine).OnComplete([p, icon] {
            SetShown(p, false);
            SetShown(icon, false);
        });
    }).SetTarget(Target());
    delay += duration + 0.4f;
}

// ---- speech ----

void JaxWoodSquaresTransitions::StartSpeech(std::vector<SpeechBubble> speechBubbles) {
    SetShown(hostObject, true);
    // Two speeches at once would share the bubbles, `skip` and coroutineDelay, so the old one is
    // stopped first. The new routine owns its list, and the caller's may go out of scope.
    StopRoutine(speech_);
    speech_ = StartRoutine(Speech(std::move(speechBubbles)));
}

void JaxWoodSquaresTransitions::SetSkipShown(bool shown) {
    if (engine::Button* button = skipButton.Get()) button->gameObject()->SetActive(shown);
}

// A wait the player can cut short. The time left is kept in a member instead of a local so that
// Update can zero it, and a raised `skip` ends it as well.
engine::Routine JaxWoodSquaresTransitions::Countdown(float seconds) {
    coroutineDelay = seconds;
    while (coroutineDelay > 0 && !skip) {
        co_await engine::NextFrame{};
        coroutineDelay -= engine::Time::deltaTime();
    }
}

engine::Routine JaxWoodSquaresTransitions::Speech(std::vector<SpeechBubble> bubbles) {
    skip = false;
    if (engine::Button* button = skipButton.Get()) {
        button->gameObject()->SetActive(true);
        button->transform()->SetLocalScale({0, 0, 0});
    }
    // This first half second can't be cut short by a tap. A skip flag raised during it is noticed
    // at the first bubble.
    co_await engine::WaitForSeconds{0.5f};
    if (engine::Button* button = skipButton.Get())
        Tweens::Scale(button->transform(), 1.0f, kPop).SetEase(Ease::OutBack);
    for (const SpeechBubble& bubble : bubbles) {
        // Skipping drops all remaining bubbles, not just one, and still goes on to the next
        // question below.
        if (skip) {
            skip = false;
            break;
        }
        ShowBubble(bubble.textField, bubble.text, bubble.icon);
        co_await Countdown(bubble.duration);
        engine::GameObject* panel = PanelOf(bubble.textField.Get());
        if (panel) Tweens::Scale(panel->transform(), 0.0f, kPop).SetEase(Ease::InSine);
        // After a tap or a full wait the shrink gets its 0.3 s to play; after a skip the panel is
        // switched off at once.
        if (!skip) co_await engine::WaitForSeconds{kPop};
        if ((panel = PanelOf(bubble.textField.Get()))) panel->SetActive(false);
        SetShown(bubble.icon, false);
    }
    // The speech is over: the curtains open (the first time) and the next question comes.
    if (engine::GameObject* panel = jaxWoodSquares.Get()) panel->transform()->SetLocalScale({1, 1, 1});
    SlideOutDoll();
    bool opened = false;
    if (engine::SkeletonAnimation* curtains = curtainsSkeAnim.Get(); curtains && curtains->state()) {
        engine::TrackEntryPtr current = curtains->state()->GetCurrent(0);
        // The opening isn't looped or followed by another animation, so while it is still the
        // track's current one the curtains count as open. Closing them puts another animation on
        // the track, and the next speech opens them again.
        if (!current || current->animationName() != curtainsOpen) {
            curtains->timeScale = 1;
            curtains->state()->SetAnimation(0, curtainsOpen, false);
            PlayFx(SoundsFX::JaxwoodCurtainOpen);
            opened = true;
        }
    }
    JaxWoodSquaresController* quiz = JaxWoodSquaresController::instance.Get();
    if (quiz && !quiz->isGiftCollected) PlayFx(SoundsFX::JaxWoodStinger);
    if (opened) co_await engine::WaitForSeconds{1};
    SetShown(jaxWoodSquares, true);
    // Looked up again because the controller may have gone during the wait for the curtains.
    if ((quiz = JaxWoodSquaresController::instance.Get())) quiz->ShowRandomCombination();
    SetSkipShown(false);
}

// ---- the doll, the board, the curtains ----

void JaxWoodSquaresTransitions::SlideInDoll() {
    ForceTrack(game::Track::JaxWoodSquares);
    if (engine::RectTransform* d = doll.Get()) {
        // Starts from the hidden position even if an earlier slide left the doll part way. Only
        // the height is tweened, so the doll's x on stage is that of dollHidePos.
        d->SetAnchoredPosition(dollHidePos);
        d->gameObject()->SetActive(true);
        MoveAnchoredY(d, dollStartPos.y, kSlide).SetEase(Ease::OutSine);
    }
    if (engine::RectTransform* title = titleBar.Get()) {
        title->SetAnchoredPosition({0, kTitleHiddenY});
        MoveAnchoredY(title, kTitleShownY, kSlide).SetEase(Ease::OutSine);
    }
}

void JaxWoodSquaresTransitions::SlideOutDoll() {
    TurnLights(false);
    if (engine::RectTransform* d = doll.Get()) MoveAnchoredY(d, dollHidePos.y, kSlide).SetEase(Ease::OutSine);
    if (engine::RectTransform* title = titleBar.Get())
        MoveAnchoredY(title, kTitleHiddenY, kSlide).SetEase(Ease::OutSine);
}

// Like SlideOutDoll, but with its own end heights and without switching the stage lights off.
void JaxWoodSquaresTransitions::GameEnd() {
    if (engine::RectTransform* d = doll.Get()) MoveAnchoredY(d, -1369, kSlide).SetEase(Ease::OutSine);
    if (engine::RectTransform* title = titleBar.Get())
        MoveAnchoredY(title, 1125, kSlide).SetEase(Ease::OutSine);
}

void JaxWoodSquaresTransitions::TurnLights(bool on) {
    for (const auto& light : lights) {
        if (JaxWoodSquaresLightsFade* l = light.Get()) {
            if (on)
                l->TurnOn();
            else
                l->TurnOff();
        }
    }
}

// Shrinks the board to half size and leaves it active; switching it off or restoring its size is
// up to whoever runs next.
void JaxWoodSquaresTransitions::HideJaxWoodSquaresPanel() {
    engine::GameObject* panel = jaxWoodSquares.Get();
    if (!panel) return;
    Tweens::Scale(panel->transform(), 0.5f, kSlide).SetEase(Ease::InSine);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(panel->transform()))
        MoveAnchoredY(rect, 9, kSlide).SetEase(Ease::InSine);
    PlayFx(SoundsFX::JaxwoodQuestionPanelWhoosh);
}

void JaxWoodSquaresTransitions::PlayCurtainsCloseAnim() {
    PlayFx(SoundsFX::JaxwoodCurtainClose);
    // The board goes at once, even when there are no curtains to play.
    SetShown(jaxWoodSquares, false);
    engine::SkeletonAnimation* curtains = curtainsSkeAnim.Get();
    if (!curtains || !curtains->state()) return;
    curtains->timeScale = 0.9f;
    curtains->state()->SetAnimation(0, curtainsClose, false);
    curtains->state()->AddAnimation(0, curtainsIdle, true, 0);
}

void JaxWoodSquaresTransitions::HideHomeButton() {
    engine::GameObject* home = homeButton.Get();
    // Already shrunk away, so a repeated call has nothing to do; the W key's ending, for one, gets
    // here twice.
    if (!home || home->transform()->localScale().x == 0) return;
    Tweens::Scale(home->transform(), 0.0f, kPop);
}

// ---- reactions ----

void JaxWoodSquaresTransitions::ShowQuestion(bool isCorrect, int questionID, bool isFinal) {
    SlideInDoll();
    std::vector<SpeechBubble> list;
    const std::vector<SpeechBubble>* correct[] = {&correctAnswerReactionA, &correctAnswerReactionB,
                                                  &correctAnswerReactionC};
    // Picks the host's reaction. Before a final question, a wrong answer gets a wrong reaction, a
    // right one that makes the count 2 gets a "one left" reaction, as the prize comes at 3, and
    // other right ones get plain praise.
    if (!isFinal) {
        const int k = engine::Random::Range(0, 3);
        const std::vector<SpeechBubble>* wrong[] = {&wrongReactionA, &wrongReactionB, &wrongReactionC};
        const std::vector<SpeechBubble>* oneLeft[] = {&oneLeftTillGifReactionA, &oneLeftTillGifReactionB,
                                                      &oneLeftTillGifReactionC};
        JaxWoodSquaresController* quiz = JaxWoodSquaresController::instance.Get();
        if (!isCorrect)
            list = *wrong[k];
        else if (quiz && quiz->correctCountInRow == 2)
            list = *oneLeft[k];
        else
            list = *correct[k];
    } else if (questionID <= 8) {
        // Before a final question a wrong answer gets no reaction, only the two announcing lines.
        if (isCorrect) list = *correct[engine::Random::Range(0, 3)];
        list.push_back({"AND THE FINAL QUESTION..", leftBubble, 0.95f, {}});
        list.push_back({"..FOR OUR PRIZE!", leftBubble, 0.8f, {}});
    }
    // The list may be empty, as for a final question with questionID 9 or more. Speech then goes
    // straight on to the curtains and the question after its opening half second.
    StartSpeech(std::move(list));
}

void JaxWoodSquaresTransitions::ShowFinalAnswer() {
    // Set before the routine starts, because FinalAnswer counts this member down without setting
    // it.
    coroutineDelay = 1.5f;
    ShowText(rightBubble, "AND THE FINAL ANSWER IS..", 1.5f, {});
    StopRoutine(speech_);
    speech_ = StartRoutine(FinalAnswer());
}

engine::Routine JaxWoodSquaresTransitions::FinalAnswer() {
    while (coroutineDelay > 0) {
        co_await engine::NextFrame{};
        coroutineDelay -= engine::Time::deltaTime();
    }
    SetShown(hostObject, true);
    // Cleared only now, so a flag left over from an earlier speech doesn't skip the faces.
    skip = false;
    showingWonderFaces = true;
    SetSkipShown(true);
    if (engine::Button* button = skipButton.Get()) button->transform()->SetLocalScale({1, 1, 1});
    for (const auto& face : wonderFaces) {
        if (skip) break;
        engine::GameObject* f = face.Get();
        if (!f) continue;
        // Faces shown so far stay on until the clean-up loop below. Each grows for 1.7 s, the same
        // time as the wait, and an empty slot is passed over without waiting.
        f->SetActive(true);
        Tweens::Scale(f->transform(), 2.3f, 1.7f);
        co_await Countdown(1.7f);
    }
    if (skip) co_await engine::WaitForSeconds{0.2f};
    for (const auto& face : wonderFaces) {
        if (engine::GameObject* f = face.Get()) {
            // A tap or skip can end the wait while a face is still growing, and that tween would
            // overwrite the scale reset on the next line.
            Tweens::Kill(static_cast<const engine::Object*>(f->transform()));
            f->transform()->SetLocalScale({1, 1, 1});
            f->SetActive(false);
        }
    }
    if (engine::GameObject* panel = jaxWoodSquares.Get()) {
        panel->transform()->SetLocalScale({1, 1, 1});
        panel->SetActive(true);
    }
    SetShown(hostObject, false);
    SetSkipShown(false);
    if (JaxWoodSquaresController* quiz = JaxWoodSquaresController::instance.Get())
        quiz->ShowCorrectAnswer(true);
    showingWonderFaces = false;
}

// The game goes on after the prize, since the congratulation is an ordinary speech and ends with
// the next question. It starts 0.2 s late and waits 0.5 s more, so the board's 0.5 s shrink is
// over before Speech restores its size.
void JaxWoodSquaresTransitions::ShowCongratsForPrize() {
    PlayFx(SoundsFX::JaxWoodWonPrize);
    TurnLights(true);
    HideJaxWoodSquaresPanel();
    SetShown(hostObject, true);
    if (engine::RectTransform* d = doll.Get()) d->SetAnchoredPosition(dollHidePos);
    if (engine::RectTransform* title = titleBar.Get()) title->SetAnchoredPosition({0, kTitleHiddenY});
    SlideInDoll();
    engine::Handle<JaxWoodSquaresTransitions> self(this);
    Tweens::DelayedCall(0.2f, [self] {
        JaxWoodSquaresTransitions* host = self.Get();
        if (!host) return;
        host->StartSpeech(host->congratsForPrizeReaction);
        if (JaxWoodSquaresController* quiz = JaxWoodSquaresController::instance.Get())
            SetShown(quiz->prizeWinFX, true);
    }).SetTarget(Target());
}

// Both values of `win` end the game as won. True has the host speak first and leaves the gift and
// EndGame to Closing; false does both here at once, without any lines.
void JaxWoodSquaresTransitions::ShowCongrats(bool win) {
    JaxWoodSquaresController* quiz = JaxWoodSquaresController::instance.Get();
    if (quiz) SetShown(quiz->gameWinFX, true);
    PlayFx(SoundsFX::JaxWoodWonPrize);
    if (!win) {
        ForceTrack(game::Track::JaxWoodSquares);
        HideJaxWoodSquaresPanel();
        if (quiz) {
            quiz->CollectGift();
            quiz->EndGame(true);
        }
        GameEnd();
        return;
    }
    TurnLights(true);
    StartClosing(true);
}

void JaxWoodSquaresTransitions::ShowBetterLuckNextTime() { StartClosing(false); }

// Shared by the winning and losing ends. The skip button appears at full size straight away,
// without the pop that Speech gives it, and `skip` is cleared before the routine starts so that an
// old press doesn't drop the lines.
void JaxWoodSquaresTransitions::StartClosing(bool win) {
    SlideInDoll();
    HideHomeButton();
    SetSkipShown(true);
    if (engine::Button* button = skipButton.Get()) button->transform()->SetLocalScale({1, 1, 1});
    skip = false;
    SetShown(jaxWoodSquares, false);
    SetShown(hostObject, true);
    StopRoutine(speech_);
    speech_ = StartRoutine(Closing(win));
}

// `text` is a reference, so the call has to be awaited in the same expression, as Closing does;
// the temporary string made from a literal lives just that long.
engine::Routine JaxWoodSquaresTransitions::BubbleLine(const std::string& text, float seconds) {
    if (skip) co_return;
    ShowBubble(rightBubble, text, {});
    co_await Countdown(seconds);
    HideBubbleAnimated(rightBubble);
}

// The waits add up to about 1.8 s for a win and 4 s for a loss. After a skip the remaining waits
// and lines return at once, so the routine runs straight on to EndGame and the outcome is still
// recorded.
engine::Routine JaxWoodSquaresTransitions::Closing(bool win) {
    if (win) {
        co_await Countdown(0.13f);
        co_await BubbleLine("CONGRATS! YOU\u2019VE WON!", 1.7f);
    } else {
        co_await Countdown(0.65f);
        co_await BubbleLine("YOU TRIED YOUR BEST", 1.5f);
        co_await Countdown(0.3f);
        co_await BubbleLine("BETTER LUCK NEXT TIME!", 1.3f);
        co_await Countdown(0.3f);
    }
    SetSkipShown(false);
    if (JaxWoodSquaresController* quiz = JaxWoodSquaresController::instance.Get()) {
        if (win) quiz->CollectGift();
        quiz->EndGame(win);
    }
    GameEnd();
}

}  // namespace JaxWoodSquares

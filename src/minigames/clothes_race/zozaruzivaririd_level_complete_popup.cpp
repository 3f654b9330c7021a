/*
 * Plays the sequence that closes a level: the starting totals are shown, the bonus lines pop in
 * one by one, then the coin text, hint text and time bar count up by the bonuses before the
 * buttons appear. ShowPoup starts it, and each stage launches the next through delayed calls and
 * routines. The counting routines keep no total of their own: they read the number back from the
 * text they are changing. That is why StopCounting has to end a previous run before new texts are
 * written.
 */
#include "minigames/clothes_race/zozaruzivaririd_level_complete_popup.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item.h"
#include "world/sounds_fx.h"
#include "world/ui_pulsate.h"

namespace game {
using engine::Tweens;
using Mode = ZerizezAziduziraModeTimerSingleItem;

namespace {
// The default number format: no trailing zeros ("7.5", "10").
std::string Number(float v) { return fmt::format("{}", v); }

// Reads the number at the start of a text and ignores what follows, so "3x" gives 3. A text with
// no leading number, or one too large for an int, gives 0.
int LeadingInt(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

void SetTextAlpha(engine::GameObject* go, float a) {
    // The fade tweens pass whatever their handle still holds, which is null once the line has been
    // destroyed.
    if (!go) return;
    if (engine::Text* t = go->GetComponentInChildren<engine::Text>(true)) t->color.a = a;
}
}  // namespace

void ZozaruzivariridLevelCompletePopup::StopCounting() {
    StopAllRoutines();
    // Ends the tweens that name this popup as their target: the pop sounds, the line fades and the
    // bar fill. The scale tweens belong to the transforms they move, so they are ended one by one
    // below.
    Tweens::Kill(this);
    for (auto& h : bonusTexts)
        if (engine::GameObject* go = h.Get()) Tweens::Kill(go->transform());
    for (auto* text : {coinsCountText.Get(), hintCountPopupText.Get()})
        if (text) Tweens::Kill(text->transform());
    // The hint count pulses its parent, not the text itself, so the parent has tweens of its own
    // to end.
    if (engine::Text* hint = hintCountPopupText.Get())
        if (engine::Transform* parent = hint->transform()->parent()) Tweens::Kill(parent);
}

void ZozaruzivariridLevelCompletePopup::OnDisable() { StopCounting(); }

void ZozaruzivariridLevelCompletePopup::SetButtons(bool visible) {
    for (UIPulsate* b : {btnHome.Get(), btnContinue.Get()}) {
        if (!b) continue;
        b->gameObject()->SetActive(visible);
        if (auto* button = b->GetComponent<engine::Button>()) button->SetInteractable(visible);
    }
}

void ZozaruzivariridLevelCompletePopup::ShowPoup(int level, float time, int hintCount) {
    StopCounting();
    playTime = time;
    if (engine::Text* title = levelCompletePopupTitle.Get()) title->text = fmt::format("LEVEL {}", level);
    if (engine::Text* hints = hintCountPopupText.Get()) hints->text = fmt::format("{}x", hintCount);
    SetButtons(showButtonsOnStart);
    Mode* mode = Mode::instance.Get();
    if (engine::Text* title = levelCompletePopupTitle.Get()) title->gameObject()->SetActive(false);
    // The bar starts where the race's bar stood, squeezed into the popup's range: a race bar at
    // 0.5 shows as 0.355.
    if (engine::Slider* bar = timeSlider.Get())
        if (mode && mode->slider) bar->SetValue(mode->slider->value() * kBarScale);
    if (engine::Text* coins = coinsCountText.Get())
        coins->text = std::to_string(mode ? mode->coinsCollected + mode->coinsBonus : 0);
    if (engine::Text* title = levelCompletePopupTitle.Get()) title->gameObject()->SetActive(true);
    // The bonus labels below are filled in during this same call, so they are ready when their
    // lines pop in 0.3 s later.
    Invoke([this] { ShowBonusTexts(); }, 0.3f);
    if (engine::Text* t = coinBonus.Get()) t->text = "+" + Number(Mode::BonusCoinsValue());
    if (engine::Text* t = hintBonus.Get()) t->text = "+" + Number(Mode::BonusHintsValue());
    if (engine::Text* t = timeBonus.Get()) t->text = "+" + Number(Mode::BonusTimeValue());
}

void ZozaruzivariridLevelCompletePopup::ShowBonusTexts() {
    float d = 0;
    for (auto& h : bonusTexts) {
        engine::GameObject* go = h.Get();
        if (!go) continue;
        go->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        // An earlier run faded these lines to zero; without this reset they would pop in
        // invisible.
        SetTextAlpha(go, 1);
        go->SetActive(true);
        Tweens::Scale(go->transform(), 1, 0.6f).SetEase(engine::Ease::OutBounce).SetDelay(d);
        Tweens::DelayedCall(d, [] { Mode::PlayFx(SoundsFX::ClothesCountingrizesPop); }).SetTarget(this);
        // Lines start 0.7 s apart, at 0, 0.7 and 1.4 s for three of them. A missing line is
        // skipped before this step and leaves no gap.
        d += 0.7f;
    }
    Invoke(
        [this] {
            StartRoutine(IncreaseHintCount());
            StartRoutine(IncreaseCoinsCount());
            Invoke([this] { FillTimer(); }, 0.5f);
            float fade = 0.5f;
            for (auto& h : bonusTexts) {
                engine::GameObject* go = h.Get();
                if (!go) continue;
                engine::Handle<engine::GameObject> line = h;
                // The fades follow one another: each takes 0.8 s and the delay grows by as much,
                // so three lines start fading at 0.5, 1.3 and 2.1 s after this callback.
                Tweens::Value(1, 0, 0.8f, [line](float a) { SetTextAlpha(line.Get(), a); })
                    .SetEase(engine::Ease::OutSine)
                    .SetDelay(fade)
                    .SetTarget(this);
                fade += 0.8f;
            }
        },
        0.7f);
}

engine::Routine ZozaruzivariridLevelCompletePopup::IncreaseCoinsCount() {
    co_await engine::WaitForSeconds{0.8f};
    const float s = 2.0f / 15.0f;
    // A fractional bonus is cut, so 7.5 counts seven steps although its label reads "+7.5".
    const int count = static_cast<int>(Mode::BonusCoinsValue());
    for (int i = 0; i < count; ++i) {
        engine::Text* text = coinsCountText.Get();
        if (!text) co_return;
        text->text = std::to_string(LeadingInt(text->text) + 1);
        Tweens::Scale(text->transform(), 1.4f, s);
        Tweens::Scale(text->transform(), 1, s).SetDelay(s);
        // Waits for the swell and the shrink, 2/15 s each, so one coin takes about 0.27 s and ten
        // take about 2.7 s.
        co_await engine::WaitForSeconds{2 * s};
    }
}

engine::Routine ZozaruzivariridLevelCompletePopup::IncreaseHintCount() {
    co_await engine::WaitForSeconds{1.6f};
    const float s = 0.2f;
    const int count = static_cast<int>(Mode::BonusHintsValue());
    for (int i = 0; i < count; ++i) {
        engine::Text* text = hintCountPopupText.Get();
        if (!text) co_return;
        text->text = fmt::format("{}x", LeadingInt(text->text) + 1);
        if (engine::Transform* parent = text->transform()->parent()) {
            Tweens::Scale(parent, 2, s);
            // The parent settles at 1.5, not at 1, so it stays enlarged after the count.
            Tweens::Scale(parent, 1.5f, s).SetDelay(s);
        }
        co_await engine::WaitForSeconds{2 * s};
    }
    // The buttons wait for the hint count. With no hints to add, the loop is skipped and they
    // appear right after the opening 1.6 s.
    ShowUIButtons();
}

void ZozaruzivariridLevelCompletePopup::FillTimer() {
    engine::Slider* bar = timeSlider.Get();
    if (!bar || playTime <= 0) return;
    // Turns the bar's position back into seconds so that the bonus can be added in seconds. With
    // playTime 60 and the bar at 0.355 this is 30; a bonus of 5 makes 35, which the tween writes
    // back as 35 / 60 * 0.71, about 0.414.
    const float from = bar->value() * playTime / kBarScale;
    engine::Handle<engine::Slider> h(bar);
    const float total = playTime;
    Tweens::Value(from, from + Mode::BonusTimeValue(), 1, [h, total](float v) {
        if (engine::Slider* s = h.Get()) s->SetValue(v / total * kBarScale);
    }).SetTarget(this);
}

void ZozaruzivariridLevelCompletePopup::ShowUIButtons() {
    if (!showButtonsOnStart) {
        for (UIPulsate* b : {btnHome.Get(), btnContinue.Get()}) {
            if (!b) continue;
            engine::Transform* t = b->transform();
            // Shrunk before being activated below, so no button shows at full size first. Each
            // accepts taps once its growth completes.
            t->SetLocalScale(engine::Vector3::Zero());
            engine::Handle<UIPulsate> h(b);
            Tweens::Scale(t, 1, 0.3f).SetEase(engine::Ease::OutBack).OnComplete([h] {
                if (UIPulsate* p = h.Get())
                    if (auto* button = p->GetComponent<engine::Button>()) button->SetInteractable(true);
            });
        }
    }
    // Also runs when the buttons were shown from the start; they are then already active and keep
    // their scale.
    for (UIPulsate* b : {btnHome.Get(), btnContinue.Get()})
        if (b) b->gameObject()->SetActive(true);
}

void ZozaruzivariridLevelCompletePopup::PlayTextStampAnimation() {
    engine::Text* title = levelCompletePopupTitle.Get();
    if (!title) return;
    title->gameObject()->SetActive(true);
    // Starts at ten times its size and shrinks to normal along animationCurve.
    title->transform()->SetLocalScale({10, 10, 10});
    Tweens::Scale(title->transform(), 1, 0.9f).SetEase(animationCurve);
}

}  // namespace game

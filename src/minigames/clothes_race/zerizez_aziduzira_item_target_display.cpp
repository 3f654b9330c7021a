/*
 * Drives the target card: it swaps the picture when the mode picks a new target, flashes the check
 * mark, fills the progress bar and counts the time until the hint button starts to pulse. The mode
 * hides and shows the whole card by scale, and waits for EnableDispay's callback before it lets
 * the clock run. Most of the motion is tweens, looked up again by their target object when they
 * have to be killed or paused.
 */
#include "minigames/clothes_race/zerizez_aziduzira_item_target_display.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item.h"

namespace game {
using engine::Tweens;

void ZerizezAziduziraItemTargetDisplay::SetPictureAlpha(float alpha) {
    if (engine::Image* image = targetImage.Get()) image->color.a = alpha;
}

void ZerizezAziduziraItemTargetDisplay::StartPulse() {
    engine::Image* image = targetImage.Get();
    if (!image) return;
    Tweens::Scale(image->transform(), 1.05f, 0.7f).SetEase(tweenType).SetLoops(-1, engine::LoopType::Yoyo);
}

void ZerizezAziduziraItemTargetDisplay::UpdateTargetItemDisplay(const ItemRecord& itemSO) {
    DisableHintSelection();
    engine::Image* image = targetImage.Get();
    if (!image) return;
    if (!itemSO) {
        image->sprite = nullptr;
        image->color = engine::Color::Clear();
        return;
    }
    // The pulse runs on the transform and the fade on the image, so both are killed. The scale
    // goes back to 0.9, the low end of the pulse that StartPulse runs up to 1.05.
    Tweens::Kill(image->transform());
    Tweens::Kill(image);
    image->transform()->SetLocalScale({0.9f, 0.9f, 0.9f});
    // A picture already on the card is taken as a target just found: check mark, a 0.3 s fade-out,
    // then the new sprite fades in. targetTime is set at the swap, so the fade-out does not count
    // as search time.
    if (image->sprite) {
        ShowCorrect();
        engine::Handle<engine::Image> h(image);
        engine::Handle<ZerizezAziduziraItemTargetDisplay> self(this);
        ItemRecord record = itemSO;
        Tweens::Value(1, 0, 0.3f, [h](float a) {
            if (engine::Image* i = h.Get()) i->color.a = a;
        })
            .SetTarget(image)
            .OnComplete([h, self, record] {
                engine::Image* i = h.Get();
                ZerizezAziduziraItemTargetDisplay* card = self.Get();
                if (!i || !card) return;
                i->sprite = record->sprite;
                Tweens::Value(0, 1, 0.3f, [h](float a) {
                    if (engine::Image* j = h.Get()) j->color.a = a;
                }).SetTarget(i);
                card->StartPulse();
                card->targetTime = engine::Time::time();
            });
    } else {
        // The first target of a game: targetTime stays as it was, so it counts as found slowly.
        image->sprite = itemSO->sprite;
        image->color = engine::Color::White();
        StartPulse();
    }
}

// Grows the mark in 0.3 s and shrinks it away in another 0.3 s; it stays active at scale 0.
// Killing the old tween lets a quick second find start the mark afresh.
void ZerizezAziduziraItemTargetDisplay::ShowCorrect() {
    engine::GameObject* mark = checkmark.Get();
    if (!mark) return;
    mark->SetActive(true);
    engine::Transform* t = mark->transform();
    Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3::Zero());
    engine::Handle<engine::Transform> h(t);
    Tweens::Scale(t, 1, 0.3f).SetEase(engine::Ease::OutBack).OnComplete([h] {
        if (engine::Transform* m = h.Get()) Tweens::Scale(m, 0, 0.3f);
    });
}

void ZerizezAziduziraItemTargetDisplay::RemoveLastItem() {
    ShowCorrect();
    engine::Image* image = targetImage.Get();
    if (!image) return;
    // Stops a swap that is still fading, so that two tweens don't drive the same alpha.
    Tweens::Kill(image);
    engine::Handle<engine::Image> h(image);
    Tweens::Value(1, 0, 0.3f, [h](float a) {
        if (engine::Image* i = h.Get()) i->color.a = a;
    }).SetTarget(image);
}

void ZerizezAziduziraItemTargetDisplay::DisableDisplay() {
    Tweens::Kill(transform());
    transform()->SetLocalScale(engine::Vector3::Zero());
}

void ZerizezAziduziraItemTargetDisplay::EnableDispay(std::function<void()> onComplete) {
    Tweens::Kill(transform());
    Tweens::Scale(transform(), 1, 0.5f).SetEase(engine::Ease::OutBack).OnComplete(std::move(onComplete));
}

void ZerizezAziduziraItemTargetDisplay::Pause(bool pause) {
    for (engine::Object* target : {static_cast<engine::Object*>(targetImage.Get()),
                                   static_cast<engine::Object*>(hintButton.Get())}) {
        if (!target) continue;
        // The pulses are keyed by a transform and the picture's fade by the image itself, so each
        // object is paused and resumed under both.
        engine::Object* t = target;
        if (auto* image = dynamic_cast<engine::Image*>(target)) t = image->transform();
        if (auto* go = dynamic_cast<engine::GameObject*>(target)) t = go->transform();
        if (pause) {
            Tweens::Pause(t);
            Tweens::Pause(target);
        } else {
            Tweens::Play(t);
            Tweens::Play(target);
        }
    }
}

void ZerizezAziduziraItemTargetDisplay::UpdateFoundCount(int foundCount, int allCount) {
    engine::Image* bar = countBar.Get();
    if (!bar) return;
    // Cast before dividing, as whole numbers would give 0 until the last find; 3 of 4 fills 0.75.
    bar->SetFillAmount(allCount > 0 ? static_cast<float>(foundCount) / static_cast<float>(allCount) : 0.0f);
}

void ZerizezAziduziraItemTargetDisplay::ShowHintSelection() {
    isHintButtonPulsating = true;
    engine::GameObject* button = hintButton.Get();
    if (!button) return;
    Tweens::Scale(button->transform(), 0.92f, 0.95f)
        .SetEase(engine::Ease::Punch)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

// Runs on each new target and on an accepted hint press, so the 5 s count starts again from there.
// The endless pulse is killed before the button is eased back to its normal size.
void ZerizezAziduziraItemTargetDisplay::DisableHintSelection() {
    searchingTimer = 0;
    isHintButtonPulsating = false;
    engine::GameObject* button = hintButton.Get();
    if (!button) return;
    Tweens::Kill(button->transform());
    Tweens::Scale(button->transform(), 1, 0.5f);
}

void ZerizezAziduziraItemTargetDisplay::Update() {
    ZerizezAziduziraModeTimerSingleItem* mode = ZerizezAziduziraModeTimerSingleItem::instance.Get();
    // The pulsating flag keeps a second endless tween from being stacked on the button. Time is
    // not counted while the game is paused, a hint is showing or no hints are left.
    if (!mode || mode->isPaused || isHintButtonPulsating) return;
    if (mode->hintShowing() || mode->hintCount <= 0) return;
    if (searchingTimer <= 5) searchingTimer += engine::Time::deltaTime();
    if (searchingTimer > 5) ShowHintSelection();
}

}  // namespace game

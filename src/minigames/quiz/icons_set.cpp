/*
 * Reveals one question element by element as a routine: everything shrinks to nothing, the new
 * sprites or sign are put in, and the elements pop up in the order of `icons`, followed by the
 * statement and the answer buttons. Pause and Update share coroutineDelay, which is how a press
 * shortens the wait in progress.
 */
#include "minigames/quiz/icons_set.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/quiz/jax_wood_squares_controller.h"
#include "world/sound_controller.h"

namespace JaxWoodSquares {
namespace {
void Pop() {
    if (game::SoundController* player = game::SoundController::instance.Get())
        player->PlaySound(game::SoundsFX::ClothesCountingrizesPop, 1);
}
engine::GameObject* ObjectOf(const engine::Component* c) { return c ? c->gameObject() : nullptr; }
}  // namespace

void IconsSet::Awake() {
    icons.clear();
    icons.push_back(ObjectOf(icon1.Get()));
    icons.push_back(ObjectOf(plusSign1.Get()));
    if (iconSetType == IconSetType::THREE_ICONS_SET) {
        icons.push_back(ObjectOf(icon2.Get()));
        icons.push_back(ObjectOf(plusSign2.Get()));
    }
    icons.push_back(ObjectOf(icon3.Get()));
    icons.push_back(equalSign);
}

void IconsSet::Update() {
    // Only the pause now running is cut short, since Pause sets the delay anew for the next
    // element; the opening WaitForSeconds is not affected.
    if (engine::Input::GetMouseButtonDown(0)) coroutineDelay = 0;
}

void IconsSet::SetIcons(const JaxWoodSquaresCombination& combination) {
    // The set has to be active before its routine starts. An earlier display is stopped so that
    // two do not scale the same elements and bring in the buttons twice.
    gameObject()->SetActive(true);
    StopAllRoutines();
    StartRoutine(Display(combination));
}

engine::Routine IconsSet::Pause() {
    coroutineDelay = kStep;
    while (coroutineDelay > 0) {
        co_await engine::NextFrame{};
        coroutineDelay -= engine::Time::deltaTime();
    }
}

// Taken by value: the routine runs on after SetIcons has returned and the caller's combination is
// gone.
engine::Routine IconsSet::Display(JaxWoodSquaresCombination combination) {
    for (const auto& icon : icons)
        if (engine::GameObject* go = icon.Get()) go->transform()->SetLocalScale({0, 0, 0});
    co_await engine::WaitForSeconds{kFirstDelay};
    if (engine::Image* image = icon1.Get()) image->sprite = combination.emoji_1;
    if (engine::Image* image = icon3.Get()) image->sprite = combination.emoji_3;
    if (iconSetType == IconSetType::THREE_ICONS_SET) {
        if (engine::Image* image = icon2.Get()) image->sprite = combination.emoji_2;
    } else if (engine::Text* sign = plusSign1.Get()) {
        sign->text = QuestionTable::SignText(combination.emojiSign);
    }
    // A two-icon set has 4 elements and a three-icon set 6. With the first delay and the
    // statement's pause, the buttons come after about 0.15 + 4 * 0.3 + 0.3 = 1.65 s, or 2.25 s for
    // six.
    for (const auto& icon : icons) {
        Pop();
        if (engine::GameObject* go = icon.Get())
            engine::Tweens::Scale(go->transform(), 1.0f, kStep).SetEase(engine::Ease::OutBack);
        co_await Pause();
    }
    Pop();
    JaxWoodSquaresController* quiz = JaxWoodSquaresController::instance.Get();
    if (quiz) {
        if (engine::Text* field = quiz->questionField.Get()) {
            field->gameObject()->SetActive(true);
            field->transform()->SetLocalScale({0, 0, 0});
            engine::Tweens::Scale(field->transform(), 1.0f, kStep).SetEase(engine::Ease::OutBack);
        }
    }
    co_await Pause();
    // Looked up again because the controller may have gone during the pause.
    if ((quiz = JaxWoodSquaresController::instance.Get())) quiz->EnableSelectionButtons();
}

}  // namespace JaxWoodSquares

/*
 * Loads a scene in the background and holds its activation until the progress bar is done or was
 * never needed. LoadRoutine writes the target into progressValue, and Update moves the visible bar
 * towards it. Both share timer, which the routine clears and Update advances. OnProgressBarDone
 * alone releases the activation, so until it runs the load stays unfinished and the routine keeps
 * looping.
 */
#include "foundation/loader.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"

namespace game {

void Loader::Awake() {
    if (engine::ProgressBar* bar = progressBar.Get()) {
        bar->Step();  // so that its fill and label show the start value
        bar->SetValue(progressValue);
    }
    if (engine::GameObject* holder = progressBarHolder.Get()) holder->SetActive(false);
    StartRoutine(LoadRoutine());
}

engine::Routine Loader::LoadRoutine() {
    co_await engine::NextFrame{};
    asyncOperation = sceneToLoad.empty() ? engine::SceneManager::LoadSceneAsync(1)
                                         : engine::SceneManager::LoadSceneAsync(sceneToLoad);
    if (!asyncOperation) co_return;  // not in the build (logged by the scene manager)
    asyncOperation->SetAllowSceneActivation(false);
    while (!asyncOperation->isDone()) {
        // A held load reports 0.9 once the scene is ready to activate: the bar is full exactly then.
        const float progress = asyncOperation->progress();
        // Progress 0.45 gives 0.5. While the load is below 0.9 the timer is cleared every frame,
        // so the bar only creeps; after that the timer grows and the bar closes the gap faster.
        progressValue = engine::Mathf::Clamp01(progress / 0.9f);
        if (progress < 0.9f)
            timer = 0;
        else
            progressValue = 1;
        co_await engine::NextFrame{};
    }
}

void Loader::Update() {
    engine::GameObject* holder = progressBarHolder.Get();
    if (engine::Animator* anim = animator.Get()) {
        const bool barHidden = !holder || !holder->activeSelf();
        if (!anim->GetCurrentAnimatorStateInfo(0).IsName(animName) && barHidden) {
            if (progressValue < 1)
                ShowLoader();
            else
                OnProgressBarDone();
        }
    }
    if (asyncOperation && !asyncOperation->isDone()) {
        timer += engine::Time::deltaTime();
        if (engine::ProgressBar* bar = progressBar.Get())
            bar->SetValue(engine::Mathf::Lerp(bar->value(), progressValue, timer));
    }
}

void Loader::ShowLoader() {
    if (engine::GameObject* holder = progressBarHolder.Get()) holder->SetActive(true);
    engine::ProgressBar* bar = progressBar.Get();
    if (!bar) return;
    bar->SetValue(progressValue);
    // Subscribes once, however often the loader is shown; a second pair of listeners would run
    // each handler twice.
    if (listening_) return;
    listening_ = true;
    engine::Handle<Loader> self(this);
    bar->onChange.AddListener([self](float v) {
        if (Loader* loader = self.Get()) loader->OnProgressBarChange(v);
    });
    bar->onDone.AddListener([self] {
        if (Loader* loader = self.Get()) loader->OnProgressBarDone();
    });
}

void Loader::OnProgressBarDone() {
    // Null until the routine's second step, and when the load could not start. Update may call
    // this on several frames, which only sets the same flag again.
    if (asyncOperation) asyncOperation->SetAllowSceneActivation(true);
}

}  // namespace game

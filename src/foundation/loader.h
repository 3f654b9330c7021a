#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/skeleton/animator.h"
#include "engine/ui/progress_bar.h"

namespace game {

// The intro loader: loads the house scene in the background while the intro animation plays, and
// lets it replace the intro once the animation has left its main state and the load is ready.
//
// Awake (creation): steps the bar once, sets it to 0, hides its holder and starts the load routine.
// The routine waits one frame, starts the background load with activation held, and follows its
// progress each frame. Update: once the animation has left `animName` and the bar is hidden, shows
// the bar (load not ready yet; activation then comes with the bar's done event) or activates at once
// (load ready); while the load runs, eases the bar towards the progress.
class Loader : public engine::Component {
public:
    engine::Handle<engine::GameObject> progressBarHolder;
    engine::Handle<engine::ProgressBar> progressBar;
    // Empty: the scene with build index 1 (the house).
    std::string sceneToLoad;
    engine::Handle<engine::Animator> animator;
    std::string animName = "zad_full_4";

    std::shared_ptr<engine::AsyncOperation> asyncOperation;
    float progressValue = 0;
    float timer = 0;

    void ShowLoader();
    void OnProgressBarDone();
    void OnProgressBarChange(float value) {}

    void Awake() override;
    void Update() override;

private:
    engine::Routine LoadRoutine();
    bool listening_ = false;  // subscribed to the bar's events
};

}  // namespace game

#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}

namespace Kelvanto {

// Measures a scene's frame rate for 10 s, 5 s after the scene starts, once per install and
// location, and reports it to web analytics ("FPS", "<location> (Android)", the average as label
// and value). While the debug console is open the result is shown on screen instead and nothing
// is stored.
//
// Awake: the first tracker becomes `instance` (another destroys itself with a warning). Start:
// with autoStart, StartMeasuring after DEFAULT_DELAY. Update: counts frames while measuring.
class SceneFPSTracker : public engine::Component {
public:
    static constexpr float DEFAULT_DELAY = 5.0f;
    static constexpr float DEFAULT_MEASURE_DURATION = 10.0f;
    static constexpr float DEFAULT_TEXT_SHOW_DURATION = 10.0f;
    static constexpr const char* DEFAULT_CATEGORY = "FPS";

    static engine::Handle<SceneFPSTracker> instance;

    bool autoStart = true;
    std::string locationName = "default";
    int framesElapsed = 0;
    float measureTime = 0;
    bool measuringInProgress = false;
    engine::Handle<engine::Text> debugText;

    void StartMeasuring();
    void StartMeasuring(float delay);
    void StartMeasuring(float delay, const std::string& location);
    // Only while measuring: reports first when track is set, then stops.
    void StopMeasuring(bool track);

    bool IsAlreadyTracked() const;
    std::string GetTrackingLocation() const;
    std::string GetTrackingActionName() const;
    std::string GetFormattedSaveKey() const;
    static std::string GetTrackingPlatform() { return "Android"; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Begin();
    void Report();
    void ShowText(const std::string& text);
    engine::RoutineHandle pending_;
    engine::RoutineHandle hideText_;
};

}  // namespace Kelvanto

#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "world/i_touchable.h"

namespace engine {
class BoxCollider2D;
class WorldText;
}  // namespace engine

namespace game {

// The hatch countdown of a ball: a label over the ball, its backdrop and a progress bar, counting
// down to a moment of the device's real clock (so it also runs while the game is closed). The
// dates are local date-times, saved as round-trip text ("O", invariant) under "EggStart_<id>" and
// "EggEnd_<id>"; skipMinutes (bought with ads) counts as time already passed.
//
// Hooks: Awake moves the object up to its grandparent (keeping its world position), so the label
// does not grow with the ball when it opens; Start sets scale 1 and adds the 2D trigger box the
// house input finds (its touch does nothing: a tap on the label must not pan the room); Update
// enables that box only while the countdown shows and refreshes the label. Main thread only.
class Timer : public engine::Component, public ITouchable {
public:
    static constexpr const char* DATE_ISO_FORMAT = "O";
    static constexpr const char* kTextPrefix = "<mspace=0.6em>";

    engine::Handle<engine::WorldText> timerText;
    engine::Handle<engine::GameObject> box;
    engine::DateTime targetTime;
    engine::DateTime startTime;
    // Set while the countdown has not yet been reported done (IsDone).
    bool started = false;
    bool showing = false;
    engine::Handle<engine::BoxCollider2D> timerCollider;
    // Scaled along x with the part of the countdown that has passed.
    engine::Handle<engine::Transform> progressBar;
    bool matchingTimer = false;  // read by nothing
    int skipMinutes = 0;
    std::string stringBuilder;

    void SetTime(const engine::DateTime& target, const engine::DateTime& start);
    void SetSkipMinutes(int minutes) { skipMinutes = minutes; }
    // True exactly once: the first call at or after the end of a started countdown.
    bool IsDone();
    void Show();
    void Hide();
    void UpdateText();
    void OnTouch(std::shared_ptr<KelvTouch> touch) override {}

    // Seconds until the end, the skipped minutes counted as passed (negative once it is over).
    double SecondsLeft() const;
    // The part of the countdown passed `extraSeconds` from now (unclamped); 0 when it has no length.
    double Progress(double extraSeconds = 0) const;

    // The label of `seconds` left: [HH:]MM:SS, the seconds rounded up and carried into the minutes
    // (59.5 s reads 01:00), hours only from one hour on. With the monospace prefix for the room's
    // label; the speed-up offer writes it without. Nothing below 0 is shown.
    static std::string FormatTimeLeft(double seconds, bool monospacePrefix);

    // ---- saved hatch dates ----
    static void SetEggStartHatchTime(int id, const engine::DateTime& date);
    static void SetEggEndHatchTime(int id, const engine::DateTime& date);
    static engine::DateTime GetEggStartHatchTime(int id);
    static engine::DateTime GetEggEndHatchTime(int id);
    // Round-trip text, invariant culture.
    static std::string DateToString(const engine::DateTime& date);
    static void SetDateTime(const std::string& key, const engine::DateTime& date);
    // An empty or blank text gives the minimum date (true); a round-trip text its date (true);
    // anything else the tolerant parse with now as the default (false).
    static bool TryGetUnfixedDateTime(const std::string& key, engine::DateTime& date);
    // A date as seconds on one line of time: Utc and Local values by their instant, an Unspecified
    // value (a text without a zone) as a wall time of this device.
    static double InstantSeconds(const engine::DateTime& date);

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game

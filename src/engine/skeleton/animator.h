#pragma once

// Animator: a small state machine for the scene animations that are not skeletons (the intro
// logo animation, ball jumps, capsule throws, hints, camera moves). It plays named states of a
// given length on layer 0, moves between them on triggers or at the end of a state, and calls
// named methods at animation events. What the states show is not simulated: a state is its name,
// length, time and events.
//
// Building (scene builders), e.g.:
//   auto c = std::make_shared<AnimatorController>();
//   c->AddState("zad_full_4", 3.0f, false, "done").AddState("done", 1.0f, true);
//   c->AddEvent("zad_full_4", 0.1f, "PlayIntroSound");
//   c->AddTransition("", "Jump", "jump");           // "" = from any state
//   animator->controller = c;
//   animator->AddEventHandler("PlayIntroSound", [this](const std::string&) { PlayIntroSound(); });
//
// When things run (all on the main thread):
// - The current state is entered lazily: at the first Update, Play, SetTrigger or state query
//   after the animator got its controller or was enabled. OnDisable forgets the state and the
//   set triggers, so an animator enabled again starts over in the default state.
// - Update (per-frame phase), with dt = Time::deltaTime() x speed:
//   1. at most one trigger transition: the first transition (in the order added) whose source is
//      the current state or "" and whose trigger is set is taken; its trigger is consumed and the
//      target state is entered at time 0 (a transition to the current state restarts it);
//   2. the state's time advances by dt x the state's speed, firing its events by the same rules
//      as skeleton timeline events (animation_state.h, rules 3 to 8: t0 <= time < t1, an event at
//      the exact end fires in the update that reaches it, looping states fire their events every
//      loop, dt <= 0 fires nothing);
//   3. a non-looping state with a `next` state that reaches its end fires its end events and
//      enters `next`, which goes on with the rest of the step (its time-0 events fire when that
//      rest is > 0, else next update). Without `next` it stays on its last frame and its
//      normalized time grows past 1.
// - Triggers stay set until a transition consumes them or ResetTrigger clears them.
// - Animation events call every handler added for the event's method name with the event's text
//   argument. An event whose method has no handler logs a warning. A handler may call Play,
//   SetTrigger or destroy the animator: after Play (or a state change) the rest of the old
//   state's step is dropped; handler lists are re-entrant safe (notifier.h).

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/skeleton/notifier.h"

namespace engine {

struct AnimatorEvent {
    float time = 0;
    std::string method;
    std::string argument;
};

struct AnimatorStateDef {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    float speed = 1;
    std::string next;                   // entered when a non-looping state ends; "" stays
    std::vector<AnimatorEvent> events;  // sorted by time
};

struct AnimatorTransition {
    std::string from;  // "" = any state
    std::string trigger;
    std::string to;
};

// The states and transitions of an animator; shared by every animator that plays it.
// Mistakes (a duplicate state, an event outside its state, a transition naming an unknown state)
// are logged as errors and the call is ignored. Add states before the events and transitions
// that name them.
class AnimatorController {
public:
    AnimatorController& AddState(const std::string& name, float length, bool loop = false,
                                 const std::string& next = "", float speed = 1);
    AnimatorController& AddEvent(const std::string& state, float time, const std::string& method,
                                 const std::string& argument = "");
    AnimatorController& AddTransition(const std::string& from, const std::string& trigger,
                                      const std::string& to);
    // The state entered first; the first state added unless set.
    AnimatorController& SetDefaultState(const std::string& name);

    const AnimatorStateDef* FindState(std::string_view name) const;
    const AnimatorStateDef* defaultState() const;
    const std::vector<AnimatorStateDef>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

private:
    AnimatorStateDef* FindMutable(std::string_view name);
    std::vector<AnimatorStateDef> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
};

struct AnimatorStateInfo {
    std::string name;          // "" when the animator plays nothing
    float normalizedTime = 0;  // time / length: loops counted in the whole part; 1 for a zero length
    float length = 0;
    bool loop = false;
    float speed = 1;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
public:
    // ---- settings (scene) ----
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    // Enters the state now at normalizedTime x length (no events fire for the skipped part).
    // Unknown state or a layer other than 0: false and a warning, nothing changes.
    bool Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
    // Layer 0 only (another layer reads as playing nothing).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);

    // Handlers for animation events calling `method`; the token removes one again.
    ListenerId AddEventHandler(const std::string& method, std::function<void(const std::string&)> handler);
    bool RemoveEventHandler(ListenerId id);

    // One step of dt seconds (Update calls it with the frame time).
    void Advance(float dt);

    void Update() override;
    void OnDisable() override;

private:
    bool EnsureState();
    void Enter(const AnimatorStateDef& state, double time);

    std::shared_ptr<const AnimatorController> active_;  // the controller current_ belongs to
    const AnimatorStateDef* current_ = nullptr;
    double time_ = 0;
    unsigned revision_ = 0;  // bumped by every state change (drops the rest of a step)
    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, Notifier<const std::string&>, std::less<>> handlers_;
    LifeGuard guard_;  // last member
};

}  // namespace engine

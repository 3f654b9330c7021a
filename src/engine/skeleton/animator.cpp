/*
 * Keeps a table of named states, timed events and trigger transitions, and steps an animator
 * through it. The controller's Add calls log and skip bad input, so stepping can rely on sorted
 * events and known transition targets. Advance takes at most one transition, walks the current
 * state's timeline while firing events, then carries leftover time into the following state.
 * States are entered through Enter, whose revision count lets a running step notice that a handler
 * moved the animator.
 */
#include "engine/skeleton/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/skeleton/timeline_walk.h"

namespace engine {

AnimatorStateDef* AnimatorController::FindMutable(std::string_view name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// The pointer leads into states_, which a later AddState may reallocate. Animator keeps such a
// pointer in current_, so finish adding states before an animator plays the controller.
const AnimatorStateDef* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorStateDef* AnimatorController::defaultState() const {
    if (!defaultState_.empty())
        if (const auto* s = FindState(defaultState_)) return s;
    return states_.empty() ? nullptr : &states_.front();
}

AnimatorController& AnimatorController::AddState(const std::string& name, float length, bool loop,
                                                 const std::string& next, float speed) {
    if (name.empty() || FindState(name)) {
        Log::Error("AnimatorController: state '" + name + "' is empty or already added");
        return *this;
    }
    AnimatorStateDef def;
    def.name = name;
    def.length = std::isfinite(length) && length > 0 ? length : 0;
    def.loop = loop;
    def.next = next;
    // Zero is kept and freezes the state, since Advance stops when the scaled step is not above 0;
    // negative or non-finite speeds become 1.
    def.speed = std::isfinite(speed) && speed >= 0 ? speed : 1;
    states_.push_back(std::move(def));
    return *this;
}

AnimatorController& AnimatorController::AddEvent(const std::string& state, float time,
                                                 const std::string& method, const std::string& argument) {
    AnimatorStateDef* s = FindMutable(state);
    if (!s) {
        Log::Error("AnimatorController: event '" + method + "' names unknown state '" + state + "'");
        return *this;
    }
    if (!std::isfinite(time) || time < 0 || time > s->length || method.empty()) {
        Log::Error("AnimatorController: event '" + method + "' of state '" + state +
                   "' lies outside the state");
        return *this;
    }
    AnimatorEvent ev{time, method, argument};
    // upper_bound puts the event after others of equal time, so those keep the order they were
    // added: with events at 0.1 and 0.5, another at 0.5 goes to index 2.
    auto at = std::upper_bound(s->events.begin(), s->events.end(), time,
                               [](float t, const AnimatorEvent& e) { return t < e.time; });
    s->events.insert(at, std::move(ev));
    return *this;
}

AnimatorController& AnimatorController::AddTransition(const std::string& from, const std::string& trigger,
                                                      const std::string& to) {
    if ((!from.empty() && !FindState(from)) || !FindState(to) || trigger.empty()) {
        Log::Error("AnimatorController: transition '" + from + "' -> '" + to + "' on '" + trigger +
                   "' names an unknown state or no trigger");
        return *this;
    }
    transitions_.push_back({from, trigger, to});
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(const std::string& name) {
    if (!FindState(name)) {
        Log::Error("AnimatorController: default state '" + name + "' is unknown");
        return *this;
    }
    defaultState_ = name;
    return *this;
}

// active_ shares ownership of the old controller, so current_ stays valid until a swap is noticed
// here. Set triggers survive the swap. False means there is no controller, or one without states.
bool Animator::EnsureState() {
    if (controller != active_) {
        // A new controller (or none): the old state pointer belongs to the old one.
        active_ = controller;
        current_ = nullptr;
    }
    if (!current_ && active_)
        if (const AnimatorStateDef* d = active_->defaultState()) Enter(*d, 0);
    return current_ != nullptr;
}

void Animator::Enter(const AnimatorStateDef& state, double time) {
    current_ = &state;
    time_ = time;
    // Counts re-entry of the same state too, which comparing current_ alone would miss.
    ++revision_;
}

void Animator::SetTrigger(const std::string& name) {
    EnsureState();
    triggers_.insert(name);
}

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    EnsureState();
    const AnimatorStateDef* s = active_ && layer == 0 ? active_->FindState(stateName) : nullptr;
    if (!s) {
        Log::Warning("Animator '" + (gameObject() ? gameObject()->name : std::string()) + "': no state '" +
                     stateName + "' on layer " + std::to_string(layer));
        return false;
    }
    // Only the lower end is clamped: 2.5 on a 2 second state starts at 5 seconds, and a
    // zero-length state starts at 0.
    double n = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
    Enter(*s, n * s->length);
    return true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    AnimatorStateInfo info;
    if (layer != 0 || !EnsureState()) return info;
    info.name = current_->name;
    info.length = current_->length;
    info.loop = current_->loop;
    info.speed = current_->speed;
    info.normalizedTime = current_->length > 0 ? static_cast<float>(time_ / current_->length) : 1.0f;
    return info;
}

ListenerId Animator::AddEventHandler(const std::string& method,
                                     std::function<void(const std::string&)> handler) {
    return handlers_.try_emplace(method).first->second.Subscribe(std::move(handler));
}

bool Animator::RemoveEventHandler(ListenerId id) {
    for (auto& [method, list] : handlers_)
        if (list.Unsubscribe(id)) return true;
    return false;
}

void Animator::Update() { Advance(Time::deltaTime()); }

// revision_ is not raised here; a step whose handler disables the animator stops because current_
// no longer equals the state being walked. Handlers stay subscribed.
void Animator::OnDisable() {
    current_ = nullptr;
    time_ = 0;
    triggers_.clear();
}

void Animator::Advance(float dt) {
    if (!EnsureState()) return;
    LifeGuard::Watch watch(guard_);
    // Runs before the check on the step length, so a trigger takes effect even when dt or speed is
    // 0.
    for (const auto& tr : active_->transitions()) {
        if (!tr.from.empty() && tr.from != current_->name) continue;
        auto it = triggers_.find(tr.trigger);
        if (it == triggers_.end()) continue;
        triggers_.erase(it);
        if (const AnimatorStateDef* to = active_->FindState(tr.to)) Enter(*to, 0);
        break;
    }
    double seconds = static_cast<double>(dt) * speed;
    if (!std::isfinite(seconds) || !(seconds > 0)) return;
    // Bounded: a chain of zero-length states linked by `next` cannot spin.
    for (int pass = 0; pass < 16; ++pass) {
        const AnimatorStateDef* state = current_;
        double stateSeconds = seconds * state->speed;
        if (!(stateSeconds > 0)) return;
        const double t0 = time_, t1 = t0 + stateSeconds;
        // Stored before any event fires: a handler that queries the state sees the end of the
        // step, and storing it later would overwrite a time set by Play in a handler.
        time_ = t1;
        const unsigned revision = revision_;
        bool destroyed = false, ended = false;
        auto fire = [&](size_t k) {
            const AnimatorEvent& ev = state->events[k];
            auto it = handlers_.find(ev.method);
            if (it == handlers_.end() || it->second.empty()) {
                Log::Warning("Animator '" + (gameObject() ? gameObject()->name : std::string()) +
                             "': no handler for event method '" + ev.method + "' of state '" + state->name +
                             "'");
            } else {
                it->second.Dispatch(ev.argument);
            }
            // Must come before revision_ or current_ is read: the handler may have destroyed the
            // animator, while watch lives on this stack frame.
            if (!watch.alive()) {
                destroyed = true;
                return false;
            }
            return revision_ == revision && current_ == state;
        };
        auto atEnd = [&] {
            // False stops the walk with ended set, which tells reaching the end apart from a
            // handler having cut the step short.
            if (state->loop || state->next.empty()) return true;
            ended = true;
            return false;
        };
        bool walked = detail::WalkTimeline(
            t0, t1, state->length, state->loop, state->events.size(),
            [&](size_t k) { return static_cast<double>(state->events[k].time); }, fire, atEnd);
        if (destroyed || walked || !ended) return;
        const AnimatorStateDef* next = active_->FindState(state->next);
        if (!next) {
            Log::Warning("Animator: state '" + state->name + "' goes on to unknown state '" + state->next +
                         "'");
            time_ = state->length;
            return;
        }
        // Turns the overshoot back into time before state speed, so the next state can apply its
        // own. With length 1, speed 2, time 0.8 and seconds 0.25, t1 is 1.3, the overshoot 0.3 and
        // the rest 0.15. The speed is not 0 here, as the stateSeconds check has already returned
        // in that case.
        seconds = (t1 - state->length) / state->speed;
        Enter(*next, 0);
        if (!(seconds > 0)) return;
    }
}

}  // namespace engine

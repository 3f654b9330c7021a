/*
 * Runs scripted ad loads and shows for the simulated SDKs, which translate them into their own
 * events. Work enters through After, AfterFrames or PlayShow, waits in pending_, and is picked up
 * by Tick, which is posted to the main-thread queue again while something is waiting. Deliver then
 * runs an event directly or sends it through a worker thread that posts it back. One show is
 * current at a time, known by a serial number. The object must be owned by a shared_ptr, since
 * ticks and shows reach it through weak_from_this.
 */
#include "ads/sdk/simulated_ad_network.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "ads/sdk/simulated_ad_view.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/platform/settings.h"

namespace Kelvanto {
namespace {
// Bumped by every process-state reset, which also empties the main-thread queue: a tick posted
// before it never runs.
int resetEpoch = 0;
// Registers the counter during static initialisation; the comma expression only gives the constant
// a value to hold.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] { ++resetEpoch; }), true);

struct SettingsWarnings {
    std::set<std::string> warned;  // each bad setting is named once per run
};
SettingsWarnings& Warnings() {
    static engine::ResettableState<SettingsWarnings> s;
    return s.Get();
}

// insert reports false for a key already warned about, so later networks reading the same bad
// setting stay quiet.
void Warn(const std::string& key, const std::string& expected, const std::string& fallback) {
    if (!Warnings().warned.insert(key).second) return;
    engine::Log::Warning("SimulatedAdNetwork: the setting \"" + key + "\" is not " + expected + "; using " + fallback);
}

double SecondsSetting(const char* key, double fallback) {
    if (!engine::Settings::Has(key)) return fallback;
    const std::string text = engine::Settings::Get(key);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "3s" stops at the s and falls back, as does an empty text.
    // from_chars also reads "nan", which would pass both range comparisons, hence the isfinite
    // test.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
        value > 86400) {
        Warn(key, "a number of seconds from 0 to 86400", std::to_string(static_cast<int>(fallback)));
        return fallback;
    }
    return value;
}

SimulatedLoad LoadSetting() {
    const std::string text = engine::Settings::Get("simulated_ads_load", "fill");
    if (text == "fill") return SimulatedLoad::Fill;
    if (text == "no_fill") return SimulatedLoad::NoFill;
    if (text == "error") return SimulatedLoad::Error;
    if (text == "silent") return SimulatedLoad::Silent;
    Warn("simulated_ads_load", "one of fill, no_fill, error, silent", "fill");
    return SimulatedLoad::Fill;
}

SimulatedShow ShowSetting() {
    const std::string text = engine::Settings::Get("simulated_ads_show", "completes");
    if (text == "completes") return SimulatedShow::Completes;
    if (text == "closes_early") return SimulatedShow::ClosesEarly;
    if (text == "fails") return SimulatedShow::Fails;
    if (text == "never_closes") return SimulatedShow::NeverCloses;
    Warn("simulated_ads_show", "one of completes, closes_early, fails, never_closes", "completes");
    return SimulatedShow::Completes;
}

// Keeps a throwing handler from ending Tick early, which would lose the other events already moved
// out of pending_.
void RunGuarded(const std::function<void()>& event) {
    try {
        event();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SimulatedAdNetwork: an event failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("SimulatedAdNetwork: an event failed");
    }
}
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(std::string name, int serviceId) : name_(std::move(name)), serviceId_(serviceId) {}

// Destroying a std::thread that is still joinable ends the process, so the workers are joined
// first.
SimulatedAdNetwork::~SimulatedAdNetwork() { JoinWorkers(); }

std::shared_ptr<SimulatedAdNetwork> SimulatedAdNetwork::FromSettings(std::string name, int serviceId) {
    auto network = std::make_shared<SimulatedAdNetwork>(std::move(name), serviceId);
    network->defaultLoad = {LoadSetting(), SecondsSetting("simulated_ads_load_seconds", 1)};
    network->defaultShow.outcome = ShowSetting();
    network->defaultShow.seconds = SecondsSetting("simulated_ads_length", 3);
    network->onScreen = true;
    return network;
}

void SimulatedAdNetwork::Record(std::string call) { calls.push_back(std::move(call)); }

bool SimulatedAdNetwork::Called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Queued scripts go first, one per load; once they run out, defaultLoad answers and is not used
// up.
SimulatedLoadScript SimulatedAdNetwork::NextLoad() {
    if (loads.empty()) return defaultLoad;
    SimulatedLoadScript script = loads.front();
    loads.pop_front();
    return script;
}

SimulatedShowScript SimulatedAdNetwork::NextShow() {
    if (shows.empty()) return defaultShow;
    SimulatedShowScript script = shows.front();
    shows.pop_front();
    return script;
}

// Due in the next frame at the earliest, so an event never runs inside the call that asked for it.
// At frame 10 and time 20.0, After(3) needs both frame 11 and time 23.0 to be reached; a negative
// delay counts as zero.
void SimulatedAdNetwork::After(double seconds, std::function<void()> event) {
    if (!event) return;
    Schedule({engine::Time::frameCount() + 1, engine::Time::unscaledTime() + std::max(0.0, seconds), std::move(event)});
}

// The due time of 0 leaves the frame count to decide. A count below 1 becomes 1: asked for at
// frame 10, the event is due at frame 11.
void SimulatedAdNetwork::AfterFrames(int frames, std::function<void()> event) {
    if (!event) return;
    Schedule({engine::Time::frameCount() + std::max(1, frames), 0, std::move(event)});
}

void SimulatedAdNetwork::Schedule(Pending pending) {
    pending_.push_back(std::move(pending));
    EnsureTick();
}

void SimulatedAdNetwork::EnsureTick() {
    // The epoch is compared because a reset drops the posted tick but leaves tickQueued_ true. A
    // tick queued in epoch 0 no longer counts once the epoch is 1, so a new one is posted.
    if (tickQueued_ && tickEpoch_ == resetEpoch) return;
    tickQueued_ = true;
    tickEpoch_ = resetEpoch;
    engine::MainThreadQueue::Post([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->Tick();
    });
}

void SimulatedAdNetwork::Tick() {
    // Cleared first, so that an event scheduling more work can post the next tick.
    tickQueued_ = false;
    JoinWorkers();
    const int frame = engine::Time::frameCount();
    const double now = engine::Time::unscaledTime();
    std::vector<std::function<void()>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (frame >= it->dueFrame && now >= it->dueTime) {
            due.push_back(std::move(it->event));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Run after the loop, since an event may call After and change pending_ while it is being
    // walked.
    for (auto& event : due) Deliver(std::move(event));
    if (!pending_.empty()) EnsureTick();
}

void SimulatedAdNetwork::Deliver(std::function<void()> event) {
    if (delivery == SimulatedDelivery::NextFrame) {
        RunGuarded(event);
        return;
    }
    ++inFlight_;
    // The worker only posts the event back, so handlers stay on the main thread in this mode too.
    // inFlight_ covers the time after the event has left pending_.
    workers_.emplace_back([weak = weak_from_this(), event = std::move(event)] {
        engine::MainThreadQueue::Post([weak, event] {
            auto self = weak.lock();
            if (!self) return;  // the SDK is gone: so are its events
            --self->inFlight_;
            RunGuarded(event);
        });
    });
}

bool SimulatedAdNetwork::HasPendingEvents() const { return !pending_.empty() || inFlight_ > 0; }

void SimulatedAdNetwork::WaitForWorkers() { JoinWorkers(); }

// On return each worker has posted its event, but the event itself may still be waiting in the
// main-thread queue.
void SimulatedAdNetwork::JoinWorkers() {
    for (std::thread& worker : workers_)
        if (worker.joinable()) worker.join();
    workers_.clear();
}

void SimulatedAdNetwork::PlayShow(const std::string& type, ShowEvents events) {
    const SimulatedShowScript script = NextShow();
    if (script.outcome == SimulatedShow::Fails) {
        After(0, events.failed);
        return;
    }
    After(0, [weak = weak_from_this(), type, script, events] {
        auto self = weak.lock();
        if (!self) return;
        // A new ad replaces one still on screen (an ad that never closed, ended by the show lock).
        if (self->currentShow_ != 0) self->CloseView();
        const bool never = script.outcome == SimulatedShow::NeverCloses;
        // The serial ties a close timer to its show. If show 1 is closed by hand after 1 second of
        // 3, its timer still fires; should show 2 be up by then, Close(1) finds 2 and returns.
        const int show = ++self->showSerial_;
        self->currentShow_ = show;
        self->currentEvents_ = events;
        self->currentRewardFrames_ = script.rewardFramesAfterClose;
        self->showEndsAt_ = never ? std::numeric_limits<double>::infinity() : engine::Time::unscaledTime() + script.seconds;
        if (events.opened) events.opened();
        if (self->onScreen) self->OpenView(type, never);
        if (never) return;
        const bool early = script.outcome == SimulatedShow::ClosesEarly;
        self->After(script.seconds, [weak, show, early] {
            if (auto me = weak.lock()) me->Close(show, early);
        });
    });
}

// Queues a close that counts as early, so no reward is given. After two calls in one frame, the
// second close finds the show already ended.
void SimulatedAdNetwork::CloseCurrentShow() {
    if (currentShow_ == 0) return;
    After(0, [weak = weak_from_this(), show = currentShow_] {
        if (auto self = weak.lock()) self->Close(show, true);
    });
}

void SimulatedAdNetwork::Close(int show, bool early) {
    if (currentShow_ != show) return;  // closed already
    // Cleared before the events go out, so a handler that asks RemainingSeconds gets 0 and a
    // repeated close of this show returns above.
    currentShow_ = 0;
    CloseView();
    const ShowEvents events = currentEvents_;
    const bool trailingReward = currentRewardFrames_.has_value();
    if (!early && !trailingReward && events.rewarded) events.rewarded();
    if (events.closed) events.closed();
    // With rewardFramesAfterClose at 1, a close in frame 50 makes the reward due in frame 51.
    if (!early && trailingReward && events.rewarded) AfterFrames(*currentRewardFrames_, events.rewarded);
}

double SimulatedAdNetwork::RemainingSeconds() const {
    if (currentShow_ == 0) return 0;
    return std::max(0.0, showEndsAt_ - engine::Time::unscaledTime());
}

void SimulatedAdNetwork::OpenView(const std::string& type, bool neverCloses) {
    view_ = SimulatedAdView::Create(weak_from_this(), type, neverCloses);
}

void SimulatedAdNetwork::CloseView() {
    // There may be no view, as when onScreen is false, so Get is checked before destroying.
    if (engine::GameObject* view = view_.Get()) engine::Object::Destroy(view);
    view_.Reset();
}

}  // namespace Kelvanto

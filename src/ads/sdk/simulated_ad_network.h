#pragma once

#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace Kelvanto {

// How a simulated network answers one load.
enum class SimulatedLoad {
    Fill,    // loaded after `seconds`
    NoFill,  // the network has no ad, after `seconds`
    Error,   // the load fails, after `seconds`
    Silent,  // no answer at all
};
struct SimulatedLoadScript {
    SimulatedLoad outcome = SimulatedLoad::Fill;
    double seconds = 0;
};

// How a simulated network plays one show.
enum class SimulatedShow {
    Completes,    // opens, runs `seconds`, earns its reward and closes
    ClosesEarly,  // opens and is closed after `seconds` without a reward
    Fails,        // the network reports that it cannot show
    NeverCloses,  // opens and never ends
};
struct SimulatedShowScript {
    SimulatedShowScript() = default;
    SimulatedShowScript(SimulatedShow outcome, double seconds, std::optional<int> rewardFramesAfterClose = std::nullopt)
        : outcome(outcome), seconds(seconds), rewardFramesAfterClose(rewardFramesAfterClose) {}

    SimulatedShow outcome = SimulatedShow::Completes;
    double seconds = 0;
    // For networks whose reward may trail the close: the reward this many frames after the close
    // event. Empty: the reward comes before the close.
    std::optional<int> rewardFramesAfterClose;
};

// Where a simulated network's events come from: the next frame on the main thread, or a worker
// thread of the network that hands them to the main thread through engine::MainThreadQueue (as an
// SDK with threads of its own does), so they arrive a frame or more later.
enum class SimulatedDelivery { NextFrame, WorkerThread };

// The machinery shared by the simulated ad SDKs: the test fakes and the desktop stand-ins are the
// same classes (see chartboost_sdk.h and its siblings), scripted by a test or by the settings.
// It records every SDK call, takes the scripted outcome of each load and show, schedules the
// network's events on the game clock (unscaled, so a paused game does not stop an ad) and, on the
// desktop, draws each shown ad in the window over the service root's "AdOverlay".
//
// Events never run inside the SDK call that caused them. Main thread only, apart from the worker
// threads of WorkerThread delivery, which only post. Held by shared pointer; scheduled events of a
// network that is gone do nothing.
class SimulatedAdNetwork : public std::enable_shared_from_this<SimulatedAdNetwork> {
public:
    // `name` is the network's name on screen; `serviceId` its ad network id (to find the placement).
    SimulatedAdNetwork(std::string name, int serviceId);
    ~SimulatedAdNetwork();
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // A network scripted by the deployment settings and drawn on screen: the desktop stand-in.
    //   simulated_ads_load          "fill" (default), "no_fill", "error" or "silent"
    //   simulated_ads_load_seconds  how long a load takes (default 1)
    //   simulated_ads_show          "completes" (default), "closes_early", "fails" or "never_closes"
    //   simulated_ads_length        how long an ad runs, seconds (default 3; from 5 on, the adapters'
    //                               5-second show lock ends it first)
    // An unknown or malformed value gets one warning line and its default.
    static std::shared_ptr<SimulatedAdNetwork> FromSettings(std::string name, int serviceId);

    const std::string& name() const { return name_; }
    int serviceId() const { return serviceId_; }

    // Outcomes, taken in order; when a queue is empty its default applies.
    std::deque<SimulatedLoadScript> loads;
    SimulatedLoadScript defaultLoad;
    std::deque<SimulatedShowScript> shows;
    SimulatedShowScript defaultShow;
    SimulatedDelivery delivery = SimulatedDelivery::NextFrame;
    // Draw each shown ad on screen (the desktop stand-in); off for test fakes.
    bool onScreen = false;

    // Every SDK call, in order, as "name(arguments)".
    std::vector<std::string> calls;
    void Record(std::string call);
    bool Called(const std::string& call) const;

    SimulatedLoadScript NextLoad();
    SimulatedShowScript NextShow();

    // Runs `event` on the main thread once `seconds` of game time have passed, at the earliest in
    // the next frame.
    void After(double seconds, std::function<void()> event);
    // Runs `event` `frames` frames from now (at least one).
    void AfterFrames(int frames, std::function<void()> event);
    // Scripted events still to come (worker hand-overs in flight count too).
    bool HasPendingEvents() const;
    // Waits until every worker thread has handed its event to the main-thread queue.
    void WaitForWorkers();

    // The events of one show, as the network's SDK reports them; empty ones are skipped.
    struct ShowEvents {
        std::function<void()> opened;
        std::function<void()> rewarded;  // the reward (videos), or the ad's natural end (interstitials)
        std::function<void()> closed;
        std::function<void()> failed;
    };
    // Plays the next show script with these events. The ad on screen (when drawn) has a Close button
    // that ends it at once without a reward.
    void PlayShow(const std::string& type, ShowEvents events);
    // An ad of this network is on screen (opened and not yet closed).
    bool showing() const { return currentShow_ != 0; }
    // Ends the current ad as its Close button does (without a reward).
    void CloseCurrentShow();

    // Seconds left of the ad on screen; infinity for an ad that never closes, 0 without one.
    double RemainingSeconds() const;

private:
    struct Pending {
        int dueFrame = 0;
        double dueTime = 0;
        std::function<void()> event;
    };
    void Schedule(Pending pending);
    void EnsureTick();
    void Tick();
    void Deliver(std::function<void()> event);
    void JoinWorkers();
    void Close(int show, bool early);

    std::string name_;
    int serviceId_;
    std::vector<Pending> pending_;
    std::vector<std::thread> workers_;
    int inFlight_ = 0;  // worker hand-overs posted but not yet run
    bool tickQueued_ = false;
    int tickEpoch_ = -1;

    int showSerial_ = 0;
    int currentShow_ = 0;
    double showEndsAt_ = 0;
    ShowEvents currentEvents_;
    std::optional<int> currentRewardFrames_;
    engine::Handle<engine::GameObject> view_;  // the drawn ad; its scene owns it
    void OpenView(const std::string& type, bool neverCloses);
    void CloseView();
};

}  // namespace Kelvanto

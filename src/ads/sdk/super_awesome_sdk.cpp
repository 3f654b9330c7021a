/*
 * Imitates the SuperAwesome SDK on top of a simulated network. Configuration, load and play calls
 * are recorded there; answers come back later through one of two callbacks, one for interstitials
 * and one for videos. Load marks a placement id as available when its scripted fill arrives, and
 * Play spends that mark before it starts the show, so a play normally has to follow a filled load
 * of the same id and kind. The end of the code keeps the process-wide instance that the game
 * reaches through Get.
 */
#include "ads/sdk/super_awesome_sdk.h"

#include "ads/ad_service.h"
#include "engine/core/process_state.h"

namespace Kelvanto {
namespace {
const char* OnOff(bool on) { return on ? "true" : "false"; }
}  // namespace

// The network must not be null, as the methods use it unchecked. The object itself must be owned
// by a shared pointer, since its scheduled events hold it through weak_from_this.
SimulatedSuperAwesomeSdk::SimulatedSuperAwesomeSdk(std::shared_ptr<SimulatedAdNetwork> network)
    : network(std::move(network)) {}

void SimulatedSuperAwesomeSdk::initAwesomeAds(bool logging) {
    network->Record(std::string("initAwesomeAds(") + OnOff(logging) + ")");
}
void SimulatedSuperAwesomeSdk::interstitialSetConfigurationProduction() {
    network->Record("interstitialSetConfigurationProduction()");
}
void SimulatedSuperAwesomeSdk::interstitialSetTestMode(bool on) {
    network->Record(std::string("interstitialSetTestMode(") + OnOff(on) + ")");
}
void SimulatedSuperAwesomeSdk::interstitialSetOrientationAny() { network->Record("interstitialSetOrientationAny()"); }
// The receiver is held weakly: the caller has to keep it alive, and once it is gone its events are
// dropped in Send.
void SimulatedSuperAwesomeSdk::interstitialSetCallback(std::weak_ptr<SuperAwesomeEvents> events) {
    network->Record("interstitialSetCallback()");
    interstitialEvents_ = std::move(events);
}
void SimulatedSuperAwesomeSdk::interstitialLoad(int placement_id) {
    network->Record("interstitialLoad(" + std::to_string(placement_id) + ")");
    Load(placement_id, false);
}
// Looks the id up with find, so asking about an unknown id adds no entry to the map. Queries are
// not recorded among the network's calls.
bool SimulatedSuperAwesomeSdk::interstitialHasAdAvailable(int placement_id) {
    auto it = interstitialAvailable.find(placement_id);
    return it != interstitialAvailable.end() && it->second;
}
void SimulatedSuperAwesomeSdk::interstitialPlay(int placement_id) {
    network->Record("interstitialPlay(" + std::to_string(placement_id) + ")");
    Play(placement_id, false);
}
void SimulatedSuperAwesomeSdk::videoSetConfigurationProduction() { network->Record("videoSetConfigurationProduction()"); }
void SimulatedSuperAwesomeSdk::videoSetTestMode(bool on) {
    network->Record(std::string("videoSetTestMode(") + OnOff(on) + ")");
}
void SimulatedSuperAwesomeSdk::videoSetOrientationAny() { network->Record("videoSetOrientationAny()"); }
void SimulatedSuperAwesomeSdk::videoSetCloseButton(bool on) {
    network->Record(std::string("videoSetCloseButton(") + OnOff(on) + ")");
}
void SimulatedSuperAwesomeSdk::videoSetCloseButtonWarning(bool on) {
    network->Record(std::string("videoSetCloseButtonWarning(") + OnOff(on) + ")");
}
void SimulatedSuperAwesomeSdk::videoSetCallback(std::weak_ptr<SuperAwesomeEvents> events) {
    network->Record("videoSetCallback()");
    videoEvents_ = std::move(events);
}
void SimulatedSuperAwesomeSdk::videoLoad(int placement_id) {
    network->Record("videoLoad(" + std::to_string(placement_id) + ")");
    Load(placement_id, true);
}
bool SimulatedSuperAwesomeSdk::videoHasAdAvailable(int placement_id) {
    auto it = videoAvailable.find(placement_id);
    return it != videoAvailable.end() && it->second;
}
void SimulatedSuperAwesomeSdk::videoPlay(int placement_id) {
    network->Record("videoPlay(" + std::to_string(placement_id) + ")");
    Play(placement_id, true);
}

// The callback is looked up when the event is delivered, not when it is scheduled, so one set
// between a load and its answer still receives that answer.
void SimulatedSuperAwesomeSdk::Send(bool video, int placement_id, SAEvent event) const {
    if (auto e = (video ? videoEvents_ : interstitialEvents_).lock()) {
        if (video)
            e->OnVideoEvent(placement_id, event);
        else
            e->OnInterstitialEvent(placement_id, event);
    }
}

// A script is taken from the queue even for a silent load, which then schedules nothing. The event
// captures its outcome by value and this object weakly, so a pending answer does not keep the SDK
// alive.
void SimulatedSuperAwesomeSdk::Load(int placement_id, bool video) {
    const SimulatedLoadScript script = network->NextLoad();
    if (script.outcome == SimulatedLoad::Silent) return;
    network->After(script.seconds, [weak = weak_from_this(), placement_id, video, outcome = script.outcome] {
        auto self = weak.lock();
        if (!self) return;
        // Availability changes when the answer arrives, not at the call, so a query in between
        // still gives the old state. An id seen for the first time starts as false.
        bool& available = (video ? self->videoAvailable : self->interstitialAvailable)[placement_id];
        switch (outcome) {
            case SimulatedLoad::Fill: {
                // Two loads of id 7 that both fill answer adLoaded, then adAlreadyLoaded, and
                // leave a single ad to play.
                const bool already = available;
                available = true;
                self->Send(video, placement_id, already ? SAEvent::adAlreadyLoaded : SAEvent::adLoaded);
                break;
            }
            // No fill and error leave availability alone, so an ad loaded earlier for this id can
            // still be played.
            case SimulatedLoad::NoFill:
                self->Send(video, placement_id, SAEvent::adEmpty);
                break;
            default:
                self->Send(video, placement_id, SAEvent::adFailedToLoad);
                break;
        }
    });
}

void SimulatedSuperAwesomeSdk::Play(int placement_id, bool video) {
    bool& available = (video ? videoAvailable : interstitialAvailable)[placement_id];
    std::weak_ptr<SimulatedSuperAwesomeSdk> weak = weak_from_this();
    // Makes one callable per event; each locks this object only when it runs and does nothing if
    // the object is gone.
    auto send = [weak, video, placement_id](SAEvent event) {
        return [weak, video, placement_id, event] {
            if (auto self = weak.lock()) self->Send(video, placement_id, event);
        };
    };
    if (!available) {
        network->NextShow();  // the script of this show is used up all the same
        // Even with no delay the event waits for the next frame at the earliest, so the caller
        // never gets the failure inside its own play call.
        network->After(0, send(SAEvent::adFailedToShow));
        return;
    }
    // Spent before the show starts, so a second play of the id fails until another load fills, and
    // a show that the script makes fail uses up the ad too.
    available = false;
    SimulatedAdNetwork::ShowEvents show;
    show.failed = send(SAEvent::adFailedToShow);
    show.opened = send(SAEvent::adShown);
    // Both kinds report adEnded here. A show closed early has no reward event and so goes from
    // adShown straight to adClosed.
    show.rewarded = send(SAEvent::adEnded);
    show.closed = send(SAEvent::adClosed);
    network->PlayShow(video ? "video" : "interstitial", show);
}

namespace {
struct Holder {
    std::shared_ptr<ISuperAwesomeSdk> sdk;
};
Holder& TheHolder() {
    static engine::ResettableState<Holder> s;
    return s.Get();
}
}  // namespace

ISuperAwesomeSdk& SuperAwesomeSdk::Get() {
    auto& h = TheHolder();
    if (!h.sdk)
        h.sdk = std::make_shared<SimulatedSuperAwesomeSdk>(
            SimulatedAdNetwork::FromSettings("SuperAwesome", AdService::SERVICE_SUPER_AWESOME));
    return *h.sdk;
}

void SuperAwesomeSdk::Set(std::shared_ptr<ISuperAwesomeSdk> sdk) { TheHolder().sdk = std::move(sdk); }

}  // namespace Kelvanto

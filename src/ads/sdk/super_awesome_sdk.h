#pragma once

#include <map>
#include <memory>
#include <string>

#include "ads/sdk/simulated_ad_network.h"

namespace Kelvanto {

// The SuperAwesome SDK's event codes.
enum class SAEvent {
    adLoaded = 0,
    adEmpty = 1,
    adFailedToLoad = 2,
    adAlreadyLoaded = 3,
    adShown = 4,
    adFailedToShow = 5,
    adClicked = 6,
    adEnded = 7,
    adClosed = 8,
};

// The SuperAwesome SDK's two callbacks (interstitials and videos): a placement id and an event.
// Delivered on the main thread.
class SuperAwesomeEvents {
public:
    virtual ~SuperAwesomeEvents() = default;
    virtual void OnInterstitialEvent(int placement_id, SAEvent event) = 0;
    virtual void OnVideoEvent(int placement_id, SAEvent event) = 0;
};

// What the game calls of the SuperAwesome SDK: AwesomeAds' start, and the interstitial and video
// ad classes' configuration, loads, availability and plays. Main thread only.
class ISuperAwesomeSdk {
public:
    virtual ~ISuperAwesomeSdk() = default;
    virtual void initAwesomeAds(bool logging) = 0;
    virtual void interstitialSetConfigurationProduction() = 0;
    virtual void interstitialSetTestMode(bool on) = 0;
    virtual void interstitialSetOrientationAny() = 0;
    virtual void interstitialSetCallback(std::weak_ptr<SuperAwesomeEvents> events) = 0;
    virtual void interstitialLoad(int placement_id) = 0;
    virtual bool interstitialHasAdAvailable(int placement_id) = 0;
    virtual void interstitialPlay(int placement_id) = 0;
    virtual void videoSetConfigurationProduction() = 0;
    virtual void videoSetTestMode(bool on) = 0;
    virtual void videoSetOrientationAny() = 0;
    virtual void videoSetCloseButton(bool on) = 0;
    virtual void videoSetCloseButtonWarning(bool on) = 0;
    virtual void videoSetCallback(std::weak_ptr<SuperAwesomeEvents> events) = 0;
    virtual void videoLoad(int placement_id) = 0;
    virtual bool videoHasAdAvailable(int placement_id) = 0;
    virtual void videoPlay(int placement_id) = 0;
};

// The simulated SuperAwesome: a scripted fake in tests, the desktop stand-in in the game. A load
// answers loaded (fill, or already loaded when the id has an ad), empty (no fill), failed to load
// (error) or nothing; a play of an id with an ad reports shown, at its end (videos) ended, then
// closed; a failed play, or a play of an id without an ad, reports failed to show. Availability is
// kept per id and may be set by a test (`available`).
class SimulatedSuperAwesomeSdk : public ISuperAwesomeSdk,
                                 public std::enable_shared_from_this<SimulatedSuperAwesomeSdk> {
public:
    explicit SimulatedSuperAwesomeSdk(std::shared_ptr<SimulatedAdNetwork> network);
    std::shared_ptr<SimulatedAdNetwork> network;
    std::map<int, bool> interstitialAvailable, videoAvailable;

    void initAwesomeAds(bool logging) override;
    void interstitialSetConfigurationProduction() override;
    void interstitialSetTestMode(bool on) override;
    void interstitialSetOrientationAny() override;
    void interstitialSetCallback(std::weak_ptr<SuperAwesomeEvents> events) override;
    void interstitialLoad(int placement_id) override;
    bool interstitialHasAdAvailable(int placement_id) override;
    void interstitialPlay(int placement_id) override;
    void videoSetConfigurationProduction() override;
    void videoSetTestMode(bool on) override;
    void videoSetOrientationAny() override;
    void videoSetCloseButton(bool on) override;
    void videoSetCloseButtonWarning(bool on) override;
    void videoSetCallback(std::weak_ptr<SuperAwesomeEvents> events) override;
    void videoLoad(int placement_id) override;
    bool videoHasAdAvailable(int placement_id) override;
    void videoPlay(int placement_id) override;

private:
    void Load(int placement_id, bool video);
    void Play(int placement_id, bool video);
    void Send(bool video, int placement_id, SAEvent event) const;
    std::weak_ptr<SuperAwesomeEvents> interstitialEvents_, videoEvents_;
};

// The SDK in use: the desktop stand-in unless a test sets another. ProcessState::ResetAll goes back.
class SuperAwesomeSdk {
public:
    static ISuperAwesomeSdk& Get();
    static void Set(std::shared_ptr<ISuperAwesomeSdk> sdk);
};

}  // namespace Kelvanto

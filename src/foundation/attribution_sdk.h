#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kelvanto {

// What the game needs of the attribution SDK. Main thread only.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void SetCredentials(const std::string& key, const std::string& secret) = 0;
    virtual void LimitDataSharing(bool limited) = 0;
    virtual void TrackingUnder13() = 0;
    virtual void Start() = 0;
    virtual void StopAllTracking() = 0;
    virtual void ResumeAllTracking() = 0;
    virtual bool IsAllTrackingStopped() const = 0;
    virtual void Event(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
};

// Keeps the calls (tests, and the base of the desktop stand-in).
class RecordingAttributionSdk : public IAttributionSdk {
public:
    struct Sent {
        std::string name;
        std::map<std::string, std::string> parameters;
        bool operator==(const Sent&) const = default;
    };
    void SetCredentials(const std::string& k, const std::string& s) override {
        key = k;
        secret = s;
    }
    void LimitDataSharing(bool limited) override { dataSharingLimited = limited; }
    void TrackingUnder13() override { under13 = true; }
    void Start() override { ++starts; }
    void StopAllTracking() override { stopped = true; }
    void ResumeAllTracking() override { stopped = false; }
    bool IsAllTrackingStopped() const override { return stopped; }
    void Event(const std::string& name, const std::map<std::string, std::string>& parameters) override {
        events.push_back({name, parameters});
    }
    std::vector<std::string> EventNames() const;

    std::string key, secret;
    bool dataSharingLimited = false;
    bool under13 = false;
    bool stopped = false;
    int starts = 0;
    std::vector<Sent> events;
};

// The SDK in use. The desktop has none: the default stand-in records like the fake and writes each
// call to the engine log ("Attribution: ..."). ProcessState::ResetAll goes back to it.
class AttributionSdk {
public:
    static IAttributionSdk& Get();
    static void Set(std::shared_ptr<IAttributionSdk> sdk);  // nullptr: the default
};

}  // namespace Kelvanto

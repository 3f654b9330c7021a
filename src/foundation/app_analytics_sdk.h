#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kelvanto {

// One text parameter of an app-analytics event.
struct AppAnalyticsParameter {
    std::string name;
    std::string value;
    bool operator==(const AppAnalyticsParameter&) const = default;
};

// What the game needs of the app-analytics SDK: named events with text parameters. Main thread only.
class IAppAnalyticsSdk {
public:
    virtual ~IAppAnalyticsSdk() = default;
    virtual void LogEvent(const std::string& name, const std::vector<AppAnalyticsParameter>& parameters) = 0;
};

// Keeps every event (tests, and the desktop build's record of what would have been sent).
class RecordingAppAnalyticsSdk : public IAppAnalyticsSdk {
public:
    struct Event {
        std::string name;
        std::vector<AppAnalyticsParameter> parameters;
        bool operator==(const Event&) const = default;
    };
    void LogEvent(const std::string& name, const std::vector<AppAnalyticsParameter>& parameters) override;
    const std::vector<Event>& Events() const { return events; }

private:
    std::vector<Event> events;
};

// The SDK in use. There is no app-analytics SDK on the desktop: the default writes each event to
// the engine log as one info line ("App analytics event: <name> <param>=<value> ...").
// ProcessState::ResetAll goes back to the default.
class AppAnalyticsSdk {
public:
    static IAppAnalyticsSdk& Get();
    // nullptr: back to the default.
    static void Set(std::shared_ptr<IAppAnalyticsSdk> sdk);
};

}  // namespace Kelvanto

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

// The outcome of the app-analytics SDK's dependency check.
enum class AppAnalyticsDependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* AppAnalyticsDependencyStatusName(AppAnalyticsDependencyStatus status);

// What the game needs of the app-analytics SDK. CheckDependencies runs on a worker thread (it may
// block); everything else is called on the main thread.
class IAppAnalyticsSdk {
public:
    virtual ~IAppAnalyticsSdk() = default;
    virtual AppAnalyticsDependencyStatus CheckDependencies() { return AppAnalyticsDependencyStatus::Available; }
    // Takes the SDK's default app; false when there is none.
    virtual bool TakeDefaultApp() { return true; }
    virtual void SetAnalyticsCollectionEnabled(bool /*on*/) {}
    virtual void LogEvent(const std::string& name, const std::vector<AppAnalyticsParameter>& parameters) = 0;
};

// Keeps every event (tests). Its dependency status is settable; CheckDependencies may run on any thread.
class RecordingAppAnalyticsSdk : public IAppAnalyticsSdk {
public:
    struct Event {
        std::string name;
        std::vector<AppAnalyticsParameter> parameters;
        bool operator==(const Event&) const = default;
    };
    explicit RecordingAppAnalyticsSdk(AppAnalyticsDependencyStatus status = AppAnalyticsDependencyStatus::Available)
        : status(status) {}
    AppAnalyticsDependencyStatus CheckDependencies() override { return status; }
    void SetAnalyticsCollectionEnabled(bool on) override { collectionEnabled = on; }
    void LogEvent(const std::string& name, const std::vector<AppAnalyticsParameter>& parameters) override;
    const std::vector<Event>& Events() const { return events; }
    std::vector<std::string> EventNames() const;
    bool collectionEnabled = false;

private:
    const AppAnalyticsDependencyStatus status;
    std::vector<Event> events;
};

// The SDK in use. There is no app-analytics SDK on the desktop: the default stand-in reports its
// dependencies available and writes each event to the engine log as one info line
// ("App analytics event: <name> <param>=<value> ..."). ProcessState::ResetAll goes back to it.
class AppAnalyticsSdk {
public:
    static IAppAnalyticsSdk& Get();
    static std::shared_ptr<IAppAnalyticsSdk> Shared();
    // nullptr: back to the default.
    static void Set(std::shared_ptr<IAppAnalyticsSdk> sdk);
};

}  // namespace Kelvanto

/*
 * Starts the analytics SDK off the main thread and gates every event on the outcome. Control goes
 * from Start to a worker that runs the dependency check, then through the main-thread queue to
 * OnDependencyCheck, which sets the shared flag; from then on the Track functions reach the SDK
 * through Send. Thread, generation number and flag are shared by all instances, so a second
 * wrapper waits for the first one's worker before it starts its own.
 */
#include "foundation/firebase_wrapper.h"

#include <optional>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/process_state.h"
#include "engine/platform/main_thread_queue.h"

namespace Kelvanto {

bool FirebaseWrapper::firebase_initialized = false;

namespace {
// The worker of the dependency check. A reset joins it and bumps the generation, so a continuation
// of an earlier process state never runs.
struct Worker {
    std::thread thread;
    int generation = 0;
    ~Worker() {
        // Destroying a std::thread that is still joinable ends the process through std::terminate,
        // so the exit waits for the check.
        if (thread.joinable()) thread.join();
    }
};
Worker& W() {
    static Worker worker;
    // The static makes the first call of W() register the reset, and later calls skip it.
    static const bool registered = (engine::ProcessState::RegisterReset([] {
                                        FirebaseWrapper::JoinWorker();
                                        // A continuation posted before the join may still be
                                        // queued with the old number, say 0 against 1 now, and
                                        // then drops itself.
                                        ++W().generation;
                                        FirebaseWrapper::firebase_initialized = false;
                                    }),
                                    true);
    (void)registered;
    return worker;
}

std::optional<int> ParseCount(const std::string& text) {
    try {
        size_t used = 0;
        const int n = std::stoi(text, &used);
        // std::stoi stops at the first character it can't use, so "10x" would pass as 10 without
        // this length test.
        if (used != text.size()) return std::nullopt;
        return n;
    } catch (const std::exception&) {
        // Text without a number, the empty text included, and a number too large for int both end
        // here.
        return std::nullopt;
    }
}

void Send(const std::string& name, const std::vector<AppAnalyticsParameter>& parameters = {}) {
    if (!FirebaseWrapper::firebase_initialized) return;
    AppAnalyticsSdk::Get().LogEvent(name, parameters);
}
}  // namespace

void FirebaseWrapper::JoinWorker() {
    Worker& w = W();
    if (w.thread.joinable()) w.thread.join();
}

void FirebaseWrapper::Start() {
    engine::Object::DontDestroyOnLoad(gameObject());
    engine::Log::Info("Initializing Firebase Analytics");
    // Assigning to a thread that is still joinable would also call std::terminate, so an earlier
    // check is finished first.
    JoinWorker();
    Worker& w = W();
    const int generation = w.generation;
    // The lambda's shared pointer keeps the SDK object alive for as long as the worker uses it.
    std::shared_ptr<IAppAnalyticsSdk> sdk = AppAnalyticsSdk::Shared();
    // A handle rather than `this`, because the component may be gone by the time the continuation
    // runs.
    engine::Handle<FirebaseWrapper> self(this);
    auto check = [sdk, self, generation] {
        const AppAnalyticsDependencyStatus status = sdk->CheckDependencies();
        engine::MainThreadQueue::Post([self, generation, status] {
            if (W().generation != generation) return;
            if (FirebaseWrapper* wrapper = self.Get()) wrapper->OnDependencyCheck(status);
        });
    };
    // The continuation still waits for the next frame either way.
    if (engine::Application::isRepeatable())
        check();
    else
        w.thread = std::thread(check);
}

void FirebaseWrapper::OnDependencyCheck(AppAnalyticsDependencyStatus status) {
    dependency_status = status;
    if (status != AppAnalyticsDependencyStatus::Available) {
        engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                           AppAnalyticsDependencyStatusName(status));
        return;
    }
    IAppAnalyticsSdk& sdk = AppAnalyticsSdk::Get();
    app = sdk.TakeDefaultApp();
    // Each wrapper takes the app, but collection is switched on only by the first one to get here.
    if (firebase_initialized) return;
    firebase_initialized = true;
    sdk.SetAnalyticsCollectionEnabled(true);
    engine::Log::Info("Firebase Analytics initialized");
}

void FirebaseWrapper::TrackGenericEvent(const std::string& name) { Send(name); }

void FirebaseWrapper::TrackAdImpressionEvent(const std::string& network, const std::string& type,
                                             const std::string& count) {
    if (!firebase_initialized) return;
    Send("ad_finished", {{"ad_network", network}, {"ad_type", type}, {"finished_count", count}});
    TrackAdImpressionMilestoneEvents(count);
}

void FirebaseWrapper::TrackAdImpressionMilestoneEvents(const std::string& count) {
    const auto n = ParseCount(count);
    // Only exact counts match: "20" adds the event "ad_finished_20", while "21" adds nothing.
    if (n && (*n == 10 || *n == 20 || *n == 30 || *n == 40 || *n == 50)) Send("ad_finished_" + count);
}

void FirebaseWrapper::TrackAdImpressionDay(const std::string& day) { Send("ad_impression_day", {{"day", day}}); }

void FirebaseWrapper::TrackAdFirst24hImpressions(int days_since_install, const std::string& count) {
    // Day 0 passes; from day 1 on nothing is sent.
    if (days_since_install > 0) return;
    const auto n = ParseCount(count);
    if (!n) return;
    // The milestones are distinct, so one call sends at most one event: "6" gives
    // "ad_finished_24h_6", "7" none.
    for (int milestone : {2, 4, 6, 8, 10, 15, 20, 25})
        if (*n == milestone) Send("ad_finished_24h_" + count);
}

}  // namespace Kelvanto

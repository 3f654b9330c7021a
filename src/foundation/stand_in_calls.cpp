/*
 * Keeps the call names in one resettable state reached through S(), where SetRecording gates
 * Record and Clear empties the list alone.
 */
#include "foundation/stand_in_calls.h"

#include "engine/core/process_state.h"

namespace Kelvanto {
namespace {
struct CallsState {
    bool recording = false;
    std::vector<std::string> calls;
    std::function<void(const std::string&)> observer;
};
CallsState& S() {
    static engine::ResettableState<CallsState> s;
    return s.Get();
}
}  // namespace

void StandInCalls::SetRecording(bool on) { S().recording = on; }

void StandInCalls::Record(const std::string& call) {
    auto& s = S();
    if (!s.recording) return;
    s.calls.push_back(call);
    // The call is already in the list here, so the observer can find it as the last entry of
    // Calls().
    if (s.observer) s.observer(call);
}

const std::vector<std::string>& StandInCalls::Calls() { return S().calls; }
void StandInCalls::Clear() { S().calls.clear(); }
void StandInCalls::SetObserver(std::function<void(const std::string&)> observer) {
    S().observer = std::move(observer);
}

}  // namespace Kelvanto

#include "engine/core/process_state.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void ProcessState::RegisterReset(std::function<void()> fn) { Resets().push_back(std::move(fn)); }

void ProcessState::ResetAll() {
    // A reset may touch state that registers itself for the first time; index-based, so the
    // vector may grow while we walk it.
    auto& resets = Resets();
    for (size_t i = resets.size(); i-- > 0;) {
        auto fn = resets[i];
        fn();
    }
}

}  // namespace engine

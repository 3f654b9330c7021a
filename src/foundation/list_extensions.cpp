/*
 * Supplies the random indices for list shuffles from one lazily seeded generator held in
 * resettable state.
 */
#include "foundation/list_extensions.h"

#include <optional>
#include <random>

#include "engine/core/process_state.h"
#include "engine/core/random.h"

namespace game {
namespace {
struct ShuffleState {
    std::optional<std::mt19937> rng;
};
ShuffleState& S() {
    static engine::ResettableState<ShuffleState> s;
    return s.Get();
}
}  // namespace

std::size_t ListExtensions::Draw(std::size_t n) {
    auto& s = S();
    if (!s.rng) s.rng.emplace(engine::Random::NextUInt());
    // For n = 0 the upper bound n - 1 would wrap around.
    if (n <= 1) return 0;
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(*s.rng);
}

}  // namespace game

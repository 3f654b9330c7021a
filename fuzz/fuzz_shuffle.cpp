// The list shuffle with any list and any seed: the result holds the same items (a permutation),
// the same seed gives the same order, lists of fewer than two items stay and draw nothing, and a
// draw stays below its bound for every bound.
// Input: bytes 0-3 seed the engine's random source, the rest are the list's items.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "foundation/list_extensions.h"

namespace {
using game::ListExtensions;

void Fresh(uint32_t seed) {
    engine::ProcessState::ResetAll();
    engine::Random::InitState(seed);
}

// The first draw a fresh shared source (made from this seed) gives.
size_t FirstDraw(uint32_t seed, size_t bound) {
    Fresh(seed);
    return ListExtensions::Draw(bound);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint32_t seed = 0;
    std::memcpy(&seed, data, sizeof seed);
    const std::vector<uint8_t> items(data + 4, data + size);

    Fresh(seed);
    std::vector<uint8_t> once = items;
    ListExtensions::Shuffle(once);
    if (!std::is_permutation(once.begin(), once.end(), items.begin(), items.end())) std::abort();
    const size_t after = ListExtensions::Draw(1000003);

    // The same seed, the same order, and the shared source in the same place afterwards.
    Fresh(seed);
    std::vector<uint8_t> twice = items;
    ListExtensions::Shuffle(twice);
    if (twice != once || ListExtensions::Draw(1000003) != after) std::abort();

    if (items.size() < 2) {
        if (once != items) std::abort();
        if (after != FirstDraw(seed, 1000003)) std::abort();  // the shuffle drew nothing
    }

    // Items of other kinds (references, as the game shuffles object lists) move alike.
    Fresh(seed);
    std::vector<const uint8_t*> refs;
    for (const uint8_t& item : items) refs.push_back(&item);
    ListExtensions::Shuffle(refs);
    for (size_t i = 0; i < refs.size(); ++i)
        if (*refs[i] != once[i]) std::abort();

    // Draws stay below any bound, up to the largest.
    Fresh(seed);
    const size_t bounds[] = {1, 2, items.size() + 1, size_t{1} << 32, std::numeric_limits<size_t>::max()};
    for (size_t bound : bounds)
        if (ListExtensions::Draw(bound) >= bound) std::abort();
    return 0;
}

/*
 * Holds two kinds of draw: one by weight over the whole list, one over the playInToy entries that
 * ignores weights. The random methods only make the roll; IndexForRoll and InToyIndexForRoll turn
 * it into an entry, so the same roll gives the same result.
 */
#include "world/weighted_anim_list.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game {

void WeightedAnimList::Add(const SkellyAni& anim, int weight, bool playInToy) {
    anims.push_back({anim, weight, playInToy});
}

WeightedAnimList WeightedAnimList::Chain(const WeightedAnimList& other) const {
    WeightedAnimList out;
    // Neither source list changes; this list's entry i ends up at other.Count() + i.
    out.anims = other.anims;
    out.anims.insert(out.anims.end(), anims.begin(), anims.end());
    return out;
}

std::optional<SkellyAni> WeightedAnimList::Anim(int index) const {
    if (index == -1) return RandomAnim(false);
    return SpecificAnim(index);
}

std::optional<SkellyAni> WeightedAnimList::SpecificAnim(int index) const {
    if (index < 0 || index >= Count()) {
        engine::Log::Error("WeightedAnimList: no entry " + std::to_string(index) + " in a list of " +
                           std::to_string(Count()));
        return std::nullopt;
    }
    return anims[static_cast<size_t>(index)].animation;
}

int WeightedAnimList::GetSumOfWeights() const {
    int sum = 1;
    for (const WeightedAnim& a : anims) sum += a.weight;
    return sum;
}

int WeightedAnimList::IndexForRoll(int r) const {
    // Weights 2 and 3 give rolls 0 to 5: 0, 1 and 2 pick entry 0, while 3, 4 and 5 pick entry 1.
    int running = 0;
    for (int i = 0; i < Count(); ++i) {
        running += anims[static_cast<size_t>(i)].weight;
        if (running >= r) return i;
    }
    // Only reachable with negative weights; the last entry keeps the draw inside the list.
    return Count() - 1;
}

int WeightedAnimList::InToyCount() const {
    int n = 0;
    for (const WeightedAnim& a : anims) n += a.playInToy ? 1 : 0;
    return n;
}

int WeightedAnimList::InToyIndexForRoll(float x) const {
    const int n = InToyCount();
    if (n == 0) return -1;
    // With three entries x runs from 0 to 2: 0.5 rounds to 0 and 1.5 to 2, so the middle entry has
    // twice the chance of either end.
    int k = static_cast<int>(std::nearbyint(x));  // the default rounding mode: halves to even
    if (k < 0) k = 0;
    if (k > n - 1) k = n - 1;
    for (int i = 0; i < Count(); ++i) {
        if (!anims[static_cast<size_t>(i)].playInToy) continue;
        // k counts down over the allowed entries only, turning a position among them into a list
        // index.
        if (k-- == 0) return i;
    }
    return -1;
}

std::optional<SkellyAni> WeightedAnimList::RandomAnim(bool isInToy) const {
    if (isInToy) return RandomInToyOnlyAnim();
    if (anims.empty()) return std::nullopt;
    const int i = IndexForRoll(engine::Random::Range(0, GetSumOfWeights()));
    return anims[static_cast<size_t>(i)].animation;
}

std::optional<SkellyAni> WeightedAnimList::RandomInToyOnlyAnim() const {
    const int n = InToyCount();
    // No entry may play in furniture: none, instead of reading the entry before the first.
    if (n == 0) return std::nullopt;
    const int i = InToyIndexForRoll(engine::Random::Range(0.0f, static_cast<float>(n - 1)));
    return anims[static_cast<size_t>(i)].animation;
}

}  // namespace game

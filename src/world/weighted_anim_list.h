#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// An animation asset of the scene: it names one animation of a skeleton's data.
struct AnimationReferenceAsset {
    std::string animationName;
};

// An animation reference plus the track it plays on (made by the controllers' AddRef).
// `referenceAnimation` is the referenced animation's name ("" for none); `refAniName` is used
// when the reference is by name only.
struct SkellyAni {
    std::string referenceAnimation;
    std::string refAniName;
    int index = 0;

    // The name to play: the referenced animation, else refAniName.
    const std::string& Name() const { return referenceAnimation.empty() ? refAniName : referenceAnimation; }
    bool operator==(const SkellyAni&) const = default;
};

// A scene entry of a doll's animation lists.
struct WeightedAsset {
    AnimationReferenceAsset asset;
    int weight = 0;
    bool playInToy = true;
};

struct WeightedAnim {
    SkellyAni animation;
    int weight = 0;
    bool playInToy = true;  // may be drawn while the doll sits in furniture
};

// A list of animations a doll draws its idles, walks, talks, dances and furniture plays from.
// Draws use engine::Random. Main thread only.
class WeightedAnimList {
public:
    std::vector<WeightedAnim> anims;

    int Count() const { return static_cast<int>(anims.size()); }
    WeightedAnim& operator[](int i) { return anims.at(static_cast<size_t>(i)); }
    const WeightedAnim& operator[](int i) const { return anims.at(static_cast<size_t>(i)); }

    void Add(const SkellyAni& anim, int weight, bool playInToy = true);
    // A new list: other's entries, then this list's.
    WeightedAnimList Chain(const WeightedAnimList& other) const;
    // Entry `index`'s animation, or a weighted draw when index is -1.
    std::optional<SkellyAni> Anim(int index) const;
    // Entry `index`'s animation; an index outside the list logs an error and gives none.
    std::optional<SkellyAni> SpecificAnim(int index) const;
    // A weighted draw (isInToy false) or a furniture-only draw (true); none when nothing can be drawn.
    std::optional<SkellyAni> RandomAnim(bool isInToy) const;
    std::optional<SkellyAni> RandomInToyOnlyAnim() const;
    // 1 + the sum of all weights: the range of the weighted draw's roll.
    int GetSumOfWeights() const;

    // The entry a weighted roll r (0 .. GetSumOfWeights() - 1) picks: the first whose running sum
    // of weights reaches r (so the first entry gets one chance more than its weight); -1 when the
    // list is empty.
    int IndexForRoll(int r) const;
    // The entry a furniture-only roll x (0 .. n - 1, n = entries with playInToy) picks: x rounded
    // to the nearest integer, halves to even; -1 when no entry may play in furniture.
    int InToyIndexForRoll(float x) const;
    // Entries with playInToy set.
    int InToyCount() const;
};

}  // namespace game

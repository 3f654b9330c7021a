/*
 * Starts the scale and colour lerps of the listed elements once, with separate random delays, and
 * leaves the running of them to those components.
 */
#include "world/visual/animated_image.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/rect_transform.h"
#include "world/visual/lerp_color.h"
#include "world/visual/lerp_scale.h"

namespace game {

void AnimatedImage::Start() {
    // Sorted so that swapped limits still work: a minDelay of 2 and a maxDelay of 1 give delays
    // between 1 and 2.
    const float lo = std::min(minDelay, maxDelay);
    const float hi = std::max(minDelay, maxDelay);
    for (size_t i = 0; i < objList.size(); ++i) {
        engine::RectTransform* rt = objList[i].Get();
        if (!rt) {
            engine::Log::Warning("AnimatedImage on " + gameObject()->name + ": entry " + std::to_string(i) +
                                 " is missing");
            continue;
        }
        auto* scale = rt->gameObject()->GetComponent<LerpScale>();
        auto* color = rt->gameObject()->GetComponent<LerpColor>();
        // Two separate draws, so an element's scale and colour do not start in step.
        const float d1 = engine::Random::Range(lo, hi);
        const float d2 = engine::Random::Range(lo, hi);
        if (scale)
            scale->StartLerp(d1);
        else
            engine::Log::Warning("AnimatedImage: " + rt->gameObject()->name + " has no LerpScale");
        if (color)
            color->StartLerp(d2);
        else
            engine::Log::Warning("AnimatedImage: " + rt->gameObject()->name + " has no LerpColor");
    }
}

}  // namespace game

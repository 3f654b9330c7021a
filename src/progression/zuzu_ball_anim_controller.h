#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/animation_state.h"
#include "world/animal_data.h"

namespace engine {
class SkeletonAnimation;
class Skeleton;
}  // namespace engine

namespace game {

// The look of a ball: its two skeletons (the top part and the bottom part), the wrapped skin its
// doll's id picks, and the unwrapping when it opens: both parts grow and rise, open together, then
// the bottom falls away while the top shows an unwrapped skin without its zippers and the doll
// steps out among confetti. The doll is hidden until then. The completion handlers belong to this
// component (a destroyed ball runs none of them). Main thread only.
class ZuzuBallAnimController : public engine::Component {
public:
    static constexpr const char* SKIN_BLUE_DOTS = "blueDotsBall";
    static constexpr const char* SKIN_GREEN_DOTS = "greenDotsBall";
    static constexpr const char* SKIN_PINK_DOTS = "pinkDotsBall";
    static constexpr const char* SKIN_YELLOW_DOTS = "yellowDotsBall";
    static constexpr const char* SKIN_BLUE_STRIPES = "blueStripesBall";
    static constexpr const char* SKIN_GREEN_STRIPES = "greenStripesBall";
    static constexpr const char* SKIN_PINK_STRIPES = "pinkStripesBall";
    static constexpr const char* SKIN_YELLOW_STRIPES = "yellowStripesBall";
    static constexpr const char* SKIN_BLUE_UNWRAPPED = "-blueUnwrappedBall";
    static constexpr const char* SKIN_GOLD_UNWRAPPED = "-goldUnwrappedBall";
    static constexpr const char* SKIN_PINK1_UNWRAPPED = "-pink1UnwrappedBall";
    static constexpr const char* SKIN_PINK2_UNWRAPPED = "-pink2UnwrappedBall";
    static const std::array<const char*, 8> wrappedSkins;
    static const std::array<const char*, 4> unwrappedSkins;
    // The top part's attachments cleared when it opens.
    static const std::array<const char*, 3> zipperSlots;

    engine::Handle<engine::SkeletonAnimation> skeletonAnimation;  // the top part
    engine::Handle<engine::SkeletonAnimation> bottomAnim;
    std::string idleAnimation;
    std::string openAnimation;
    std::string openBottomAnimation;
    std::string openTopAnimation;
    engine::Handle<engine::Transform> doll;
    engine::TrackEntryPtr trackEntry;
    std::string unwrappedSkin = SKIN_BLUE_UNWRAPPED;

    // The wrapped skin of the doll's id (id mod 8) on the top part, which then joins the black
    // light's tinting. Nothing without data.
    void SetBallSkin(const AnimalData* data);
    // Sets the skin unless it is "" or already set; the slots go back to the setup pose and the
    // animation state is applied again.
    static void SetSkin(engine::SkeletonAnimation* skeleton, const std::string& skin);
    // The unwrapping around the doll that has just been made (see the class comment).
    void PlayOpenAnimation(engine::Transform* dollTransform);

private:
    void OnOpenComplete();
    void ShowDollSoon();
};

}  // namespace game

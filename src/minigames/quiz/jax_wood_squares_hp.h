#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace JaxWoodSquares {

// The quiz's hearts: one is lost at each wrong answer, two come back once per game for the
// extra-heart ad, and at a win the hearts left fly off as bonus coins (`bonusValue` each, added to
// the saved "Coins" in one step when the bonus starts). Start resets `hpAdded` (once per scene
// load). The heart animations and the coin flight are routines and tweens of this component, so
// they end with it; the flight only runs while it is active. Main thread only.
class JaxWoodSquaresHP : public engine::Component {
public:
    // Process state (reset with it).
    static bool hpAdded;

    std::shared_ptr<engine::Sprite> brokenHeart;
    std::shared_ptr<engine::Sprite> defaultHeart;
    std::vector<engine::Handle<engine::Image>> hearts;  // the first is the next to be lost
    engine::Handle<engine::GameObject> coinsFX;
    engine::Handle<engine::Image> coinImage;
    engine::Handle<engine::Transform> endPosTransf;
    engine::Handle<engine::Text> textCoins;
    engine::Color color = engine::Color::White();
    int bonusValue = 3;
    int leftHp = 0;
    engine::Handle<engine::Image> lastHP;

    int hpCount() const { return static_cast<int>(hearts.size()); }

    // Takes the first heart away (nothing when none is left).
    void RemoveHP();
    // The extra hearts: false when they were given already or no lost heart is left to refill.
    bool AddHP();
    // One step of the win bonus: the first heart becomes a flying coin; the first step pays all.
    void AddBonusCoins();
    // Pays the bonus now if it has not started (a restart or exit before it began).
    void PayBonusNow();

    void Start() override;

private:
    void PayBonus();
    engine::Routine FlyCoin(engine::Vector3 start);
    bool bonusPaid_ = false;
};

}  // namespace JaxWoodSquares

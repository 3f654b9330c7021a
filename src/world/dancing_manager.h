#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class DollBehaviour;

// A group figure of dancers: the dancers' places relative to its centre.
struct DancingFormation {
    std::string name;
    std::vector<engine::Vector2> positions;

    // Place `index` around dancingCenter: the place scaled by dancingDistance and mirrored by flip
    // (1 or -1), its y standing for depth (the height follows the room floor). An index outside the
    // places gives the centre.
    engine::Vector3 GetPosition(int index, engine::Vector3 dancingCenter, int flip, float dancingDistance) const;
    bool IsUnlocked() const { return true; }
};

// The settings of dancing in the house, read by each doll when it starts (its dance cool-down, the
// wait before it joins, the radius of its dance trigger), and the group formations (which nothing
// dances yet). A second manager removes itself.
//
// Hooks: Awake claims `instance`; Update, while unlockAll is set, stores "Formation" + name = 1 for
// every formation once and clears the flag.
class DancingManager : public engine::Component {
public:
    // Process state (reset with it); empty when the house has no manager.
    static engine::Handle<DancingManager> instance;

    float dancingDistance = 2;
    float cooldownTime = 20;  // seconds
    float waitTime = 3;       // seconds
    float radius = 2.5f;      // world units
    bool unlockAll = false;
    std::vector<DancingFormation> formations;

    // A formation chosen uniformly among those of at most `length` places, or null.
    const DancingFormation* GetRandomUnlocked(int length) const;
    bool FormationOfLengthAvailable(int length) const;
    // The point the dancers gather around: x from the manager and the dancers, on the floor at depth -3.86.
    engine::Vector3 GetAveragePosition(const std::vector<DollBehaviour*>& dolls) const;

    // Claims `instance` or removes this object when another manager holds it.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<const DancingFormation*> Fitting(int length) const;
};

}  // namespace game

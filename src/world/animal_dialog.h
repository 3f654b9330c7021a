#pragma once

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "world/mind_bubble.h"

namespace game {

class BaseAnimalBehaviour;
enum class Direction;

enum class DialogType { Short = 0, Long };
enum class AnimalDialogState { Dismissed = 0, InProgress, Completed };
enum class WaitingSide { Left = 0, Right };

// A talk of two dolls in emoji bubbles: made by the doll that detected the bump, kept in that
// doll's `dialog` until the next talk replaces it, and advanced by that doll each frame (Update,
// before anything else of the doll's frame). Dolls are held by handle: a doll destroyed mid-talk
// reads as gone.
class AnimalDialog {
public:
    AnimalDialogState state = AnimalDialogState::Dismissed;
    engine::Handle<BaseAnimalBehaviour> animalLeft;
    engine::Handle<BaseAnimalBehaviour> animalRight;
    DialogType dialogType = DialogType::Short;
    WaitingSide waitingSide = WaitingSide::Left;
    std::vector<SpritePtr> dialogEmojis;  // not yet shown in this talk
    float animalLeftTimer = 1;
    float animalRightTimer = 1;
    float communicateMin = 2.5f;
    float communicateMax = 5;
    float minCommunicateAngle = 30;
    float maxCommunicateAngle = 150;
    int minIterations = 2;
    int maxIterations = 6;
    int iterations = 2;
    int iterationCount = 0;
    // Set before Init: that kind of talk instead of the even draw (developer tools and tests).
    std::optional<DialogType> forcedType;

    // Starts a talk between the bumping doll (animal1) and the bumped one; angle below 30 or above 150.
    // No talk starts (state stays Dismissed, the dolls are left as they are) when a doll is missing,
    // both are the same doll, or animal1's bubble has no theme.
    void Init(BaseAnimalBehaviour* animal1, BaseAnimalBehaviour* animal2, float angle);
    void Update();
    void TryCancelDialog();
    void InitNewDialogAction(BaseAnimalBehaviour* doll, Direction dir);
    void WaitForResponse(BaseAnimalBehaviour* doll);
    void CommunicateEmoji(BaseAnimalBehaviour* doll);
    void StartDialog();
    void EndDialog();
};

}  // namespace game

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

// Index into the bubble's icons.
enum class MindBubbleState { BabyEat = 0, AdultEat, Poop, Growup, Love, Heart, Happy };
enum class MindBubbleDisplayState { Hide = 0, Show };

using SpritePtr = std::shared_ptr<engine::Sprite>;

// A talk theme of the bubble: the emojis two dolls exchange.
struct DialogTheme {
    std::string theme;
    std::vector<SpritePtr> communicateEmojis;
};

// The thought bubble above every doll: the emojis of a talk and a few icons. A shown Communicate
// bubble hides itself after its time; a GrowUp bubble pulses until hidden. Update runs the
// smoothed scale and the timer.
class MindBubble : public engine::Component {
public:
    enum class MindBubbleType { GrowUp = 0, Communicate };
    static constexpr float CONST_MAX_SIZE = 45;  // the icon's fitted size in texture pixels

    std::vector<DialogTheme> dialogs;
    std::vector<SpritePtr> icons;  // indexed by MindBubbleState
    engine::Handle<engine::SpriteRenderer> iconPlaceholder;
    engine::Handle<engine::SpriteRenderer> background;
    float displayTime = 3;
    float smoothTime = 0.2f;
    float maxScale = 2;
    float pulsateScale = 0.25f;
    float pulsateFrequency = 4;

    float displayTimer = 0;
    float customTime = 0;
    MindBubbleType bubleType = MindBubbleType::Communicate;
    MindBubbleDisplayState displayState = MindBubbleDisplayState::Hide;
    float scale = 0;
    float velocity = 0;
    engine::Handle<engine::BoxCollider2D> boxCollider2D;

    // customTime 0: displayTime.
    void Show(MindBubbleState state, float customTime);
    // Shows a sprite drawn from `list` and removes it from the list; nothing for an empty list.
    void ShowEmojiFromTheme(std::vector<SpritePtr>& list, float customTime);
    void Hide();
    bool IsShowing() const { return displayState == MindBubbleDisplayState::Show; }
    bool CanGrowUp() const { return bubleType == MindBubbleType::GrowUp; }
    void SetBubbleType(MindBubbleState state);
    void SetImage(const SpritePtr& sprite);

    void Awake() override;
    void Start() override;
    void Update() override;
};

// Builds a doll's bubble (background, icon, collider, the themes and icons of the room) as a child
// of `parent`, hidden.
MindBubble* BuildMindBubble(engine::Transform* parent);

}  // namespace game

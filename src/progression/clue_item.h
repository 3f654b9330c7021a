#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

// A hidden clue of the room (listed in reveal order in World::clueItems). Revealed by a purchase, it
// shows under the magnifier's mask; held under the magnifier for more than 0.65 s it is found and
// flies into the capsule's first empty slot. A clue with a key clue stays invisible until that key
// has been found and used up.
//
// Hooks: the trigger contacts with the magnifier (collider tagged "SpyGlass"); delayed steps belong
// to the clue. Main thread only.
class ClueItem : public engine::Component {
public:
    static constexpr float kFindSeconds = 0.65f;

    engine::Handle<ClueItem> matchingClue;
    bool isFound = false;
    bool isConsumed = false;
    std::string clueName;
    // The renderer of the clue's picture (the one on its object when unset).
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    float foundTimer = 0;
    engine::Vector2 scaleInCapsule{0.18f, 0.18f};
    engine::Vector2 originlPos;
    engine::Handle<ClueItem> keyClue;
    std::string glowFolderPath = "/Glow";
    // The clue picture's resource path ("Clues/Star"); its glow is the same path with glowFolderPath
    // before the last "/" ("Clues/Glow/Star").
    std::string spritePath;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    void CollectClue();
    void SetClueParent();
    void EnableSpriteRenderer();
    bool HideFromSpyGlass();
    void ActivateGlow();
    bool HasSpriteRenderer();
    engine::SpriteRenderer* Renderer();
    engine::Collider2D* Collider() const;
    // The key clue is missing, or found and used up.
    bool KeyOpen() const;
    // Into the slot as a loaded clue: glowing, unmasked, at full size (no flight).
    void PlaceInSlot(engine::Transform* slot);
};

}  // namespace game

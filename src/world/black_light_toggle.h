#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/global_variables.h"
#include "world/i_touchable.h"

namespace game {

class Painting;
class SkellyAnimationToggle;
class SpotlightRotator;

// The black-light mode: a tap on the disco ball that hangs in the room switches it. Switched on,
// the room darkens into colour-cycling disco tints, the paintings show their glowing pictures, the
// spotlights sway, the party lights and effects come on, the disco music layer plays and up to ten
// dolls go to the dance floor; switched off, all of it goes back. One controller per scene, reached
// through `instance`; many parts of the house read `blackLightOn`. The colouring book has its own
// controller (location DRAWING_MINIGAME), which switches the book's palette light instead of music
// and dancers.
//
// The tint registry (spriteRenderers, skeletonAnims, paintings) belongs to the controller: rooms
// register what they make with AddSpriteRendererObject / AddSkeletonAnimObject (nothing happens
// without a controller); the first switch adds every sprite renderer of the scene (those on layer 22
// left out), every painting and every skeleton, keeping what registered before. Entries that are
// gone are dropped as the tint passes find them. Tints change red, green and blue only: every
// renderer keeps its own alpha, so faded-out sprites stay faded.
//
// Hooks: Awake claims `instance` and takes the ball's 2D rigid body; Start checks the colour lists
// (no colours, fewer doll colours than colours, or a colour step of no length: an error line, and
// the disco cycle is skipped); OnTouch (a finger on the ball, from the house input) switches;
// LateUpdate runs the disco cycle after every other per-frame update, so its tints win.
class BlackLightToggle : public engine::Component, public ITouchable {
public:
    enum class BlackLightLocation { MAIN_MAP = 0, DRAWING_MINIGAME = 1 };

    // The start tint of every switch.
    static constexpr engine::Color32 kStartTint{176, 104, 241, 255};
    // Sprites farther than this many view half-widths from the camera are not tinted each frame.
    static constexpr float kTintReachHalfWidths = 4;
    static constexpr int kLayerUi = 5;
    static constexpr int kLayerForeground = 21;
    static constexpr int kLayerNotScanned = 22;
    static constexpr int kMaxDancers = 10;
    static constexpr float kDiscoVolume = 0.7f;

    static engine::Handle<BlackLightToggle> instance;

    // ---- scene data ----
    BlackLightLocation location = BlackLightLocation::MAIN_MAP;
    engine::Handle<engine::GameObject> discoModeFX;
    std::vector<engine::Handle<SpotlightRotator>> rotators;
    std::vector<engine::Handle<engine::GameObject>> lights;
    engine::Handle<SkellyAnimationToggle> sekeletonToggle;
    std::vector<engine::Color> colors;
    std::vector<engine::Color> dollColors;  // at least as many as colors
    float lerpTime = 0.9f;                  // seconds per colour step
    float multipler = 700;                  // push of a tap; the colouring book's ball uses 350

    // ---- the tint registry ----
    std::vector<engine::Handle<engine::SpriteRenderer>> spriteRenderers;
    std::vector<engine::Handle<engine::SkeletonAnimation>> skeletonAnims;
    std::vector<engine::Handle<Painting>> paintings;
    // The first switch has added the scene's renderers (an explicit flag: an empty painting list
    // does not mean "not yet").
    bool registryBuilt = false;

    // ---- state ----
    int mainColorIndex = 0;
    int foregroundColorIndex = 0;
    engine::Color mainColor = engine::Color::White();
    engine::Color foregroundColor = engine::Color::White();
    engine::Color dollColor = engine::Color(GlobalVariables::blackLightForeground);
    float t = 0;  // time in the current colour step
    bool blackLightOn = false;
    engine::Handle<engine::Rigidbody2D> rb;

    // The room's black light exists and is on.
    static bool IsOn();

    // A tap on the ball: the ball is pushed away from the finger's world point and the mode
    // switches.
    void ToggleBlackLight(engine::Vector2 pointerWorld);
    // A switch through the scene's binding: the pointer's world point is the mouse position
    // (or the ball's own position when there is no camera).
    void ToggleBlackLight();
    // Switches off without music, dancers or paintings (the colouring book's palettes).
    void DisableBlackLight();

    static void AddSpriteRendererObject(engine::SpriteRenderer* renderer);
    static void AddSkeletonAnimObject(engine::SkeletonAnimation* skeleton);
    // Back to white and out of the registry (a ball that opens).
    static void RemoveSkeletonAnim(engine::SkeletonAnimation* skeleton);
    // The same, by the name the balls call it.
    static void RemoveSkeletonAnimObject(engine::SkeletonAnimation* skeleton) { RemoveSkeletonAnim(skeleton); }

    // The tint passes. Sprites: recoloured when visible, forced, or within kTintReachHalfWidths view
    // half-widths of the main camera's x; tags "MindBubble" and "FurnitureLight" take the doll colour,
    // "Light" and the interface layer stay, the foreground layer takes the foreground colour, the rest
    // the main colour.
    void SetSpriteRenderersColor(engine::Color main, engine::Color foreground, engine::Color doll, bool force);
    // Skeletons (not the controller's own, not the interface's): tags "Doll" and "FurnitureLight"
    // take the doll colour, the rest `color`.
    void SetColorForSkeletons(engine::Color color, engine::Color doll);
    // The active paintings of the house: all when forced, else those seen by a camera.
    void SetColorForPaintings(engine::Color color, bool force);
    void SetColorForDollWaterSlots(engine::Color color);
    // The disco music layer and the dancers (nothing in the colouring book).
    void PlayMusic(bool play);

    // Either horizontal end of the sprite projects into the main camera's viewport.
    static bool IsVisibleToCamera(const engine::SpriteRenderer* renderer);

    // A finger on the ball; a second finger in the same frame does nothing.
    void OnTouch(std::shared_ptr<KelvTouch> touch) override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The first switch of the scene: the scene's renderers join what registered before.
    void BuildRegistry();
    void SwitchColorsToStart();
    void ShowLights();
    void CycleStep(float dt);
    bool cycleUsable_ = true;
    int lastTouchFrame_ = -1;
};

}  // namespace game

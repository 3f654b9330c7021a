#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "world/scenes.h"
#include "world/sounds.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class InputField;
class Slider;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class ColoringMode;
class ColoringPart;
class ColoringSave;

// The colouring book's scene controller (scene "Coloring"). The selection screen offers the
// pictures (some locked until a rewarded ad); an open picture is painted region by region with the
// brush, the bucket or the eraser through the active palette's mode; Done saves the picture as two
// images (ColoringSave) and returns to the house, which hangs the drawing in its frame.
//
// Awake claims `instance` and starts the fade from black; Start binds the picture buttons and
// selects the brush silently; Update reads the pointer while a picture is open (nothing after
// Done). Every routine is the controller's own; an ad's result reaches it only through that ad's
// callback, bound to the controller's handle.
class ColoringController : public engine::Component {
public:
    static engine::Handle<ColoringController> instance;

    engine::Handle<engine::Camera> gameCamera, drawCamera, additionalCamera;
    float drawSize = 40;
    float drawTextureSize = 128;
    engine::Vector2 lastDrawPos;
    bool wasDrawing = false;
    engine::Handle<engine::GameObject> uiGame, uiSelection, btnHome;
    std::vector<engine::Handle<engine::Button>> pictureButtons;
    std::vector<bool> pictureLocks;
    engine::Color nightLayerColor{0.08f, 0.05f, 0.2f, 1};
    float nightLayerAlpha = 0.85f;
    std::vector<engine::Color> colorsList;
    std::vector<float> pictureCamSizes;
    engine::Handle<ColoringSave> save;
    std::string prefabColor = "Coloring/ColorButton";
    engine::Handle<engine::Button> btnBrush, btnBucket, btnEraser;
    bool isBucket = false, isEraser = false;
    engine::Handle<engine::Transform> paletteMark;
    engine::Handle<engine::Image> imgFade;
    std::vector<std::string> names;
    int pictureIndex = 0;
    int adPictureIndex = -1;
    engine::Handle<engine::GameObject> shadow;
    bool watchingAd = false;
    bool skipSound = true;
    engine::Handle<engine::AudioSource> coloringSounds;
    Sounds currentSound = Sounds::DrawLoop;
    bool isGamePlay = false;
    engine::Handle<engine::Collider2D> drawAreaCollider;
    engine::Handle<engine::SpriteRenderer> backgroundRenderer;
    engine::Handle<engine::GameObject> btnLightsOn, btnLightsOff, discoBall;
    engine::Handle<engine::AudioSource> discoBallMusic;
    float transitionDuration = 0.35f;
    engine::Handle<engine::Slider> sliderS, sliderV;
    engine::Handle<engine::InputField> inputS, inputV;
    engine::Color drawColor = engine::Color::Red();
    engine::Handle<engine::GameObject> picture, nightColorParts;
    engine::Handle<ColoringMode> activeMode;
    engine::Handle<ColoringPart> aimedRegion;  // the region the draw camera renders into
    bool discoBallMode = true, discoBallUI = true;
    bool gameEnd = false;
    bool hasChanges = false, hasChangesInBlackLight = false;
    bool holographicColorUsed = false, glitterColorUsed = false;
    float sceneStartTime = 0;
    bool showingAd = false, isLoadingScene = false;

    // Controls.
    void Brush();
    void Bucket();
    void Eraser();
    void Clear();
    void Done();
    void BackSelection();
    void ExitGameManually();
    void ExitGame();
    void OnInputChangeS(const std::string& text);
    void OnInputChangeV(const std::string& text);
    void UpdateBackground();

    void UpdateLight(bool lightOn);
    void SwitchEraserToBrush();
    static void SetChanges();
    static bool IsBlackLightMode();
    void SetupCamera(ColoringPart* region);
    void OpenPicture(int index);
    void PictureUnlock(int index);
    void LoadSceneAssync(Scenes scene);
    void FadeIn(float duration, float delay);
    void FadeOut(float duration);
    void ChangeColoringMode(ColoringMode* mode);
    engine::Color GetBackgroundColor() const;
    // The front-most region under a world point (the black-light layer's when it shows), or null.
    ColoringPart* RegionAt(engine::Vector2 worldPoint) const;
    // The region of the picture's daylight layer with that name, or null.
    ColoringPart* DaylightRegion(const std::string& name) const;
    std::vector<ColoringPart*> Regions(bool nightLayer) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DrawUpdate();
    void StopDrawSound();
    // Done's decision, shared with BackSelection: an untouched picture goes home without a save.
    void FinishPicture();
    void OnUnlockAdEnded(int index, bool completed);
    engine::Vector2 PointerWorld() const;
    engine::Routine Fade(float from, float to, float duration, float delay, bool startsScene);
    engine::Routine LoadScene(Scenes scene);
    bool interstitialEnded_ = false;
    // The tap that opened a picture never paints on it: a stroke needs a press of its own.
    bool pressArmed_ = false;
    bool skipPress_ = false;
};

}  // namespace game

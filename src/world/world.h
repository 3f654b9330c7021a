#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/ui/gui.h"
#include "world/scenes.h"

namespace engine {
class AudioMixer;
class AudioSource;
class Camera;
class Canvas;
class CanvasGroup;
class Image;
class InputField;
class Toggle;
}  // namespace engine

namespace game {

class BallShopController;
class CameraMovement;
class CoinsBar;
class Foreground;
class GamesManager;
class MusicController;
class PanelAdController;
class PopupController;
class ZuzuBall;
struct GiftData;
enum class Popups;
enum class GamesList;

// The house scene controller. The house has two faces: the title menu with the pulsing Play button,
// and the room. The controller fades between them with a full-screen black image, starts the room,
// sends the player into a minigame scene and takes the room back up when a minigame loads the house
// again (the static inGame is still set then), keeps the room's last-seen time, and stores the exit
// time when the app quits. It also owns the room's button handlers and the developer menu.
//
// Hooks: Awake (creation) claims `instance`, blacks out the fade image and publishes the counter and
// container statics; Start shows the title menu (or goes straight into the room after a minigame)
// and applies the stored audio switches; Update advances the last-seen clock, the Play pulse, the
// doll interaction countdown and the fade machine; OnGUI draws the developer menu while devMenu is
// set; OnApplicationQuit stores "appExitTime" and saves.
//
// The room's load, save and spawning operations below (LoadData ... LoadGift) are stand-ins that do
// the least until the room half of the controller is built. Main thread only.
class World : public engine::Component {
public:
    // Seconds away after which a coin gift is given.
    static constexpr int COIN_REWARD_AFTER_TIME = 3600;
    // The deployment setting with the debug panel's access text (never logged or shown).
    static constexpr const char* DEBUG_ACCESS_SETTING = "debug_access_text";

    // ---- state that crosses scene changes (reset with the process state) ----
    static engine::Handle<World> instance;
    // The room is (or is being) shown; stays true while a minigame runs.
    static bool inGame;
    // Play was pressed and the fade into the room runs.
    static bool gameStarted;
    // The first house start of this process.
    static bool firstRun;
    static bool tutorialMode;
    // Index into the paintings of a picture just finished in the colouring book, -1 none.
    static int newPainting;
    // A doll type whose loading centres the camera, -1 none.
    static int recipientAnimal;
    // Real time at which a minigame started loading the house.
    static float loadStartTime;
    static engine::Handle<engine::Transform> uiContainer;
    static engine::Handle<CoinsBar> coinsBar;
    // Room geometry published by Foreground.
    static float sceneDepth;
    static float sceneLength;
    static float sideWallAngleTan;
    static float sideWallAngleRads;
    static int goToTargetFurniturePercentage;
    // The gate between two doll interactions: the static copy of the field timeBetweenAnimalInteraction
    // (C++ cannot give a static and a field one name), and the countdown that falls each frame.
    static float timeBetweenAnimalInteractionStatic;
    static float animalInteractionCountdown;

    // ---- scene references and values (set by the scene builder) ----
    bool devMenu = false;
    engine::Handle<engine::GameObject> uiMenu;
    engine::Handle<engine::GameObject> uiGame;
    engine::Handle<CoinsBar> _coinsBar;
    engine::Handle<engine::Transform> _uiContainer;
    engine::Handle<BallShopController> uiShop;
    engine::Handle<engine::CanvasGroup> uiNoDecorateGroup;
    engine::Handle<engine::CanvasGroup> uiCoinsBar;
    engine::Handle<engine::GameObject> uiGamesList;
    engine::Handle<engine::GameObject> uiGames;
    engine::Handle<engine::GameObject> uiShopButton;
    engine::Handle<engine::GameObject> uiNoDecorate;
    engine::Handle<engine::GameObject> uiSpyGlass;
    engine::Handle<engine::GameObject> dimScreen;
    // Popup templates indexed by Popups.
    std::vector<engine::Prefab> prefabsPopup;
    engine::Handle<engine::GameObject> emergencyDebugExit;
    engine::Handle<engine::Transform> transformPlayButton;
    engine::Handle<MusicController> musicController;
    engine::Handle<engine::Transform> leftWall;
    engine::Handle<engine::Transform> rightWall;
    float roomWidthLeft = 20;
    float roomWidthRight = 20;
    engine::Handle<engine::AudioSource> sourceSFX;
    // The mixer with "MusicVolume" and "SFXVolume"; null: the process's mixer.
    engine::AudioMixer* mixer = nullptr;
    // The room canvas that popups are put under.
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<Foreground> foreground;
    engine::Handle<engine::Toggle> toggleSFX;
    engine::Handle<engine::Toggle> toggleMusic;
    int dollId = 0;
    engine::Handle<engine::Image> imgFade;
    engine::Handle<engine::Transform> gameParent;
    float timeBetweenAnimalInteraction = 1;
    engine::Handle<engine::Camera> gameCamera;
    engine::Handle<CameraMovement> camMovement;
    // A house popup is open: the house input ignores touches.
    bool popupActive = false;
    engine::Handle<BallShopController> shopController;
    engine::Handle<GamesManager> gamesManager;
    engine::Handle<PanelAdController> panelAd;
    engine::Handle<PopupController> privacyPolicy;
    bool unlockAll = false;
    engine::Handle<engine::InputField> debugPass;
    engine::Handle<engine::GameObject> debugObj;
    engine::Handle<PopupController> watchAdGetCoinsPopup;
    engine::Handle<PopupController> watchAdToSpeedupPopup;
    int animalCounter = 0;
    bool skipSound = true;
    bool goBack = false;
    // The scene to switch to once the fade is black; empty: none.
    std::string sceneName;
    float saveTimeTimer = 1;
    bool eyeSpyUnlocked = false;
    // Alpha of the fade image; 1 at creation, so the scene opens black.
    float fade = 1;
    engine::GUISkin guiSkin;
    engine::GUIStyle buttonLabel;
    float btnWidth = 300;
    float spacing = 10;
    float yStartPos = 100;
    float btnHeight = 100;

    // ---- bound to the scene's buttons and toggles ----
    void StartGame();
    void StartGameSave() { gameStarted = true; }
    void Back();
    void PlayDancingMiniGame();
    void PlayDrawing();
    void PlayZerizezaziduzira();
    void PlayJaxWoodSquares();
    void GamesOpen();
    void GamesClose();
    void Shop();
    void ShopClose();
    void ToggleMusic();
    void ToggleSFX();
    void PrivacyPolicy();
    void ClosePrivacyPolicy();
    void ClearData();
    void DebugCheckPass();
    void DebugExit();
    void DebugMode(bool value);

    // ---- called by other parts of the game ----
    void DeactivateNoDecorateGroup();
    void ActivateNoDecorateGroup();
    void CheckForItemsToBuy();
    // A copy of the popup template under the room canvas; null (logged) for a kind without one.
    engine::GameObject* CreatePopup(Popups popup, int customCoins);
    void OpenWatchAdGetCoinsPopUp(bool fromShop);
    void OpenWatchAdToSpeedUpPopUp(ZuzuBall* ball);
    // Shows or hides the coin counter and the house buttons (nothing without an instance).
    static void ToggleUI(bool show);

    // The room start once the fade into the room is black (or at once after a minigame).
    void GameStarted();
    // Back on the title menu: saves, clears the room and loads the house again.
    void GameStopped();

    // ---- the room's load, save and spawning (stand-ins until the room half is built) ----
    void LoadData();
    void TryCreateCoinRewardGift();
    void InitializePaintings();
    void TryStartTutorial();
    void UnlockAllToys();
    // Returns null until dolls exist.
    engine::GameObject* LoadAdult(engine::Vector3 position, engine::Quaternion rotation,
                                  engine::Transform* parent, int dollType, bool forced, bool isFromBall);
    void LoadGift(const GiftData& gift);
    // A live doll with this type name exists (none do until dolls exist).
    bool AnimalExists(const std::string& typeName) const;

    // "appExitTime": whole seconds since 1970-01-01 UTC, now.
    static int64_t UnixSecondsNow();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // One fade-out step; true once the image is black.
    bool FadeOutStep(float dt);
    void SetFadeAlpha(float alpha);
    void SetMixer(const char* parameter, bool on);
    void EnterMinigame(Scenes scene, GamesList game, const char* label);
    void DrawDevMenu();
};

}  // namespace game

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/ui/gui.h"
#include "progression/gift_data.h"
#include "world/animal_data.h"
#include "world/scenes.h"
#include "world/spawn_clamp_position_z.h"
#include "world/trash_data.h"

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
class ClueItem;
class CoinsBar;
class Foreground;
class GamesManager;
class MusicController;
class PanelAdController;
class PopupController;
class ZuzuBall;
class DollBehaviour;
class BaseAnimalBehaviour;
class Collideable;
class KelvTouch;
class Painting;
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
// The room half (load, save, spawning, room width and the helpers dolls and furniture call) is in
// world_room.cpp. Main thread only.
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

    // ---- the room (scene data and the live room) ----
    engine::Prefab prefabDoll;
    engine::Prefab prefabVobbleBall;
    engine::Prefab prefabCapsule;
    engine::Prefab prefabGiftCoins;
    engine::Prefab prefabTrash;
    // A coin flying to the counter (CoinsBar), under the house's user-interface container.
    engine::Prefab prefabCoin;
    engine::Prefab poofFX;
    engine::Prefab poofFXNight;
    // Spawned above a seated doll that is touched.
    engine::Prefab toyInteractFX;
    engine::Prefab prefabFXStars;
    // The star burst under the black light (an opened gift box).
    engine::Prefab prefabFXStarsNight;
    engine::Prefab coinPickUp;
    engine::Prefab coinPickUpNight;
    // The object a doll drag currently carries.
    engine::Handle<engine::GameObject> draggingObject;
    bool isDraggingObject = false;
    // Shared easing curves; the first is the furniture's hover curve.
    std::vector<engine::AnimationCurve> animationCurves;
    std::vector<engine::Handle<Painting>> paintings;
    // The room holds at most this many dropped coins: further drops are refused silently, and a save
    // that holds more (more than play can make) places only this many.
    static constexpr size_t kTrashLimit = 51;
    TrashList listTrash;
    GiftList listGifts;
    // Layers the dolls' ground probe hits.
    int groundMask = ~0;
    // Default id per doll type.
    std::vector<int> animalIds;
    std::vector<engine::Handle<DollBehaviour>> dolls;
    std::vector<engine::Handle<ZuzuBall>> zuzuBalls;
    // The room's hidden clues in reveal order (the clue hunt, VobbleCapsule).
    std::vector<engine::Handle<ClueItem>> clueItems;
    // Ball x positions by doll id.
    std::vector<float> eggPositions;
    // Hatch seconds of a new ball by the number of dolls handed out (ZuzuBall::InitTimer).
    std::vector<float> timersEggHatch;
    std::vector<SpawnClampPositionZ> spawnRestrictions;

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

    // ---- the room's load, save and spawning (world_room.cpp) ----
    // Room start, in this order (from GameStarted).
    void LoadData();
    void TryCreateCoinRewardGift();
    void InitializePaintings();
    void TryStartTutorial();

    void SpawnVobbleBall(AnimalData data, std::optional<engine::Vector3> position);
    void SaveVobbleBallData(AnimalData& data);
    // A doll from prefabDoll under `parent`; null (logged) when the template makes no doll.
    DollBehaviour* LoadAdult(engine::Vector3 position, engine::Quaternion rotation, engine::Transform* parent,
                             const AnimalData& data, bool forced, bool isFromBall);
    void CreateGift(GiftboxType type, bool isCustomPos, engine::Vector3 customPos, int coinAmount);
    // Developer menu: appends to the saved and the live gift list and shows the box.
    void LoadGift(const GiftData& gift);
    void SaveGifts();
    void SaveTrash();
    void SavePosition(const std::string& key, engine::Vector3 position);
    engine::Vector3 GetPosition(const std::string& key) const;
    void ExtendRoom();
    void ExtendRoomWidth(float x);
    // An area just opened: the room reaches at least as far as it lets it (the walls move along).
    void RaiseRoomWidth(float left, float right);
    void UnlockAllToys();
    static void AddNewAnimal(DollBehaviour* doll);
    // Camera x = clamp(x, h - roomWidthLeft, roomWidthRight - h).
    void CenterCameraOn(float x);

    // ---- the steps of LoadData ----
    // The saved gift boxes ("GiftList"), each placed (at its furniture when it has one) and shown.
    void LoadGifts();
    // TryLoadDoll for every doll type in order.
    void LoadAllDolls();
    // The saved doll of that type: an adult, a ball, or nothing.
    void TryLoadDoll(int type);
    // The saved position of a doll type, on the floor; an adult's depth within [-5, 4]; the spawn
    // depth limits apply unless ignoreRestrictions.
    engine::Vector3 GetPositionOfAnimalByType(int type, bool isAdult, bool ignoreRestrictions) const;
    // A saved ball at the position (not registered with the black light).
    void LoadVobbleBall(AnimalData data, engine::Vector3 position);
    // Coins for the time since "LastTime" (one per doll per five minutes, capped), then "LastTime" = now.
    void AddCoinsForTimeAway();
    // Each dropped coin places itself among what it overlaps; coins that hid themselves leave the list.
    void CheckForTrashOverlap();
    // Adults outside the walls are brought back in.
    void AdjustAnimalPosBasedOnRoomBoundaries();
    // At most this many dropped coins for n dolls away from the room.
    static int TimeAwayCoinCap(int dolls);

    // ---- helpers for dolls and furniture ----
    static float GetZFromY(float y) { return y * 2.7475f; }
    static float GetYFromZ(float z) { return z / 2.7475f; }
    static engine::Vector3 Parabola(engine::Vector3 start, engine::Vector3 end, float height, float t);
    static float ParabolaHelper(float x, float height);
    // Sets or clears doll->targetFurniture.
    static engine::Vector2 NewDestinationForAnimal(BaseAnimalBehaviour* doll);
    static bool ObjectIsInCameraView(const engine::GameObject* obj);
    static void OnAnimalRelease(BaseAnimalBehaviour* doll, const KelvTouch& touch);
    static engine::GameObject* GetCollisionObject(float x, float y, float z);
    static bool TryEquipItemNew(Collideable* collideable, DollBehaviour* doll);
    static engine::GameObject* GetOverlapBoxObj(const engine::GameObject* obj);
    static void AddCoinForToyInteraction(BaseAnimalBehaviour* doll, engine::Vector3 position);
    // Coins that fly to the counter `delay` seconds from now (a furniture reward); a quit before
    // then credits them at once (CreditPendingCoins), so none is lost.
    static void AddCoinsLater(int amount, engine::Vector3 position, float delay);
    static void CreditPendingCoins();
    static bool AnimalsCanInteract();
    DollBehaviour* FindAnimalByID(int id) const;
    DollLifeTypes GetAnimalLifeType(const std::string& typeName) const;
    bool AnimalExists(const std::string& typeName) const;
    bool IsSkinActive(const std::string& typeName) const;
    float GetEggXPos(int index) const;
    engine::Vector3 ApplyPosRestrictions(float x, float y, float z) const;

    // "appExitTime": whole seconds since 1970-01-01 UTC, now.
    static int64_t UnixSecondsNow();
    // A saved integer of the room; a stored text that is no integer counts as the default (logged),
    // so a damaged save cannot stop the house or the room from building.
    static int SavedInt(const std::string& key, int defaultValue);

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
    // The side walls at the room's width; a changed width is logged.
    void PlaceWalls(float wasLeft, float wasRight);
    // A dropped coin from prefabTrash at (x, z / 2.7475, z) under gameParent (null without a template).
    engine::GameObject* CreateTrashObject(float x, float z);
    // A gift box from prefabGiftCoins at the position under gameParent, with its Giftbox set from the
    // record (which takes the box as its object).
    engine::GameObject* CreateGiftObject(GiftData& record, engine::Vector3 position);
    // Where a saved gift stands: a furniture gift at its item, or the next locked one when its item
    // is unlocked or another placed gift brings it (an ItemLevel record then takes that item's gift
    // index); any other gift, or one without an item left, on the floor at its x and z.
    engine::Vector3 GiftPosition(GiftData& record) const;
    // True for a record of a known kind; false (logged) for a saved type beyond the kinds.
    static bool KnownGift(const GiftData& record);
};

}  // namespace game

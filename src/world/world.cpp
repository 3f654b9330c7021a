/*
 * Runs the house scene from title menu to room, to a minigame or back, and holds its popups, sound
 * switches and developer menu. Buttons mostly just set a request (gameStarted, goBack or
 * sceneName); Update fades to black over the next frames and only then performs it. The static
 * members outlive a scene load, which is how a freshly loaded World knows from inGame whether to
 * show the title or go straight into the room.
 */
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "ads/panel_ad_controller.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "engine/platform/settings.h"
#include "engine/platform/wall_clock.h"
#include "engine/render/camera.h"
#include "engine/storage/persistent_data.h"
#include "engine/storage/player_prefs.h"
#include "engine/text/date_format.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "foundation/analytics_wrapper.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "progression/ball_shop_controller.h"
#include "progression/coins_bar.h"
#include "progression/games_manager.h"
#include "progression/gift_data.h"
#include "progression/item_spy_glass.h"
#include "progression/new_item_notification.h"
#include "progression/popup_controller.h"
#include "progression/popup_dev_menu.h"
#include "progression/zuzu_ball.h"
#include "world/doll_types.h"
#include "world/global_message.h"
#include "world/music_controller.h"
#include "world/sound_controller.h"
#include "world/visual/scale_by_z.h"

namespace game {

engine::Handle<World> World::instance;
bool World::inGame = false;
bool World::gameStarted = false;
bool World::firstRun = true;
bool World::tutorialMode = false;
int World::newPainting = -1;
int World::recipientAnimal = -1;
float World::loadStartTime = 0;
engine::Handle<engine::Transform> World::uiContainer;
engine::Handle<CoinsBar> World::coinsBar;
float World::sceneDepth = 0;
float World::sceneLength = 0;
float World::sideWallAngleTan = 0;
float World::sideWallAngleRads = 0;
int World::goToTargetFurniturePercentage = 45;
float World::timeBetweenAnimalInteractionStatic = 0;
float World::animalInteractionCountdown = 0;

namespace {
// Has to repeat the initial values of the definitions above, including those that are not zero:
// firstRun true, both indexes -1 and the percentage 45. A static added there needs a line here
// too, or it keeps its value through a process state reset.
void ResetStatics() {
    World::instance.Reset();
    World::inGame = false;
    World::gameStarted = false;
    World::firstRun = true;
    World::tutorialMode = false;
    World::newPainting = -1;
    World::recipientAnimal = -1;
    World::loadStartTime = 0;
    World::uiContainer.Reset();
    World::coinsBar.Reset();
    World::sceneDepth = 0;
    World::sceneLength = 0;
    World::sideWallAngleTan = 0;
    World::sideWallAngleRads = 0;
    World::goToTargetFurniturePercentage = 45;
    World::timeBetweenAnimalInteractionStatic = 0;
    World::animalInteractionCountdown = 0;
}
// The comma expression registers the reset while statics are initialized; the constant exists only
// to give that call a place to run.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset(ResetStatics), true);

constexpr float kFadeSpeed = 3;  // a full fade takes a third of a second
constexpr float kMixerOnDb = 0;
// In amplitude -80 dB is a factor of 10^(-80/20) = 0.0001, practically silence, while 0 dB leaves
// the level as it is.
constexpr float kMixerOffDb = -80;

void PlayFx(SoundsFX sound) {
    if (SoundController* player = SoundController::instance.Get()) player->PlaySound(sound, 1);
}

// The house's page views. Each also leaves a log line, so a run without analytics shows where the
// player went.
void PageView(const std::string& page) {
    Kelvanto::GoogleAnalytics::TrackPageview(page);
    engine::Log::Info("World: page view \"" + page + "\"");
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool active) {
    if (engine::GameObject* o = go.Get()) o->SetActive(active);
}

// Compares without stopping at the first difference, so the time taken says nothing about the text.
bool SameText(const std::string& a, const std::string& b) {
    // Different lengths set diff at the start, so a mere prefix does not match: "ab" against "abc"
    // agrees on both shared characters and still ends with diff 1.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
}  // namespace

int World::SavedInt(const std::string& key, int defaultValue) {
    // A value that cannot be read as a number is logged and replaced by the default, so one bad
    // entry does not stop the house from loading.
    try {
        return Kelvanto::SavedData::GetInt(key, defaultValue);
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("World: the saved \"{}\" is not a number: {}", key, e.what()));
        return defaultValue;
    }
}

int64_t World::UnixSecondsNow() {
    // floor rounds down on both sides of zero, where a plain cast would round towards it: -0.5
    // becomes -1, not 0.
    return static_cast<int64_t>(std::floor(engine::WallClock::UtcNow().ToUnixSeconds()));
}

// ---- lifecycle ----

void World::Awake() {
    // The static handles must point to this scene's objects; those of an earlier house are gone
    // after a reload.
    instance = this;
    SetFadeAlpha(fade);
    coinsBar = _coinsBar;
    uiContainer = _uiContainer;
}

void World::Start() {
    animalCounter = 0;
    if (engine::Application::isDebugBuild()) SetActive(emergencyDebugExit, true);

    // firstRun is static, so coming back from a minigame or to the title does not report another
    // session.
    if (firstRun) {
        Kelvanto::GoogleAnalytics::TrackEvent("Game Session",
                                              std::to_string(Kelvanto::SavedData::session_num));
        firstRun = false;
    }

    if (inGame) {
        // A minigame has just loaded the house: straight into the room, no title menu.
        gameStarted = true;
        GameStarted();
    } else {
        SetActive(uiMenu, true);
        SetActive(uiGame, false);
        if (PanelAdController* ad = panelAd.Get()) ad->Show();
        PageView("Start");
    }

    ScaleByZ::offs = 0;
    engine::Application::SetTargetFrameRate(60);
    timeBetweenAnimalInteractionStatic = timeBetweenAnimalInteraction;
    animalInteractionCountdown = timeBetweenAnimalInteraction;

    // The toggles take the stored switches while skipSound is set, so a toggle whose value changes
    // runs its handler without the click sound. The mixer then takes the stored switches in every
    // case: a toggle that already showed the stored value would otherwise leave the mixer as it was.
    const bool musicOn = engine::PlayerPrefs::GetInt("Music", 1) == 1;
    // A switch that was never stored counts as on.
    const bool sfxOn = engine::PlayerPrefs::GetInt("SFX", 1) == 1;
    if (engine::Toggle* t = toggleMusic.Get()) t->SetIsOn(musicOn);
    if (engine::Toggle* t = toggleSFX.Get()) t->SetIsOn(sfxOn);
    SetMixer("MusicVolume", musicOn);
    SetMixer("SFXVolume", sfxOn);
    eyeSpyUnlocked = SavedInt("EyeSpyUnlocked", 0) == 1;
    // From here on the toggle handlers answer with the click sound.
    skipSound = false;

    engine::Log::Info(
        fmt::format("game started in: {}", engine::Time::realtimeSinceStartup() - loadStartTime));
}

void World::Update() {
    const float dt = engine::Time::deltaTime();
    if (inGame) {
        // While the player is in the room the current time is stored about once a second, so even
        // a run that ends abruptly leaves a recent LastTime.
        saveTimeTimer -= dt;
        if (saveTimeTimer <= 0) {
            saveTimeTimer = 1;
            // Round-trip text: read back the same in every culture, so day and month never swap.
            Kelvanto::SavedData::SetString("LastTime", engine::FormatRoundTrip(engine::WallClock::Now()));
        }
    } else if (engine::Transform* play = transformPlayButton.Get()) {
        // The play button pulses between 0.9 and 1.1 of its size, one cycle in 2 pi / 4, about
        // 1.57 seconds.
        const float s = 1 + 0.1f * std::sin(4 * engine::Time::time());
        play->SetLocalScale({s, s, s});
    }

    // Counts down in every state, during fades too, and goes on below zero.
    animalInteractionCountdown -= dt;

    // The order of the branches is their priority: leaving for the title wins over a requested
    // scene, and both win over the fade-in. At most one of them moves the fade in a frame.
    if (goBack) {
        if (FadeOutStep(dt)) {
            inGame = false;
            goBack = false;
            gameStarted = false;
            GameStopped();
        }
    } else if (!sceneName.empty()) {
        if (FadeOutStep(dt)) {
            GlobalMessage::Hide();
            const std::string scene = sceneName;
            // Cleared so a scene that cannot be loaded is not asked for again every frame.
            sceneName.clear();
            engine::SceneManager::LoadScene(scene);
            PlayFx(SoundsFX::SceneTransition);
            // The saved number means the opposite of the static flag: 0 is a tutorial not yet used
            // up. The first scene change ends the tutorial and stores 1, so StartGame does not
            // turn it on again.
            if (SavedInt("tutorialMode", 0) == 0) {
                tutorialMode = false;
                Kelvanto::SavedData::SetInt("tutorialMode", 1);
            }
        }
    } else if (inGame || !gameStarted) {
        // Reached in the room and on the title menu, where nothing is pending: the black clears.
        if (fade > 0) fade -= kFadeSpeed * dt;
        SetFadeAlpha(fade);
    } else if (FadeOutStep(dt)) {
        // Play was pressed on the title and the screen is now black. Both flags change before
        // GameStarted, so the next frame takes the fade-in branch instead of starting the room a
        // second time.
        inGame = true;
        gameStarted = false;
        GameStarted();
    }
}

bool World::FadeOutStep(float dt) {
    if (GlobalMessage::IsActive()) GlobalMessage::Hide();
    // At 60 frames per second each step adds 3 / 60 = 0.05, so a fade from clear takes about 20
    // frames. A long frame can carry the value past 1, hence the comparison with >=.
    fade += kFadeSpeed * dt;
    SetFadeAlpha(fade);
    return fade >= 1;
}

void World::SetFadeAlpha(float alpha) {
    engine::Image* image = imgFade.Get();
    if (!image) return;
    image->color = engine::Color(0, 0, 0, alpha);
}

void World::OnApplicationQuit() {
    // Furniture coins not yet on their way, then coins still flying: all count before the save.
    CreditPendingCoins();
    // Falls back to the scene's own bar when the static handle is empty.
    if (CoinsBar* bar = coinsBar ? coinsBar.Get() : _coinsBar.Get()) bar->CreditFlyingCoins();
    // Stored as text because the seconds are a 64-bit number; it has to be set before Save to be
    // part of it.
    Kelvanto::SavedData::SetString("appExitTime", std::to_string(UnixSecondsNow()));
    Kelvanto::SavedData::Save();
}

void World::OnDestroy() {
    // A newer World may already have taken the handle in its Awake; the old one must not clear it
    // then.
    if (instance.Get() == this) instance.Reset();
}

// ---- flow ----

void World::GameStarted() {
    // Runs behind the black screen after a press of play, or straight from Start when a minigame
    // returns to the house. The flag is written only if it is not yet 1.
    if (engine::PlayerPrefs::GetInt("gameLaunched", 0) != 1) engine::PlayerPrefs::SetInt("gameLaunched", 1);
    if (PanelAdController* ad = panelAd.Get()) ad->Hide();
    SetActive(uiMenu, false);
    SetActive(uiGame, true);
    LoadData();
    TryCreateCoinRewardGift();
    PageView("Room");
    InitializePaintings();
    TryStartTutorial();
    ZuzuBall::ReplayPendingFirstOpeningGifts();
    BallShopController::TryDisableShopButton();
}

void World::GameStopped() {
    // Saving comes first, while the objects under gameParent still exist.
    Kelvanto::SavedData::Save();
    SetActive(uiNoDecorate, true);
    if (engine::Transform* parent = gameParent.Get()) {
        parent->gameObject()->SetActive(true);
        for (engine::Transform* child : parent->children()) engine::Object::Destroy(child->gameObject());
    }
    SetActive(uiMenu, true);
    SetActive(uiGame, false);
    GlobalMessage::Hide();
    // The fresh controller shows the title menu, since inGame is false now.
    engine::SceneManager::LoadScene(static_cast<int>(Scenes::Game));
}

void World::StartGame() {
    // Starts nothing itself: gameStarted makes Update fade out, and GameStarted follows once the
    // screen is black.
    PlayFx(SoundsFX::SceneTransition);
    if (SavedInt("tutorialMode", 0) == 0) tutorialMode = true;
    gameStarted = true;
    PlayFx(SoundsFX::ButtonClick);
    if (MusicController* music = MusicController::instance.Get()) music->ActivateMainTrack();
    Kelvanto::AnalyticsWrapper::TrackEventOnce("ClickedPlay", "Clicked Play");
}

void World::Back() {
    // Ignored on the title and while play is still fading out, when there is no room to leave yet.
    if (!inGame) return;
    goBack = true;
    PlayFx(SoundsFX::SceneTransition);
    PlayFx(SoundsFX::ButtonClick);
    if (MusicController* music = MusicController::instance.Get()) {
        music->DisableMainTrack();
        music->ActivateIntroMusic();
    }
}

void World::EnterMinigame(Scenes scene, GamesList game, const char* label) {
    // Only requests the scene; Update loads it after the fade. inGame stays true, so the house
    // skips the title menu when it is loaded again. The game counts as played from this press,
    // before its scene is loaded.
    sceneName = ScenesName(scene);
    PlayFx(SoundsFX::ButtonClick);
    if (MusicController* music = MusicController::instance.Get()) music->DisableMainTrack();
    Kelvanto::SavedData::SetInt(std::string(GamesListName(game)) + "_isPlayed", 1);
    Kelvanto::AnalyticsWrapper::TrackEventOnce("PlayedGame", "Played Game", label);
}

void World::PlayDrawing() { EnterMinigame(Scenes::Coloring, GamesList::Coloring, "Coloring"); }
void World::PlayDancingMiniGame() { EnterMinigame(Scenes::DanceMiniGame, GamesList::Dancing, "Dancing"); }
void World::PlayZerizezaziduzira() {
    EnterMinigame(Scenes::ClothesMiniGame, GamesList::Zerizezaziduzira, "Zerizezaziduzira");
}
void World::PlayJaxWoodSquares() {
    EnterMinigame(Scenes::JaxWoodSquares, GamesList::JaxWoodSquares, "JaxWoodSquares");
}

// ---- games list, shop, badges ----

void World::GamesOpen() {
    PageView("Games List");
    SetActive(uiGamesList, true);
    if (GamesManager* games = gamesManager.Get()) games->ActivateGameList();
    DeactivateNoDecorateGroup();
    PlayFx(SoundsFX::ButtonClick);
}

void World::GamesClose() {
    SetActive(uiGamesList, false);
    ActivateNoDecorateGroup();
    popupActive = false;
}

void World::Shop() {
    if (BallShopController* shop = uiShop.Get()) shop->OpenShop();
    DeactivateNoDecorateGroup();
    // Opening the shop hides both badges for now; the shop's own badge also gets the permanent
    // hide, the games badge does not.
    if (BallShopController* shop = shopController.Get())
        if (NewItemNotification* badge = shop->newItemNotification.Get()) badge->HidePermanent();
    PlayFx(SoundsFX::ButtonClick);
}

void World::ShopClose() {
    if (BallShopController* shop = uiShop.Get()) shop->CloseShop();
    ActivateNoDecorateGroup();
    popupActive = false;
    BallShopController::CanPurchaseNewVobbleBall();
}

void World::DeactivateNoDecorateGroup() {
    // Touches only the two badges. The button group itself is shown and hidden by ToggleUI.
    if (BallShopController* shop = shopController.Get())
        if (NewItemNotification* badge = shop->newItemNotification.Get()) badge->Hide();
    if (GamesManager* games = gamesManager.Get())
        if (NewItemNotification* badge = games->gamesNotification.Get()) badge->Hide();
}

void World::ActivateNoDecorateGroup() {
    BallShopController::CanPurchaseNewVobbleBall();
    if (GamesManager* games = gamesManager.Get()) games->TryShowNotification();
}

void World::CheckForItemsToBuy() { BallShopController::CanPurchaseNewVobbleBall(); }

void World::ToggleUI(bool show) {
    // Static, so callers need no World; without one nothing happens. The coin counter is switched
    // off as an object, while the buttons only turn transparent and their object stays active.
    World* world = instance.Get();
    if (!world) return;
    if (engine::CanvasGroup* counter = world->uiCoinsBar.Get()) counter->gameObject()->SetActive(show);
    if (engine::CanvasGroup* buttons = world->uiNoDecorateGroup.Get()) buttons->alpha = show ? 1.0f : 0.0f;
}

// ---- sound switches ----

void World::SetMixer(const char* parameter, bool on) {
    // The assigned mixer wins over the main one; one of the two has to exist, since the result is
    // used directly.
    engine::AudioMixer* m = mixer ? mixer : engine::AudioMixer::main();
    m->SetFloat(parameter, on ? kMixerOnDb : kMixerOffDb);
}

void World::ToggleMusic() {
    // The toggle already holds its new value here. The handler also runs when Start applies the
    // stored switch, and then writes the same value back.
    engine::Toggle* toggle = toggleMusic.Get();
    if (!toggle) return;
    if (!skipSound) PlayFx(SoundsFX::ButtonClick);
    SetMixer("MusicVolume", toggle->isOn());
    engine::PlayerPrefs::SetInt("Music", toggle->isOn() ? 1 : 0);
}

void World::ToggleSFX() {
    engine::Toggle* toggle = toggleSFX.Get();
    if (!toggle) return;
    if (!skipSound) PlayFx(SoundsFX::ButtonClick);
    SetMixer("SFXVolume", toggle->isOn());
    engine::PlayerPrefs::SetInt("SFX", toggle->isOn() ? 1 : 0);
}

// ---- privacy page ----

void World::PrivacyPolicy() {
    PlayFx(SoundsFX::ButtonClick);
    if (PopupController* page = privacyPolicy.Get()) page->gameObject()->SetActive(true);
    if (PanelAdController* ad = panelAd.Get()) ad->Hide();
}

void World::ClosePrivacyPolicy() {
    // In the first run the page closes without bringing the panel ad back.
    if (Kelvanto::SavedData::first_run) return;
    if (PanelAdController* ad = panelAd.Get()) ad->Show();
}

// ---- popups ----

engine::GameObject* World::CreatePopup(Popups popup, int customCoins) {
    // As an unsigned number a negative kind becomes a huge one, so the single upper bound covers
    // both ends.
    const auto index = static_cast<size_t>(popup);
    if (index >= prefabsPopup.size() || !prefabsPopup[index]) {
        engine::Log::Error(
            fmt::format("World::CreatePopup: no popup template for kind {}", static_cast<int>(popup)));
        return nullptr;
    }
    engine::Canvas* room = canvas.Get();
    engine::GameObject* go =
        engine::Instantiate(prefabsPopup[index], room ? room->transform() : nullptr, false);
    if (!go) return nullptr;
    // -1 keeps the template's own reward and text; any other number, 0 included, replaces both.
    if (customCoins != -1) {
        if (auto* controller = go->GetComponent<PopupController>())
            controller->bonusCoinsReward = customCoins;
        // The label is found by position, as the first child of the first child. A template
        // arranged differently still gets the reward but keeps its old text.
        engine::Transform* t = go->transform();
        if (t->childCount() > 0 && t->GetChild(0)->childCount() > 0)
            if (auto* label = t->GetChild(0)->GetChild(0)->GetComponent<engine::Text>())
                label->text = std::to_string(customCoins);
    }
    return go;
}

void World::OpenWatchAdGetCoinsPopUp(bool fromShop) {
    if (unlockAll) return;
    PlayFx(SoundsFX::ButtonClick);
    // While the earlier popup is still there, another press only makes the click sound.
    if (watchAdGetCoinsPopup) return;
    engine::GameObject* go = CreatePopup(Popups::WatchAdGetCoins, -1);
    if (!go) return;
    watchAdGetCoinsPopup = go->GetComponent<PopupController>();
    if (PopupController* popup = watchAdGetCoinsPopup.Get()) popup->openedFromShop = fromShop;
    // The popup has just joined the canvas as its last child; moving the fade image behind it in
    // the order lets the black cover the popup as well.
    if (engine::Image* image = imgFade.Get()) image->transform()->SetAsLastSibling();
    DeactivateNoDecorateGroup();
    Kelvanto::AnalyticsWrapper::TrackEventOnce("Watch Ad To Get Coins");
}

void World::OpenWatchAdToSpeedUpPopUp(ZuzuBall* ball) {
    if (unlockAll) return;
    PlayFx(SoundsFX::ButtonClick);
    if (watchAdToSpeedupPopup) return;
    engine::GameObject* go = CreatePopup(Popups::AdSkipEggHatching, -1);
    if (!go) return;
    watchAdToSpeedupPopup = go->GetComponent<PopupController>();
    if (engine::Image* image = imgFade.Get()) image->transform()->SetAsLastSibling();
    // The popup is told which ball it was opened for, since the World does not keep it.
    if (PopupController* popup = watchAdToSpeedupPopup.Get()) popup->SetAnimalBaby(ball);
    DeactivateNoDecorateGroup();
}

// ---- data and debugging ----

void World::ClearData() {
    Kelvanto::SavedData::Clear();
    // Pictures of an older edition; nothing writes them now.
    for (int i = 0; i < 4; ++i) {
        // With an error code a missing file is no exception; Picture0 to Picture3 are tried and
        // failures ignored.
        std::error_code ec;
        std::filesystem::remove(engine::PersistentData::Path() + "/Picture" + std::to_string(i) + ".png", ec);
    }
}

void World::DebugCheckPass() {
    engine::InputField* input = debugPass.Get();
    const std::string expected = engine::Settings::Get(DEBUG_ACCESS_SETTING);
    // An access text that is not configured opens nothing (an empty entry must not match it).
    const bool granted = input && !expected.empty() && SameText(input->text(), expected);
    // The entry is not kept on screen either way.
    if (input) input->SetTextWithoutNotify("");
    DebugMode(granted);
}

void World::DebugMode(bool value) {
    SetActive(debugObj, value);
    // The field is hidden whatever the value, so a refused entry closes it too and also switches
    // debugObj off.
    if (engine::InputField* input = debugPass.Get()) input->gameObject()->SetActive(false);
}

void World::DebugExit() { engine::Application::Quit(); }

void World::OnGUI() {
    if (devMenu) DrawDevMenu();
}

void World::DrawDevMenu() {
    // Immediate-mode drawing: every call lays out the buttons afresh, and each Button call both
    // draws its button and tells whether it was pressed.
    const float screenWidth = static_cast<float>(engine::Device::ScreenWidth());
    const float screenHeight = static_cast<float>(engine::Device::ScreenHeight());
    btnWidth = 350;
    spacing = 10;
    btnHeight = screenHeight * 0.55f / 6;
    engine::GUI::SetSkin(guiSkin);
    const float x = screenWidth - btnWidth;
    // Rows count upwards from the bottom edge. On a screen 1200 high btnHeight is 1200 x 0.55 / 6
    // = 110, so with yStartPos 0 row 1 starts at y 1090 and is 100 high, leaving the spacing of 10
    // below it.
    auto row = [&](int r) {
        return engine::Rect{x, screenHeight - r * btnHeight - yStartPos, btnWidth, btnHeight - spacing};
    };

    if (engine::GUI::Button(row(1), "Toggle UI")) {
        if (engine::Canvas* room = canvas.Get())
            room->gameObject()->SetActive(!room->gameObject()->activeSelf());
        if (ItemSpyGlass* glass = ItemSpyGlass::instance.Get()) glass->ToggleUI();
    }
    // The background colour is shared by all buttons drawn after it, so it is kept and put back
    // around the red one.
    const engine::Color background = engine::GUI::backgroundColor();
    engine::GUI::SetBackgroundColor(engine::Color::Red());
    const bool deleteData = engine::GUI::Button(row(2), "DELETE DATA");
    engine::GUI::SetBackgroundColor(background);
    if (deleteData) {
        Kelvanto::SavedData::Clear();
        engine::Application::Quit();
    }

    const engine::Rect coinsRow = row(3);
    // Two halves of 350 / 2 - 5 = 170 each; the right one starts 180 from the left edge, which
    // leaves a gap of 10.
    const float half = btnWidth * 0.5f - 5;
    const bool add50 = engine::GUI::Button({x, coinsRow.y, half, coinsRow.height}, "+50 coins");
    const bool add500 = engine::GUI::Button(
        {screenWidth - btnWidth * 0.5f + 5, coinsRow.y, half, coinsRow.height}, "+500 coins");
    if (add50 || add500) {
        if (CoinsBar* bar = coinsBar.Get()) {
            engine::Vector3 from = transform()->position();
            if (engine::Camera* cam = gameCamera.Get()) from = cam->ScreenToWorldPoint(from);
            bar->AddCoins(add50 ? 50 : 500, from);
        }
    }

    if (engine::GUI::Button(row(4), "Unlock All Furniture")) UnlockAllToys();

    if (engine::GUI::Button(row(5), "Spawn Gift")) {
        const int i = SavedInt("ToyGiftIndex", 0);
        // Index 14 still gives an ItemLevel gift, 15 and above give the Coins one. The index is
        // read here but not advanced.
        const GiftData gift = i < 15 ? GiftData(0, 0, GiftboxType::ItemLevel, 0, static_cast<uint8_t>(i))
                                     : GiftData(0, 0, GiftboxType::Coins, 15, 0);
        LoadGift(gift);
    }

    // The memory-sequence game is not in the games list; developers reach it here.
    if (engine::GUI::Button(row(6), "Sequence Game") && sceneName.empty()) {
        sceneName = ScenesName(Scenes::SequenceMiniGame);
        PlayFx(SoundsFX::ButtonClick);
        if (MusicController* music = MusicController::instance.Get()) music->DisableMainTrack();
    }

    if (engine::GUI::Button(row(7), "Spawn Next Doll")) {
        const int t = animalCounter;
        const std::string typeName = DollTypesName(t);
        // A doll that is already there is passed over, yet the counter moves on, so a press may
        // spawn nothing and the next one tries the following type. After the last type it starts
        // again at 0.
        if (t < kDollTypesCount && !AnimalExists(typeName)) {
            ++BallShopController::ownedCount;
            LoadAdult({0, 0, 0}, engine::Quaternion(), gameParent.Get(), AnimalData(t, DollLifeTypes::Adult), true, false);
            Kelvanto::SavedData::SetInt(typeName, 1);
        }
        animalCounter = (animalCounter + 1) % kDollTypesCount;
    }

    PopupDevMenu::Draw(*this, screenHeight - yStartPos);

    engine::GUI::SetBackgroundColor(engine::Color::Red());
    // Sits at the right edge above row 7: its top is 7.75 button heights up and its bottom ends
    // one spacing above that row.
    const bool close = engine::GUI::Button(
        {screenWidth - 0.75f * btnHeight, 0.25f * btnHeight + screenHeight - 8 * btnHeight - yStartPos,
         0.75f * btnHeight, 0.75f * btnHeight - spacing},
        "X");
    engine::GUI::SetBackgroundColor(background);
    if (close) devMenu = false;
}

}  // namespace game

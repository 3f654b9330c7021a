/*
 * Plays the house scene as a user would and checks what the World controller leaves behind in its
 * static flags, the save store, the preferences, the audio mixer, the analytics hits and the log.
 * A typical test loads the house, taps interface elements by path, steps frames until a fade has
 * run, then reads the state through World::instance. Leaving the house destroys that instance
 * while the static flags live on, and much of the checking turns on this difference. A restart
 * resets the process state but keeps the data on disk, so anything that must survive it has to
 * come from the save file or the preferences. One plain test at the end checks a coin multiplier
 * table without loading a scene.
 */
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <regex>

#include "ads/panel_ad_controller.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/scene_manager.h"
#include "engine/input/synthetic_input.h"
#include "engine/platform/settings.h"
#include "engine/platform/wall_clock.h"
#include "engine/render/camera.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "foundation/ab_testing.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "foundation/system_utils.h"
#include "progression/ball_shop_controller.h"
#include "progression/coins_bar.h"
#include "progression/popup_controller.h"
#include "scenes/scenes.h"
#include "support/scene_test.h"
#include "world/global_message.h"
#include "world/global_variables.h"
#include "world/music_controller.h"

namespace game {
namespace {

using engine::GameObject;
using engine::SceneManager;
using Kelvanto::GoogleAnalytics;
using Kelvanto::SavedData;

// The house scene built by the real scene builders, loaded on its own (the save store started as
// the service root would).
class HouseTest : public testsupport::SceneTest {
protected:
    // Restart calls this again in the middle of a test, so it has to work as a second set-up as
    // well as a first one.
    void SetUp() override {
        SceneTest::SetUp();
        RegisterScenes();
        SavedData::Init();
    }

    // A fresh process over the same data folder (the save file and preferences stay on disk).
    void Restart() { HouseTest::SetUp(); }

    // The static World::inGame decides where this lands: while it is false the title menu opens,
    // and while it is still true from an earlier visit the room opens directly.
    void LoadHouse() {
        SceneManager::LoadScene("Game");  // outside a frame: at once
        Step();                           // the controller's first frame (Start)
    }

    // Looks the controller up on every call, because each load of the house makes a new World. A
    // reference kept across a load would point at the destroyed one.
    World& world() {
        World* w = World::instance.Get();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    // A tap in the middle of an interface element, through the event system.
    void Tap(const std::string& path) {
        // The path is matched against scene object names, so renaming or moving an element in the
        // scene builders breaks the taps that use it.
        GameObject* go = GameObject::Find(path);
        // A failed ASSERT returns from this helper and not from the calling test, which goes on
        // with its next line after the failure is recorded.
        ASSERT_NE(go, nullptr) << path;
        // Layout must be up to date before the rectangle is read, or the tap could land where the
        // element used to be.
        engine::Canvas::ForceUpdateCanvases();
        // The cast is unchecked, so the path has to name an interface element, whose transform is
        // a RectTransform.
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        // The tap is played through real frames of the fixture, so game time moves on during it
        // and state may have changed by the time it returns.
        engine::SyntheticInput input([this] { Step(); });
        input.Tap(rt->GetScreenRect().center());
    }

    // Frames until the controller is in the room, at most `limit`.
    int StepUntilInRoom(int limit = 120) {
        // Returns the number of frames stepped, which is 0 when the room is already open. Reaching
        // the limit ends the loop without a failure, so a caller that depends on the room must
        // check World::inGame itself. At 60 frames a second the default allows 2 seconds.
        int frames = 0;
        while (!World::inGame && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    // Goes through the title menu and its Play button, so World::inGame must be false beforehand.
    // It may be called after LoadHouse or after coming back from the room; the house is then
    // loaded afresh, and earlier World references are dead.
    void EnterRoom() {
        LoadHouse();
        Tap("Canvas/UIContainer/UIMenu/PlayButton");
        StepUntilInRoom();
        ASSERT_TRUE(World::inGame);
        StepSeconds(0.5f);  // faded in
    }

    // Page views and events recorded by web analytics, in order.
    static std::vector<std::string> PageViews() {
        // For a screen view the hit's name is the page, so the order of this list shows the path
        // taken through the game.
        std::vector<std::string> out;
        for (const auto& hit : GoogleAnalytics::recorded)
            if (hit.type == "screenview") out.push_back(hit.name);
        return out;
    }
    // For an event the hit's name holds the category, while action, label and value are separate
    // fields that the caller checks.
    static std::vector<GoogleAnalytics::Hit> Events(const std::string& category) {
        std::vector<GoogleAnalytics::Hit> out;
        for (const auto& hit : GoogleAnalytics::recorded)
            if (hit.type == "event" && hit.name == category) out.push_back(hit);
        return out;
    }
    static float Mixer(const char* parameter) {
        // Starts at 1, a level no test here expects, so a failed lookup cannot be mistaken for 0
        // (on) or -80 (off).
        float db = 1;
        EXPECT_TRUE(engine::AudioMixer::main()->GetFloat(parameter, db));
        return db;
    }
    // False for an empty or destroyed handle as well as for a hidden object. Hidden parents count
    // too, since the whole hierarchy has to be active.
    static bool Active(const engine::Handle<GameObject>& go) { return go && go->activeInHierarchy(); }
};

TEST_F(HouseTest, TitleMenuThenPlayFadesIntoTheRoomInAThirdOfASecond) {
    LoadHouse();
    EXPECT_TRUE(Active(world().uiMenu));
    EXPECT_FALSE(Active(world().uiGame));
    EXPECT_EQ(PageViews(), std::vector<std::string>{"Start"});
    EXPECT_TRUE(LogContains("World: page view \"Start\""));
    EXPECT_TRUE(LogContains("game started in: "));
    ASSERT_TRUE(world().panelAd);
    EXPECT_EQ(world().panelAd->state, PanelAdController::STATE_WAITING)
        << "the title menu waits for its panel ad";

    // The scene opens black and fades in within a third of a second.
    EXPECT_GT(world().imgFade->color.a, 0.9f);
    // 0.4 seconds is 24 frames, a few more than the 20 the fade needs.
    StepSeconds(0.4f);
    EXPECT_LE(world().imgFade->color.a, 0.0f);
    EXPECT_FALSE(World::inGame);

    Tap("Canvas/UIContainer/UIMenu/PlayButton");
    // gameStarted covers just the stretch from the press on Play to the arrival in the room. There
    // it drops back to false and inGame takes over.
    EXPECT_TRUE(World::gameStarted);
    EXPECT_TRUE(World::tutorialMode) << "Play with the saved \"tutorialMode\" still 0";
    const int frames = StepUntilInRoom();
    // 3 per second from 0: 20 frames of 1/60 s, one more when the sum falls just short of 1.
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 21);
    EXPECT_TRUE(World::inGame);
    EXPECT_FALSE(World::gameStarted);
    EXPECT_FALSE(Active(world().uiMenu));
    EXPECT_TRUE(Active(world().uiGame));
    EXPECT_EQ(PageViews(), (std::vector<std::string>{"Start", "Room"}));
    EXPECT_EQ(world().panelAd->state, PanelAdController::STATE_DISABLED) << "the room hides the panel ad";
    // Read with a default of 0, so a 1 shows that the launch was really written to the
    // preferences.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("gameLaunched", 0), 1);

    StepSeconds(0.4f);
    EXPECT_LE(world().imgFade->color.a, 0.0f) << "the room fades in";
}

TEST_F(HouseTest, BackFromTheRoomReloadsTheHouseOnItsTitleMenu) {
    EnterRoom();
    // Holds the World of the first load. The handle turns false once that object is destroyed,
    // which tells a real reload from a mere switch of panels.
    engine::Handle<World> first = World::instance;
    Tap("Canvas/UIContainer/UIGame/BackButton");
    // The press only raises the flag. The return itself happens during the following frames, once
    // the screen has faded out.
    EXPECT_TRUE(world().goBack);
    StepSeconds(0.5f);
    EXPECT_FALSE(World::inGame);
    EXPECT_FALSE(World::gameStarted);
    EXPECT_FALSE(first) << "the house scene was loaded again";
    ASSERT_TRUE(World::instance);
    EXPECT_TRUE(Active(world().uiMenu));
    EXPECT_FALSE(Active(world().uiGame));
    EXPECT_EQ(PageViews(), (std::vector<std::string>{"Start", "Room", "Start"}));

    // Back on the title menu does nothing.
    world().Back();
    EXPECT_FALSE(world().goBack);
}

// Follows one round trip: games list, minigame, house again. The static inGame stays true
// throughout and makes the second load of the house skip the title menu.
TEST_F(HouseTest, AMinigameEntryLeavesForItsSceneAndTheReturnGoesStraightIntoTheRoom) {
    // Written before the house is loaded, so the room is built with the unlock already in the save
    // store.
    Kelvanto::SavedData::SetInt("GamesUnlocked", 1);  // the games button shows only then
    EnterRoom();
    Tap("Canvas/UIContainer/UIGame/NoDecorate/GamesButton");
    EXPECT_TRUE(Active(world().uiGamesList));
    EXPECT_EQ(PageViews(), (std::vector<std::string>{"Start", "Room", "Games List"}));

    Tap("Canvas/UIContainer/GamesList/ColoringGame");
    // sceneName is the pending request. The tap fills it at once, but the active scene changes
    // only after the fade out.
    EXPECT_EQ(world().sceneName, "Coloring");
    EXPECT_EQ(SavedData::GetInt("Coloring_isPlayed", 0), 1);
    world().PlayDrawing();  // pressed twice: the same scene again
    EXPECT_EQ(world().sceneName, "Coloring");
    StepSeconds(0.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Coloring");
    EXPECT_FALSE(World::instance);
    EXPECT_TRUE(World::inGame) << "stays set while the minigame runs";
    // tutorialMode was raised by Play because the saved flag was 0. The first switch to a minigame
    // lowers it and saves 1, so later presses on Play no longer start the tutorial.
    EXPECT_FALSE(World::tutorialMode) << "cleared on the first switch";
    EXPECT_EQ(SavedData::GetInt("tutorialMode", 0), 1);
    // The played flag belongs to the chosen game alone. These are the save key prefixes, which for
    // some games differ from the scene names.
    for (const char* game : {"Dancing", "Zerizezaziduzira", "JaxWoodSquares"})
        EXPECT_FALSE(SavedData::HasKey(std::string(game) + "_isPlayed")) << game;

    // The minigame returns by loading the house by name.
    SceneManager::LoadScene("Game");
    Step();
    ASSERT_TRUE(World::instance);
    EXPECT_TRUE(World::inGame);
    EXPECT_FALSE(Active(world().uiMenu)) << "no title menu after a minigame";
    EXPECT_TRUE(Active(world().uiGame));
    EXPECT_GT(world().imgFade->color.a, 0.9f) << "it opens black";
    StepSeconds(0.4f);
    EXPECT_LE(world().imgFade->color.a, 0.0f) << "and fades in";
    // The colouring book records its own page view when it starts.
    EXPECT_EQ(PageViews(), (std::vector<std::string>{"Start", "Room", "Games List", "Coloring", "Room"}));
}

// The minigame's scene is asked for once: its name is cleared as the load starts, so a scene that
// cannot be loaded is not asked for again every frame, and the room fades back in.
TEST_F(HouseTest, AMinigameSceneThatCannotBeLoadedIsAskedForOnce) {
    // The same text is announced to the fixture and later counted. std::count compares whole
    // lines, so it must match the logged line exactly.
    const std::string refusal = "[error] SceneManager: scene 'NoSuchGame' is not in the build.";
    AllowLog(refusal);
    EnterRoom();
    // Filling the field is enough to start a switch: the controller's next frames fade out and
    // then load whatever scene it names.
    world().sceneName = "NoSuchGame";
    StepSeconds(0.5f);
    EXPECT_EQ(world().sceneName, "") << "cleared once the load started";
    EXPECT_EQ(std::count(logLines().begin(), logLines().end(), refusal), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
    // Another half second is long enough for a further fade and request, so a name left in place
    // would show up as a second refusal.
    StepSeconds(0.5f);
    EXPECT_EQ(std::count(logLines().begin(), logLines().end(), refusal), 1);
    EXPECT_LE(world().imgFade->color.a, 0.0f) << "the room shows again";
}

// The counterpart of the first switch: with the saved flag already 1, Play leaves tutorialMode
// false, and a switch to a minigame must not touch it afterwards. The test raises it by hand, and
// it has to be true still in the next scene.
TEST_F(HouseTest, LaterSwitchesLeaveTheTutorialFlags) {
    SavedData::SetInt("tutorialMode", 1);
    EnterRoom();
    EXPECT_FALSE(World::tutorialMode) << "the tutorial was done before";
    World::tutorialMode = true;  // as a later part of the game might set it
    world().PlayJaxWoodSquares();
    StepSeconds(0.5f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "JaxWoodSquares");
    EXPECT_TRUE(World::tutorialMode);
    EXPECT_EQ(SavedData::GetInt("tutorialMode", 0), 1);
    EXPECT_EQ(SavedData::GetInt("JaxWoodSquares_isPlayed", 0), 1);
}

// No frame is stepped between the calls, so no load begins and the same World takes all the
// entries, each overwriting the name left by the one before.
TEST_F(HouseTest, EveryEntryNamesItsSceneAndGame) {
    struct Case {
        void (World::*play)();
        const char* scene;
        const char* key;
    };
    // Scene name and save key are listed separately because they need not agree: the DanceMiniGame
    // scene is recorded under Dancing_isPlayed, and ClothesMiniGame under
    // Zerizezaziduzira_isPlayed.
    const Case cases[] = {{&World::PlayDrawing, "Coloring", "Coloring_isPlayed"},
                          {&World::PlayDancingMiniGame, "DanceMiniGame", "Dancing_isPlayed"},
                          {&World::PlayZerizezaziduzira, "ClothesMiniGame", "Zerizezaziduzira_isPlayed"},
                          {&World::PlayJaxWoodSquares, "JaxWoodSquares", "JaxWoodSquares_isPlayed"}};
    EnterRoom();
    for (const Case& c : cases) {
        (world().*c.play)();
        EXPECT_EQ(world().sceneName, c.scene);
        EXPECT_EQ(SavedData::GetInt(c.key, 0), 1) << c.key;
    }
}

// World::firstRun is the guard. It is true in a new process and false after the first start of the
// house, so the second load sends nothing.
TEST_F(HouseTest, GameSessionIsSentOncePerProcessWithTheSessionNumber) {
    LoadHouse();
    SceneManager::LoadScene("Game");
    Step();
    ASSERT_EQ(Events("Game Session").size(), 1u);
    const auto hit = Events("Game Session")[0];
    EXPECT_EQ(hit.action, std::to_string(SavedData::session_num));
    EXPECT_EQ(hit.label, std::nullopt);
    EXPECT_EQ(hit.value, GoogleAnalytics::NO_VALUE);
    EXPECT_FALSE(World::firstRun);

    // A fresh process sends it again, with the next session.
    Restart();
    EXPECT_TRUE(World::firstRun);
    LoadHouse();
    // Still one, because the recorded hits begin empty in the new process and do not pile up from
    // the last one.
    ASSERT_EQ(Events("Game Session").size(), 1u);
    // The session number is carried over by the save file, which the restart leaves on disk, so it
    // has moved on to 2.
    EXPECT_EQ(Events("Game Session")[0].action, "2");
}

TEST_F(HouseTest, CrossSceneStaticsOutliveTheSceneAndResetWithTheProcess) {
    LoadHouse();
    // Values that differ from the process defaults checked at the end, -1 for both numbers, so
    // that surviving and being reset can be told apart.
    World::newPainting = 2;
    World::recipientAnimal = 7;
    World::loadStartTime = 1.5f;
    World::tutorialMode = true;
    // Both loads happen outside a frame and so take effect at once. The house is destroyed and
    // rebuilt before the single step that starts it.
    SceneManager::LoadScene("Coloring");
    SceneManager::LoadScene("Game");
    Step();
    EXPECT_EQ(World::newPainting, 2) << "kept for the next room start";
    EXPECT_EQ(World::recipientAnimal, 7);
    EXPECT_EQ(World::loadStartTime, 1.5f);
    EXPECT_TRUE(World::tutorialMode);
    EXPECT_FALSE(World::firstRun);
    // These statics point into the scene, so unlike the plain values above they must be replaced
    // on every load, or they would refer to objects of the old house.
    EXPECT_EQ(World::coinsBar.Get(), world()._coinsBar.Get()) << "the new scene's counter";
    EXPECT_EQ(World::uiContainer.Get(), world()._uiContainer.Get());
    EXPECT_EQ(World::timeBetweenAnimalInteractionStatic, 1);

    // Everything static has to return to its starting value here. A static added to World that is
    // left out of the reset would leak from one test into the next.
    engine::ProcessState::ResetAll();
    EXPECT_FALSE(World::instance);
    EXPECT_FALSE(World::inGame);
    EXPECT_FALSE(World::gameStarted);
    EXPECT_TRUE(World::firstRun);
    EXPECT_FALSE(World::tutorialMode);
    EXPECT_EQ(World::newPainting, -1);
    EXPECT_EQ(World::recipientAnimal, -1);
    EXPECT_EQ(World::goToTargetFurniturePercentage, 45);
    EXPECT_EQ(World::COIN_REWARD_AFTER_TIME, 3600);
}

TEST_F(HouseTest, LastTimeIsWrittenEachSecondInTheRoomOnlyAsRoundTripText) {
    LoadHouse();
    StepSeconds(2);
    EXPECT_FALSE(SavedData::HasKey("LastTime")) << "not on the title menu";
    EnterRoom();
    // Longer than the one second interval, so at least one write falls within it.
    StepSeconds(1.1f);
    const std::string text = SavedData::GetString("LastTime", "");
    // The form is date, T, time, exactly seven digits of the second's fraction, and the offset
    // from UTC.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}\+01:00)")))
        << text;
    // Read back tolerantly, it is the same instant (to the second it was written in).
    const engine::DateTime back = Kelvanto::SystemUtils::DateTimeParse(text, engine::DateTime());
    EXPECT_NEAR(back.ToUnixSeconds(), engine::WallClock::UtcNow().ToUnixSeconds(), 1.0);

    // At most once per second.
    Step();
    // The text carries fractions of a second, so a second write one frame later would change it
    // even within the same second.
    EXPECT_EQ(SavedData::GetString("LastTime", ""), text);
}

TEST_F(HouseTest, QuitStoresTheExitTimeAsWholeUnixSecondsBeyond32Bits) {
    engine::DateTime later;
    // A 32-bit count of Unix seconds ends in January 2038, so a date in 2040 gives a number that
    // fits only a wider type.
    ASSERT_TRUE(engine::DateTime::FromParts(2040, 3, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc, later));
    clock().SetUtcNow(later);
    LoadHouse();
    engine::Application::NotifyQuit();
    const std::string saved = SavedData::GetString("appExitTime", "");
    // No frame runs between the quit and this line, so the test clock still reads the moment that
    // was stored.
    EXPECT_EQ(saved, std::to_string(World::UnixSecondsNow()));
    EXPECT_GT(std::stoll(saved), static_cast<long long>(INT_MAX));
    // Saved to the file, not only kept in memory.
    bool inFile = false;
    for (const auto& pair : SavedData::GetSavedData().pairs)
        inFile |= pair.k == "appExitTime" && pair.v == saved;
    EXPECT_TRUE(inFile);
}

// On is 0 dB and off is -80 dB. Each switch must move its own mixer parameter and its own
// preference and leave the other alone, and the default of -1 shows a preference that was never
// written.
TEST_F(HouseTest, SoundSwitchesSetTheMixerAndThePreferences) {
    EnterRoom();
    EXPECT_EQ(Mixer("MusicVolume"), 0);
    EXPECT_EQ(Mixer("SFXVolume"), 0);
    Tap("Canvas/UIContainer/UIGame/MusicToggle");
    EXPECT_EQ(Mixer("MusicVolume"), -80);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_EQ(Mixer("SFXVolume"), 0);
    Tap("Canvas/UIContainer/UIGame/SFXToggle");
    EXPECT_EQ(Mixer("SFXVolume"), -80);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SFX", -1), 0);
    Tap("Canvas/UIContainer/UIGame/MusicToggle");
    EXPECT_EQ(Mixer("MusicVolume"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 1);
}

// For example, the row {0, 1, 0, -80, 0} stores music off and effects on over a mixer at 0 dB, and
// expects music at -80, effects at 0 and the toggles showing the same.
TEST_F(HouseTest, TheStoredSwitchesReachTheMixerAtStartInEveryCase) {
    struct Case {
        int music, sfx;     // stored preferences (-1: none)
        float mixerBefore;  // what the mixer held before the house started
        float musicDb, sfxDb;
    };
    const Case cases[] = {
        {-1, -1, -80, 0, 0},  // nothing stored: on, even over a silenced mixer
        {1, 1, -80, 0, 0},    // the toggles already show "on": no value change, still applied
        {0, 1, 0, -80, 0},   {1, 0, 0, 0, -80}, {0, 0, 0, -80, -80},
    };
    for (const Case& c : cases) {
        Restart();
        // Preferences stay on disk across Restart, so the previous row's values must be deleted
        // before the -1 rows can mean that nothing is stored.
        engine::PlayerPrefs::DeleteKey("Music");
        engine::PlayerPrefs::DeleteKey("SFX");
        if (c.music >= 0) engine::PlayerPrefs::SetInt("Music", c.music);
        if (c.sfx >= 0) engine::PlayerPrefs::SetInt("SFX", c.sfx);
        // Set after the restart and before the load, so a correct level at the end can only come
        // from the house start applying the preference.
        engine::AudioMixer::main()->SetFloat("MusicVolume", c.mixerBefore);
        engine::AudioMixer::main()->SetFloat("SFXVolume", c.mixerBefore);
        LoadHouse();
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", sfx " << c.sfx);
        EXPECT_EQ(Mixer("MusicVolume"), c.musicDb);
        EXPECT_EQ(Mixer("SFXVolume"), c.sfxDb);
        EXPECT_EQ(world().toggleMusic->isOn(), c.musicDb == 0);
        EXPECT_EQ(world().toggleSFX->isOn(), c.sfxDb == 0);
        // Setting the toggles from stored values must not sound like a press. The flag that mutes
        // the click has to be down again once the start is over.
        EXPECT_FALSE(world().skipSound);
        Step();  // sounds started in the first frame reach the backend
        for (const auto& e : engine::Audio::recording()->EventsOf(engine::AudioEvent::Kind::Start))
            EXPECT_EQ(e.clip.find("ButtonClick"), std::string::npos)
                << "no click sound for the stored switches";
    }
}

// StartGame begins the fade that leads from the menu into the room. One frame of it must already
// take the toast down, without waiting for the arrival.
TEST_F(HouseTest, AFadeToAnotherSceneHidesTheToast) {
    LoadHouse();
    ASSERT_TRUE(GlobalMessage::Instance);
    GlobalMessage::Show();
    EXPECT_TRUE(GlobalMessage::IsActive());
    world().StartGame();
    Step();
    EXPECT_FALSE(GlobalMessage::IsActive());
}

TEST_F(HouseTest, TheDebugPanelOpensOnlyForTheConfiguredAccessText) {
    struct Case {
        const char* setting;  // nullptr: not configured
        const char* entered;
        bool opens;
    };
    const Case cases[] = {
        {"letmein", "letmein", true},
        {"letmein", "letmeinx", false},
        {"letmein", "", false},
        {nullptr, "", false},  // no access text configured: nothing opens it
        {"", "", false},
    };
    for (const Case& c : cases) {
        Restart();
        if (c.setting) engine::Settings::Set(World::DEBUG_ACCESS_SETTING, c.setting);
        LoadHouse();
        // Clears the lines written while loading, so the search below covers what the check itself
        // logs.
        ClearLog();
        SCOPED_TRACE(c.entered);
        engine::InputField* input = world().debugPass.Get();
        ASSERT_NE(input, nullptr);
        input->gameObject()->SetActive(true);
        input->SetText(c.entered);
        // Called directly with the field shown and filled. Whatever the outcome, the check must
        // hide the field and wipe the entry.
        world().DebugCheckPass();
        EXPECT_EQ(Active(world().debugObj), c.opens);
        EXPECT_FALSE(input->gameObject()->activeSelf()) << "the field hides";
        EXPECT_EQ(input->text(), "") << "the entry is not kept";
        EXPECT_EQ(input->contentType, engine::InputField::ContentType::Password);
        // An empty entry is skipped because find with an empty string matches at position 0 of
        // every line, which would fail the check for no reason.
        if (*c.entered) {
            for (const auto& line : logLines()) EXPECT_EQ(line.find(c.entered), std::string::npos) << line;
        }
    }
}

TEST_F(HouseTest, AFingerOnEmptyRoomPansTheCameraUnlessAPopupIsOpen) {
    EnterRoom();
    engine::Transform* cam = world().gameCamera->transform();
    engine::SyntheticInput input([this] { Step(); });
    const float x0 = cam->position().x;
    // The finger moves 200 pixels to the left in 10 steps, so the view slides along with it and
    // the camera itself goes right.
    input.Drag({960, 540}, {760, 540}, 10);
    EXPECT_GT(cam->position().x, x0 + 0.5f) << "the room follows the finger";

    // The flag alone is set, with no popup created, which shows that the camera asks this flag and
    // does not look for an open panel.
    world().popupActive = true;
    const float x1 = cam->position().x;
    // The opposite drag, which would otherwise carry the camera back. The exact comparison allows
    // no movement whatever.
    input.Drag({960, 540}, {1160, 540}, 10);
    EXPECT_EQ(cam->position().x, x1);
}

TEST_F(HouseTest, HoldingARoomArrowPansThatWayUntilReleased) {
    EnterRoom();
    engine::Transform* cam = world().gameCamera->transform();
    GameObject* right = GameObject::Find("Main Camera/NavRight");
    ASSERT_NE(right, nullptr);
    // The arrow is an object in the world under the camera and not a canvas element, so Tap cannot
    // be used and its position is converted to screen pixels.
    engine::Vector3 screen = world().gameCamera->WorldToScreenPoint(right->transform()->position());
    const float x0 = cam->position().x;
    // The same finger number, 3, must be used for the release, or the touch would stay down.
    engine::Input::SyntheticTouchDown(3, {screen.x, screen.y});
    StepSeconds(0.5f);
    const float x1 = cam->position().x;
    EXPECT_GT(x1, x0 + 1.0f) << "about 10 units a second to the right";
    engine::Input::SyntheticTouchUp(3, {screen.x, screen.y});
    // A few frames let the release be handled before the reference position is taken.
    Step(3);
    const float x2 = cam->position().x;
    StepSeconds(0.5f);
    EXPECT_EQ(cam->position().x, x2) << "released: the camera stays";
}

TEST_F(HouseTest, TheDeveloperMenuAddsCoinsSpawnsTheNextDollAndCloses) {
    EnterRoom();
    world().devMenu = true;
    Step();
    // Rows stand at the right edge, 1080 × 0.55 / 6 = 99 pixels apart from the bottom up.
    auto click = [this](engine::Vector2 guiPoint) {
        engine::GUI::SyntheticClick(guiPoint);
        Step();
    };
    // Counting rows from 0 and y downwards, row 3 begins at 1080 − 4 × 99 = 684 and row 7 at 1080
    // − 8 × 99 = 288, so the clicks at y 700 and 300 fall inside them.
    click({1600, 700});  // row 3, left half
    EXPECT_EQ(World::coinsBar->value, 0) << "the coins fly to the counter first";
    // The counter changes when the coins arrive, so the wait is the flight time plus 0.05 seconds,
    // about three frames of margin.
    StepSeconds(CoinsBar::kFlightSeconds + 0.05f);
    EXPECT_EQ(World::coinsBar->value, 50);
    EXPECT_EQ(SavedData::GetInt("Coins", 0), 50);
    click({1850, 700});  // row 3, right half
    StepSeconds(CoinsBar::kFlightSeconds + 0.05f);
    // The left half of the row adds 50 and the right half 500, which makes 550.
    EXPECT_EQ(World::coinsBar->value, 550);

    click({1700, 300});  // row 7
    EXPECT_EQ(SavedData::GetInt("Zarabel", -1), 1);
    EXPECT_EQ(BallShopController::ownedCount, 2) << "the free first ball, then the spawned doll";
    ASSERT_EQ(world().dolls.size(), 1u);
    EXPECT_EQ(world().animalCounter, 1);

    click({1880, 240});  // the red square
    EXPECT_FALSE(world().devMenu);
    // Repeats the first click that paid 50 coins. If the menu still took input, the counter would
    // read 600.
    click({1600, 700});
    StepSeconds(CoinsBar::kFlightSeconds + 0.05f);
    EXPECT_EQ(World::coinsBar->value, 550) << "the menu is gone";
}

// Reads the real settings file from the source tree, whose path the build supplies through
// PARTYHOUSE_SOURCE_DIR. The check is for emptiness alone, so a failure does not print the text.
TEST_F(HouseTest, TheShippedSettingsConfigureADebugAccessText) {
    std::string error;
    ASSERT_TRUE(
        engine::Settings::LoadFile(std::string(PARTYHOUSE_SOURCE_DIR) + "/assets/settings.json", error))
        << error;
    EXPECT_FALSE(engine::Settings::Get(World::DEBUG_ACCESS_SETTING).empty());
}

// The two parts are hidden in different ways: the counter's object is switched off, while the
// house buttons stay in place behind a group with alpha 0. ToggleUI is static and acts on the
// current World.
TEST_F(HouseTest, ToggleUiHidesTheCounterAndTheHouseButtons) {
    EnterRoom();
    World::ToggleUI(false);
    EXPECT_FALSE(world().uiCoinsBar->gameObject()->activeSelf());
    EXPECT_EQ(world().uiNoDecorateGroup->alpha, 0);
    World::ToggleUI(true);
    EXPECT_TRUE(world().uiCoinsBar->gameObject()->activeSelf());
    EXPECT_EQ(world().uiNoDecorateGroup->alpha, 1);
}

TEST_F(HouseTest, ShopAndPrivacyPagePanelsComeAndGo) {
    LoadHouse();
    Tap("Canvas/UIContainer/UIMenu/PrivacyButton");
    EXPECT_TRUE(world().privacyPolicy->gameObject()->activeInHierarchy());
    EXPECT_EQ(world().panelAd->state, PanelAdController::STATE_DISABLED);
    Tap("Canvas/UIContainer/PrivacyPolicy/Close");
    EXPECT_FALSE(world().privacyPolicy->gameObject()->activeInHierarchy());
    EXPECT_EQ(world().panelAd->state, PanelAdController::STATE_DISABLED) << "not again on the first run";

    Kelvanto::SavedData::SetInt("FirstGiftCoins", 1);  // the shop button shows only then
    // Loads the house a second time, so the saved flag is in place when the room's buttons are set
    // up.
    EnterRoom();
    Tap("Canvas/UIContainer/UIGame/NoDecorate/ShopButton");
    EXPECT_TRUE(world().uiShop->gameObject()->activeInHierarchy());
    EXPECT_TRUE(world().popupActive) << "the shop panel holds the room";
    StepSeconds(0.4f);  // the panel takes taps once it has faded in
    Tap("Canvas/UIContainer/Shop/Close");
    EXPECT_FALSE(world().uiShop->gameObject()->activeInHierarchy());
    EXPECT_FALSE(world().popupActive);
}

TEST_F(HouseTest, CreatePopupPutsACopyUnderTheRoomCanvasWithItsCoins) {
    EnterRoom();
    GameObject* popup = world().CreatePopup(Popups::BonusCoins, 40);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform()->parent(), world().canvas->transform());
    auto* controller = popup->GetComponent<PopupController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->bonusCoinsReward, 40);
    // The label is found by position, as the first child of the popup's first child. Reordering
    // the template's children breaks this line.
    EXPECT_EQ(popup->transform()->GetChild(0)->GetChild(0)->GetComponent<engine::Text>()->text, "40");
    // A reward of -1 means no amount was given, and the popup then carries 10.
    EXPECT_EQ(world().CreatePopup(Popups::BonusCoins, -1)->GetComponent<PopupController>()->bonusCoinsReward,
              10);

    // A kind without a template (an empty one, or none at all): logged, nothing made.
    AllowLog("[error] World::CreatePopup: no popup template for kind ");
    world().prefabsPopup.at(static_cast<size_t>(Popups::Win)) = engine::Prefab{};
    // Counted before the two refused requests and compared after them, so a half-built popup left
    // in the scene would show.
    const size_t objects = GameObject::AllObjects().size();
    EXPECT_EQ(world().CreatePopup(Popups::Win, 40), nullptr);
    EXPECT_TRUE(LogContains("[error] World::CreatePopup: no popup template for kind 6"));
    // The number of templates, used as a kind, is one past the last valid index, the smallest
    // value the bounds check has to refuse.
    const auto beyond = static_cast<Popups>(world().prefabsPopup.size());
    EXPECT_EQ(world().CreatePopup(beyond, -1), nullptr);
    EXPECT_TRUE(LogContains("[error] World::CreatePopup: no popup template for kind " +
                            std::to_string(world().prefabsPopup.size())));
    EXPECT_EQ(GameObject::AllObjects().size(), objects);

    // A second offer is never opened while one is recorded as open.
    world().OpenWatchAdGetCoinsPopUp(true);
    ASSERT_TRUE(world().watchAdGetCoinsPopup);
    EXPECT_TRUE(world().watchAdGetCoinsPopup->openedFromShop);
    GameObject* first = world().watchAdGetCoinsPopup->gameObject();
    // The open offer is remembered in watchAdGetCoinsPopup. The second request must leave that
    // same object in place even though its argument differs.
    world().OpenWatchAdGetCoinsPopUp(false);
    EXPECT_EQ(world().watchAdGetCoinsPopup->gameObject(), first);
    // Later siblings are drawn over earlier ones, so the fade image must remain last after popups
    // are added, or they would show through a black screen.
    EXPECT_EQ(world().imgFade->transform()->GetSiblingIndex(),
              world().imgFade->transform()->parent()->childCount() - 1)
        << "the fade stays on top";

    world().unlockAll = true;
    world().OpenWatchAdToSpeedUpPopUp(nullptr);
    EXPECT_FALSE(world().watchAdToSpeedupPopup) << "nothing when everything counts as unlocked";
}

TEST_F(HouseTest, TheFlowAsksForTheMusicOfEachFace) {
    LoadHouse();
    ASSERT_TRUE(MusicController::instance);
    EXPECT_EQ(MusicController::targetTrack, Track::Intro) << "the title menu";
    world().StartGame();
    // The track is requested at the press itself, while the title menu is still fading out and
    // before any frame has run.
    EXPECT_EQ(MusicController::targetTrack, Track::Main);
    StepUntilInRoom();
    world().Back();
    EXPECT_EQ(MusicController::targetTrack, Track::Intro);
    // Lets the return to the title menu finish, so that inGame is false again before EnterRoom
    // needs the Play button.
    StepSeconds(0.5f);
    EnterRoom();
    world().PlayDancingMiniGame();
    EXPECT_EQ(MusicController::targetTrack, Track::None);
    // For a minigame the track itself is cleared at once along with the request, with no frame in
    // between.
    EXPECT_EQ(MusicController::track, Track::None);
}

// In test 1, variant 1 gives 2 and variant 3 goes by the coins: below 25 gives 3, from 25 to 44
// gives 2, and from 45 gives 1.5. The other combinations in the table give 3. The rows at 24, 25,
// 44 and 45 hold the two borders in place.
TEST(GlobalVariablesTest, DoubleCoinsMultiplierByTestAndVariant) {
    struct Case {
        int test, variant, coins;
        float expected;
    };
    const Case cases[] = {
        {0, 1, 10, 3}, {2, 2, 10, 3},  // not in the reward test
        {1, 1, 10, 2}, {1, 2, 10, 3}, {1, 0, 10, 3}, {1, 4, 10, 3},    {1, 3, 0, 3},
        {1, 3, 24, 3}, {1, 3, 25, 2}, {1, 3, 44, 2}, {1, 3, 45, 1.5f}, {1, 3, 5000, 1.5f},
    };
    for (const Case& c : cases) {
        Kelvanto::ABTesting::test_id = c.test;
        Kelvanto::ABTesting::variant_id = c.variant;
        // An exact comparison of floats is sound here, since 1.5, 2 and 3 are all represented
        // without rounding.
        EXPECT_EQ(GlobalVariables::GetDoubleCoinsMultipler(c.coins), c.expected)
            << "test " << c.test << " variant " << c.variant << " coins " << c.coins;
    }
    // This test has no fixture to set up its process, so it resets the shared state itself after
    // overwriting the test and variant numbers.
    engine::ProcessState::ResetAll();
}

}  // namespace
}  // namespace game

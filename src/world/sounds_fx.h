#pragma once

#include <string>

namespace game {

// Every sound effect of the game, indexed into SoundController::soundsFX. The numbers are fixed:
// scene data and other components refer to effects by them. None plays nothing.
enum class SoundsFX {
    SceneTransition = 0,
    DancingStinger,
    DrumsLoop,
    GuitarLoop,
    ButtonClick,
    PopupShow,
    PopupHide,
    ClickBuy,
    UnwrapClick,
    BallJump,
    UnwrapOpened = 10,
    GiftBoxOpen,
    ClueFound,
    ClueCollected,
    CapsuleOpened,
    DiamondCollectClick,
    DiamondCollected,
    DanceCorrectMove,
    DanceWrongMove,
    DanceSequenceCompleted,
    DanceGameOver = 20,
    DanceRewardScreen,
    PaintBucket,
    ClothesCorrect,
    ClothesWrong,
    HintButtonClick,
    ClothesRewardScreen,
    ClothesLevelComplete,
    ClothesCountingrizesPop,
    ClothesOutOfTime,
    JaxWoodStinger = 30,
    JaxwoodCurtainOpen,
    JaxwoodCurtainClose,
    JaxwoodQuestionPanelWhoosh,
    JaxWoodCorrect,
    JaxWoodWrong,
    JaxWoodWonPrize,
    JaxWoodLoseScreen,
    JaxWoodRewardScreen,
    None,
    GiftBoxAppears = 40,
    PaintingAppears,
    FoosballPlaying,
    FoosballGoal,
    MakeupPowder,
    MakeupSelfie,
    FridgeDoorOpen,
    FridgeDoorClose,
    PutPlateOnTable,
    ArcadePlaying,
    ArcadeLose = 50,
    ArcadeWin,
    PoolSlide,
    PoolFlotie,
    DollArcadeWin,
    DollArcadeLose,
    JaxCrowdCheer,
    BedSits,
    BedBlanket,
    ClosetOpen,
    PoolSits = 60,
};

constexpr int kSoundsFXCount = 61;

// The value's name as written above ("ButtonClick"); looping effects are identified by it.
// Empty for a number outside the enumeration.
std::string SoundsFXName(SoundsFX sound);

}  // namespace game

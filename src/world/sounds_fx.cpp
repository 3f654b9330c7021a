/*
 * Maps a SoundsFX number to its name through a table in enum order, giving an empty string for a
 * number outside it.
 */
#include "world/sounds_fx.h"

#include <array>

namespace game {
namespace {
// Keep this list and the enum in step, None at 39 included, since a name's place is its number.
// One name too few would still compile but leave a null last entry, which must not reach
// std::string.
constexpr std::array<const char*, kSoundsFXCount> kNames = {
    "SceneTransition", "DancingStinger", "DrumsLoop", "GuitarLoop", "ButtonClick",
    "PopupShow", "PopupHide", "ClickBuy", "UnwrapClick", "BallJump",
    "UnwrapOpened", "GiftBoxOpen", "ClueFound", "ClueCollected", "CapsuleOpened",
    "DiamondCollectClick", "DiamondCollected", "DanceCorrectMove", "DanceWrongMove", "DanceSequenceCompleted",
    "DanceGameOver", "DanceRewardScreen", "PaintBucket", "ClothesCorrect", "ClothesWrong",
    "HintButtonClick", "ClothesRewardScreen", "ClothesLevelComplete", "ClothesCountingrizesPop", "ClothesOutOfTime",
    "JaxWoodStinger", "JaxwoodCurtainOpen", "JaxwoodCurtainClose", "JaxwoodQuestionPanelWhoosh", "JaxWoodCorrect",
    "JaxWoodWrong", "JaxWoodWonPrize", "JaxWoodLoseScreen", "JaxWoodRewardScreen", "None",
    "GiftBoxAppears", "PaintingAppears", "FoosballPlaying", "FoosballGoal", "MakeupPowder",
    "MakeupSelfie", "FridgeDoorOpen", "FridgeDoorClose", "PutPlateOnTable", "ArcadePlaying",
    "ArcadeLose", "ArcadeWin", "PoolSlide", "PoolFlotie", "DollArcadeWin",
    "DollArcadeLose", "JaxCrowdCheer", "BedSits", "BedBlanket", "ClosetOpen",
    "PoolSits",
};
}  // namespace

std::string SoundsFXName(SoundsFX sound) {
    int i = static_cast<int>(sound);
    // The range test comes first because a cast integer can hold a number no enumerator has.
    return i >= 0 && i < kSoundsFXCount ? kNames[static_cast<size_t>(i)] : "";
}

}  // namespace game

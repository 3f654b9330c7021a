/*
 * Plays the quiz scene frame by frame, mostly by pressing its buttons, and checks the outcome in
 * the popups, the host's speech bubbles, the saved data and the log. A scene test first starts
 * with ads on or off, then calls Open(), which loads the scene and keeps pointers to its
 * controller and host, and usually ToQuestion(), which waits for the answer buttons. Late states
 * are reached by writing the controller's counters or removing hearts directly instead of playing
 * many rounds. Expected coin totals combine the reward for right answers, the heart bonus and the
 * ads-off factor. Where timing matters, a check just before and one just after bracket the moment.
 */
#include "minigames/quiz/jax_wood_squares_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/ads_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/saved_data.h"
#include "minigames/quiz/icons_set.h"
#include "minigames/quiz/jax_wood_squares_hp.h"
#include "minigames/quiz/jax_wood_squares_transitions.h"
#include "progression/popup_controller.h"
#include "scenes/jax_wood_squares_scene.h"
#include "world/global_message.h"

namespace JaxWoodSquares {
namespace {

using adstest::Config;
using engine::GameObject;
using engine::SceneManager;
using Kelvanto::SavedData;

// The quiz scene as the game builds it, over a mediation of the test's own.
class QuizTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        SceneManager::AddToBuild("JaxWoodSquares", game::BuildJaxWoodSquaresScene);
        SceneManager::AddToBuild("Game", [](engine::Scene&) { GameObject::Create("House"); });
        GameObject::Create("Toast")->AddComponent<game::GlobalMessage>();
    }
    void StartAdsOff() { Start(Config().Setting("ads_enabled", false)); }
    // Ads on, with a rewarded ad for the extra heart when `heartAd`.
    void StartAdsOn(bool heartAd) {
        Config config = Config().Network(1, "Chartboost", {{"key1", "id"}, {"key2", "sig"}});
        // The interstitial is set up in both cases, so with heartAd false ads are on and only the
        // extra heart has no ad to show.
        config.Ad("between_scenes", 1, "i", "interstitial");
        if (heartAd) config.Ad("purchase_live", 1, "live", "video");
        Start(config);
        Step(2);
    }
    JaxWoodSquaresController* Open() {
        SceneManager::LoadScene("JaxWoodSquares");
        // One frame runs before the instances are read. Both pointers are replaced here, so a
        // second Open() within a test does not keep using the previous scene's objects.
        Step();
        quiz = JaxWoodSquaresController::instance.Get();
        host = JaxWoodSquaresTransitions::instance.Get();
        return quiz;
    }
    // The condition is tested before each frame, so one that already holds costs no time, and once
    // more after the last. The default limit of 30 seconds is 1800 frames; reaching it returns
    // false rather than failing, so callers must check the result.
    bool StepUntil(const std::function<bool()>& done, float seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
        return done();
    }
    bool ButtonsReady() const {
        // The handle may be empty, which counts as not ready. A visible but locked button does not
        // count either, so this stays false from an answer until the next question unlocks the
        // buttons.
        engine::Button* up = quiz->btnThumbsUp.Get();
        return up && up->gameObject()->activeInHierarchy() && up->interactable();
    }
    // Past the introduction to the first question's answer buttons.
    void ToQuestion() {
        // A failed assertion here returns from this helper only; the calling test is marked as
        // failed but carries on.
        ASSERT_TRUE(StepUntil([this] { return ButtonsReady(); })) << "no question came";
    }
    // Gives a right or wrong answer whatever was drawn. The thumbs-up button claims the statement
    // is true, so for a false statement a right answer is thumbs down: isCorrectAnswer false and
    // right true differ, which picks btnThumbsDown.
    void Answer(bool right) {
        (quiz->isCorrectAnswer == right ? quiz->btnThumbsUp : quiz->btnThumbsDown)->Press();
    }
    // An empty handle counts as not shown, so tests can ask about popups that do not exist.
    static bool Shown(const engine::Handle<game::PopupController>& popup) {
        return popup && popup->gameObject()->activeSelf();
    }
    int Hearts() const { return quiz->hp->hpCount(); }
    int Coins() const { return SavedData::GetInt("Coins", 0); }
    // A bubble is hidden through its text's parent object, and the old words may still be in the
    // text. Only an active parent counts, so an empty result means hidden or silent.
    std::string RightBubble() const {
        engine::Text* t = host->rightBubble.Get();
        return t && t->transform()->parent()->gameObject()->activeSelf() ? t->text : "";
    }
    std::string LeftBubble() const {
        engine::Text* t = host->leftBubble.Get();
        return t && t->transform()->parent()->gameObject()->activeSelf() ? t->text : "";
    }
    // Leaves `hearts` hearts (their fade-outs run to the end).
    void LeaveHearts(int hearts) {
        while (Hearts() > hearts) quiz->hp->RemoveHP();
        // The loop above runs no frames, so it relies on RemoveHP() lowering hpCount() at once.
        // Only the visual part needs this time.
        StepSeconds(2);
    }
    void ExpectNoProblems() {
        for (const std::string& line : logLines()) {
            // With a start position of 0, rfind can match only at the beginning of the line, so a
            // line that merely mentions the tag later on passes.
            EXPECT_EQ(line.rfind("[warning]", 0), std::string::npos) << line;
            EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
        }
    }

    // Plain pointers into the loaded scene, null until Open(). After the scene is reloaded they
    // must be fetched again before use.
    JaxWoodSquaresController* quiz = nullptr;
    JaxWoodSquaresTransitions* host = nullptr;
};

TEST_F(QuizTest, RewardsFollowTwoNPlusFiveAndADoubledRewardIsClamped) {
    // Pairs of right answers and coins. Zero is the exception to 2n + 5: it pays 3, not 5, while
    // 10 pays 2 * 10 + 5 = 25.
    const int rewards[][2] = {{0, 3}, {1, 7}, {2, 9}, {3, 11}, {10, 25}};
    for (const auto& r : rewards) EXPECT_EQ(JaxWoodSquaresController::Reward(r[0]), r[1]) << r[0];
    // The three results fit three times the reward held between 30 and 5000: 9 is raised to 30, 75
    // passes unchanged and 6000 is cut to 5000.
    EXPECT_EQ(JaxWoodSquaresController::Doubled(3), 30) << "at least 30";
    EXPECT_EQ(JaxWoodSquaresController::Doubled(25), 75);
    EXPECT_EQ(JaxWoodSquaresController::Doubled(2000), 5000) << "at most 5000";
}

TEST_F(QuizTest, TheSceneOpensCleanSpeaksAndAsksAQuestionTheFrameworkContinueIsNeverOffered) {
    StartAdsOff();
    ASSERT_TRUE(Open());
    ASSERT_TRUE(host);
    // Already set when the scene opens, which is why EndGame(false) below reaches the lost popup
    // without an offer to watch an ad.
    EXPECT_TRUE(quiz->continueForAdUsed);
    EXPECT_GE(quiz->twoIconCombinations.size(), 30u);
    StepSeconds(0.6f);
    EXPECT_EQ(RightBubble(), "HELLO, FRIENDS!");
    ToQuestion();
    EXPECT_EQ(quiz->questionID, 1);
    EXPECT_EQ(quiz->questionField->text.back(), '?');
    ExpectNoProblems();
    quiz->EndGame(false);
    EXPECT_TRUE(Shown(quiz->loosePopUp)) << "straight to the lost popup";
    EXPECT_FALSE(Shown(quiz->watchAdPopUp));
    EXPECT_FALSE(Shown(quiz->noAdsPopUp));
}

// A second tap, on the other button, in the frame of the answer: one reveal only.
TEST_F(QuizTest, BothAnswerButtonsLockAtAnAnswerAndComeBackWithTheNextQuestion) {
    StartAdsOff();
    Open();
    ToQuestion();
    // Kept in a local because the next question overwrites isCorrectAnswer. The statement is drawn
    // at random, so the expectations below branch on it.
    const bool truth = quiz->isCorrectAnswer;
    quiz->btnThumbsUp->Press();
    quiz->btnThumbsDown->Press();
    EXPECT_FALSE(quiz->btnThumbsUp->interactable());
    EXPECT_FALSE(quiz->btnThumbsDown->interactable());
    // Still the first press: had the thumbs-down press counted, this would be false.
    EXPECT_EQ(quiz->playerAnswer, true);
    EXPECT_EQ(quiz->correctCount, truth ? 1 : 0);
    // Stops just short of the 2.3 s reveal; the next 0.1 s carries the time to 2.35 s and past it.
    StepSeconds(2.25f);
    EXPECT_EQ(Count("[info] HideCorrectAnswer"), 0) << "2.3 s after the reveal";
    StepSeconds(0.1f);
    EXPECT_EQ(Count("[info] HideCorrectAnswer"), 1);
    // A game starts with three hearts, and by this time a wrong answer has cost one.
    EXPECT_EQ(Hearts(), truth ? 3 : 2);
    ToQuestion();
    EXPECT_EQ(quiz->questionID, 2);
    EXPECT_EQ(Count("[info] HideCorrectAnswer"), 1);
    EXPECT_TRUE(quiz->btnThumbsDown->interactable());
}

TEST_F(QuizTest, ThreeRightAnswersWinThePrizeAndLosingTheLastHeartThenEndsAsAWin) {
    StartAdsOn(true);
    // The list has to exist beforehand, because CollectGift() adds nothing when the key is
    // missing.
    SavedData::SetJSON("GiftList", "{\"list\":[]}");
    SavedData::SetInt("ToyGiftIndex", 14);
    Open();
    for (int i = 0; i < 3; ++i) {
        ToQuestion();
        Answer(true);
        // Long enough for a plain right answer to be counted, but not for the suspense before the
        // third one to finish.
        StepSeconds(0.1f);
    }
    EXPECT_EQ(quiz->correctCountInRow, 2) << "the third answer goes through the suspense first";
    ASSERT_TRUE(StepUntil([this] { return quiz->prizeWinFX->activeSelf(); }, 15))
        << "the prize congratulation";
    EXPECT_EQ(quiz->correctCountInRow, 3);
    EXPECT_FALSE(quiz->giftCollected) << "the prize is handed out when the game ends";
    // Winning the prize does not end the game: another question comes, and only the last heart
    // lost after it ends the round, now as a win.
    ToQuestion();
    LeaveHearts(1);
    Answer(false);
    ASSERT_TRUE(StepUntil([this] { return Shown(quiz->winPopUp); }, 10));
    EXPECT_FALSE(quiz->getHPPopup->gameObject()->activeSelf()) << "no extra-heart offer past the prize";
    EXPECT_FALSE(Shown(quiz->loosePopUp));
    // Gift 14 was handed out at the end, so the saved index has moved on by one.
    EXPECT_EQ(SavedData::GetInt("ToyGiftIndex", 0), 15);
    EXPECT_NE(SavedData::GetJSON("GiftList", "").find("\"giftIndex\":14"), std::string::npos);
    EXPECT_EQ(Count("You tried"), 0);
}

TEST_F(QuizTest, WithoutAnAdTheExtraHeartOfferShowsTheToastAndStaysOpen) {
    StartAdsOn(false);
    Open();
    ToQuestion();
    LeaveHearts(1);
    quiz->correctCountInRow = 0;
    Answer(false);
    // The handle is tested before it is followed, since the popup can be gone altogether and not
    // just inactive.
    ASSERT_TRUE(
        StepUntil([this] { return quiz->getHPPopup && quiz->getHPPopup->gameObject()->activeSelf(); }, 5));
    GameObject* watch = GameObject::Find("Canvas/GetHPPopup/Card/MainButton");
    ASSERT_TRUE(watch);
    watch->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(game::GlobalMessage::IsActive());
    // Gives a delayed close or a delayed end of the game time to show itself before both are ruled
    // out.
    StepSeconds(1);
    EXPECT_TRUE(quiz->getHPPopup->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(quiz->loosePopUp));
    // Declining it is the losing end.
    GameObject::Find("Canvas/GetHPPopup/Card/Close")->GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(StepUntil([this] { return Shown(quiz->loosePopUp); }, 10));
    // The handle is empty now, so declining removes the popup instead of only hiding it.
    EXPECT_FALSE(quiz->getHPPopup);
}

TEST_F(QuizTest, AWatchedExtraHeartAdGivesTwoHeartsOnceAndTheGameGoesOn) {
    StartAdsOn(true);
    Open();
    ToQuestion();
    LeaveHearts(1);
    Answer(false);
    ASSERT_TRUE(
        StepUntil([this] { return quiz->getHPPopup && quiz->getHPPopup->gameObject()->activeSelf(); }, 5));
    // The outcome of the ad is queued before the button is pressed, so it is ready when the show
    // is requested.
    chartboost->shows.push_back({Kelvanto::SimulatedShow::Completes, 1});
    const int asked = quiz->questionID;
    GameObject::Find("Canvas/GetHPPopup/Card/MainButton")->GetComponent<engine::Button>()->Press();
    // The wrong answer took the last heart, so the count goes from 0 to 2.
    ASSERT_TRUE(StepUntil([this] { return Hearts() == 2; }, 10));
    EXPECT_TRUE(JaxWoodSquaresHP::hpAdded);
    ToQuestion();
    // The question that was answered wrongly is not asked again; play resumes with the next one.
    EXPECT_EQ(quiz->questionID, asked + 1);
    EXPECT_FALSE(quiz->hp->AddHP()) << "once per game";
}

TEST_F(QuizTest, WithAdsOffNoOfferIsMadeAndTheHostSaysTheLosingLinesBeforeTheLostPopup) {
    StartAdsOff();
    Open();
    ToQuestion();
    LeaveHearts(1);
    Answer(false);
    ASSERT_TRUE(StepUntil([this] { return RightBubble() == "YOU TRIED YOUR BEST"; }, 8));
    // Here the popup exists but stays inactive. The losing speech has already begun, so the offer
    // was passed over and is not merely late.
    EXPECT_FALSE(quiz->getHPPopup->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([this] { return RightBubble() == "BETTER LUCK NEXT TIME!"; }, 4));
    EXPECT_FALSE(Shown(quiz->loosePopUp));
    ASSERT_TRUE(StepUntil([this] { return Shown(quiz->loosePopUp); }, 4));
    EXPECT_TRUE(quiz->gameEnd);
    EXPECT_TRUE(LogContains("\"Jax Wood Squares\" \"Win Rate\" \"Lose\""));
}

TEST_F(QuizTest, TheSuspenseAndTheFinalQuestionLines) {
    StartAdsOff();
    Open();
    ToQuestion();
    StepSeconds(2);
    host->ShowFinalAnswer();
    Step();
    EXPECT_EQ(RightBubble(), "AND THE FINAL ANSWER IS..");
    // About 1.42 s after the call the bubble still stands; half a second later, at about 1.92 s,
    // it must be gone.
    StepSeconds(1.4f);
    EXPECT_EQ(RightBubble(), "AND THE FINAL ANSWER IS..");
    StepSeconds(0.5f);
    EXPECT_EQ(RightBubble(), "") << "1.5 s, then it scales away";
    // The queue offset stays: a second suspense shows its bubble 1.9 s later.
    host->ShowFinalAnswer();
    // Brackets the 1.9 s delay: nothing at 1.8 s, the bubble at 2.0 s.
    StepSeconds(1.8f);
    EXPECT_EQ(RightBubble(), "");
    StepSeconds(0.2f);
    EXPECT_EQ(RightBubble(), "AND THE FINAL ANSWER IS..");
}

TEST_F(QuizTest, TheLastReactionBeforeThePrizeAnnouncesTheFinalQuestionUntilQuestionEight) {
    StartAdsOff();
    Open();
    ToQuestion();
    // Question 8 is the last one that gets the announcement; the call with 9 below takes the
    // silent path but still leads to a next question.
    host->ShowQuestion(false, 8, true);
    ASSERT_TRUE(StepUntil([this] { return LeftBubble() == "AND THE FINAL QUESTION.."; }, 3));
    ASSERT_TRUE(StepUntil([this] { return LeftBubble() == "..FOR OUR PRIZE!"; }, 3));
    ASSERT_TRUE(StepUntil([this] { return quiz->questionID == 2; }, 3))
        << "the speech ends with the next question";
    const int asked = quiz->questionID;
    host->ShowQuestion(false, 9, true);
    StepSeconds(0.6f);
    EXPECT_EQ(LeftBubble(), "") << "past question 8 the reaction is empty";
    EXPECT_GT(quiz->questionID, asked) << "and the next question follows";
}

TEST_F(QuizTest, TenRightAnswersWinWithTheHostsCongratulationAndTheHeartsPayThreeCoinsEach) {
    StartAdsOff();
    Open();
    ToQuestion();
    SavedData::SetInt("Coins", 100);
    // Puts the game one right answer short of ten, so a single press reaches the winning end.
    quiz->correctCount = quiz->correctCountInRow = 9;
    Answer(true);
    ASSERT_TRUE(StepUntil([this] { return RightBubble() == "CONGRATS! YOU\u2019VE WON!"; }, 8));
    EXPECT_FALSE(Shown(quiz->winPopUp));
    ASSERT_TRUE(StepUntil([this] { return Shown(quiz->winPopUp); }, 4));
    EXPECT_EQ(Coins(), 100);
    StepSeconds(0.6f);
    // 100 + 3 * 3. Right after the popup opened the total was still 100, so the bonus is paid a
    // moment later, and all at once in the saved coins.
    EXPECT_EQ(Coins(), 109) << "three hearts, 3 coins each, in one step";
    StepSeconds(4);
    EXPECT_EQ(Hearts(), 0) << "each heart flew off as a coin";
    // Only the display counts heart by heart: 25, 28, 31, 34. The saved coins already hold the
    // whole bonus.
    EXPECT_EQ(quiz->hp->textCoins->text, "34") << "the popup's 25 counted up by 3 per heart";
    EXPECT_EQ(SavedData::GetInt("jax_wood_squares_highscore", 0), 10);
    quiz->ExitGame(false);
    // Leaving adds 25 * 2 = 50 to the 109, giving 159; the heart bonus is not paid a second time.
    EXPECT_EQ(Coins(), 109 + 25 * 2) << "R(10), twice with ads off";
}

TEST_F(QuizTest, LeavingBeforeTheHeartBonusBeganPaysItAtOnce) {
    StartAdsOff();
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "home");
        // The log would otherwise carry over from the first round, and the count of bonus lines at
        // the end would be 2.
        ClearLog();
        Open();
        ToQuestion();
        SavedData::SetInt("Coins", 0);
        quiz->correctCount = quiz->correctCountInRow = 9;
        Answer(true);
        ASSERT_TRUE(StepUntil([this] { return Shown(quiz->winPopUp); }, 12));
        // Leaves inside the gap between the popup and the bonus, which the previous test finds
        // unpaid at the start and paid by 0.6 s.
        StepSeconds(0.2f);
        if (restart) {
            quiz->Restart();
            // 34 coins on a restart against 59 on going home: the bonus of 9 is the same, but only
            // the exit applies the factor of two.
            EXPECT_EQ(Coins(), 9 + 25) << "the bonus, and the game's coins without the ads-off factor";
        } else {
            quiz->ExitGame(false);
            EXPECT_EQ(Coins(), 9 + 50);
        }
        // Runs past the moment when the delayed bonus would have come, to show that paying early
        // cancelled it.
        StepSeconds(1);
        EXPECT_EQ(Count("bonus coins"), 1) << "paid once";
    }
}

TEST_F(QuizTest, ExitPaysTheRightAnswersInARowOnceAndNothingBeforeTheFirstQuestion) {
    StartAdsOff();
    SavedData::SetInt("Coins", 50);
    Open();
    quiz->ExitGame(false);
    // Reward(0) is 3, yet nothing is paid, because no question has been asked. Once one has been,
    // leaving with no right answer does pay.
    EXPECT_EQ(Coins(), 50) << "no question yet";
    StepSeconds(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
}

TEST_F(QuizTest, ARestartThenAnExitPaysOnceAndTheNextStartIsShort) {
    StartAdsOn(false);
    SavedData::SetInt("Coins", 50);
    Open();
    ToQuestion();
    quiz->correctCountInRow = quiz->correctCount = 2;
    quiz->Restart();
    EXPECT_EQ(Coins(), 50 + 9) << "restart pays R(2)";
    EXPECT_EQ(SavedData::GetInt("JaxWoodSquaresController_restart", 0), 1);
    // The game was already paid by the restart, so this call adds nothing, and the scene that
    // comes up afterwards is still the quiz.
    quiz->ExitGame(true);
    EXPECT_EQ(Coins(), 59) << "a game pays once";
    StepSeconds(0.5f);
    // The scene came back: the short introduction, then the key is cleared.
    quiz = JaxWoodSquaresController::instance.Get();
    host = JaxWoodSquaresTransitions::instance.Get();
    ASSERT_TRUE(host);
    StepSeconds(0.6f);
    EXPECT_EQ(RightBubble(), "WELCOME BACK!");
    // The default of 1 makes a missing key fail the check: the mark has to be stored as 0.
    EXPECT_EQ(SavedData::GetInt("JaxWoodSquaresController_restart", 1), 0);
}

TEST_F(QuizTest, TheHomeButtonAndThePausePanelLeaveWithTheExitEvent) {
    StartAdsOff();
    Open();
    ToQuestion();
    GameObject::Find("Canvas/PauseButton")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(quiz->isPaused);
    GameObject* panel = GameObject::Find("Canvas/PausePanel");
    ASSERT_TRUE(panel);
    // Lets the panel run for two frames while the game is paused; the Home button must still work
    // in that state.
    Step(2);
    GameObject::Find("Canvas/PausePanel/Card/Home")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(LogContains("\"Minigames\" \"Exit\" \"Jax Wood Squares\""));
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name == "Game"; }, 3));
    // The first question was shown, so the 3 coins for no right answers are due, and ads off makes
    // them 6.
    EXPECT_EQ(Coins(), 3 * 2) << "R(0) doubled with ads off";
}

TEST_F(QuizTest, ThePrizeFollowsTheToyGiftIndexOncePerGame) {
    StartAdsOff();
    Open();
    // Indices 1 and 10 give two toys in one prize and move the index by two, 5 and 14 give one and
    // move it by one. From 15 on the prize is a 15-coin gift of type 0, and the index stays where
    // it is.
    const struct {
        int index;
        const char* gifts;  // the records added, as saved
        int indexAfter;
    } cases[] = {
        {10,
         "{\"x\":0.0,\"z\":0.0,\"type\":1,\"coinAmount\":0,\"giftIndex\":10},"
         "{\"x\":0.0,\"z\":0.0,\"type\":1,\"coinAmount\":0,\"giftIndex\":11}",
         12},
        {14, "{\"x\":0.0,\"z\":0.0,\"type\":1,\"coinAmount\":0,\"giftIndex\":14}", 15},
        {15, "{\"x\":0.0,\"z\":0.0,\"type\":0,\"coinAmount\":15,\"giftIndex\":0}", 15},
        {20, "{\"x\":0.0,\"z\":0.0,\"type\":0,\"coinAmount\":15,\"giftIndex\":0}", 20},
        {5, "{\"x\":0.0,\"z\":0.0,\"type\":1,\"coinAmount\":0,\"giftIndex\":5}", 6},
        {1,
         "{\"x\":0.0,\"z\":0.0,\"type\":1,\"coinAmount\":0,\"giftIndex\":1},"
         "{\"x\":0.0,\"z\":0.0,\"type\":1,\"coinAmount\":0,\"giftIndex\":2}",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Each case starts from an empty list, so the exact comparison below sees only that case's
        // gifts.
        SavedData::SetJSON("GiftList", "{\"list\":[]}");
        SavedData::SetInt("ToyGiftIndex", c.index);
        quiz->giftCollected = false;
        quiz->CollectGift();
        // The second call must change nothing. For index 14 a repeat would see 15 and append a
        // coin gift, which the comparison would catch.
        quiz->CollectGift();
        EXPECT_EQ(SavedData::GetJSON("GiftList", ""), std::string("{\"list\":[") + c.gifts + "]}");
        EXPECT_EQ(SavedData::GetInt("ToyGiftIndex", 0), c.indexAfter);
    }
}

TEST_F(QuizTest, ADamagedOrMissingGiftListGivesNothingAndIsLeftAsItIs) {
    StartAdsOff();
    Open();
    SavedData::SetInt("ToyGiftIndex", 3);
    quiz->CollectGift();
    // The prize counts as collected although nothing was given, so it is not tried again in this
    // game.
    EXPECT_TRUE(quiz->giftCollected);
    EXPECT_FALSE(SavedData::HasKey("GiftList"));
    // Cut off in the middle of a record, so it cannot be parsed. It must be kept byte for byte,
    // not replaced by a new list.
    SavedData::SetJSON("GiftList", "{\"list\":[{\"x\":");
    quiz->giftCollected = false;
    quiz->CollectGift();
    EXPECT_TRUE(LogContains("[error] JaxWoodSquaresController: the saved \"GiftList\" is damaged"));
    EXPECT_EQ(SavedData::GetJSON("GiftList", ""), "{\"list\":[{\"x\":");
    // The index moves only when a gift was really stored, so toy 3 is still to come after both
    // attempts.
    EXPECT_EQ(SavedData::GetInt("ToyGiftIndex", 0), 3);
}

// Questions whose shown statement would be too short are never drawn; with none left in the pool
// the other pool serves, and with none anywhere the game ends with what it earned.
TEST_F(QuizTest, AnExhaustedPoolFallsBackToTheOtherOneThenEndsTheGame) {
    StartAdsOff();
    Open();
    ToQuestion();
    const JaxWoodSquaresCombination shortOne(engine::Sprites::Get("Emoji/Sun"), nullptr,
                                             engine::Sprites::Get("Emoji/Moon"), "AB", "CD", "emoji_and");
    // The copy differs in its middle emoji, which makes it a three-icon question, and in having
    // statements long enough to be drawn.
    JaxWoodSquaresCombination longOne = shortOne;
    longOne.emoji_2 = engine::Sprites::Get("Emoji/Star");
    longOne.correctAnswer = "A STARRY NIGHT";
    longOne.wrongAnswer = "A SUNNY NOON";
    // The two-icon pool is not empty but holds nothing usable, which must be treated like an empty
    // pool.
    quiz->twoIconCombinations = {shortOne, shortOne};
    quiz->threeIconCombinations = {longOne};
    quiz->ShowRandomCombination();
    EXPECT_TRUE(quiz->threeIconsSet->gameObject()->activeSelf());
    EXPECT_FALSE(quiz->twoIconsSet->gameObject()->activeSelf());
    // A drawn question leaves its pool and so cannot repeat, while the rejected short ones stay
    // where they are.
    EXPECT_TRUE(quiz->threeIconCombinations.empty());
    EXPECT_EQ(quiz->twoIconCombinations.size(), 2u);
    quiz->ShowRandomCombination();
    EXPECT_TRUE(LogContains("[error] JaxWoodSquaresController: no question left to ask"));
    EXPECT_TRUE(Shown(quiz->loosePopUp)) << "fewer than three right: the lost popup";
}

TEST_F(QuizTest, TheEmojiPopInAfterAFirstPauseOneStepApartAndTapsHurryThem) {
    StartAdsOff();
    Open();
    ToQuestion();
    IconsSet* set = quiz->twoIconsSet.Get();
    const JaxWoodSquaresCombination c(engine::Sprites::Get("Emoji/Sun"), nullptr,
                                      engine::Sprites::Get("Emoji/Moon"), "DAY AND NIGHT", "ONLY DAY",
                                      "emoji_and");
    set->SetIcons(c);
    // An element that has not popped in yet has scale 0, so any positive scale means that its
    // animation has begun.
    auto scale = [set](int i) { return set->icons[static_cast<size_t>(i)]->transform()->localScale().x; };
    ASSERT_EQ(set->icons.size(), 4u);
    // Whole frames of 1/60 s: the first element at frame 9 (0.15 s), the next 18 frames later.
    Step(8);
    EXPECT_EQ(scale(0), 0);
    Step(2);
    EXPECT_GT(scale(0), 0) << "after 0.15 s";
    EXPECT_EQ(set->plusSign1->text, "&");
    EXPECT_EQ(set->icon1->sprite->name, "Sun");
    Step(16);
    EXPECT_EQ(scale(1), 0) << "0.3 s after the first";
    Step(2);
    EXPECT_GT(scale(1), 0);
    // Starts the sequence over. Untouched, the fourth element would wait 0.15 + 3 * 0.3 = 1.05 s;
    // the taps end after about 0.47 s, so seeing all four by then shows they were hurried.
    set->SetIcons(c);
    StepSeconds(0.2f);
    for (int i = 0; i < 8; ++i) {
        engine::Input::SyntheticMouseButton(0, true);
        Step();
        // The release gets a frame of its own, so each pass is a new press and not one long hold.
        engine::Input::SyntheticMouseButton(0, false);
        Step();
    }
    for (int i = 0; i < 4; ++i) EXPECT_GT(scale(i), 0) << i;
    EXPECT_TRUE(quiz->questionField->gameObject()->activeSelf());
}

TEST_F(QuizTest, DamagedSavedValuesCountAsTheirDefaults) {
    StartAdsOff();
    // Text is stored where numbers are expected; each value must then be read as 0, without
    // stopping the game.
    SavedData::SetString("jax_wood_squares_highscore", "best");
    SavedData::SetString("ToyGiftIndex", "ten");
    SavedData::SetString("JaxWoodSquaresController_restart", "yes");
    SavedData::SetJSON("GiftList", "{\"list\":[]}");
    Open();
    StepSeconds(0.6f);
    EXPECT_EQ(RightBubble(), "HELLO, FRIENDS!") << "a damaged restart mark is a fresh start";
    quiz->correctCount = 4;
    const game::RewardData data = quiz->GenerateRewardData();
    // The record reported is the one from before this game, while the saved one is raised to 4 by
    // the same call.
    EXPECT_EQ(data.highscore, 0);
    EXPECT_EQ(SavedData::GetInt("jax_wood_squares_highscore", 0), 4);
    quiz->CollectGift();
    EXPECT_EQ(SavedData::GetInt("ToyGiftIndex", 0), 1) << "read as 0: gift 0";
    EXPECT_TRUE(LogContains("\"jax_wood_squares_highscore\" is not a number"));
}

TEST_F(QuizTest, HeartsWithNoneLeftOrNoLostHeartDoNothing) {
    // The component stands alone here, without the quiz scene, so it has no heart to remove,
    // refill or turn into coins.
    GameObject* go = GameObject::Create("Hearts");
    auto* hearts = go->AddComponent<JaxWoodSquaresHP>();
    hearts->RemoveHP();
    EXPECT_EQ(hearts->hpCount(), 0);
    EXPECT_FALSE(hearts->AddHP()) << "no lost heart to refill: the losing end";
    // A refused refill must not use up the one extra heart a game allows.
    EXPECT_FALSE(JaxWoodSquaresHP::hpAdded);
    hearts->AddBonusCoins();
    StepSeconds(1);
    // Not even a zero is written: with no hearts the bonus leaves the saved data untouched.
    EXPECT_FALSE(SavedData::HasKey("Coins"));
}

}  // namespace
}  // namespace JaxWoodSquares

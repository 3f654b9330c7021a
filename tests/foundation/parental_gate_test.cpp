/*
 * Checks the addition question that guards actions from children, and the privacy page and popup.
 * Show draws two addends, fills the buttons with distinct sums and remembers the lock; an answer
 * or Close then runs the matching event of that lock and hides the gate. The privacy tests replace
 * the in-app browser with one that records what it is asked to open, and set the page hosts in the
 * settings beforehand. Popup buttons act after an animation, so those tests step frames before and
 * after the expected effect. The last test covers the callbacks kept by ATTRequest.
 */
#include "foundation/parental_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/app_config.h"
#include "foundation/att_request.h"
#include "foundation/in_app_browser.h"
#include "foundation/privacy_policy_controller.h"
#include "foundation/privacy_policy_popup_controller.h"
#include "support/engine_test.h"

namespace Kelvanto {
namespace {

class ParentalGateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvasTransform = canvas->transform();
        lock = engine::GameObject::Create("Lock")->AddComponent<ParentalGateButtonLock>();
        // Each event adds its name to one shared list, so a test can check the order of outcomes
        // as well as which ones ran.
        lock->onCorrectAnswer.AddListener([this] { outcomes.push_back("correct"); });
        lock->onWrongAnswer.AddListener([this] { outcomes.push_back("wrong"); });
        lock->onClose.AddListener([this] { outcomes.push_back("close"); });
    }
    ParentalGate* MakeGate(int buttons) {
        ParentalGate* gate = ParentalGate::Build(canvasTransform, buttons);
        Step();  // Start hides the parts
        return gate;
    }
    // Returns the texts in button order, an empty string for a button without an answer.
    static std::vector<std::string> Labels(ParentalGate* gate) {
        std::vector<std::string> out;
        for (auto& b : gate->answersObj) out.push_back(ParentalGate::Label(b.Get())->text);
        return out;
    }
    engine::Transform* canvasTransform = nullptr;
    ParentalGateButtonLock* lock = nullptr;
    std::vector<std::string> outcomes;
};

TEST_F(ParentalGateTest, FourButtonsShowFourDistinctAscendingValuesOneOfThemTheSum) {
    ParentalGate* gate = MakeGate(4);
    EXPECT_FALSE(gate->childrenObj->activeSelf()) << "hidden at start";
    EXPECT_EQ(ParentalGate::instance.Get(), gate);
    // The question is random, so the rules are checked over many draws.
    for (int round = 0; round < 50; ++round) {
        gate->Show(lock);
        ASSERT_TRUE(gate->childrenObj->activeSelf());
        // The addends run from 1 to 8, so a sum lies between 2 and 16; the wrong answers keep to
        // the same range.
        EXPECT_TRUE(gate->val1 >= 1 && gate->val1 <= 8 && gate->val2 >= 1 && gate->val2 <= 8);
        EXPECT_EQ(gate->result, gate->val1 + gate->val2);
        EXPECT_EQ(gate->questionObj->text,
                  "What is " + std::to_string(gate->val1) + " + " + std::to_string(gate->val2) + " = ?");
        const auto answers = gate->answers;
        ASSERT_EQ(answers.size(), 4u);
        EXPECT_TRUE(std::is_sorted(answers.begin(), answers.end()));
        // A set drops duplicates, so a size of four means four different values.
        EXPECT_EQ(std::set<int>(answers.begin(), answers.end()).size(), 4u);
        EXPECT_EQ(std::count(answers.begin(), answers.end(), gate->result), 1);
        for (int a : answers) EXPECT_TRUE(a >= 2 && a <= 16) << a;
        std::vector<std::string> expected;
        for (int a : answers) expected.push_back(std::to_string(a));
        // Button i shows answer i, so the labels are in ascending order too.
        EXPECT_EQ(Labels(gate), expected);
    }
}

TEST_F(ParentalGateTest, AnswersRunTheLocksEventsAndHideTheGate) {
    ParentalGate* gate = MakeGate(4);
    gate->Show(lock);
    engine::Button* right = nullptr;
    engine::Button* wrong = nullptr;
    // The conditional picks which of the two pointers to assign. Several buttons are wrong and the
    // last of them is kept; any would do.
    for (auto& b : gate->answersObj)
        (ParentalGate::Label(b.Get())->text == std::to_string(gate->result) ? right : wrong) = b.Get();
    ASSERT_TRUE(right && wrong);
    wrong->Press();
    EXPECT_FALSE(gate->childrenObj->activeSelf());
    gate->Show(lock);
    // Show has drawn a new question, so the right button must be looked up again; the pointer
    // found above may now belong to a wrong answer.
    for (auto& b : gate->answersObj)
        if (ParentalGate::Label(b.Get())->text == std::to_string(gate->result)) b->Press();
    gate->Show(lock);
    gate->Close();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"wrong", "correct", "close"}));
    EXPECT_FALSE(gate->childrenObj->activeSelf());

    // A lock whose events scene data left empty: nothing runs, the gate still hides.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<ParentalGateButtonLock>();
    gate->Show(bare);
    gate->Close();
    EXPECT_FALSE(gate->childrenObj->activeSelf());
}

TEST_F(ParentalGateTest, TheGatePopsInFromNothing) {
    ParentalGate* gate = MakeGate(3);
    gate->Show(lock);
    // Read before any step: the scale is already zero when Show returns, so the gate does not
    // flash at full size for a frame.
    EXPECT_EQ(gate->transform()->localScale().x, 0);
    Step();
    const float early = gate->transform()->localScale().x;
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 1);
    StepSeconds(1);
    EXPECT_NEAR(gate->transform()->localScale().y, 1, 1e-3);
}

TEST_F(ParentalGateTest, SwitchedOffItLetsTheActionThroughAtOnce) {
    ParentalGate* gate = MakeGate(4);
    // With the gate off, Show runs the correct-answer event itself and never displays the
    // question.
    gate->parentalGateOn = false;
    gate->Show(lock);
    EXPECT_EQ(outcomes, std::vector<std::string>{"correct"});
    EXPECT_FALSE(gate->childrenObj->activeSelf());
}

TEST_F(ParentalGateTest, MoreButtonsThanSumsFillWhatTheyCanAndNeverLoop) {
    // `max` is exclusive: 1 and 9 give addends 1 to 8 and therefore 15 different sums. `filled` is
    // the smaller of that number and the button count.
    struct Case {
        int min, max, buttons;
        size_t filled;
    };
    const Case cases[] = {
        {1, 9, 15, 15},  // every sum 2..16
        {1, 9, 18, 15},
        {1, 3, 5, 3},    // addends 1..2: sums 2, 3, 4
        {4, 5, 3, 1},    // one addend value: one sum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " x" + std::to_string(c.buttons));
        ClearLog();
        ParentalGate* gate = MakeGate(c.buttons);
        // Set before Show, which draws the addends and the answers from this range.
        gate->min = c.min;
        gate->max = c.max;
        gate->Show(lock);
        EXPECT_EQ(gate->answers.size(), c.filled);
        EXPECT_EQ(std::set<int>(gate->answers.begin(), gate->answers.end()).size(), c.filled);
        const auto labels = Labels(gate);
        // The buttons left over have empty labels: 18 buttons with 15 sums leave 3.
        EXPECT_EQ(static_cast<size_t>(std::count(labels.begin(), labels.end(), "")), c.buttons - c.filled);
        // The error is expected only when the sums run out; 15 buttons for 15 sums must log
        // nothing.
        EXPECT_EQ(LogContains("[error] ParentalGate: " + std::to_string(c.buttons) + " answer buttons but only " +
                              std::to_string(c.filled) + " different sums"),
                  static_cast<size_t>(c.buttons) > c.filled);
        // An empty button is a wrong answer.
        outcomes.clear();
        // Answers fill the buttons from the front, so if any button is empty the last one is.
        if (labels.back().empty()) {
            gate->SubmitAnswer(gate->answersObj.back().Get());
            EXPECT_EQ(outcomes, std::vector<std::string>{"wrong"});
        }
    }
}

class PrivacyTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        browser = std::make_shared<RecordingInAppBrowser>();
        InAppBrowser::Set(browser);
        // One host ends in a slash and the next does not; both must give an address with a single
        // slash before the path.
        engine::Settings::Set(PrivacyPolicyController::HOST_KELVANTO_SETTING, "https://kelvanto.test/");
        engine::Settings::Set(PrivacyPolicyController::HOST_MORROWIX_SETTING, "https://morrowix.test");
        engine::Settings::Set(PrivacyPolicyController::URL_QUENDLE_SETTING, "https://quendle.test/privacy");
    }
    std::shared_ptr<RecordingInAppBrowser> browser;
};

TEST_F(PrivacyTest, PageAddressByConfigurationAndAccount) {
    struct Case {
        int state;
        std::string link;
        int account;
        std::string url;
    };
    // A configured link wins once the configuration is loaded, and without one the account picks
    // the page. In the last row the link is set but the state is still loading, so it is not used.
    const Case cases[] = {
        {AppConfig::STATE_LOADED, "https://cfg.test/pp", 0, "https://cfg.test/pp"},
        {AppConfig::STATE_LOADED, "", 0, "https://kelvanto.test/privacy_policy/embeded"},
        {AppConfig::STATE_LOADED, "", 1, "https://morrowix.test/privacy_policy/embedded"},
        {AppConfig::STATE_LOADED, "", 2, "https://quendle.test/privacy"},
        {AppConfig::STATE_LOADING, "https://cfg.test/pp", 7, "https://kelvanto.test/privacy_policy/embeded"},
    };
    for (const Case& c : cases) {
        AppConfig::state = c.state;
        AppConfig::settings.privacy_policy_link = c.link;
        AppConfig::account = c.account;
        EXPECT_EQ(PrivacyPolicyController::GetPrivacyPolicyURL(), c.url);
    }
    // The state, link and account of the last row are still in force, so this opens the page that
    // row expects.
    engine::GameObject::Create("Button")->AddComponent<HandlePrivacyPolicy>()->ShowPrivacyPolicy();
    ASSERT_EQ(browser->opened.size(), 1u);
    EXPECT_EQ(browser->opened[0].url, "https://kelvanto.test/privacy_policy/embeded");
    InAppBrowserOptions expected;
    expected.hidesHistoryButtons = true;
    EXPECT_EQ(browser->opened[0].options, expected) << "zero insets, history buttons hidden";

    engine::Settings::Set(PrivacyPolicyController::HOST_KELVANTO_SETTING, "");
    PrivacyPolicyController::Show();
    // Still one: without an address the browser is not called at all, and a log line says why.
    EXPECT_EQ(browser->opened.size(), 1u);
    EXPECT_TRUE(LogContains("no privacy page address"));
}

TEST_F(PrivacyTest, PopupTryAgainOpensThePageAfterItsAnimationThenCloses) {
    // A handle, because the popup destroys itself and the test has to see that it is gone.
    engine::Handle<PrivacyPolicyPopupController> popup = PrivacyPolicyPopupController::Build(nullptr);
    Step();
    ASSERT_TRUE(popup->btn_try_again && popup->btn_close && popup->background && popup->main);
    engine::PointerEventData click;
    popup->main->GetComponent<PrivacyPolicyCallbacks>()->OnPointerClick(click);
    Step();
    // Without its own handler, a click on the panel could count as one on the background, which
    // closes the popup.
    EXPECT_TRUE(popup) << "the main panel only catches clicks";
    popup->btn_try_again->GetComponent<PrivacyPolicyCallbacks>()->OnPointerClick(click);
    Step();
    EXPECT_TRUE(browser->opened.empty()) << "waits for the animation";
    // Half a second outlasts the button's animation; by then the page has been opened and the
    // popup removed.
    StepSeconds(0.5f);
    ASSERT_EQ(browser->opened.size(), 1u);
    EXPECT_FALSE(popup);
}

TEST_F(PrivacyTest, PopupCloseAndBackgroundDestroyIt) {
    engine::Handle<PrivacyPolicyPopupController> popup = PrivacyPolicyPopupController::Build(nullptr);
    Step();
    engine::PointerEventData click;
    popup->btn_close->GetComponent<PrivacyPolicyCallbacks>()->OnPointerClick(click);
    Step();
    // The close button also waits for its animation, so the popup is still there one frame after
    // the click.
    EXPECT_TRUE(popup);
    StepSeconds(0.5f);
    EXPECT_FALSE(popup);
    EXPECT_TRUE(browser->opened.empty());

    popup = PrivacyPolicyPopupController::Build(nullptr);
    Step();
    popup->background->GetComponent<PrivacyPolicyCallbacks>()->OnPointerClick(click);
    // A click on the background has no animation to wait for: one step is enough.
    Step();
    EXPECT_FALSE(popup);
}

TEST(ATTRequestTest, OnlyRemembersItsCallbacks) {
    engine::ProcessState::ResetAll();
    int calls = 0;
    ATTRequest::Request([&](const std::string&) { ++calls; });
    ATTRequest::GetStatus([&](const std::string&) { ++calls; });
    EXPECT_TRUE(ATTRequest::att_request_response && ATTRequest::att_status_response);
    // Neither call runs its callback; both are only stored.
    EXPECT_EQ(calls, 0);
    // Also drops the stored callbacks while `calls`, which they capture by reference, still
    // exists.
    engine::ProcessState::ResetAll();
    EXPECT_FALSE(ATTRequest::att_request_response);
}

}  // namespace
}  // namespace Kelvanto

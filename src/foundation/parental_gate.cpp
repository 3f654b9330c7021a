/*
 * Asks an addition question and runs one of three events on the lock that opened it. Show stores
 * the lock, resets the pop-in and has AskQuestion draw the addends and fill the buttons;
 * SubmitAnswer and Close then end in Run, which fires the chosen event and hides the panel. The
 * button labels carry the answers: a click is judged by comparing its label text with result, so
 * the two must be written together. Build makes the same structure in code and wires the clicks.
 */
#include "foundation/parental_gate.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Kelvanto {

engine::Handle<ParentalGate> ParentalGate::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { ParentalGate::instance.Reset(); }), true);

// Fresh draws before a wrong value is taken from the sums still free instead (a bound on the
// retries when few sums remain).
constexpr int kMaxDraws = 1000;
}  // namespace

// The gate that woke last is the one recorded.
void ParentalGate::Awake() { instance = this; }

void ParentalGate::Start() {
    if (engine::GameObject* children = childrenObj.Get()) children->SetActive(false);
}

void ParentalGate::Update() {
    scale = engine::Mathf::SmoothDamp(scale, 1.0f, velocity, smoothTime, engine::Time::deltaTime());
    transform()->SetLocalScale({scale, scale, scale});
}

int ParentalGate::DistinctSums() const {
    // With min 1 and max 9 the addends are 1 to 8 and the sums 2 to 16, which makes 15. A max at
    // or below min counts as the single addend min, giving 1.
    const int hi = std::max(min, max - 1);
    return 2 * (hi - min) + 1;
}

engine::Text* ParentalGate::Label(engine::Button* button) {
    return button ? button->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

void ParentalGate::Show(ParentalGateButtonLock* lock) {
    lockObj = lock;
    // With the gate switched off the action runs at once, as if answered correctly.
    if (!parentalGateOn) {
        Run(&ParentalGateButtonLock::onCorrectAnswer);
        return;
    }
    // The zero scale is applied here too, so the panel does not appear at its old size before the
    // next Update; clearing velocity keeps an earlier motion from carrying over.
    scale = 0;
    velocity = 0;
    transform()->SetLocalScale({0, 0, 0});
    if (engine::GameObject* children = childrenObj.Get()) children->SetActive(true);
    AskQuestion();
}

void ParentalGate::AskQuestion() {
    // Keeps the range at one value or more, in step with DistinctSums.
    const int hi = std::max(min + 1, max);  // exclusive bound of the draws
    auto draw = [&] { return engine::Random::Range(min, hi); };
    val1 = draw();
    val2 = draw();
    result = val1 + val2;
    if (engine::Text* q = questionObj.Get())
        q->text = questionText + " " + std::to_string(val1) + " + " + std::to_string(val2) + " = ?";

    answers = {result};
    const int buttons = static_cast<int>(answersObj.size());
    const int distinct = DistinctSums();
    if (buttons > distinct)
        engine::Log::Error("ParentalGate: " + std::to_string(buttons) + " answer buttons but only " +
                           std::to_string(distinct) + " different sums; the other buttons stay empty");
    // One place is already taken by the right sum: 4 buttons need 3 wrong values. Without buttons
    // this is -1 and the loop does not run.
    const int wanted = std::min(buttons, distinct) - 1;
    auto taken = [&](int v) { return std::find(answers.begin(), answers.end(), v) != answers.end(); };
    for (int i = 0; i < wanted; ++i) {
        int value = 0;
        bool found = false;
        for (int d = 0; d < kMaxDraws && !found; ++d) {
            // Wrong values are sums of two draws as well, so they stay in the range a right answer
            // can have. With addends 1 to 8, the sum 9 has eight ordered pairs and 2 has one, so
            // rare sums can take many draws.
            value = draw() + draw();
            found = !taken(value);
        }
        if (!found) {
            std::vector<int> free;
            for (int s = 2 * min; s <= 2 * (hi - 1); ++s)
                if (!taken(s)) free.push_back(s);
            // The list cannot be empty: `wanted` stops one short of the number of distinct sums,
            // so at least one is still free.
            value = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
        }
        answers.push_back(value);
    }
    // Sorting keeps the position of the right answer from giving it away, since it was put in
    // first.
    std::sort(answers.begin(), answers.end());
    for (size_t i = 0; i < answersObj.size(); ++i)
        if (engine::Text* label = Label(answersObj[i].Get()))
            label->text = i < answers.size() ? std::to_string(answers[i]) : "";
}

void ParentalGate::SubmitAnswer(engine::Button* button) {
    engine::Text* label = Label(button);
    // A missing or empty label never matches, because the text of a number has at least one
    // character.
    const bool right = label && label->text == std::to_string(result);
    Run(right ? &ParentalGateButtonLock::onCorrectAnswer : &ParentalGateButtonLock::onWrongAnswer);
}

void ParentalGate::Close() { Run(&ParentalGateButtonLock::onClose); }

void ParentalGate::Run(engine::UiEvent<> ParentalGateButtonLock::*event) {
    // When the lock is gone no event runs, but the panel still closes.
    if (ParentalGateButtonLock* lock = lockObj.Get()) (lock->*event).Invoke();
    if (engine::GameObject* children = childrenObj.Get()) children->SetActive(false);
}

ParentalGate* ParentalGate::Build(engine::Transform* parent, int buttons) {
    using engine::GameObject;
    using engine::RectTransform;
    GameObject* root = GameObject::CreateWith<RectTransform>("ParentalGate", parent);
    GameObject* children = GameObject::CreateWith<RectTransform>("Children", root->transform());
    children->AddComponent<engine::Image>()->color = {0, 0, 0, 0.75f};
    auto* gate = root->AddComponent<ParentalGate>();
    gate->childrenObj = children;

    GameObject* question = GameObject::CreateWith<RectTransform>("Question", children->transform());
    auto* questionLabel = question->AddComponent<engine::Text>();
    questionLabel->fontSize = 48;
    questionLabel->alignment = engine::TextAnchor::MiddleCenter;
    static_cast<RectTransform*>(question->transform())->SetSizeDelta({800, 120});
    static_cast<RectTransform*>(question->transform())->SetAnchoredPosition({0, 200});
    gate->questionObj = questionLabel;

    // The listeners hold handles instead of pointers, so a click after the gate is destroyed does
    // nothing.
    engine::Handle<ParentalGate> self(gate);
    auto makeButton = [&](const std::string& name, engine::Vector2 at) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, children->transform());
        go->AddComponent<engine::Image>();
        auto* button = go->AddComponent<engine::Button>();
        static_cast<RectTransform*>(go->transform())->SetSizeDelta({160, 120});
        static_cast<RectTransform*>(go->transform())->SetAnchoredPosition(at);
        GameObject* labelGo = GameObject::CreateWith<RectTransform>("Label", go->transform());
        auto* label = labelGo->AddComponent<engine::Text>();
        label->fontSize = 40;
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->color = {0, 0, 0, 1};
        return button;
    };
    for (int i = 0; i < buttons; ++i) {
        // Centres the row on x = 0 with 200 between centres: four buttons stand at -300, -100, 100
        // and 300, and their width of 160 leaves gaps of 40.
        engine::Button* button = makeButton("Answer" + std::to_string(i), {(i - (buttons - 1) / 2.0f) * 200.0f, 0});
        engine::Handle<engine::Button> b(button);
        button->onClick.AddListener([self, b] {
            if (ParentalGate* g = self.Get()) g->SubmitAnswer(b.Get());
        });
        gate->answersObj.push_back(button);
    }
    engine::Button* close = makeButton("Close", {0, -220});
    if (engine::Text* label = Label(close)) label->text.assign(1, 'X');  // GCC 12 -Wrestrict on = "X"
    close->onClick.AddListener([self] {
        if (ParentalGate* g = self.Get()) g->Close();
    });
    return gate;
}

}  // namespace Kelvanto

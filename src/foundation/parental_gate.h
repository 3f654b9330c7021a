#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Kelvanto {

class ParentalGate;

// Put beside an action meant for adults: the gate runs one of these events when it is answered
// or closed. Scene data binds them to the action, its refusal and its cancellation.
class ParentalGateButtonLock : public engine::Component {
public:
    engine::UiEvent<> onCorrectAnswer;
    engine::UiEvent<> onWrongAnswer;
    engine::UiEvent<> onClose;
};

// An addition question with several answer buttons before an adult action: a right answer runs
// the lock's onCorrectAnswer, a wrong one its onWrongAnswer. The answers are distinct, ascending,
// exactly one of them the sum; a gate with more buttons than distinct sums logs an error and
// leaves the extra buttons empty (an empty button is a wrong answer).
//
// When things run: Awake records the instance, Start hides childrenObj; Show / SubmitAnswer /
// Close are bound to buttons; Update pops the gate in (critically damped towards scale 1).
class ParentalGate : public engine::Component {
public:
    static engine::Handle<ParentalGate> instance;

    bool parentalGateOn = true;
    std::string questionText = "What is";
    engine::Handle<engine::Text> questionObj;
    engine::Handle<engine::GameObject> childrenObj;
    std::vector<engine::Handle<engine::Button>> answersObj;  // each with a child label
    int min = 1;  // addends from min to max - 1
    int max = 9;
    float smoothTime = 0.1f;

    engine::Handle<ParentalGateButtonLock> lockObj;
    std::vector<int> answers;
    int val1 = 0, val2 = 0, result = 0;
    float scale = 1, velocity = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Show(ParentalGateButtonLock* lock);
    void SubmitAnswer(engine::Button* button);
    void Close();

    // The number of different sums of two addends of the range.
    int DistinctSums() const;
    // The label of an answer button (its first child Text), or null.
    static engine::Text* Label(engine::Button* button);

    // A plain gate under `parent`: a panel with the question and `buttons` answer buttons, their
    // clicks bound to SubmitAnswer and a close button bound to Close.
    static ParentalGate* Build(engine::Transform* parent, int buttons = 4);

private:
    void AskQuestion();
    void Run(engine::UiEvent<> ParentalGateButtonLock::*event);
};

}  // namespace Kelvanto

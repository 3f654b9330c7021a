#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "minigames/quiz/combination_generator.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace JaxWoodSquares {

enum class IconSetType { TWO_ICONS_SET = 0, THREE_ICONS_SET = 1 };

// One question's emoji, sign and statement on the board, shown one element at a time; then the
// quiz controller's answer buttons come in. Awake lists the elements in the order they appear;
// Update takes a press of the primary pointer as "hurry" (cuts the current pause short). The
// display is a routine of this component, so hiding the set ends it. Main thread only.
class IconsSet : public engine::Component {
public:
    static constexpr float kFirstDelay = 0.15f;
    static constexpr float kStep = 0.3f;

    IconSetType iconSetType = IconSetType::TWO_ICONS_SET;
    engine::Handle<engine::Image> icon1;
    engine::Handle<engine::Image> icon2;
    engine::Handle<engine::Image> icon3;
    engine::Handle<engine::Text> plusSign1;
    engine::Handle<engine::Text> plusSign2;
    engine::Handle<engine::GameObject> equalSign;
    std::vector<engine::Handle<engine::GameObject>> icons;
    float coroutineDelay = 0;

    void SetIcons(const JaxWoodSquaresCombination& combination);

    void Awake() override;
    void Update() override;

private:
    engine::Routine Display(JaxWoodSquaresCombination combination);
    engine::Routine Pause();
};

}  // namespace JaxWoodSquares

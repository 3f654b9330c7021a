/*
 * Builds the whole quiz stage in code and hands its parts to the components that run it: the quiz
 * controller, the host's transitions, the hearts, the pause panel and the popups. Everything
 * visible goes under one canvas, where later siblings are drawn over earlier ones, so the order of
 * creation is also the order of layers, from the stage colour up to the popups. Helpers make the
 * images, labels, buttons and speech lines, and one small component resizes the speech bubbles
 * while the game runs. Parts that appear later are created hidden or off screen. Click handlers
 * hold handles, so a late click after the scene has gone does nothing.
 */
#include "scenes/jax_wood_squares_scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "minigames/framework/pause_controller.h"
#include "minigames/quiz/combination_generator.h"
#include "minigames/quiz/icons_set.h"
#include "minigames/quiz/jax_wood_squares_controller.h"
#include "minigames/quiz/jax_wood_squares_hp.h"
#include "minigames/quiz/jax_wood_squares_lights.h"
#include "minigames/quiz/jax_wood_squares_transitions.h"
#include "progression/popup_controller.h"
#include "scenes/popup_templates.h"
#include "world/global_message.h"
#include "world/global_variables.h"
#include "world/sound_controller.h"
#include "scenes/debug_console_scene.h"
#include "scenes/minigame_ui.h"

namespace game {
namespace {
using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using JaxWoodSquares::JaxWoodSquaresController;
using JaxWoodSquares::SpeechBubble;

using minigame_ui::kUiLayer;

using minigame_ui::CreateCanvas;
using minigame_ui::CreateUi;
using minigame_ui::Place;
using minigame_ui::Rt;
using minigame_ui::Stretch;

// Centred on the parent, moved by `offset`: the stage's positions are offsets from the centre.
void Centre(GameObject* go, Vector2 size, Vector2 offset) { Place(go, {0.5f, 0.5f}, size, offset); }

// Images ignore touches unless asked otherwise, so decoration lying over a button does not swallow
// its clicks. The buttons and the pause card pass true.
engine::Image* AddImage(GameObject* go, const std::string& spritePath, bool takesTouches = false) {
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = engine::Sprites::Get(spritePath);
    image->raycastTarget = takesTouches;
    return image;
}

// The text never takes touches, so a label stretched over a button leaves the click to the
// button's own image.
engine::Text* AddText(GameObject* go, const std::string& text, int fontSize, Color color = Color::Black()) {
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// The text goes on a child that fills the parent, so it follows the parent's size. The speech
// bubbles depend on this: widening the panel gives the line more room too.
engine::Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                       Color color = Color::Black()) {
    GameObject* go = CreateUi(name, parent->transform());
    Stretch(go);
    return AddText(go, text, fontSize, color);
}

// The button's own image catches the touches, and callers can fetch it from the same object, as
// the pause panel does for its music and sound pictograms. An empty text makes no label child.
engine::Button* CreateButton(const std::string& name, Transform* parent, const std::string& spritePath,
                             const std::string& text, Vector2 anchor, Vector2 size, Vector2 offset,
                             std::function<void()> onClick) {
    GameObject* go = CreateUi(name, parent);
    Place(go, anchor, size, offset);
    AddImage(go, spritePath, true);
    auto* button = go->AddComponent<engine::Button>();
    // Passing {} gives an empty function, and then no listener is added. Such buttons are stored
    // in a field of their controller, which can attach its own action.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    if (!text.empty()) AddLabel(go, "Label", text, 40);
    return button;
}

// Silent when no sound player exists, for example when this scene runs without the one that
// creates it.
void PlayClick() {
    if (SoundController* player = SoundController::instance.Get())
        player->PlaySound(SoundsFX::ButtonClick, 1);
}

// A call on the scene's quiz controller while it lives.
std::function<void()> Quiz(engine::Handle<JaxWoodSquaresController> quiz,
                           std::function<void(JaxWoodSquaresController&)> fn) {
    // The closure owns the function and a handle, not a pointer to the controller. The lookup
    // happens at each click, so a controller destroyed in the meantime turns the click into a
    // no-op.
    return [quiz, fn = std::move(fn)] {
        if (JaxWoodSquaresController* c = quiz.Get()) fn(*c);
    };
}

// A result screen of the popup system for the quiz: its title, and under the card the stamped end
// text (hidden until the game ends; the stage's title bar comes down over the top). The corner X is not used: a result screen goes by Home or
// Again, never leaving the stage dimmed with no way on.
PopupController* ResultPopup(const std::string& name, Transform* parent, Popups kind, const std::string& title,
                             engine::Text** endText) {
    // The template must contain a child named Card, which everything below hangs on. The title and
    // the close button are optional and are skipped when the template has none.
    GameObject* root = BuildPopup(kind, parent);
    root->name = name;
    root->SetActive(false);
    Transform* card = root->transform()->Find("Card");
    if (Transform* heading = card->Find("Title")) heading->gameObject()->GetComponent<engine::Text>()->text = title;
    if (Transform* x = card->Find("Close")) x->gameObject()->SetActive(false);
    GameObject* stamp = CreateUi("EndText", card);
    // The anchor is the middle of the card's bottom edge. With a height of 120 and an offset of
    // -90, the stamp covers 30 to 150 units below that edge, clear of the card itself.
    Place(stamp, {0.5f, 0}, {1000, 120}, {0, -90});
    *endText = AddText(stamp, "", 80, Color(0.95f, 0.3f, 0.45f, 1));
    (*endText)->richText = true;
    (*endText)->outline = true;
    (*endText)->outlineColor = Color::White();
    stamp->SetActive(false);
    return root->GetComponent<PopupController>();
}

// Turns pairs of text and seconds into bubbles that alternate between the two text widgets,
// starting with the first. Six lines go first, second, first, second, first, second; a single line
// uses just the first. The icon slot of each bubble stays empty.
std::vector<SpeechBubble> Lines(std::initializer_list<std::pair<const char*, float>> lines,
                                const engine::Handle<engine::Text>& first,
                                const engine::Handle<engine::Text>& second) {
    std::vector<SpeechBubble> out;
    bool left = false;
    for (const auto& [text, seconds] : lines) {
        out.push_back({text, left ? second : first, seconds, {}});
        left = !left;
    }
    return out;
}

// A speech bubble as wide as its line: it keeps its left end (the tail by the host) and grows to the
// right, up to a width that stays on the stage; a line longer still gets a smaller font.
class BubbleFit : public engine::Component {
public:
    // The padding is the total room beside the text, both sides together, so the widest line that
    // keeps the full font size is 1100 - 110 = 990 units.
    static constexpr float kMinWidth = 620, kMaxWidth = 1100, kPadding = 110;
    // The window's font draws capitals about a fifth wider than the layout's estimate.
    static constexpr float kGlyphWidening = 1.2f;
    // Widths are measured at this size even after a long line has shrunk the widget's font, so one
    // line's shrinking does not carry over to the next.
    static constexpr int kFontSize = 44;
    engine::Handle<engine::Text> label;
    float left = 0;  // the bubble's left end, from the stage's centre
    // Refits the bubble when its text differs from the one fitted last. Running late in the frame
    // lets it pick up text that other components set in their updates of the same frame, before it
    // is drawn.
    void LateUpdate() override {
        engine::Text* t = label.Get();
        auto* panel = dynamic_cast<RectTransform*>(transform());
        // The flag is needed beside the text comparison: the remembered text starts empty and so
        // does the label, so without it an empty bubble would count as fitted before its first
        // pass.
        if (!t || !panel || (fitted_ && t->text == seen_)) return;
        fitted_ = true;
        seen_ = t->text;
        const float estimate = engine::Text::Measure(seen_, kFontSize, t->richText).x;
        const float line = estimate * kGlyphWidening;
        // An estimate of 600 becomes a line of 720 and a width of 830. An estimate of 400 gives
        // 480 + 110 = 590, which is raised to the minimum of 620.
        const float width = std::clamp(line + kPadding, kMinWidth, kMaxWidth);
        // The font shrinks in proportion to the room for text. An estimate of 1000 gives a line of
        // 1200, too wide for 990, so the size becomes 44 * 990 / 1200 = 36.3, cut to 36. Dividing
        // by the line is safe from zero, since this branch is taken just for lines above 990. The
        // floor of 1 keeps the size positive.
        t->fontSize = line + kPadding > kMaxWidth
                          ? std::max(1, static_cast<int>(static_cast<float>(kFontSize) * (kMaxWidth - kPadding) / line))
                          : kFontSize;
        const Vector2 at = panel->anchoredPosition();
        // The position is that of the bubble's centre, so half the width is added to the fixed
        // left end. With the left end at -430 and a width of 830, the centre lands at -15 and the
        // right end at 400. Height and vertical position stay as they were.
        panel->SetLayoutValues(panel->anchorMin(), panel->anchorMax(), {width, panel->sizeDelta().y},
                               {left + width / 2, at.y});
        // The layout centres the estimate and the wider glyphs run on to the right: the line starts
        // half the difference further left, so it sits in the middle of the bubble.
        if (auto* rt = dynamic_cast<RectTransform*>(t->transform())) {
            // The widening is computed at the base size, so it is scaled to the font in use. For
            // an estimate of 600 at size 44 the shift is (720 - 600) / 2 = 60; for 1000 shrunk to
            // 36 it is 100 * 36 / 44, about 82.
            const float shift = (line - estimate) / 2 * static_cast<float>(t->fontSize) / kFontSize;
            rt->SetLayoutValues(rt->anchorMin(), rt->anchorMax(), rt->sizeDelta(), {-shift, rt->anchoredPosition().y});
        }
    }

private:
    bool fitted_ = false;
    std::string seen_;
};

// The speech bubble panel (the image) with its text widget; the panel starts hidden.
engine::Text* CreateBubble(const std::string& name, Transform* parent, Vector2 offset) {
    GameObject* panel = CreateUi(name, parent);
    Centre(panel, {BubbleFit::kMinWidth, 190}, offset);
    AddImage(panel, "UI/SpeechBubble");
    engine::Text* text = AddLabel(panel, "Text", "", BubbleFit::kFontSize);
    auto* fit = panel->AddComponent<BubbleFit>();
    fit->label = text;
    // Derived from the same minimum width the panel was just given, so the first fit leaves the
    // tail where it was placed. An offset of -120 gives a left end of -120 - 310 = -430.
    fit->left = offset.x - BubbleFit::kMinWidth / 2;
    panel->SetActive(false);
    return text;
}

// Fills the host's sets of lines. The bubbles are copied from the host as handles here, so both
// must be created and stored in it before this call, and the star must exist too.
void FillSpeech(JaxWoodSquares::JaxWoodSquaresTransitions& host,
                const engine::Handle<engine::GameObject>& starIcon) {
    engine::Handle<engine::Text> r = host.rightBubble, l = host.leftBubble;
    host.introductionSpeech = Lines({{"Hello, friends!", 1.6f},
                                     {"Welcome to the quiz squares!", 2.0f},
                                     {"Look at the emoji on the board", 2.0f},
                                     {"Is it true? Is it false?", 1.8f},
                                     {"Three right answers win a prize!", 2.2f},
                                     {"Let's play!", 1.2f}},
                                    r, l);
    host.introductionSpeechShort = Lines({{"Welcome back!", 1.4f}, {"Let's play again!", 1.3f}}, r, l);
    host.correctAnswerReactionA = Lines({{"That's right!", 1.3f}}, r, l);
    host.correctAnswerReactionB = Lines({{"Well done!", 1.2f}}, r, l);
    // This bubble has no words: it shows the star in the right bubble for one second. Since Lines
    // leaves the icon slot empty, it is added by hand.
    host.correctAnswerReactionB.push_back({"", r, 1.0f, starIcon});
    host.correctAnswerReactionC = Lines({{"Super!", 1.0f}, {"You got it!", 1.2f}}, r, l);
    host.oneLeftTillGifReactionA = Lines({{"Correct!", 1.0f}, {"One more for the prize!", 1.6f}}, r, l);
    host.oneLeftTillGifReactionB = Lines({{"Yes!", 0.9f}, {"The prize is so close!", 1.6f}}, r, l);
    host.oneLeftTillGifReactionC = Lines({{"Brilliant!", 1.0f}, {"Just one more!", 1.4f}}, r, l);
    host.wrongReactionA = Lines({{"Oh no!", 1.0f}, {"Try the next one!", 1.5f}}, r, l);
    host.wrongReactionB = Lines({{"Not quite!", 1.2f}}, r, l);
    host.wrongReactionC = Lines({{"Oops!", 1.0f}, {"You can do it!", 1.4f}}, r, l);
    host.congratsForPrizeReaction = Lines({{"You won the prize!", 1.8f},
                                           {"Look for the gifts in your house!", 2.0f},
                                           {"Keep going for more coins!", 1.8f}},
                                          r, l);
}

// The emoji of the question table: each name is a sprite of the Emoji folder.
const char* const kEmoji[] = {"Heart", "Star", "Music", "Sun",  "Smile", "Flower",
                              "Cake",  "Ball", "Moon",  "Note", "Gift",  "Crown"};

// Lays out one row of the equation from left to right, with the positions worked out so that the
// row is centred. Two icons give four pieces at -285, -95, 95 and 285; three give six pieces from
// -350 to 350 in steps of 140. In the two-icon set the second picture is stored as icon3, while
// icon2 and plusSign2 are left unset, so code using the set has to look at its type.
JaxWoodSquares::IconsSet* CreateIconsSet(const std::string& name, Transform* parent,
                                         JaxWoodSquares::IconSetType type) {
    GameObject* set = CreateUi(name, parent);
    Centre(set, {1000, 200}, {0, 80});
    auto* icons = set->AddComponent<JaxWoodSquares::IconsSet>();
    icons->iconSetType = type;
    const bool three = type == JaxWoodSquares::IconSetType::THREE_ICONS_SET;
    const float step = three ? 140 : 190;
    float x = three ? -350 : -285;
    // Each call places a piece at x and moves x on, so the order of the calls below is the order
    // on screen. The argument names the object; the picture is a star until another sprite is set.
    auto emoji = [&](const char* n) {
        GameObject* go = CreateUi(n, set->transform());
        Centre(go, {150, 150}, {x, 0});
        x += step;
        return AddImage(go, "Emoji/Star");
    };
    // Shares the running x with the lambda above, which is what lets signs and icons be
    // interleaved.
    auto sign = [&](const char* n, const char* text) {
        GameObject* go = CreateUi(n, set->transform());
        Centre(go, {130, 130}, {x, 0});
        x += step;
        return AddText(go, text, 80);
    };
    icons->icon1 = emoji("Icon1");
    icons->plusSign1 = sign("PlusSign1", "+");
    if (three) {
        icons->icon2 = emoji("Icon2");
        icons->plusSign2 = sign("PlusSign2", "+");
    }
    icons->icon3 = emoji("Icon3");
    icons->equalSign = sign("EqualSign", "=")->gameObject();
    set->SetActive(false);
    return icons;
}

}  // namespace

// Builds the scene from back to front. Moving a block changes what covers what, and several blocks
// use objects stored by earlier ones: the star needs the right bubble, the speech needs both
// bubbles, and the flying coin needs the win popup.
void BuildJaxWoodSquaresScene(engine::Scene&) {
    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    Transform* canvas = CreateCanvas("Canvas")->transform();

    // The controller and the host sit on objects that stay active all scene long.
    auto* quiz = CreateUi("JaxWoodSquaresController", canvas)->AddComponent<JaxWoodSquaresController>();
    // The click handlers, the pause panel and the question generator all share this handle, so
    // none of them holds the controller by raw pointer.
    engine::Handle<JaxWoodSquaresController> quizHandle(quiz);
    quiz->playerTwirlet = DollTypes::Zarabel;
    quiz->highscoreTexts = {"AMAZING!", "SUPERSTAR!"};
    quiz->mediumScoreTexts = {"WELL DONE!", "GREAT JOB!"};
    quiz->lowScoreTexts = {"GOOD TRY!", "NICE GOING!"};
    quiz->defaultHighScore = 5;
    quiz->defaultMediumScore = 2;
    quiz->animationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    GameObject* stage = CreateUi("Stage", canvas);
    Stretch(stage);
    auto* stageImage = stage->AddComponent<engine::Image>();
    // The stage starts in the first of the controller's colours, so that list must hold at least
    // one.
    stageImage->color = Color(quiz->colors.front());
    stageImage->raycastTarget = false;
    quiz->bgImage = stageImage;

    auto* host = CreateUi("Transitions", canvas)->AddComponent<JaxWoodSquares::JaxWoodSquaresTransitions>();
    for (int i = 0; i < 3; ++i) {
        GameObject* light = CreateUi("StageLight", canvas);
        // The lights hang at x -700, 0 and 700, with the middle one 40 units higher than the outer
        // two.
        Centre(light, {220, 220}, {-700.0f + 700.0f * static_cast<float>(i), i == 1 ? 400.0f : 360.0f});
        auto* fade = light->AddComponent<JaxWoodSquares::JaxWoodSquaresLightsFade>();
        fade->spriteRenderer = AddImage(light, "Quiz/StageLight");
        fade->color = Color(1, 1, 0.8f, 0);
        // The starting colour has zero alpha and is copied to the image, so the lights are dark
        // from the first frame. Without the copy the image would show at its own default colour
        // until something else changed it.
        fade->spriteRenderer->color = fade->color;
        host->lights.push_back(fade);
    }

    // Created after the stage and its lights and before the quiz panel, so the curtains cover the
    // former and hang behind the latter.
    GameObject* curtains = CreateUi("Curtains", canvas);
    Centre(curtains, {1920, 1080}, {0, 0});
    auto* curtainsAnim = curtains->AddComponent<engine::SkeletonAnimation>();
    curtainsAnim->skeletonDataName = "Curtains";
    host->curtainsSkeAnim = curtainsAnim;

    // The quiz panel: the board (which holds the revealed answer) with the question on it, the
    // board's lights and the two progress bars.
    GameObject* panel = CreateUi("JaxWoodSquares", canvas);
    Centre(panel, {1200, 640}, {0, 40});
    host->jaxWoodSquares = panel;
    GameObject* board = CreateUi("Board", panel->transform());
    Centre(board, {1040, 560}, {0, 0});
    AddImage(board, "Quiz/Board");
    GameObject* question = CreateUi("Question", board->transform());
    // Icons and question text sit together under one canvas group, so they can fade as a unit
    // while the board behind them stays. The answer is a sibling with a group of its own, which
    // lets one fade out as the other comes in.
    Stretch(question);
    quiz->canvasGroup = question->AddComponent<engine::CanvasGroup>();
    quiz->twoIconsSet =
        CreateIconsSet("TwoIconsSet", question->transform(), JaxWoodSquares::IconSetType::TWO_ICONS_SET);
    quiz->threeIconsSet =
        CreateIconsSet("ThreeIconsSet", question->transform(), JaxWoodSquares::IconSetType::THREE_ICONS_SET);
    GameObject* questionField = CreateUi("QuestionField", question->transform());
    Centre(questionField, {980, 120}, {0, -130});
    quiz->questionField = AddText(questionField, "", 56);
    questionField->SetActive(false);
    GameObject* answer = CreateUi("CorrectAnswerField", board->transform());
    Centre(answer, {980, 120}, {0, -20});
    quiz->correctAnswerField = AddText(answer, "", 60, Color(0.1f, 0.35f, 0.1f, 1));
    quiz->correctAnswerCanvasGroup = answer->AddComponent<engine::CanvasGroup>();
    answer->SetActive(false);
    GameObject* tick = CreateUi("CorrectIcon", board->transform());
    // The tick and the cross occupy the same spot above the answer, so showing one without hiding
    // the other would stack them.
    Centre(tick, {200, 200}, {0, 160});
    AddImage(tick, "Quiz/Correct");
    tick->SetActive(false);
    quiz->correctIcon = tick;
    GameObject* cross = CreateUi("WrongIcon", board->transform());
    Centre(cross, {200, 200}, {0, 160});
    AddImage(cross, "Quiz/Wrong");
    cross->SetActive(false);
    quiz->wrongIcon = cross;
    for (int side = 0; side < 2; ++side) {
        GameObject* column = CreateUi(side == 0 ? "PanelLightsLeft" : "PanelLightsRight", panel->transform());
        // The columns stand at the panel's two edges: 60 wide and centred at 570, each covers 540
        // to 600 from the middle, just outside the board, which ends at 520.
        Centre(column, {60, 560}, {side == 0 ? -570.0f : 570.0f, 0});
        auto* lights = column->AddComponent<JaxWoodSquares::JaxWoodSquaresPanelLights>();
        lights->defaultSprite = engine::Sprites::Get("Quiz/PanelLight");
        lights->correctSprite = engine::Sprites::Get("Quiz/PanelLightCorrect");
        lights->wrongSprite = engine::Sprites::Get("Quiz/PanelLightWrong");
        for (int i = 0; i < 6; ++i) {
            GameObject* bulb = CreateUi("Light", column->transform());
            // Six bulbs from 225 down to -225 in steps of 90. They enter the list in that order,
            // so index 0 is the top bulb in both columns.
            Centre(bulb, {50, 50}, {0, 225.0f - 90.0f * static_cast<float>(i)});
            auto* image = bulb->AddComponent<engine::Image>();
            image->sprite = lights->defaultSprite;
            image->raycastTarget = false;
            lights->lights.push_back(image);
        }
        quiz->panelLights.push_back(lights);
    }
    // The name serves twice, as the object's name and as the file of the fill's sprite: "GiftBar"
    // loads "Quiz/GiftBar". Renaming a bar therefore needs a sprite of the new name. The bar
    // starts empty.
    auto bar = [&](const char* name, float y, const char* label) {
        GameObject* frame = CreateUi(name, panel->transform());
        Centre(frame, {600, 36}, {0, y});
        AddImage(frame, "Quiz/BarFrame");
        GameObject* fill = CreateUi("Fill", frame->transform());
        Stretch(fill);
        auto* image = AddImage(fill, std::string("Quiz/") + name);
        image->type = engine::Image::Type::Filled;
        image->fillMethod = engine::Image::FillMethod::Horizontal;
        image->SetFillAmount(0);
        GameObject* caption = CreateUi("Caption", frame->transform());
        // The caption stands outside the frame: 200 wide and centred 110 left of the left edge, it
        // ends 10 units before the bar begins.
        Place(caption, {0, 0.5f}, {200, 40}, {-110, 0});
        AddText(caption, label, 30, Color::White());
        return image;
    };
    quiz->giftFill = bar("GiftBar", -300, "PRIZE");
    quiz->coinsFill = bar("CoinsBar", -345, "WIN");

    // The answer buttons come up from below the screen.
    quiz->btnThumbsUp =
        CreateButton("ThumbsUp", canvas, "Quiz/ThumbsUp", "", {0.5f, 0}, {240, 160}, {-250, -300}, {});
    // Measured from the bottom edge of the screen, the centre is at -300 and the button is 160
    // high, so its top lies 220 units below the edge. Both thumbs start without a click action and
    // are reached through the controller's fields.
    quiz->btnThumbsDown = CreateButton("ThumbsDown", canvas, "Quiz/ThumbsDown", "", {0.5f, 0},
                                       {240, 160}, {250, -300}, {});

    // Hearts at the top left; the coin that flies from each heart left at a win.
    GameObject* heartsObject = CreateUi("Hearts", canvas);
    Stretch(heartsObject);
    auto* hp = heartsObject->AddComponent<JaxWoodSquares::JaxWoodSquaresHP>();
    hp->defaultHeart = engine::Sprites::Get("Emoji/Heart");
    hp->brokenHeart = engine::Sprites::Get("Quiz/BrokenHeart");
    for (int i = 0; i < 3; ++i) {
        GameObject* heart = CreateUi("Heart", heartsObject->transform());
        // The hearts stand at 100, 220 and 340 from the left edge and are stored in that order, so
        // the list index runs from left to right.
        Place(heart, {0, 1}, {110, 110}, {100.0f + 120.0f * static_cast<float>(i), -100});
        hp->hearts.push_back(AddImage(heart, "Emoji/Heart"));
    }
    quiz->hp = hp;

    // The host: the doll that slides up from below, its two bubbles and the wondering faces.
    GameObject* hostObject = CreateUi("Host", canvas);
    // The host's holder fills the canvas, so the offsets of the doll, bubbles and faces are
    // counted from the middle of the stage. Everything below hangs on it, so switching it off
    // hides the whole group.
    Stretch(hostObject);
    host->hostObject = hostObject;
    GameObject* doll = CreateUi("Doll", hostObject->transform());
    Centre(doll, {360, 560}, {-640, -230});
    AddImage(doll, "Quiz/Host");
    AddLabel(doll, "Name", "JAX", 48);
    host->doll = Rt(doll);
    host->rightBubble = CreateBubble("RightBubble", hostObject->transform(), {-120, 180});
    host->leftBubble = CreateBubble("LeftBubble", hostObject->transform(), {-640, 200});
    // The stored handle points to the text widget, whose parent is the bubble panel. The star
    // therefore hangs on the panel: it moves when the bubble is resized and cannot be seen while
    // the bubble is hidden.
    GameObject* star = CreateUi("StarIcon", host->rightBubble->transform()->parent());
    Centre(star, {120, 120}, {0, 0});
    AddImage(star, "Emoji/Star");
    star->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        GameObject* face = CreateUi("WonderFace", hostObject->transform());
        Centre(face, {120, 120}, {-300.0f + 300.0f * static_cast<float>(i), 40});
        AddImage(face, "Emoji/Smile");
        face->SetActive(false);
        host->wonderFaces.push_back(face);
    }
    // Called after the bubbles and the star exist, because their handles are copied into every
    // line.
    FillSpeech(*host, star);

    GameObject* title = CreateUi("TitleBar", canvas);
    // At 130 high and centred on 1136, the bar has its lower edge at 1071, while a stage 1080 high
    // ends at 540 above the centre. It starts well out of sight and has to be brought down.
    Centre(title, {900, 130}, {0, 1136});
    AddImage(title, "Quiz/TitleBar");
    AddLabel(title, "Title", "QUIZ SQUARES", 64);
    host->titleBar = Rt(title);

    host->skipButton =
        CreateButton("Skip", canvas, "UI/SkipButton", "SKIP", {1, 0}, {220, 110}, {-160, 110}, {});

    // Home and pause at the top right.
    engine::Button* home =
        CreateButton("HomeButton", canvas, "UI/HomeButton", "Home", {1, 1}, {150, 150}, {-110, -110},
                     Quiz(quizHandle, [](JaxWoodSquaresController& c) { c.ExitGameManually(); }));
    // Both the quiz and the host keep the Home button's object, so either can show or hide it; a
    // change in one must take the other into account.
    quiz->homeButton = home->gameObject();
    host->homeButton = home->gameObject();

    // Effects of the prize and of the win.
    auto effect = [&](const char* name, const char* text) {
        GameObject* go = CreateUi(name, canvas);
        Centre(go, {1400, 300}, {0, 320});
        AddText(go, text, 110, Color(1, 0.85f, 0.1f, 1));
        go->SetActive(false);
        return go;
    };
    quiz->prizeWinFX = effect("PrizeWinFX", "\u2605 PRIZE \u2605");
    quiz->gameWinFX = effect("GameWinFX", "\u2605 \u2605 \u2605");

    // The fade covers the stage and lets every touch through (the pause dim catches them); the
    // popups and the pause panel lie above it, so its dim darkens what is behind them.
    GameObject* fade = CreateUi("Fade", canvas);
    Stretch(fade);
    auto* fadeImage = fade->AddComponent<engine::Image>();
    // Starts fully opaque, so the stage is black until the controller lowers the alpha through the
    // field set below.
    fadeImage->color = Color::Black();
    fadeImage->raycastTarget = false;
    quiz->imgFade = fadeImage;

    // The pause panel, opened by the pause button, closed by resume or home.
    GameObject* pausePanel = CreateUi("PausePanel", canvas);
    Stretch(pausePanel);
    pausePanel->SetActive(false);
    auto* pause = pausePanel->AddComponent<PauseController>();
    pause->mnigameController = quizHandle;
    GameObject* pauseCard = CreateUi("Card", pausePanel->transform());
    Centre(pauseCard, {800, 520}, {0, 0});
    // The card takes touches, so a tap between its buttons stops here and does not reach what lies
    // behind.
    AddImage(pauseCard, "UI/PopupCard", true);
    GameObject* pauseTitle = CreateUi("Title", pauseCard->transform());
    Place(pauseTitle, {0.5f, 1}, {700, 120}, {0, -80});
    AddText(pauseTitle, "PAUSE", 72);
    // The panel's buttons are created without actions and handed to the pause component through
    // its fields.
    pause->btnResume = CreateButton("Resume", pauseCard->transform(), "UI/PlayButton", "PLAY", {0.5f, 0.5f},
                                    {260, 130}, {0, 20}, {});
    pause->btnHome = CreateButton("Home", pauseCard->transform(), "UI/HomeButton", "HOME", {0.5f, 0.5f},
                                  {200, 120}, {-230, -160}, {});
    // The music and sound switches show their pictograms (on and off) and no words over them.
    pause->btnMusic = CreateButton("Music", pauseCard->transform(), "UI/MusicOn", "", {0.5f, 0.5f},
                                   {200, 120}, {0, -160}, {});
    pause->btnSound = CreateButton("Sound", pauseCard->transform(), "UI/SoundOn", "", {0.5f, 0.5f},
                                   {200, 120}, {230, -160}, {});
    // The pictogram is the button's own image, so swapping its sprite changes the switch directly.
    // The sprites for both states are loaded up front.
    pause->musicBtnImage = pause->btnMusic->GetComponent<engine::Image>();
    pause->soundBtnImage = pause->btnSound->GetComponent<engine::Image>();
    pause->musicOnSprite = engine::Sprites::Get("UI/MusicOn");
    pause->musicOffSprite = engine::Sprites::Get("UI/MusicOff");
    pause->soundOnSprite = engine::Sprites::Get("UI/SoundOn");
    pause->soundOffSprite = engine::Sprites::Get("UI/SoundOff");
    engine::Handle<engine::GameObject> pauseHandle(pausePanel);
    CreateButton("PauseButton", canvas, "UI/PauseButton", "II", {1, 1}, {150, 150}, {-280, -110},
                 [quizHandle, pauseHandle] {
                     JaxWoodSquaresController* c = quizHandle.Get();
                     engine::GameObject* p = pauseHandle.Get();
                     // A press while the game is already paused is dropped before the click sound,
                     // so the game is not paused a second time by a repeated tap.
                     if (!c || !p || c->isPaused) return;
                     PlayClick();
                     c->Pause();
                     p->SetActive(true);
                     // The popups and the pause button itself are created after the panel and
                     // would be drawn over it. Moving it to the end of its siblings puts it on top
                     // each time it opens.
                     p->transform()->SetAsLastSibling();
                 });

    // The result screens and the extra-heart offer, from the popup system's templates (their
    // buttons reach this controller when they open).
    engine::Text* winText = nullptr;
    engine::Text* loseText = nullptr;
    // The text pointers are filled in by the call, so they are valid just after it; the
    // assignments to the controller below depend on that order.
    PopupController* win = ResultPopup("WinPopup", canvas, Popups::Win, "YOU WON!", &winText);
    PopupController* lose = ResultPopup("LosePopup", canvas, Popups::Lose, "GAME OVER", &loseText);
    quiz->winPopUp = win;
    quiz->loosePopUp = lose;
    quiz->gameWinText = winText;
    quiz->gameEndText = loseText;
    // The hearts left at a win fly as coins into the win screen's coins.
    hp->textCoins = win->coinsCollected;
    // If the win template has no coins text, the target of the flight is left unset.
    if (engine::Text* coins = win->coinsCollected.Get()) hp->endPosTransf = coins->transform();
    GameObject* coin = CreateUi("FlyingCoin", canvas);
    // Same anchor and offset as the first heart, so the coin and its sparkle begin exactly over
    // it.
    Place(coin, {0, 1}, {80, 80}, {100, -100});
    AddImage(coin, "UI/Coin");
    coin->SetActive(false);
    hp->coinImage = coin->GetComponent<engine::Image>();
    GameObject* coinsFx = CreateUi("CoinsFX", canvas);
    Place(coinsFx, {0, 1}, {140, 140}, {100, -100});
    AddText(coinsFx, "\u2726", 90, Color(1, 0.85f, 0.1f, 1));
    coinsFx->SetActive(false);
    hp->coinsFX = coinsFx;

    GameObject* offerObject = BuildPopup(Popups::GetHP, canvas);
    offerObject->name = "GetHPPopup";
    offerObject->SetActive(false);
    auto* offer = offerObject->GetComponent<PopupController>();
    // Its main button shows the ad; letting the offer go (the corner X) is the losing end.
    if (Transform* x = offerObject->transform()->Find("Card/Close")) {
        engine::Handle<PopupController> offerHandle(offer);
        auto* button = x->gameObject()->GetComponent<engine::Button>();
        // The template's own close action is removed first. Otherwise one tap would run both it
        // and the handler below.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([offerHandle] {
            PopupController* o = offerHandle.Get();
            // The tap is ignored when the offer is gone or already closed, and while the ad is
            // showing, so an offer cannot be declined in the middle of its ad.
            if (!o || o->closed() || o->adState == AdState::Show) return;
            // The controller is looked up at the moment of the tap. With it alive, closing goes
            // through the quiz so that the game can move on; without it, the popup just closes
            // itself.
            if (JaxWoodSquaresController* c = JaxWoodSquaresController::instance.Get())
                c->CloseAdPopup();  // closes the offer
            else
                o->Close();
        });
    }
    quiz->getHPPopup = offer;

    // The questions, read from the table when the scene wakes.
    auto* generator =
        GameObject::Create("CombinationGenerator")->AddComponent<JaxWoodSquares::CombinationGenerator>();
    generator->csvFile = "quiz/jax_wood_squares.csv";
    generator->controller = quizHandle;
    // Each name is both the end of the sprite's path and its place in the list: "Heart" loads
    // "Emoji/Heart" and becomes entry 0. A new emoji needs a sprite of that name in the folder.
    for (const char* name : kEmoji)
        generator->sprites.push_back(engine::Sprites::Get(std::string("Emoji/") + name));
    BuildSceneDiagnostics();
}

}  // namespace game

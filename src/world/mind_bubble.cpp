/*
 * Shows and hides a thought bubble purely through its transform scale. Show and ShowEmojiFromTheme
 * set the icon, the type and the display state; Update reads these each frame, eases the scale
 * toward its target, switches the collider and times talk bubbles. Hide only changes the state and
 * the timer, so the bubble shrinks over the following frames instead of vanishing. BuildMindBubble
 * assembles the objects and fills the icon list that Show indexes by state.
 */
#include "world/mind_bubble.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/black_light_toggle.h"

namespace game {

namespace {

// Where the bubble floats: above the doll's head (the doll's origin is at its feet).
const engine::Vector3 kBubbleOffset{0.55f, 2.25f, -0.05f};
// The icon sits in the round part of the background, slightly in front of it.
const engine::Vector3 kIconOffset{0, 0.05f, -0.01f};
constexpr float kDisplayTime = 3;

// The order must match MindBubbleState, because BuildMindBubble pushes the icons in this order and
// Show indexes by the enum value: Poop is 2 and finds "Icons/Poop" at index 2.
const char* const kStateNames[] = {"BabyEat", "AdultEat", "Poop", "Growup", "Love", "Heart", "Happy"};

struct ThemeSpec {
    const char* name;
    std::vector<const char*> emojis;
};

// Six or more emojis each, so a long talk has two to five turns and no emoji repeats.
const ThemeSpec kThemes[] = {
    {"Party", {"Cake", "Gift", "Music", "Star", "Crown", "Heart"}},
    {"Outside", {"Sun", "Flower", "Ball", "Smile", "Star", "Moon"}},
    {"Song", {"Music", "Note", "Heart", "Smile", "Sun", "Crown"}},
    {"Friends", {"Heart", "Smile", "Flower", "Gift", "Ball", "Note"}},
};

void RegisterWithBlackLight(const engine::Handle<engine::SpriteRenderer>& a,
                            const engine::Handle<engine::SpriteRenderer>& b) {
    BlackLightToggle::AddSpriteRendererObject(a.Get());
    BlackLightToggle::AddSpriteRendererObject(b.Get());
}

}  // namespace

void MindBubble::Awake() {
    scale = 0;
    velocity = 0;
    // The transform starts at the same zero as `scale`, so the bubble is not drawn at full size
    // before the first Update.
    transform()->SetLocalScale({0, 0, 0});
    if (!boxCollider2D) boxCollider2D = GetComponent<engine::BoxCollider2D>();
}

void MindBubble::Start() {
    // A bubble that was already told to show before Start keeps its state and timer.
    if (!IsShowing()) Hide();
}

void MindBubble::Show(MindBubbleState state, float time) {
    customTime = time == 0 ? displayTime : time;
    // Restarting the timer gives a repeated call its full time: a second call 2.9 s into a 3 s
    // bubble keeps it up for 3 s more.
    displayTimer = 0;
    const auto index = static_cast<size_t>(state);
    // A state beyond the filled icons yields a null sprite, so a short list leaves the icon blank
    // instead of reading out of range.
    const SpritePtr sprite = index < icons.size() ? icons[index] : nullptr;
    if (state != MindBubbleState::BabyEat) {
        SetImage(sprite);
    } else {
        // This path skips the fitting in SetImage, so the icon keeps whatever scale the previous
        // image left.
        if (engine::SpriteRenderer* icon = iconPlaceholder.Get()) icon->sprite = sprite;
        RegisterWithBlackLight(background, iconPlaceholder);
    }
    if (engine::SpriteRenderer* icon = iconPlaceholder.Get()) icon->gameObject()->SetActive(true);
    SetBubbleType(state);
    displayState = MindBubbleDisplayState::Show;
}

void MindBubble::ShowEmojiFromTheme(std::vector<SpritePtr>& list, float time) {
    if (list.empty()) return;
    customTime = time == 0 ? displayTime : time;
    displayTimer = 0;
    const int pick = engine::Random::Range(0, static_cast<int>(list.size()));
    // The pointer is copied before the erase, which destroys the list's own element and would
    // leave a reference dangling.
    const SpritePtr sprite = list[static_cast<size_t>(pick)];
    // The caller's list shrinks with each call, so a talk can draw until it is empty; passing a
    // list from `dialogs` directly would use up the theme itself.
    list.erase(list.begin() + pick);
    SetImage(sprite);
    if (engine::SpriteRenderer* icon = iconPlaceholder.Get()) icon->gameObject()->SetActive(true);
    // Setting the type here ends a pulse left by GrowUp and lets the timer in Update hide the
    // bubble.
    bubleType = MindBubbleType::Communicate;
    displayState = MindBubbleDisplayState::Show;
}

void MindBubble::Hide() {
    displayState = MindBubbleDisplayState::Hide;
    displayTimer = 0;
}

// A kept type decides how Update treats the bubble: Poop shown after Growup still pulses and has
// no time limit, while Poop shown after Love hides once customTime has passed.
void MindBubble::SetBubbleType(MindBubbleState state) {
    switch (state) {
        case MindBubbleState::Growup:
            bubleType = MindBubbleType::GrowUp;
            break;
        case MindBubbleState::Love:
        case MindBubbleState::Heart:
        case MindBubbleState::Happy:
            bubleType = MindBubbleType::Communicate;
            break;
        default:
            break;  // the other states keep the type
    }
}

void MindBubble::SetImage(const SpritePtr& sprite) {
    if (engine::SpriteRenderer* icon = iconPlaceholder.Get()) {
        icon->sprite = sprite;
        if (sprite && sprite->width > 0 && sprite->height > 0) {
            // The smaller ratio fits the longer side and keeps the proportions: a sprite 90 wide
            // and 60 high gives min(0.75, 0.5) = 0.5 and is drawn as 45 by 30. The size check
            // above prevents a division by zero.
            const float f = std::min(CONST_MAX_SIZE / static_cast<float>(sprite->height),
                                     CONST_MAX_SIZE / static_cast<float>(sprite->width));
            icon->transform()->SetLocalScale({f, f, 0});
        }
    }
    RegisterWithBlackLight(background, iconPlaceholder);
}

void MindBubble::Update() {
    const float dt = engine::Time::deltaTime();
    const bool shown = IsShowing();
    float target = 0;
    if (bubleType == MindBubbleType::GrowUp)
        target = std::sin(engine::Time::time() * pulsateFrequency) * pulsateScale;
    // The pulse is added to maxScale, so the default values swing the target between 1.75 and
    // 2.25. A hidden bubble gets 0 whatever its type, otherwise the sine would keep a GrowUp
    // bubble partly visible.
    target = shown ? target + maxScale : 0;
    // The collider follows the state at once, while the scale is still easing, and is touched only
    // when the two differ.
    if (engine::BoxCollider2D* box = boxCollider2D.Get(); box && box->enabled() != shown)
        box->SetEnabled(shown);
    // `velocity` carries the easing speed from frame to frame, so a target that changes midway
    // bends the motion instead of restarting it.
    scale = engine::Mathf::SmoothDamp(scale, target, velocity, smoothTime, dt);
    transform()->SetLocalScale({scale, scale, scale});

    if (shown && bubleType == MindBubbleType::Communicate) {
        displayTimer += dt;
        // The target for this frame is already applied, so the shrinking begins with the next
        // Update.
        if (displayTimer >= customTime) Hide();
    }
}

MindBubble* BuildMindBubble(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("MindBubble", parent);
    go->transform()->SetLocalPosition(kBubbleOffset);

    auto* background = go->AddComponent<engine::SpriteRenderer>();
    // 0.6 units across, 1.2 at the shown scale: room for a fitted icon (0.45 units) above the head.
    if (!engine::Sprites::Contains("UI/MindBubble")) engine::Sprites::Register("UI/MindBubble", 60, 60);
    background->sprite = engine::Sprites::Get("UI/MindBubble");
    background->sortingOrder = 10;

    engine::GameObject* iconObject = engine::GameObject::Create("Icon", go->transform());
    iconObject->transform()->SetLocalPosition(kIconOffset);
    auto* icon = iconObject->AddComponent<engine::SpriteRenderer>();
    icon->sortingOrder = 11;
    iconObject->SetActive(false);  // shown with the first icon or emoji

    auto* box = go->AddComponent<engine::BoxCollider2D>();
    // The collider takes the background's size, so it grows and shrinks with the bubble's scale.
    if (background->sprite) box->SetSize(background->sprite->size());
    box->SetEnabled(false);

    auto* bubble = go->AddComponent<MindBubble>();
    bubble->background = background;
    bubble->iconPlaceholder = icon;
    bubble->boxCollider2D = box;
    bubble->displayTime = kDisplayTime;
    for (const char* name : kStateNames)
        bubble->icons.push_back(engine::Sprites::Get(std::string("Icons/") + name));
    for (const ThemeSpec& spec : kThemes) {
        DialogTheme theme;
        theme.theme = spec.name;
        for (const char* emoji : spec.emojis)
            theme.communicateEmojis.push_back(engine::Sprites::Get(std::string("Emoji/") + emoji));
        bubble->dialogs.push_back(std::move(theme));
    }
    return bubble;
}

}  // namespace game

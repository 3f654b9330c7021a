/*
 * Shows one text at a time from `effects`: PlayFX takes the next entry, pops it up with an elastic
 * scale, tints its outline and the particles in one random colour, and fades it out after the
 * given duration. SetName and SetFXPosition write to every text, so they work without knowing
 * which entry is next. The fade is tied to its text as the tween target, so that a replay of the
 * same entry can stop what still runs from its last turn.
 */
#include "minigames/dance/dance_correct_fx.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "world/developer_keys.h"

namespace game {

engine::Handle<DanceCorrectFX> DanceCorrectFX::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { DanceCorrectFX::instance.Reset(); }), true);
}  // namespace

void DanceCorrectFX::Awake() { instance = this; }

void DanceCorrectFX::OnDestroy() {
    // If another component has claimed the handle since, destroying this one must not clear it.
    if (instance.Get() == this) instance.Reset();
}

void DanceCorrectFX::Update() {
    if (DeveloperKeys::On() && engine::Input::GetKeyDown(engine::KeyCode::Q)) PlayFX(0.6f);
}

void DanceCorrectFX::PlayFX(float duration) {
    if (effects.empty()) return;  // nothing to show
    if (currentIndex < 0 || currentIndex >= static_cast<int>(effects.size())) currentIndex = 0;
    engine::Text* fx = effects[static_cast<size_t>(currentIndex)].Get();
    // The index moves on before the null check, so a dead text costs one call and does not block
    // those behind it. With 3 effects, index 2 goes back to 0.
    currentIndex = (currentIndex + 1) % static_cast<int>(effects.size());
    if (!fx) return;
    engine::Transform* t = fx->transform();
    // Both targets are cleared, or a fade left from the last turn would keep lowering the alpha
    // and switch the object off during the new show.
    engine::Tweens::Kill(static_cast<const engine::Object*>(t));
    engine::Tweens::Kill(static_cast<const engine::Object*>(fx));
    t->SetLocalScale({0.001f, 0.001f, 0.001f});
    fx->gameObject()->SetActive(true);
    // White also brings back alpha 1, which a finished fade leaves at 0.
    fx->color = engine::Color::White();
    engine::Tweens::Scale(t, 1.0f, 0.6f).SetEase(engine::Ease::OutElastic);
    engine::Handle<engine::Text> handle(fx);
    // With a duration of 0.6 the text fades from 0.6 s to 1.1 s. The callbacks hold a handle
    // because the text can be destroyed during the wait.
    engine::Tweens::Value(1.0f, 0.0f, 0.5f,
                          [handle](float a) {
                              if (engine::Text* text = handle.Get()) text->color.a = a;
                          })
        .SetDelay(duration)
        .SetTarget(static_cast<const engine::Object*>(fx))
        .OnComplete([handle] {
            if (engine::Text* text = handle.Get()) text->gameObject()->SetActive(false);
        });
    if (engine::GameObject* stars = starsParticles.Get()) {
        if (engine::Camera* c = cam ? cam.Get() : engine::Camera::main()) {
            engine::Vector3 world = c->ScreenToWorldPoint({t->position().x, t->position().y, 0});
            world.z = c->transform()->position().z + 6;
            stars->transform()->SetPosition(world);
        }
        stars->SetActive(true);
    }
    if (textColors.empty()) return;  // no colours: the text stays white
    const engine::Color32 c = textColors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(textColors.size())))];
    const engine::Color colour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    fx->outlineColor = colour;
    for (auto& ps : particleSystems)
        if (engine::ParticleSystem* p = ps.Get()) p->startColor = colour;
}

void DanceCorrectFX::SetName(const std::string& dollName, bool adjust) {
    std::string name = dollName;
    if (adjust) {
        for (size_t i = 1; i < name.size(); ++i) {
            // toupper is defined only for unsigned char values and EOF, so a negative char must
            // not reach it.
            const unsigned char ch = static_cast<unsigned char>(name[i]);
            if (ch == static_cast<unsigned char>(std::toupper(ch))) {
                // In "LumiRa" the space lands at 4 and R moves to 5. Without the extra step the
                // loop would meet R again and insert spaces without end.
                name.insert(i, 1, ' ');
                ++i;  // past the character that got the space
            }
        }
    }
    for (auto& handle : effects)
        if (engine::Text* text = handle.Get()) text->text = name;
}

void DanceCorrectFX::SetFXPosition(engine::Vector3 worldPosition) {
    engine::Camera* c = cam ? cam.Get() : engine::Camera::main();
    if (!c) return;
    // The texts stand 2.9 units above the given point, by its screen x and y; the depth is
    // dropped.
    engine::Vector3 screen = c->WorldToScreenPoint(worldPosition + engine::Vector3(0, 2.9f, 0));
    screen.z = 0;
    for (auto& handle : effects)
        if (engine::Text* text = handle.Get()) text->transform()->SetPosition(screen);
}

}  // namespace game

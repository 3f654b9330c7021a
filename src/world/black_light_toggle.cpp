#include "world/black_light_toggle.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "foundation/google_analytics.h"
#include "foundation/list_extensions.h"
#include "minigames/colouring/painting.h"
#include "minigames/colouring/palette_controller.h"
#include "world/doll_behaviour.h"
#include "world/lights/spotlight_rotator.h"
#include "world/music_controller.h"
#include "world/skelly_animation_toggle.h"
#include "world/world.h"

namespace game {

engine::Handle<BlackLightToggle> BlackLightToggle::instance;

namespace {
[[maybe_unused]] const bool kInstanceResetRegistered =
    (engine::ProcessState::RegisterReset([] { BlackLightToggle::instance.Reset(); }), true);

// The tint's red, green and blue with the renderer's own alpha.
engine::Color KeepAlpha(engine::Color tint, float alpha) { return {tint.r, tint.g, tint.b, alpha}; }

// Drops the entries that are gone (order kept).
template <class T>
void Prune(std::vector<engine::Handle<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h; }), list.end());
}

// Appends every live entry of `from` that `to` does not hold yet.
template <class T>
void MergeInto(std::vector<engine::Handle<T>>& to, const std::vector<engine::Handle<T>>& from) {
    std::unordered_set<const T*> held;
    for (const auto& h : to) held.insert(h.Get());
    for (const auto& h : from)
        if (T* p = h.Get(); p && held.insert(p).second) to.emplace_back(p);
}

template <class T>
void AddOnce(std::vector<engine::Handle<T>>& list, T* item) {
    if (std::none_of(list.begin(), list.end(), [item](const auto& h) { return h.Get() == item; }))
        list.emplace_back(item);
}
}  // namespace

// ---------------------------------------------------------------- lifecycle

void BlackLightToggle::Awake() {
    instance = this;
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
}

void BlackLightToggle::Start() {
    cycleUsable_ = true;
    const std::string where = " on " + gameObject()->name + ", the disco colour cycle is skipped";
    if (colors.empty()) {
        engine::Log::Error("BlackLightToggle: no colours" + where);
        cycleUsable_ = false;
    } else if (dollColors.size() < colors.size()) {
        engine::Log::Error("BlackLightToggle: " + std::to_string(dollColors.size()) + " doll colours for " +
                           std::to_string(colors.size()) + " colours" + where);
        cycleUsable_ = false;
    }
    if (!(lerpTime > 0)) {
        engine::Log::Error("BlackLightToggle: lerpTime is not above 0" + where);
        cycleUsable_ = false;
    }
}

void BlackLightToggle::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

bool BlackLightToggle::IsOn() {
    const BlackLightToggle* light = instance.Get();
    return light && light->blackLightOn;
}

// ---------------------------------------------------------------- registry

void BlackLightToggle::AddSpriteRendererObject(engine::SpriteRenderer* renderer) {
    BlackLightToggle* light = instance.Get();
    if (!light || !renderer) return;
    AddOnce(light->spriteRenderers, renderer);
}

void BlackLightToggle::AddSkeletonAnimObject(engine::SkeletonAnimation* skeleton) {
    BlackLightToggle* light = instance.Get();
    if (!light || !skeleton) return;
    AddOnce(light->skeletonAnims, skeleton);
}

void BlackLightToggle::RemoveSkeletonAnim(engine::SkeletonAnimation* skeleton) {
    BlackLightToggle* light = instance.Get();
    if (!light || !skeleton) return;
    auto& list = light->skeletonAnims;
    auto it = std::find_if(list.begin(), list.end(), [skeleton](const auto& h) { return h.Get() == skeleton; });
    if (it == list.end()) return;
    if (engine::Skeleton* s = skeleton->skeleton()) s->color = KeepAlpha(engine::Color::White(), s->color.a);
    list.erase(it);
}

void BlackLightToggle::BuildRegistry() {
    // The scan sees only active objects: what registered earlier (a hidden mind bubble, a coin
    // not yet shown) is kept beside it. Layer 22 is left out of the scan only.
    std::vector<engine::Handle<engine::SpriteRenderer>> sprites;
    for (engine::SpriteRenderer* r : engine::GameObject::FindObjectsOfType<engine::SpriteRenderer>())
        if (r->gameObject()->layer != kLayerNotScanned) sprites.emplace_back(r);
    MergeInto(sprites, spriteRenderers);
    spriteRenderers = std::move(sprites);

    std::vector<engine::Handle<engine::SkeletonAnimation>> skeletons;
    for (engine::SkeletonAnimation* s : engine::GameObject::FindObjectsOfType<engine::SkeletonAnimation>())
        skeletons.emplace_back(s);
    MergeInto(skeletons, skeletonAnims);
    skeletonAnims = std::move(skeletons);

    std::vector<engine::Handle<Painting>> frames;
    for (Painting* p : engine::GameObject::FindObjectsOfType<Painting>()) frames.emplace_back(p);
    MergeInto(frames, paintings);
    paintings = std::move(frames);
    registryBuilt = true;
}

// ---------------------------------------------------------------- switching

void BlackLightToggle::SwitchColorsToStart() {
    mainColorIndex = colors.empty() ? 0 : static_cast<int>(colors.size()) - 1;
    mainColor = foregroundColor = engine::Color(kStartTint);
}

void BlackLightToggle::ShowLights() {
    for (const auto& handle : lights)
        if (engine::GameObject* light = handle.Get()) light->SetActive(blackLightOn);
}

void BlackLightToggle::OnTouch(std::shared_ptr<KelvTouch> touch) {
    if (!touch) return;
    // Two fingers landing on the ball in one frame switch it once.
    if (engine::Time::frameCount() == lastTouchFrame_) return;
    lastTouchFrame_ = engine::Time::frameCount();
    ToggleBlackLight(touch->pos.XY());
}

void BlackLightToggle::ToggleBlackLight() {
    engine::Vector2 pointer = transform()->position().XY();
    if (const engine::Camera* cam = engine::Camera::main()) {
        const engine::Vector2 mouse = engine::Input::mousePosition();
        pointer = cam->ScreenToWorldPoint({mouse.x, mouse.y, 0}).XY();
    }
    ToggleBlackLight(pointer);
}

void BlackLightToggle::ToggleBlackLight(engine::Vector2 pointerWorld) {
    if (!registryBuilt) BuildRegistry();
    SwitchColorsToStart();
    if (engine::Rigidbody2D* body = rb.Get())
        body->AddForce((pointerWorld - transform()->position().XY()) * -multipler);
    blackLightOn = !blackLightOn;
    engine::Log::Info(std::string("BlackLightToggle: black light ") + (blackLightOn ? "on" : "off"));

    const engine::Color white = engine::Color::White();
    if (blackLightOn) {
        Kelvanto::GoogleAnalytics::TrackEvent("Furniture", std::string("Use Count"), std::string("Disco Ball"));
        PlayMusic(true);
        const engine::Color foreground(GlobalVariables::blackLightForeground);
        SetSpriteRenderersColor(engine::Color(GlobalVariables::blackLight), foreground, foreground, false);
        SetColorForSkeletons(foreground, foreground);
        SetColorForPaintings(foreground, false);
    } else {
        PlayMusic(false);
        SetSpriteRenderersColor(white, white, white, true);
        SetColorForSkeletons(white, white);
        SetColorForPaintings(white, true);
        // The disco cycle cleared the dolls' water; white is what it showed before.
        SetColorForDollWaterSlots(white);
    }
    for (const auto& handle : paintings)
        if (Painting* painting = handle.Get()) painting->SwitchTexture(blackLightOn);
    if (engine::GameObject* fx = discoModeFX.Get()) fx->SetActive(blackLightOn);
    for (const auto& handle : rotators)
        if (SpotlightRotator* rotator = handle.Get()) rotator->SetEnabled(blackLightOn);
    ShowLights();
    if (location == BlackLightLocation::DRAWING_MINIGAME)
        if (PaletteController* palette = PaletteController::instance.Get()) palette->ChangeLight();
}

void BlackLightToggle::DisableBlackLight() {
    if (blackLightOn) engine::Log::Info("BlackLightToggle: black light off");
    SwitchColorsToStart();
    blackLightOn = false;
    const engine::Color white = engine::Color::White();
    SetSpriteRenderersColor(white, white, white, false);
    SetColorForSkeletons(white, white);
    SetColorForDollWaterSlots(white);
    // An off light shows none of its party lights.
    if (engine::GameObject* fx = discoModeFX.Get()) fx->SetActive(false);
    for (const auto& handle : rotators)
        if (SpotlightRotator* rotator = handle.Get()) rotator->SetEnabled(false);
    ShowLights();
    if (location == BlackLightLocation::DRAWING_MINIGAME) {
        if (PaletteController* palette = PaletteController::instance.Get()) palette->ChangeLight();
        if (SkellyAnimationToggle* toggle = sekeletonToggle.Get()) toggle->PlayDefaultAnim();
    }
}

void BlackLightToggle::PlayMusic(bool play) {
    if (location == BlackLightLocation::DRAWING_MINIGAME) return;
    MusicController* music = MusicController::instance.Get();
    World* world = World::instance.Get();
    if (play) {
        if (music)
            if (engine::AudioSource* disco = music->discoMusic.Get()) disco->volume = kDiscoVolume;
        if (!world) return;
        ListExtensions::Shuffle(world->dolls);
        int sent = 0;
        for (const auto& handle : world->dolls) {
            if (sent >= kMaxDancers) break;
            DollBehaviour* doll = handle.Get();
            if (!doll) continue;
            doll->MoveToDanceFloor();
            ++sent;
        }
        return;
    }
    if (music) {
        if (MainGameMusic* layers = music->mainMusic.Get()) layers->ResetRoomMusicVolume();
        if (engine::AudioSource* disco = music->discoMusic.Get()) disco->volume = 0;
    }
    if (!world) return;
    // A copy: a doll that stops dancing may change the room's list.
    const std::vector<engine::Handle<DollBehaviour>> dolls = world->dolls;
    for (const auto& handle : dolls)
        if (DollBehaviour* doll = handle.Get()) doll->StopDancing();
}

// ---------------------------------------------------------------- tint passes

bool BlackLightToggle::IsVisibleToCamera(const engine::SpriteRenderer* renderer) {
    const engine::Camera* cam = engine::Camera::main();
    if (!renderer || !renderer->sprite || !cam) return false;
    const engine::Vector3 p = renderer->transform()->position();
    const float half = renderer->bounds().extents.x;
    for (float x : {p.x - half, p.x + half}) {
        const engine::Vector3 v = cam->WorldToViewportPoint({x, p.y, p.z});
        if (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z > 0) return true;
    }
    return false;
}

void BlackLightToggle::SetSpriteRenderersColor(engine::Color main, engine::Color foreground, engine::Color doll,
                                               bool force) {
    const engine::Camera* cam = engine::Camera::main();
    const float camX = cam ? cam->transform()->position().x : 0;
    const float reach = cam ? kTintReachHalfWidths * cam->orthographicSize * cam->aspect() : 0;
    size_t kept = 0;
    for (size_t i = 0; i < spriteRenderers.size(); ++i) {
        engine::SpriteRenderer* r = spriteRenderers[i].Get();
        if (!r) continue;
        if (kept != i) spriteRenderers[kept] = spriteRenderers[i];
        ++kept;
        const bool recolour = force || (cam && std::fabs(r->transform()->position().x - camX) < reach) ||
                              IsVisibleToCamera(r);
        if (!recolour) continue;
        const engine::GameObject* go = r->gameObject();
        engine::Color tint;
        if (go->tag == "MindBubble" || go->tag == "FurnitureLight")
            tint = doll;
        else if (go->tag == "Light")
            continue;
        else if (go->layer == kLayerForeground)
            tint = foreground;
        else if (go->layer == kLayerUi)
            continue;
        else
            tint = main;
        r->color = KeepAlpha(tint, r->color.a);
    }
    spriteRenderers.resize(kept);
}

void BlackLightToggle::SetColorForSkeletons(engine::Color color, engine::Color doll) {
    const engine::SkeletonAnimation* own = GetComponent<engine::SkeletonAnimation>();
    size_t kept = 0;
    for (size_t i = 0; i < skeletonAnims.size(); ++i) {
        engine::SkeletonAnimation* s = skeletonAnims[i].Get();
        if (!s || s == own) continue;
        if (kept != i) skeletonAnims[kept] = skeletonAnims[i];
        ++kept;
        engine::Skeleton* skeleton = s->skeleton();
        const engine::GameObject* go = s->gameObject();
        if (!skeleton || go->layer == kLayerUi) continue;
        const bool dollLike = go->tag == "Doll" || go->tag == "FurnitureLight";
        skeleton->color = KeepAlpha(dollLike ? doll : color, skeleton->color.a);
    }
    skeletonAnims.resize(kept);
}

void BlackLightToggle::SetColorForPaintings(engine::Color color, bool force) {
    if (location == BlackLightLocation::DRAWING_MINIGAME) return;
    const World* world = World::instance.Get();
    if (!world) return;
    for (const auto& handle : world->paintings) {
        Painting* painting = handle.Get();
        if (!painting || !painting->gameObject()->activeInHierarchy()) continue;
        if (force || painting->IsRendererVisible()) painting->SetColor(KeepAlpha(color, painting->color().a));
    }
}

void BlackLightToggle::SetColorForDollWaterSlots(engine::Color color) {
    const World* world = World::instance.Get();
    if (!world) return;
    for (const auto& handle : world->dolls)
        if (DollBehaviour* doll = handle.Get()) doll->SetColorForWaterSlots(color);
}

// ---------------------------------------------------------------- disco cycle

void BlackLightToggle::LateUpdate() {
    if (blackLightOn) CycleStep(engine::Time::deltaTime());
}

void BlackLightToggle::CycleStep(float dt) {
    if (!cycleUsable_ || colors.empty() || dollColors.size() < colors.size() || !(lerpTime > 0)) return;
    const int n = static_cast<int>(colors.size());
    if (mainColorIndex < 0 || mainColorIndex >= n) mainColorIndex = 0;
    if (foregroundColorIndex < 0 || foregroundColorIndex >= n) foregroundColorIndex = 0;
    const float f = dt / lerpTime;
    mainColor = engine::Color::Lerp(mainColor, colors[static_cast<size_t>(mainColorIndex)], f);
    foregroundColor = engine::Color::Lerp(foregroundColor, colors[static_cast<size_t>(foregroundColorIndex)], f);
    dollColor = engine::Color::Lerp(dollColor, dollColors[static_cast<size_t>(foregroundColorIndex)], f);

    SetSpriteRenderersColor(mainColor, foregroundColor, dollColor, false);
    SetColorForSkeletons(foregroundColor, dollColor);
    SetColorForPaintings(mainColor, false);
    SetColorForDollWaterSlots(engine::Color::Clear());

    t += dt;
    if (t >= lerpTime) {
        t = 0;
        mainColorIndex = (mainColorIndex + 1) % n;
        foregroundColorIndex = (foregroundColorIndex + 1) % n;
    }
}

}  // namespace game

/*
 * Runs the colouring screen from choosing a picture to leaving for the next scene. A button opens
 * its picture directly or after an ad; OpenPicture builds it together with a hidden night copy of
 * its regions. Update then turns presses into bucket fills or brush strokes: it picks the region
 * under the pointer, aims the draw camera at that region's texture and lets the active colouring
 * mode paint. Painting sets a change flag for the visible layer, and these flags decide in
 * FinishPicture whether the drawing is saved. isGamePlay and gameEnd gate most steps, so one
 * picture is open at a time and nothing is painted after the end.
 */
#include "minigames/colouring/coloring_controller.h"

#include <algorithm>
#include <cmath>

#include "ads/ad_location.h"
#include "ads/ad_services.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "foundation/google_analytics.h"
#include "foundation/math_utils.h"
#include "foundation/saved_data.h"
#include "minigames/colouring/coloring_mode.h"
#include "minigames/colouring/coloring_part.h"
#include "minigames/colouring/coloring_pictures.h"
#include "minigames/colouring/coloring_save.h"
#include "minigames/colouring/glitter_effect.h"
#include "minigames/colouring/palette_controller.h"
#include "minigames/colouring/picture_draw_area.h"
#include "world/global_message.h"
#include "world/music_controller.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {

engine::Handle<ColoringController> ColoringController::instance;

namespace {
// The handle is static and outlives a scene, so a process reset has to clear it as well.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { ColoringController::instance.Reset(); }), true);

void Click() {
    if (SoundController* s = SoundController::instance.Get()) s->PlaySound(SoundsFX::ButtonClick);
}

// A saved integer read tolerantly: a damaged value counts as the default, with one line.
int SavedIntOr(const std::string& key, int fallback) {
    try {
        return Kelvanto::SavedData::GetInt(key, fallback);
    } catch (...) {
        engine::Log::Warning("ColoringController: saved \"" + key + "\" is not a number, using " +
                             std::to_string(fallback));
        return fallback;
    }
}

// Makes the analytics label from a picture's name: "Coloring_Red_Fox" becomes "Red Fox". A name
// without the prefix just has its underscores replaced.
std::string PictureLabel(std::string name) {
    const std::string prefix = "Coloring_";
    if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}
}  // namespace

void ColoringController::Awake() {
    instance = this;
    isGamePlay = false;
    // The cover starts fully black, so nothing shows through before the fade's first step.
    if (engine::Image* fade = imgFade.Get()) fade->color = engine::Color(0, 0, 0, 1);
    FadeOut(transitionDuration);
    if (MusicController* music = MusicController::instance.Get()) music->PlayDrawingSoundtrack();
    if (engine::AudioSource* m = discoBallMusic.Get()) m->gameObject()->SetActive(true);
}

void ColoringController::OnDestroy() {
    // Leaves the handle alone if another controller has claimed it since.
    if (instance.Get() == this) instance.Reset();
}

void ColoringController::Start() {
    if (MusicController* music = MusicController::instance.Get()) music->PlayDrawingSoundtrack();
    // Runs before skipSound is cleared, so a flag that was set beforehand keeps this first tool
    // choice silent.
    Brush();
    skipSound = false;
    Kelvanto::GoogleAnalytics::TrackPageview("Coloring");
    engine::Log::Info("ColoringController: page view \"Coloring\"");
    engine::Handle<ColoringController> self(this);
    for (size_t i = 0; i < pictureButtons.size(); ++i) {
        engine::Button* button = pictureButtons[i].Get();
        if (!button) continue;
        const int index = static_cast<int>(i);
        // The listener holds a handle instead of this, so a click that arrives after the
        // controller is gone does nothing. The lock is read at the time of the click, which lets a
        // picture unlocked by an ad open directly next time.
        button->onClick.AddListener([self, index] {
            ColoringController* c = self.Get();
            if (!c || c->isGamePlay || c->gameEnd) return;  // one picture at a time
            Click();
            if (index < static_cast<int>(c->pictureLocks.size()) &&
                c->pictureLocks[static_cast<size_t>(index)])
                c->PictureUnlock(index);
            else
                c->OpenPicture(index);
        });
    }
    // Gives the locks exactly one entry per button, with added ones unlocked. OnUnlockAdEnded
    // relies on this: it checks an index against the locks and then uses it on the buttons.
    pictureLocks.resize(pictureButtons.size(), false);
    for (size_t i = 2; i < pictureButtons.size(); ++i) {
        if (pictureLocks[i]) continue;
        if (engine::Button* b = pictureButtons[i].Get(); b && b->transform()->childCount() > 2)
            b->transform()->GetChild(2)->gameObject()->SetActive(false);
    }
}

void ColoringController::PictureUnlock(int index) {
    adPictureIndex = pictureIndex = index;
    // Advertising switched off: nothing to watch, the picture opens (read now, not at the start).
    if (Kelvanto::AdServices::state == Kelvanto::AdServices::STATE_DISABLED) {
        OnUnlockAdEnded(index, true);
        return;
    }
    // One ad at a time; a tap during a running ad must not request another.
    if (watchingAd) return;
    engine::Handle<ColoringController> self(this);
    const bool shown = Kelvanto::AdServices::ShowAd(Kelvanto::AdLocation::KEYWORD_DRAWING_ITEM,
                                                    [self, index](bool completed) {
                                                        if (ColoringController* c = self.Get())
                                                            c->OnUnlockAdEnded(index, completed);
                                                    });
    // When no ad could be shown, the player gets a message and watchingAd stays false, so another
    // tap can try again.
    if (!shown)
        GlobalMessage::Show();
    else
        watchingAd = true;
}

void ColoringController::OnUnlockAdEnded(int index, bool completed) {
    watchingAd = false;  // this ad is over whatever it gave
    // An ad that was not completed leaves the picture locked.
    if (!completed || index < 0 || index >= static_cast<int>(pictureLocks.size())) return;
    pictureLocks[static_cast<size_t>(index)] = false;
    if (engine::Button* b = pictureButtons[static_cast<size_t>(index)].Get();
        b && b->transform()->childCount() > 2)
        b->transform()->GetChild(2)->gameObject()->SetActive(false);
    // Only from the selection screen: never a second picture over an open one.
    engine::GameObject* selection = uiSelection.Get();
    // The unlock above holds even if the picture does not open now; the next click on its button
    // then opens it.
    if (!isGamePlay && !gameEnd && (!selection || selection->activeSelf())) OpenPicture(index);
}

void ColoringController::OpenPicture(int index) {
    if (isGamePlay || gameEnd) return;
    // The index must be valid in both lists, as the name and the camera size are read separately.
    // This check and the next come before any state changes, so a refusal leaves the selection
    // screen as it was.
    if (index < 0 || index >= static_cast<int>(names.size()) ||
        index >= static_cast<int>(pictureCamSizes.size())) {
        engine::Log::Error("ColoringController: no picture " + std::to_string(index));
        return;
    }
    const std::string& name = names[static_cast<size_t>(index)];
    if (!ColoringPictures::Find(name)) {
        engine::Log::Error("ColoringController: the picture \"" + name + "\" is missing");
        return;
    }
    Kelvanto::GoogleAnalytics::TrackEvent("Coloring", std::string("Drawing Selection"), PictureLabel(name));
    pictureIndex = index;
    // While the saved value is 0, pictures 3 to 5 are filed under 0 to 2: opening 4 sets
    // pictureIndex to 1. The name and camera size still come from index, so picture 4 is what
    // appears; FinishPicture saves it under the changed number.
    if (SavedIntOr("SortedItemUnlocked3", 0) == 0 && index >= 3 && index <= 5) pictureIndex = index - 3;

    if (engine::GameObject* g = uiGame.Get()) g->SetActive(true);
    if (engine::GameObject* s = uiSelection.Get()) s->SetActive(false);
    if (engine::GameObject* h = btnHome.Get()) h->SetActive(false);
    float x = 0;
    if (engine::Camera* cam = gameCamera.Get()) {
        cam->orthographicSize = pictureCamSizes[static_cast<size_t>(index)];
        const float aspect = cam->aspect();
        // Wide screens such as 16:9 (1.78) keep the picture's own camera size. Narrower ones get a
        // fixed larger view and the picture moved left: 3:2 gives size 10 and x -1.5, 4:3 (1.33)
        // gives 11.8 and -1.8.
        if (aspect >= 1.7f) {
            x = 0;
        } else if (aspect >= 1.5f) {
            engine::Log::Info("3:2");
            cam->orthographicSize = 10;
            x = -1.5f;
        } else {
            engine::Log::Info("4:3");
            cam->orthographicSize = 11.8f;
            x = -1.8f;
        }
    }
    engine::GameObject* pic = ColoringPictures::Create(name, {x, 0, 0});
    if (!pic) return;
    picture = pic;
    if (auto* area = pic->GetComponent<PictureDrawArea>()) drawAreaCollider = area->drawAreaCollider;
    if (ColoringSave* saver = save.Get()) {
        engine::Collider2D* area = drawAreaCollider.Get();
        // The draw area may carry a ColoringPart itself; its size is what the saver's camera is
        // set up with.
        ColoringPart* part = area ? area->GetComponent<ColoringPart>() : nullptr;
        if (area) saver->drawCanvas = area->transform();
        if (part) saver->CameraSetup(part->sizeX, part->sizeY);
    }
    isGamePlay = true;
    // The press that opened this picture may still be down. It must not paint, so the stroke is
    // disarmed and the next Update ignores a new press.
    pressArmed_ = false;
    skipPress_ = true;

    // The black-light layer: a twin of every region just in front of it, hidden in daylight.
    engine::Transform* parts = pic->transform()->GetChild(2);
    engine::GameObject* night = engine::GameObject::Create("Coloring part clones (night layer)");
    night->transform()->SetPosition(parts->position());
    if (engine::GameObject* sh = shadow.Get()) {
        sh->transform()->SetPosition(parts->position() + engine::Vector3{-0.1f, -1, 0});
        sh->SetActive(true);
    }
    for (int i = 0; i < parts->childCount(); ++i) {
        engine::Transform* child = parts->GetChild(i);
        ColoringPart* day = child->gameObject()->GetComponent<ColoringPart>();
        auto* collider = child->gameObject()->GetComponent<engine::PolygonCollider2D>();
        if (!day || !collider) continue;
        engine::Vector3 local = child->localPosition();
        // A smaller z is nearer the viewer, which is also how RegionAt() ranks regions, so the
        // night copy wins over its daylight region whenever it is active.
        local.z -= 0.1f;
        // The copy takes the daylight region's name, and DaylightRegion() finds the pair again
        // through it. Renaming one side would break the link.
        ColoringPictures::BuildRegion(night->transform(), child->gameObject()->name, day->texture,
                                      collider->GetPath(0), local, true, child->gameObject()->layer);
    }
    // Whether this object is active is the sole record of black-light mode, so hiding it is also
    // what starts the picture in daylight.
    night->SetActive(false);
    nightColorParts = night;
    if (GlitterEffect* glitter = GlitterEffect::instance.Get()) glitter->InitializeGlitterBackground();
    if (!discoBallUI)
        if (engine::GameObject* ball = discoBall.Get()) ball->SetActive(true);
}

std::vector<ColoringPart*> ColoringController::Regions(bool nightLayer) const {
    std::vector<ColoringPart*> out;
    engine::Transform* parent = nullptr;
    if (nightLayer) {
        if (engine::GameObject* n = nightColorParts.Get()) parent = n->transform();
    } else if (engine::GameObject* p = picture.Get(); p && p->transform()->childCount() > 2) {
        parent = p->transform()->GetChild(2);
    }
    // With no picture open there is no parent, and callers get an empty list instead of a null to
    // check.
    if (!parent) return out;
    for (int i = 0; i < parent->childCount(); ++i)
        if (auto* part = parent->GetChild(i)->gameObject()->GetComponent<ColoringPart>()) out.push_back(part);
    return out;
}

ColoringPart* ColoringController::DaylightRegion(const std::string& name) const {
    for (ColoringPart* p : Regions(false))
        if (p->gameObject()->name == name) return p;
    return nullptr;
}

ColoringPart* ColoringController::RegionAt(engine::Vector2 point) const {
    ColoringPart* best = nullptr;
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(point)) {
        auto* part = c->GetComponent<ColoringPart>();
        // Skips hidden regions, so in daylight the inactive night copies can't catch a press.
        if (!part || !part->gameObject()->activeInHierarchy()) continue;
        const float z = part->transform()->position().z;
        // The smallest z wins. Depths within 0.0001 count as equal, and then a night region beats
        // a daylight one, whatever order the overlap query returns them in.
        const bool front = !best || z < best->transform()->position().z - 1e-4f ||
                           (std::abs(z - best->transform()->position().z) <= 1e-4f && part->isNightLayer);
        if (front) best = part;
    }
    return best;
}

void ColoringController::SetupCamera(ColoringPart* region) {
    if (!region || !region->rt) return;
    aimedRegion = region;
    // The camera sits ten units in front of the region and looks at its centre.
    const engine::Vector3 at = region->transform()->position() + engine::Vector3{0, 0, -10};
    // Matches the view to the texture at 100 pixels per unit; the orthographic size is half the
    // height. A texture 800 pixels high covers 8 units and gives 4.
    const float size = static_cast<float>(region->rt->height()) / 100 * 0.5f;
    if (engine::Camera* cam = drawCamera.Get()) {
        cam->targetTexture = region->rt.get();
        cam->transform()->SetPosition(at);
        cam->orthographicSize = size;
        cam->SetEnabled(true);
    }
    engine::Camera* extra = additionalCamera.Get();
    if (!extra) return;
    ColoringMode* mode = activeMode.Get();
    // In black light a stroke on a night region is also rendered into the daylight region of the
    // same name. Both share x and y, so the extra camera can use the same position and size.
    ColoringPart* twin = mode && mode->kind() == ColoringMode::Kind::BlackLight && region->isNightLayer
                             ? DaylightRegion(region->gameObject()->name)
                             : nullptr;
    if (twin && twin->rt) {
        extra->targetTexture = twin->rt.get();
        extra->transform()->SetPosition(at);
        extra->orthographicSize = size;
        extra->SetEnabled(true);
    } else {
        // Out of black light the extra camera has no region to copy into.
        extra->targetTexture = nullptr;
        extra->SetEnabled(false);
    }
}

engine::Vector2 ColoringController::PointerWorld() const {
    const engine::Camera* cam = gameCamera.Get();
    if (!cam) return {};
    const engine::Vector2 m = engine::Input::mousePosition();
    const engine::Vector3 w = cam->ScreenToWorldPoint({m.x, m.y, 0});
    return {w.x, w.y};
}

void ColoringController::Update() {
    if (gameEnd || !isGamePlay) return;
    if (engine::Input::GetMouseButtonDown(0) && !skipPress_) {
        pressArmed_ = true;
        // A press that hits no region still arms the stroke. The cameras then stay on the region
        // aimed at before.
        if (ColoringPart* region = RegionAt(PointerWorld())) {
            SetupCamera(region);
            if (isBucket)
                if (ColoringMode* mode = activeMode.Get()) {
                    // The bucket fills once per press, here. Holding or dragging does nothing
                    // more, as the stroke branch below is closed to it.
                    mode->SetDrawColor(drawColor);
                    mode->DrawBucket();
                }
        }
    }
    // Cleared after the press test, so the skip lasts for exactly one Update of an open picture.
    skipPress_ = false;
    if (!engine::Input::GetMouseButton(0)) pressArmed_ = false;
    if (!pressArmed_ || isBucket) {
        // Makes the next stroke begin afresh instead of being joined to the end of this one.
        wasDrawing = false;
        StopDrawSound();
    } else {
        DrawUpdate();
    }
    if (engine::Input::GetMouseButtonUp(0))
        if (ColoringMode* mode = activeMode.Get()) mode->OnDrawEnd();
}

void ColoringController::StopDrawSound() {
    // Called on each frame without drawing, so it has to accept having no sound to stop.
    if (engine::AudioSource* s = coloringSounds.Get())
        if (SoundController* player = SoundController::instance.Get()) player->StopLoopSound(s);
    coloringSounds.Reset();
}

void ColoringController::DrawUpdate() {
    if (!isGamePlay) return;
    const engine::Vector2 p = PointerWorld();
    const float d = (p - lastDrawPos).Magnitude();
    ColoringMode* mode = activeMode.Get();
    engine::Color colour = drawColor;
    if (isEraser) {
        // Erasing is painting with the layer's base colour: white by day, nightLayerColor in black
        // light. The kind must be read from the active mode before the palette's first mode
        // replaces it for the actual drawing.
        colour =
            mode && mode->kind() == ColoringMode::Kind::BlackLight ? nightLayerColor : engine::Color::White();
        if (PaletteController* palettes = PaletteController::instance.Get();
            palettes && !palettes->coloringModes.empty())
            mode = palettes->coloringModes.front().Get();
    }
    if (!mode) return;
    // The pointer's movement is compared in hundredths of a unit: a drawLength of 5 needs more
    // than 0.05 units. lastDrawPos is not updated on this path, so slow movement adds up over
    // several frames until it is enough.
    if (!(d * 100 > mode->drawLength)) {
        StopDrawSound();
        return;
    }
    if (!wasDrawing) {
        // The first step of a stroke starts and ends at the pointer; otherwise a line would run
        // from where the last stroke ended.
        lastDrawPos = p;
        mode->OnDrawStart(colour);
    }
    engine::Collider2D* area = drawAreaCollider.Get();
    const bool inside = area && area->OverlapPoint(p);
    const float distance = (p - lastDrawPos).Magnitude();
    const engine::Camera* cam = drawCamera.Get();
    const bool aimed = cam && cam->isActiveAndEnabled() && cam->targetTexture;
    // Called outside the draw area too; being inside decides only about the sound and the change
    // flag.
    const bool drawn = mode->DrawBrush({p.x, p.y, 0}, {lastDrawPos.x, lastDrawPos.y, 0},
                                       drawSize / drawTextureSize, wasDrawing);
    if (inside) {
        if (!coloringSounds.Get())
            if (SoundController* player = SoundController::instance.Get())
                coloringSounds = player->PlayLoopSound(currentSound, false, 0, 0.5f, 1);
        // Only paint that reached a region counts: a locked palette draws nothing.
        if (drawn && aimed) SetChanges();
    } else {
        StopDrawSound();
    }
    // Faster strokes sound higher: a step of 0.4 units plays at pitch 1.4, and the first step of a
    // stroke at 1.
    if (engine::AudioSource* s = coloringSounds.Get()) s->pitch = distance + 1;
    lastDrawPos = p;
    wasDrawing = true;
}

void ColoringController::Brush() {
    if (!skipSound) Click();
    isBucket = isEraser = false;
    // The chosen tool's button is the one that can't be pressed; Bucket() and Eraser() follow the
    // same scheme.
    if (engine::Button* b = btnBrush.Get()) b->SetInteractable(false);
    if (engine::Button* b = btnBucket.Get()) b->SetInteractable(true);
    if (engine::Button* b = btnEraser.Get()) b->SetInteractable(true);
    currentSound = Sounds::DrawLoop;
}

void ColoringController::Bucket() {
    Click();
    // currentSound keeps its value, since the bucket never reaches DrawUpdate(), where the loop is
    // played.
    isBucket = true;
    isEraser = false;
    if (engine::Button* b = btnBrush.Get()) b->SetInteractable(true);
    if (engine::Button* b = btnBucket.Get()) b->SetInteractable(false);
    if (engine::Button* b = btnEraser.Get()) b->SetInteractable(true);
}

void ColoringController::Eraser() {
    Click();
    isBucket = false;
    isEraser = true;
    if (engine::Button* b = btnBrush.Get()) b->SetInteractable(true);
    if (engine::Button* b = btnBucket.Get()) b->SetInteractable(true);
    if (engine::Button* b = btnEraser.Get()) b->SetInteractable(false);
    currentSound = Sounds::EraseLoop;
}

// Returns to the brush without a click sound and then restores skipSound, so a caller that had set
// it finds it unchanged. The bucket stays selected if it was.
void ColoringController::SwitchEraserToBrush() {
    if (!isEraser) return;
    const bool was = skipSound;
    skipSound = true;
    Brush();
    skipSound = was;
}

void ColoringController::Clear() {
    Click();
    // Wipes just the layer in view. The other layer keeps its paint and its flag, so FinishPicture
    // may still have something to save.
    if (IsBlackLightMode()) {
        for (ColoringPart* p : Regions(true)) p->ClearPaint(nightLayerColor);
        hasChangesInBlackLight = false;
    } else {
        for (ColoringPart* p : Regions(false)) p->ClearPaint(engine::Color::White());
        hasChanges = false;
    }
}

void ColoringController::SetChanges() {
    // The flag goes to the registered controller, and to the layer showing at this moment; with
    // none registered, nothing is recorded.
    ColoringController* c = instance.Get();
    if (!c) return;
    (IsBlackLightMode() ? c->hasChangesInBlackLight : c->hasChanges) = true;
}

bool ColoringController::IsBlackLightMode() {
    const ColoringController* c = instance.Get();
    const engine::GameObject* n = c ? c->nightColorParts.Get() : nullptr;
    // Before a picture is open there is no night layer, and that counts as daylight.
    return n && n->activeSelf();
}

void ColoringController::ChangeColoringMode(ColoringMode* mode) { activeMode = mode; }

void ColoringController::UpdateLight(bool lightOn) {
    if (engine::AudioSource* m = discoBallMusic.Get()) m->volume = lightOn ? 0 : 0.7f;
    // This switches the mode itself: IsBlackLightMode(), and through it Clear() and SetChanges(),
    // follow the layer's active state at once.
    if (engine::GameObject* n = nightColorParts.Get()) n->SetActive(!lightOn);
    if (!discoBallMode) {
        if (engine::GameObject* b = btnLightsOff.Get()) b->SetActive(lightOn);
        if (engine::GameObject* b = btnLightsOn.Get()) b->SetActive(!lightOn);
    }
}

void ColoringController::Done() {
    if (gameEnd) return;
    auto used = [](bool b) { return std::string(b ? "Used" : "Not Used"); };
    // Reports the change flag as it stands now, so black-light paint that was cleared again counts
    // as "Not Used".
    Kelvanto::GoogleAnalytics::TrackEvent("Coloring", std::string("Black Light Palette"),
                                          used(hasChangesInBlackLight));
    Kelvanto::GoogleAnalytics::TrackEvent("Coloring", std::string("Holographic Color Palette"),
                                          used(holographicColorUsed));
    Kelvanto::GoogleAnalytics::TrackEvent("Coloring", std::string("Glitter Color Palette"),
                                          used(glitterColorUsed));
    Click();
    FinishPicture();
}

void ColoringController::BackSelection() {
    // Only with a picture open, and never while a save is still running.
    ColoringSave* saver = save.Get();
    if (gameEnd || !isGamePlay || (saver && saver->shouldRender)) return;
    Click();
    FinishPicture();
}

void ColoringController::FinishPicture() {
    // Set first: it stops Update from painting and makes a second Done or BackSelection return
    // early while the save or scene change is under way.
    gameEnd = true;
    StopDrawSound();
    ColoringSave* saver = save.Get();
    // Without paint on either layer, an open picture or a saver there is nothing to store, and the
    // scene changes directly.
    if ((!hasChanges && !hasChangesInBlackLight) || !isGamePlay || !saver) {
        GlobalMessage::Hide();
        LoadSceneAssync(Scenes::Game);
        return;
    }
    saver->SaveDrawing(pictureIndex);
}

void ColoringController::ExitGameManually() {
    // sceneStartTime is set when the opening fade ends, so the fade is not counted. Fractions are
    // cut: 12.9 s is sent as 12.
    const int seconds = static_cast<int>(engine::Time::realtimeSinceStartup() - sceneStartTime);
    Kelvanto::GoogleAnalytics::TrackEvent("Minigames", std::string("Exit"), std::string("Coloring"), seconds);
    GlobalMessage::Hide();
    LoadSceneAssync(Scenes::Game);
}

void ColoringController::ExitGame() {
    GlobalMessage::Hide();
    LoadSceneAssync(Scenes::Game);
}

engine::Color ColoringController::GetBackgroundColor() const {
    float h = 0, s = 0, v = 0;
    // Only the hue is used. Saturation and brightness come from the sliders, or from 0.5 and 0.6
    // if a slider is missing.
    engine::Color::RGBToHSV(nightLayerColor, h, s, v);
    const engine::Slider* ss = sliderS.Get();
    const engine::Slider* sv = sliderV.Get();
    return engine::Color::HSVToRGB(h, ss ? ss->value() : 0.5f, sv ? sv->value() : 0.6f);
}

void ColoringController::OnInputChangeS(const std::string& text) {
    float v = Kelvanto::MathUtils::ParseFloat(text, 0.5f);
    if (!std::isfinite(v)) v = 0.5f;  // a number that is no number counts as not parsed
    // Negative input becomes 0; text that can't be read has already become 0.5, the same default
    // GetBackgroundColor() uses.
    if (engine::Slider* s = sliderS.Get()) s->SetValue(std::max(0.0f, v));
}

void ColoringController::OnInputChangeV(const std::string& text) {
    float v = Kelvanto::MathUtils::ParseFloat(text, 0.6f);
    if (!std::isfinite(v)) v = 0.6f;
    if (engine::Slider* s = sliderV.Get()) s->SetValue(std::max(0.0f, v));
}

void ColoringController::UpdateBackground() {
    if (engine::SpriteRenderer* r = backgroundRenderer.Get()) r->color = GetBackgroundColor();
    // The fields are written without notification, so showing the slider's value does not come
    // back as typed input. The text has six decimals: 0.5 reads "0.500000".
    if (engine::InputField* f = inputS.Get())
        if (const engine::Slider* s = sliderS.Get()) f->SetTextWithoutNotify(std::to_string(s->value()));
    if (engine::InputField* f = inputV.Get())
        if (const engine::Slider* s = sliderV.Get()) f->SetTextWithoutNotify(std::to_string(s->value()));
}

void ColoringController::FadeOut(float duration) {
    if (!imgFade.Get()) {
        engine::Log::Error("FadeOut() :: imgFade is null");
        return;
    }
    StartRoutine(Fade(1, 0, duration, 0, true));
}

void ColoringController::FadeIn(float duration, float delay) {
    if (!imgFade.Get()) {
        engine::Log::Error("FadeIn() :: imgFade is null");
        return;
    }
    StartRoutine(Fade(0, 1, duration, delay, false));
}

engine::Routine ColoringController::Fade(float from, float to, float duration, float delay,
                                         bool startsScene) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    float t = 0;
    while (true) {
        // Capping at 1 makes the last write land exactly on the end value even when a long frame
        // overshoots. A duration of 0 goes there at once. Fading from 1 to 0 over 0.5 s, the alpha
        // after 0.25 s is 0.5.
        const float k = duration > 0 ? std::min(1.0f, t / duration) : 1.0f;
        if (engine::Image* img = imgFade.Get()) img->color = engine::Color(0, 0, 0, from + (to - from) * k);
        if (k >= 1) break;
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    // Play time counts from the end of the opening fade; the closing fade passes false and leaves
    // the start alone.
    if (startsScene) sceneStartTime = engine::Time::realtimeSinceStartup();
}

void ColoringController::LoadSceneAssync(Scenes scene) {
    const std::string name = ScenesName(scene);
    Kelvanto::GoogleAnalytics::TrackPageview(name);
    engine::Log::Info("ColoringController: page view \"" + name + "\"");
    if (isLoadingScene) return;
    isLoadingScene = true;
    // Has to come before the loading routine starts, or it would stop that too. It also ends an
    // opening fade still running, which would otherwise fight the closing fade over the same
    // image.
    StopAllRoutines();
    StartRoutine(LoadScene(scene));
}

engine::Routine ColoringController::LoadScene(Scenes scene) {
    FadeIn(transitionDuration, 0);
    if (MusicController* music = MusicController::instance.Get()) music->ActivateMainTrack();
    World::loadStartTime = engine::Time::realtimeSinceStartup();
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(ScenesName(scene));
    if (!load) co_return;
    // Holds the loaded scene back until the fade and a possible ad are over; otherwise it could
    // replace this one in mid-fade.
    load->SetAllowSceneActivation(false);
    // As long as the closing fade, so the screen has had time to go black before the ad or the
    // next scene.
    co_await engine::WaitForSeconds{transitionDuration};
    while (!load->isDone()) {
        // Progress of 0.9 is taken as fully loaded, because activation, the last step, is still
        // being held back.
        if (load->progress() < 0.9f) {
            co_await engine::NextFrame{};
            continue;
        }
        if (!showingAd) {
            engine::Handle<ColoringController> self(this);
            // Reset before the ad is requested, so a callback that arrives during the request
            // itself is not lost and the wait below ends. If no ad is shown, showingAd is false
            // and there is no wait.
            interstitialEnded_ = false;
            showingAd =
                Kelvanto::AdServices::ShowAd(Kelvanto::AdLocation::KEYWORD_BRANCH_START_END, [self](bool) {
                    if (ColoringController* c = self.Get()) c->interstitialEnded_ = true;
                });
            while (showingAd && !interstitialEnded_) co_await engine::NextFrame{};
        }
        load->SetAllowSceneActivation(true);
        if (SoundController* s = SoundController::instance.Get()) s->PlaySound(SoundsFX::SceneTransition);
        co_return;
    }
}

}  // namespace game

/*
 * Builds a row of colour buttons for each colouring mode and switches between the modes, keeping
 * the active mode, the visible row, the lock and the light in step. Start builds the rows once;
 * after that a palette switch hands the mode to ColoringController, and ChangePaletteContainer
 * finds the row by name and selects its first colour. activePaletteIndex is a position in
 * coloringModes, and previousIndex is the one to go back to. ChangeLight flips lightOn and moves
 * to or from the black-light mode; while a save waits to render, it leaves rows and locks alone.
 */
#include "minigames/colouring/palette_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "minigames/colouring/coloring_controller.h"
#include "minigames/colouring/coloring_palette.h"
#include "minigames/colouring/coloring_save.h"
#include "minigames/colouring/palette_lock.h"
#include "world/black_light_toggle.h"
#include "world/sound_controller.h"

namespace game {

engine::Handle<PaletteController> PaletteController::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { PaletteController::instance.Reset(); }), true);

void Click() {
    if (SoundController* s = SoundController::instance.Get()) s->PlaySound(SoundsFX::ButtonClick);
}
void SetActive(const engine::Handle<engine::GameObject>& h, bool on) {
    if (engine::GameObject* go = h.Get()) go->SetActive(on);
}
// A missing controller or save object counts as nothing pending.
bool SavePending() {
    const ColoringController* c = ColoringController::instance.Get();
    const ColoringSave* s = c ? c->save.Get() : nullptr;
    return s && s->shouldRender;
}
}  // namespace

void PaletteController::Awake() {
    instance = this;
    paletteContainers.clear();
    activePaletteIndex = previousIndex = 0;
    lightOn = true;
    // This has no effect if ColoringController has not set its instance yet; Start tries again
    // when no mode is active.
    if (!coloringModes.empty()) SetMode(coloringModes.front().Get());
}

void PaletteController::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void PaletteController::Start() {
    if (!coloringModes.empty() && !ActiveMode()) SetMode(coloringModes.front().Get());
    InitializePalettes();
}

ColoringMode* PaletteController::ActiveMode() const {
    const ColoringController* c = ColoringController::instance.Get();
    return c ? c->activeMode.Get() : nullptr;
}

void PaletteController::SetMode(ColoringMode* mode) {
    if (ColoringController* c = ColoringController::instance.Get()) c->ChangeColoringMode(mode);
}

// The name is the only link between a mode and its row: InitializePalettes passes it to makeRow
// and ChangePaletteContainer compares it later. A null mode gets the default row's name.
std::string PaletteController::RowName(const ColoringMode* mode) {
    switch (mode ? mode->kind() : ColoringMode::Kind::Default) {
        case ColoringMode::Kind::Glitter:
            return "GlitterEffect";
        case ColoringMode::Kind::Holographic:
            return "HolographicEffect";
        case ColoringMode::Kind::BlackLight:
            return "BlackLightEffect";
        default:
            return "DefaultEffect";
    }
}

void PaletteController::InitializePalettes() {
    // A second call would add every row again.
    if (built_) return;
    built_ = true;
    engine::GameObject* reference = referenceContainer.Get();
    engine::Transform* parent = reference ? reference->transform()->parent() : nullptr;
    if (reference) reference->SetActive(false);
    // Works on a copy, so the black-light mode can be added for its row without joining the
    // palette cycle in coloringModes.
    std::vector<engine::Handle<ColoringMode>> modes = coloringModes;
    if (ColoringMode* bl = blackLightMode.Get()) {
        bool listed = false;
        for (const auto& m : modes) listed = listed || m.Get() == bl;
        if (!listed) modes.emplace_back(bl);
    }
    bool first = true;
    for (const auto& handle : modes) {
        ColoringMode* mode = handle.Get();
        if (!mode || !makeRow) continue;
        engine::GameObject* row = makeRow(parent, RowName(mode));
        if (!row) continue;
        int index = 0;
        for (const PaletteColor& pc : mode->GetColorList()) {
            engine::GameObject* button =
                makeButton ? makeButton(row->transform(),
                                        pc.customPrefab.empty() ? mode->GetColorPrefab() : pc.customPrefab)
                           : nullptr;
            if (!button) continue;
            auto* palette = button->AddComponent<ColoringPalette>();
            palette->btn = button->GetComponent<engine::Button>();
            // Counts only buttons that were really made, so index 0 exists whenever the row has a
            // button, and ChangePaletteContainer can rely on it to find the first colour.
            palette->index = index++;
            palette->color = pc.color;
        }
        paletteContainers.emplace_back(row);
        row->SetActive(first);
        // The first row that was made, not the first mode listed, becomes the active one; modes
        // skipped above leave the flag set.
        if (first) {
            if (engine::ScrollRect* s = scrollRect.Get())
                s->content = static_cast<engine::RectTransform*>(row->transform());
            SetMode(mode);
            ChangePaletteContainer(mode);
        }
        first = false;
    }
    // The black-light row exists; the palette cycle has the other three.
    if (ColoringMode* bl = blackLightMode.Get())
        std::erase_if(coloringModes, [bl](const engine::Handle<ColoringMode>& m) { return m.Get() == bl; });
}

// Goes through all rows, since the others have to be hidden as well as the right one shown. The
// scroll area is pointed at the shown row, whose transform must be a RectTransform because the
// cast is unchecked.
void PaletteController::ChangePaletteContainer(ColoringMode* mode) {
    const std::string name = RowName(mode);
    for (const auto& h : paletteContainers) {
        engine::GameObject* row = h.Get();
        if (!row) continue;
        const bool shown = row->name == name;
        row->SetActive(shown);
        if (!shown) continue;
        if (engine::ScrollRect* s = scrollRect.Get())
            s->content = static_cast<engine::RectTransform*>(row->transform());
        // The first colour of a row that shows is the one selected.
        for (int i = 0; i < row->transform()->childCount(); ++i)
            if (auto* p = row->transform()->GetChild(i)->gameObject()->GetComponent<ColoringPalette>();
                p && p->index == 0) {
                p->Select(false);
                break;
            }
    }
}

// Does nothing in daylight. In the dark, lightOn is false, so a ChangeLight call here takes its
// daylight branch. BlackLightToggle is used only when it exists and the controller has no disco
// ball UI.
void PaletteController::SwitchOffBlackLight() {
    if (lightOn) return;
    const ColoringController* c = ColoringController::instance.Get();
    if (c && c->discoBallUI)
        ChangeLight();
    else if (BlackLightToggle* t = BlackLightToggle::instance.Get())
        t->DisableBlackLight();
    else
        ChangeLight();
}

void PaletteController::ChangePalette() {
    // Also protects the modulo below from dividing by zero.
    if (coloringModes.empty()) return;
    // Wraps round: with three modes, index 2 goes to (2 + 1) % 3 = 0.
    activePaletteIndex = (activePaletteIndex + 1) % static_cast<int>(coloringModes.size());
    if (PaletteLock* lock = paletteLock.Get()) lock->TryShowLock(activePaletteIndex);
    ColoringMode* mode = coloringModes[static_cast<size_t>(activePaletteIndex)].Get();
    SetMode(mode);
    ChangePaletteContainer(mode);
    SwitchOffBlackLight();
    if (ColoringController* c = ColoringController::instance.Get()) c->UpdateLight(true);
    lightOn = true;
}

// Finds the slot by kind, so it does not depend on the order of coloringModes. With no such mode
// listed, nothing changes.
void PaletteController::ChangePalette(ColoringMode::Kind kind) {
    for (size_t i = 0; i < coloringModes.size(); ++i)
        if (ColoringMode* m = coloringModes[i].Get(); m && m->kind() == kind) {
            // Stored before the switch overwrites activePaletteIndex, so that RevertPalette can
            // return to it.
            previousIndex = activePaletteIndex;
            TurnOnPaletteByID(static_cast<int>(i));
            return;
        }
}

// Goes back to the index stored by ChangePalette(kind) or by ChangeLight when it went dark. An
// index outside the list is ignored by TurnOnPaletteByID.
void PaletteController::RevertPalette() { TurnOnPaletteByID(previousIndex); }

void PaletteController::TurnOnPaletteByID(int id) {
    if (id < 0 || id >= static_cast<int>(coloringModes.size())) return;
    // Has to run before the index is set: leaving the dark through ChangeLight can select palette
    // 0 on its way, and the assignments below then put the requested one in place.
    SwitchOffBlackLight();
    activePaletteIndex = id;
    if (PaletteLock* lock = paletteLock.Get()) lock->TryShowLock(id);
    ColoringMode* mode = coloringModes[static_cast<size_t>(id)].Get();
    SetMode(mode);
    ChangePaletteContainer(mode);
    if (ColoringController* c = ColoringController::instance.Get()) c->UpdateLight(true);
    lightOn = true;
}

void PaletteController::DisableAllMarks() {
    for (auto* h : {&defaultMark, &glitterMark, &holographicMark, &blackLightMark}) SetActive(*h, false);
}

// Restores the light and the day background without touching the mode, the row or the marks;
// callers choose those themselves.
void PaletteController::DisableBlackLight() {
    if (ColoringController* c = ColoringController::instance.Get()) c->UpdateLight(true);
    lightOn = true;
    SetActive(dayBg, true);
    SetActive(nightBg, false);
}

void PaletteController::TurnOnDefaultColor() {
    DisableAllMarks();
    SetActive(defaultMark, true);
    // The ids 0, 1 and 2 in these three methods are positions in coloringModes, so its order must
    // be default, glitter, holographic.
    TurnOnPaletteByID(0);
    Click();
    if (ColoringController* c = ColoringController::instance.Get()) c->SwitchEraserToBrush();
}

void PaletteController::TurnOnGlitterColor() {
    DisableAllMarks();
    SetActive(glitterMark, true);
    // Sets lightOn first, so SwitchOffBlackLight inside TurnOnPaletteByID returns at once and does
    // not pass through ChangeLight.
    DisableBlackLight();
    TurnOnPaletteByID(1);
    Click();
    if (ColoringController* c = ColoringController::instance.Get()) c->SwitchEraserToBrush();
}

void PaletteController::TurnOnHolographicColor() {
    DisableAllMarks();
    SetActive(holographicMark, true);
    DisableBlackLight();
    TurnOnPaletteByID(2);
    Click();
    if (ColoringController* c = ColoringController::instance.Get()) c->SwitchEraserToBrush();
}

void PaletteController::PlayButtonClickSound() { Click(); }

void PaletteController::ChangeLight() {
    lightOn = !lightOn;
    // Read once at the start, so the whole switch follows the same answer.
    const bool pending = SavePending();
    ColoringController* c = ColoringController::instance.Get();
    if (!lightOn) {
        DisableAllMarks();
        SetActive(blackLightMark, true);
        if (c) c->UpdateLight(false);
        // activePaletteIndex stays as it is in the dark, because the black-light mode has no place
        // in the cycle.
        previousIndex = activePaletteIndex;
        if (!pending)
            if (PaletteLock* lock = paletteLock.Get()) lock->TryShowLock(PaletteLock::BLACKLIGHT_PALETTE);
        SetMode(blackLightMode.Get());
        // During a pending save the mode still changes, but the visible row and its selected
        // colour stay.
        if (!pending) ChangePaletteContainer(blackLightMode.Get());
        SetActive(nightBg, true);
        SetActive(dayBg, false);
    } else {
        if (c) c->UpdateLight(true);
        const engine::GameObject* night = nightBg.Get();
        // Must be read before nightBg is switched off at the end of this branch.
        const bool nightWasOn = night && night->activeSelf();
        if (!pending) {
            if (PaletteLock* lock = paletteLock.Get()) lock->TryShowLock(previousIndex);
            if (nightWasOn) {
                lightOn = true;
                // This comes back through TurnOnPaletteByID to SwitchOffBlackLight, which returns
                // because lightOn is already true; otherwise the two would call each other again.
                TurnOnDefaultColor();
            }
        } else if (previousIndex >= 0 && previousIndex < static_cast<int>(coloringModes.size())) {
            // With a save pending, only the mode from before the dark is put back, after a range
            // check on the stored index.
            SetMode(coloringModes[static_cast<size_t>(previousIndex)].Get());
        }
        SetActive(dayBg, true);
        SetActive(nightBg, false);
    }
    // Applies in both directions, so a light change ends with the brush in hand.
    if (c) c->SwitchEraserToBrush();
}

}  // namespace game

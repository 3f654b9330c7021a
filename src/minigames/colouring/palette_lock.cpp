/*
 * Puts the overlay over a locked palette and takes it away once the palette is paid for.
 * TryShowLock records the palette in currentPalette and fills the overlay; its buttons lead to
 * UnlockWithCoins, UnlockWithAd or UnlockFree. Each success sets an unlock flag, normally through
 * RemoveLock, which works on currentPalette, while a late ad result sets the flag of the palette
 * it was asked for. The flags in memory decide what is open, and saved data is read into them
 * once, in Start.
 */
#include "minigames/colouring/palette_lock.h"

#include <algorithm>

#include "ads/ad_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/google_analytics.h"
#include "foundation/saved_data.h"
#include "world/global_message.h"
#include "world/sound_controller.h"
#include "world/visual/lerp_color.h"

namespace game {

engine::Handle<PaletteLock> PaletteLock::instance;

namespace {
// The comma expression lets a namespace constant run the registration during static
// initialisation; the lambda then drops the static handle whenever the process state is reset.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { PaletteLock::instance.Reset(); }), true);

// An exception from GetInt becomes a warning and the fallback, so one bad entry does not stop
// Start halfway, with later values unread.
int SavedInt(const std::string& key, int fallback) {
    try {
        return Kelvanto::SavedData::GetInt(key, fallback);
    } catch (...) {
        engine::Log::Warning("PaletteLock: saved \"" + key + "\" is not a number, using " +
                             std::to_string(fallback));
        return fallback;
    }
}

// These strings are the storage format: renaming one would make palettes already bought with coins
// read as locked again.
const char* SavedKey(int palette) {
    switch (palette) {
        case PaletteLock::GLITTER_PALETTE:
            return "glitter_palette_unlocked";
        case PaletteLock::HOLOGRAPHIC_PALETTE:
            return "holographic_palette_unlocked";
        case PaletteLock::BLACKLIGHT_PALETTE:
            return "blacklight_palette_unlocked";
        default:
            return "";
    }
}

void Fx(SoundsFX s) {
    if (SoundController* p = SoundController::instance.Get()) p->PlaySound(s);
}

void SetActive(const engine::Handle<engine::GameObject>& h, bool on) {
    if (engine::GameObject* go = h.Get()) go->SetActive(on);
}
void SetActive(const engine::Handle<engine::Button>& h, bool on) {
    if (engine::Button* b = h.Get()) b->gameObject()->SetActive(on);
}
}  // namespace

const char* PaletteName(int palette) {
    switch (palette) {
        case PaletteLock::GLITTER_PALETTE:
            return "Glitter";
        case PaletteLock::HOLOGRAPHIC_PALETTE:
            return "Holographic";
        case PaletteLock::BLACKLIGHT_PALETTE:
            return "BlackLight";
        default:
            return "Default";
    }
}

// The overlay object's own active flag is the state, so there is no second flag to keep in step.
// With no instance or no overlay object the answer is false.
bool PaletteLock::IsLockActive() {
    const PaletteLock* lock = instance.Get();
    const engine::GameObject* overlay = lock ? lock->lockObject.Get() : nullptr;
    return overlay && overlay->activeSelf();
}

void PaletteLock::Awake() { instance = this; }

void PaletteLock::OnDestroy() {
    // A newer lock may already have claimed `instance` in its Awake; the old one must not clear
    // it.
    if (instance.Get() == this) instance.Reset();
}

void PaletteLock::Start() {
    // TryShowLock also calls Start, so it can run more than once. A second pass would bind each
    // button twice and reload the flags from saved data, closing palettes opened by a key or an
    // ad.
    if (started_) return;
    started_ = true;
    // The listeners hold a handle instead of `this`, so a tap after the component is destroyed
    // does nothing.
    engine::Handle<PaletteLock> self(this);
    if (engine::Button* b = btnUnlockWithCoins.Get())
        b->onClick.AddListener([self] {
            if (PaletteLock* l = self.Get()) l->UnlockWithCoins();
        });
    if (engine::Button* b = btnUnlockWithAd.Get())
        b->onClick.AddListener([self] {
            if (PaletteLock* l = self.Get()) l->UnlockWithAd();
        });
    if (engine::Button* b = btnUnlockFree.Get())
        b->onClick.AddListener([self] {
            if (PaletteLock* l = self.Get()) l->UnlockFree();
        });

    keysCount = std::max(0, SavedInt("keys_count", 3));
    palettePriceIndex = SavedInt("palette_price_index", 0);
    if (palettesPrices.empty()) {
        engine::Log::Error("PaletteLock: no palette prices, coins cannot open a palette");
        palettePriceIndex = 0;
    } else {
        // With three prices a saved 7 becomes 2 and a saved -1 becomes 0.
        palettePriceIndex = std::clamp(palettePriceIndex, 0, static_cast<int>(palettesPrices.size()) - 1);
    }
    glitterPaletteUnlocked = SavedInt(SavedKey(GLITTER_PALETTE), 0) == 1;
    holographicPaletteUnlocked = SavedInt(SavedKey(HOLOGRAPHIC_PALETTE), 0) == 1;
    blackLightPaletteUnlocked = SavedInt(SavedKey(BLACKLIGHT_PALETTE), 0) == 1;
    // Has to follow the three reads above, which would otherwise overwrite it with the saved
    // state.
    if (Kelvanto::AdServices::state == Kelvanto::AdServices::STATE_DISABLED)
        glitterPaletteUnlocked = holographicPaletteUnlocked = blackLightPaletteUnlocked = true;
    RefreshMarks();
    SetActive(lockObject, false);
    SetActive(btnUnlockFree, false);
    if (engine::Text* t = coinsText.Get()) t->text = std::to_string(SavedInt("Coins", 0));
}

bool PaletteLock::IsUnlocked(int palette) const {
    switch (palette) {
        case GLITTER_PALETTE:
            return glitterPaletteUnlocked;
        case HOLOGRAPHIC_PALETTE:
            return holographicPaletteUnlocked;
        case BLACKLIGHT_PALETTE:
            return blackLightPaletteUnlocked;
        default:
            return true;
    }
}

void PaletteLock::SetUnlocked(int palette) {
    if (palette == GLITTER_PALETTE) glitterPaletteUnlocked = true;
    if (palette == HOLOGRAPHIC_PALETTE) holographicPaletteUnlocked = true;
    if (palette == BLACKLIGHT_PALETTE) blackLightPaletteUnlocked = true;
}

void PaletteLock::RefreshMarks() {
    SetActive(glitterLock, !glitterPaletteUnlocked);
    SetActive(holographicLock, !holographicPaletteUnlocked);
    SetActive(blackLightLock, !blackLightPaletteUnlocked);
}

// Returns -1 when there is no price list, which UnlockWithCoins takes as a refusal. The index is
// clamped again because it and the list are public and can change after Start.
int PaletteLock::CurrentPrice() const {
    if (palettesPrices.empty()) return -1;
    return palettesPrices[static_cast<size_t>(
        std::clamp(palettePriceIndex, 0, static_cast<int>(palettesPrices.size()) - 1))];
}

void PaletteLock::ShowCoinsBar(bool show) { SetActive(coinsBar, show); }

void PaletteLock::TryShowLock(int index) {
    Start();  // the saved values are read before the first lock shows
    // Set for open palettes too, so that OnAdEnded can tell whether the player has moved on from
    // the palette the ad was for.
    currentPalette = index;
    const bool show = index != DEFAULT_PALETTE && !IsUnlocked(index);
    if (!show) {
        SetActive(lockObject, false);
        SetActive(lockedBg, false);
        ShowCoinsBar(false);
        return;
    }
    // Going from one locked palette to another keeps the overlay as it is: price and key count do
    // not depend on the palette, and currentPalette has already changed.
    if (IsLockActive()) return;
    SetActive(lockObject, true);
    SetActive(lockedBg, true);
    if (engine::Text* t = coinsPrice.Get()) t->text = std::to_string(CurrentPrice());
    if (engine::Text* t = freeKeysCount.Get()) t->text = std::to_string(keysCount) + "x";
    // Keys go first. With 3 keys the label reads "3x" and only the free button shows; coins and
    // the ad are offered at zero keys.
    const bool noKeys = keysCount <= 0;
    ShowCoinsBar(noKeys);
    SetActive(btnUnlockWithAd, noKeys);
    SetActive(btnUnlockWithCoins, noKeys);
    SetActive(btnUnlockFree, !noKeys);
}

void PaletteLock::RemoveLock() {
    // Opens whatever currentPalette is, without asking whether it was paid for; the callers check
    // the overlay and the payment first.
    SetUnlocked(currentPalette);
    RefreshMarks();
    SetActive(lockedBg, false);
    ShowCoinsBar(false);
    SetActive(btnUnlockFree, false);
    SetActive(lockObject, false);
}

void PaletteLock::CoinsNotEnough() {
    if (LerpColor* flash = lerpColor.Get()) flash->StartLerp();
}

void PaletteLock::UnlockWithCoins() {
    Fx(SoundsFX::ClickBuy);
    if (!IsLockActive()) return;  // one purchase per overlay
    const int price = CurrentPrice();
    const int coins = SavedInt("Coins", 0);
    // The negative price is tested on its own because zero coins would pass `coins < -1` as
    // enough, and subtracting -1 would then add a coin.
    if (price < 0 || coins < price) {
        engine::Log::Info("not enough coins");
        if (SoundController* p = SoundController::instance.Get()) p->PlaySound(Sounds::NotEnough);
        CoinsNotEnough();
        return;
    }
    const int palette = currentPalette;
    Kelvanto::SavedData::SetInt(SavedKey(palette), 1);
    Kelvanto::GoogleAnalytics::TrackEvent("Coloring", std::string("Unlocked With Coins"),
                                          std::string(PaletteName(palette)));
    RemoveLock();
    Kelvanto::SavedData::SetInt("Coins", coins - price);
    if (engine::Text* t = coinsText.Get()) t->text = std::to_string(coins - price);
    // The list is not empty here, since a price was found. With 60 coins at index 0 the player
    // pays 15, keeps 45 and next sees 50; after the last price the index stays at 2.
    palettePriceIndex = std::min(palettePriceIndex + 1, static_cast<int>(palettesPrices.size()) - 1);
    Kelvanto::SavedData::SetInt("palette_price_index", palettePriceIndex);
}

void PaletteLock::UnlockFree() {
    Fx(SoundsFX::ButtonClick);
    // The first tap closes the overlay, so a quick second tap stops here and does not spend
    // another key.
    if (!IsLockActive() || keysCount <= 0) return;
    RemoveLock();
    keysCount -= 1;
    Kelvanto::SavedData::SetInt("keys_count", keysCount);
}

void PaletteLock::UnlockWithAd() {
    Fx(SoundsFX::ButtonClick);
    if (!IsLockActive()) return;
    ShowAd(Kelvanto::AdLocation::KEYWORD_DRAWING_COLOR);
}

void PaletteLock::ShowAd(const Kelvanto::AdLocationKeyword& keyword) {
    if (Kelvanto::AdServices::state == Kelvanto::AdServices::STATE_DISABLED) {
        RemoveLock();  // no ads to watch: open at once
        return;
    }
    // One ad at a time: a second request while one is showing is dropped.
    if (adState == AdState::Show) return;
    const int palette = currentPalette;  // what this ad is for
    Kelvanto::GoogleAnalytics::TrackEvent("Coloring", std::string("Unlocked With Ad"),
                                          std::string(PaletteName(palette)));
    engine::Handle<PaletteLock> self(this);
    // The palette is captured by value because currentPalette may change before the callback runs.
    const bool shown = Kelvanto::AdServices::ShowAd(keyword, [self, palette](bool completed) {
        if (PaletteLock* l = self.Get()) l->OnAdEnded(palette, completed);
    });
    if (!shown)
        GlobalMessage::Show();
    else
        adState = AdState::Show;
}

void PaletteLock::OnAdEnded(int palette, bool completed) {
    adState = completed ? AdState::Complete : AdState::None;
    if (!completed) return;
    // If the player asked for Glitter (1) and has since moved to locked Holographic (2), only the
    // glitter flag and mark change and the overlay over 2 stays up.
    if (palette == currentPalette && IsLockActive()) {
        RemoveLock();
    } else {
        SetUnlocked(palette);
        RefreshMarks();
    }
    Kelvanto::GoogleAnalytics::TrackEvent("Watched Ad To Remove Palette Lock");
}

}  // namespace game

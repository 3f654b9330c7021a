#pragma once

#include <vector>

#include "ads/ad_location.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LerpColor;

// The overlay over a locked palette of the colouring book, with three ways to open it: coins (for
// good, saved as "<palette>_palette_unlocked" = 1, prices rising 15, 50, 150 by
// "palette_price_index"), a free key (three to start with, "keys_count", for this visit) or a
// rewarded ad (for this visit). With advertising switched off every palette is open, nothing saved.
//
// Start reads the saved values (tolerantly: a damaged value is its default, a price index outside
// the list is held to it, a negative key count counts as none) and binds the three buttons. An
// ad's result comes only through that ad's callback and unlocks the palette it was asked for.
class PaletteLock : public engine::Component {
public:
    static engine::Handle<PaletteLock> instance;
    static constexpr int DEFAULT_PALETTE = 0;
    static constexpr int GLITTER_PALETTE = 1;
    static constexpr int HOLOGRAPHIC_PALETTE = 2;
    static constexpr int BLACKLIGHT_PALETTE = 3;
    enum class AdState { None, Show, Complete };

    engine::Handle<engine::GameObject> coinsBar, lockedBg, lockObject;
    engine::Handle<engine::Text> coinsText, coinsPrice, freeKeysCount;
    engine::Handle<engine::Button> btnUnlockWithCoins, btnUnlockWithAd, btnUnlockFree;
    engine::Handle<engine::GameObject> glitterLock, holographicLock, blackLightLock;
    std::vector<int> palettesPrices{15, 50, 150};
    int keysCount = 3;
    bool glitterPaletteUnlocked = false, holographicPaletteUnlocked = false,
         blackLightPaletteUnlocked = false;
    int currentPalette = 0;
    int palettePriceIndex = 0;
    AdState adState = AdState::None;
    engine::Handle<LerpColor> lerpColor;  // the coin display's colour flash

    // The overlay is up: no painting.
    static bool IsLockActive();

    void TryShowLock(int index);
    void RemoveLock();
    void UnlockWithCoins();
    void UnlockWithAd();
    void UnlockFree();
    void ShowAd(const Kelvanto::AdLocationKeyword& keyword);
    // The coin display flashes once (lerpColor's pulse).
    void CoinsNotEnough();
    void ShowCoinsBar(bool show);
    bool IsUnlocked(int palette) const;
    int CurrentPrice() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetUnlocked(int palette);
    void RefreshMarks();
    void OnAdEnded(int palette, bool completed);
    bool started_ = false;
};

// The palette's name in events and saved keys.
const char* PaletteName(int palette);

}  // namespace game
